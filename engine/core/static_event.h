#pragma once
// StaticEvent<A...>: a class-level multicast callback that any thread may
// connect to or leave while another raises it. Connections are scoped as for
// every event (see event.h).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace eng {

// A class-level event. Connecting and disconnecting from any thread is
// safe: the listener list is immutable and replaced as a whole by
// compare-and-swap, so no subscription is lost to a race. Raising calls the
// listeners of the list current when it began, skipping any disconnected
// since; a listener disconnected on another thread while a raise is running
// there may still be called once by it.
template <class... A>
class StaticEvent {
 public:
  using Fn = std::function<void(A...)>;

  [[nodiscard]] Connection Connect(Fn fn) {
    auto entry = std::make_shared<Entry>();
    entry->id = core_->nextId.fetch_add(1);
    entry->fn = std::move(fn);
    core_->Swap([&](List& list) { list.push_back(entry); });
    return Connection(core_, entry->id);
  }
  size_t ListenerCount() const { return core_->list.load()->size(); }
  bool HasListeners() const { return ListenerCount() != 0; }

  void Invoke(A... args) const {
    std::shared_ptr<const List> snapshot = core_->list.load();
    for (const auto& e : *snapshot)
      if (e->connected.load()) e->fn(args...);
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Fn fn;
    std::atomic<bool> connected{true};
  };
  using List = std::vector<std::shared_ptr<Entry>>;
  struct Core final : detail::ListenerStore {
    std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
    std::atomic<uint64_t> nextId{1};
    template <class Edit>
    void Swap(Edit edit) {
      std::shared_ptr<const List> old = list.load();
      for (;;) {
        auto next = std::make_shared<List>(*old);
        edit(*next);
        if (list.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
      }
    }
    void Remove(uint64_t id) override {
      for (const auto& e : *list.load())
        if (e->id == id) e->connected.store(false);
      Swap([id](List& l) { std::erase_if(l, [id](const std::shared_ptr<Entry>& e) { return e->id == id; }); });
    }
  };
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace eng
