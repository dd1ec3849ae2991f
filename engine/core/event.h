#pragma once
// Events. Signal<A...> is a code-only multicast callback. Event<A...> adds
// the calls a scene file binds (persistent calls, made through the
// reflection registry); removing code listeners keeps the scene's calls.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/entity.h"

namespace eng {

class Object;
class Component;

// The argument of a reflected operation: none, bool, int, float, text or an object.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* ArgKindName(ArgKind kind);

template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;
  Signal() = default;
  // A copied component starts with no listeners: they belong to the original.
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  int Add(Fn fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Clear() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }
  void Invoke(A... args) const {
    auto copy = listeners_;  // listeners may unsubscribe while being called
    for (auto& l : copy) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> listeners_;
  int nextId_ = 1;
};

// One call bound in a scene file: an operation of a component on an object.
struct PersistentCall {
  Ref<Object> target;
  std::string typeName;
  std::string operation;
  Arg arg;
  bool dynamic = false;  // pass the event's own value instead of `arg`
  void Invoke(const Arg& eventValue) const;
};

template <class... A>
class Event {
  static_assert(sizeof...(A) <= 1, "events carry at most one value");

 public:
  std::vector<PersistentCall> persistent;

  int AddListener(std::function<void(A...)> fn) { return runtime_.Add(std::move(fn)); }
  void RemoveListener(int id) { runtime_.Remove(id); }
  void RemoveAllListeners() { runtime_.Clear(); }

  void Invoke(A... args) const {
    Arg value = ToArg(args...);
    for (const auto& call : persistent) call.Invoke(value);
    runtime_.Invoke(args...);
  }

 private:
  static Arg ToArg() { return {}; }
  template <class V>
  static Arg ToArg(const V& v) {
    return Arg(v);
  }
  Signal<A...> runtime_;
};

}  // namespace eng
