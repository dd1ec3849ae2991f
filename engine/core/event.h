#pragma once
// Events. Signal<A...> is a code-only multicast callback. Event<A...> adds
// the calls a scene file binds (persistent calls, made through the
// reflection registry). StaticEvent<A...> (static_event.h) is a class-level
// event that any thread may subscribe to.
//
// Listening is scoped: Connect returns a Connection, and the listener stays
// until that connection is disconnected or destroyed. A component keeps its
// connections as members, so its listeners go with it:
//
//   eng::Connection click_;
//   click_ = button->onClick.Connect([this] { Confirm(); });
//
// A listener disconnected while its event is being raised is not called
// after that, even by the raise in progress; one connected meanwhile first
// hears the next raise.
#include <cstdint>
#include <functional>
#include <memory>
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

namespace detail {
// What a connection removes its listener from; owned by the event.
struct ListenerStore {
  virtual ~ListenerStore() = default;
  virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// One listener's hold on an event. It disconnects when destroyed or
// assigned over; an event that goes first leaves it harmlessly empty. A copy
// starts unconnected, so a cloned component never shares its original's
// listeners (and stays copyable).
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::ListenerStore> store, uint64_t id) : store_(std::move(store)), id_(id) {}
  Connection(Connection&& other) noexcept : store_(std::move(other.store_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      store_ = std::move(other.store_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) {}
  Connection& operator=(const Connection& other) {
    if (this != &other) Disconnect();
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto store = store_.lock()) store->Remove(id_);
    store_.reset();
    id_ = 0;
  }
  // True until disconnected, or until the event is gone.
  bool Connected() const { return id_ != 0 && !store_.expired(); }

 private:
  std::weak_ptr<detail::ListenerStore> store_;
  uint64_t id_ = 0;
};

// Main thread only.
template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;
  Signal() = default;
  // A copied component starts with no listeners: they belong to the original.
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  [[nodiscard]] Connection Connect(Fn fn) {
    if (!core_) core_ = std::make_shared<Core>();
    const uint64_t id = core_->nextId++;
    core_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn)}));
    return Connection(core_, id);
  }
  size_t ListenerCount() const {
    size_t n = 0;
    if (core_)
      for (auto& e : core_->entries) n += e->id != 0;
    return n;
  }
  bool Empty() const { return ListenerCount() == 0; }

  void Invoke(A... args) const {
    if (!core_) return;
    std::shared_ptr<Core> core = core_;  // a listener may destroy this signal
    Raising raising(*core);
    const size_t n = core->entries.size();  // connected meanwhile: next raise
    for (size_t i = 0; i < n; ++i) {
      Entry* e = core->entries[i].get();  // entries stay put while raising
      if (e->id != 0) e->fn(args...);
    }
  }

 private:
  struct Entry {
    uint64_t id;  // 0: disconnected during a raise, dropped after it
    Fn fn;
  };
  struct Core final : detail::ListenerStore {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    int raising = 0;
    bool holes = false;
    void Remove(uint64_t id) override {
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->id != id) continue;
        if (raising) {
          // The entry may be the one running: it goes after the raise.
          entries[i]->id = 0;
          holes = true;
        } else {
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  };
  struct Raising {
    Core& core;
    explicit Raising(Core& c) : core(c) { ++core.raising; }
    ~Raising() {
      if (--core.raising == 0 && core.holes) {
        std::erase_if(core.entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        core.holes = false;
      }
    }
  };
  std::shared_ptr<Core> core_;  // made on first Connect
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

  [[nodiscard]] Connection Connect(std::function<void(A...)> fn) { return runtime_.Connect(std::move(fn)); }
  size_t ListenerCount() const { return runtime_.ListenerCount(); }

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
