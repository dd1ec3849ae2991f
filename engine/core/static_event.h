#pragma once
// StaticEvent<A...>: a class-level multicast callback that any thread may
// subscribe to or leave while another raises it. The listener list is an
// immutable snapshot swapped in by compare-and-swap, so two threads
// subscribing at once both land, and a raise calls the listeners of the
// snapshot it took (one that leaves meanwhile may still get that call).
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... A>
class StaticEvent {
 public:
  using Fn = std::function<void(A...)>;

  // Returns an id for Remove().
  int Add(Fn fn) {
    const int id = nextId_.fetch_add(1, std::memory_order_relaxed);
    Update([&](List& list) { list.push_back({id, fn}); });
    return id;
  }
  void Remove(int id) {
    Update([id](List& list) { std::erase_if(list, [id](const Listener& l) { return l.id == id; }); });
  }
  bool HasListeners() const {
    const auto list = listeners_.load();
    return list && !list->empty();
  }
  void Invoke(A... args) const {
    const auto list = listeners_.load();
    if (!list) return;
    for (const Listener& l : *list) l.fn(args...);
  }

 private:
  struct Listener {
    int id;
    Fn fn;
  };
  using List = std::vector<Listener>;

  template <class F>
  void Update(F&& change) {
    std::shared_ptr<const List> old = listeners_.load();
    for (;;) {
      auto next = std::make_shared<List>(old ? *old : List{});
      change(*next);
      if (listeners_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> listeners_;
  std::atomic<int> nextId_{1};
};

}  // namespace eng
