#pragma once
// The components one per-frame pass visits (update, late update), kept in
// execution order. Leaving is O(1): a component keeps its slot and the list
// holds a hole there until the next compaction, so a component disabled and
// enabled again before then takes its old turn back.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class PassList {
 public:
  // Where a component sits in one list; owned by the component.
  struct Slot {
    size_t index = SIZE_MAX;
    uint64_t epoch = 0;  // the list layout `index` refers to
  };
  using SlotOf = Slot& (*)(Component&);

  explicit PassList(SlotOf slotOf) : slotOf_(slotOf) {}

  void Add(Component* c);
  void Remove(Component* c);
  // Calls visit(c) for every component in the list when the walk began, in
  // order; components added during the walk wait for the next one.
  template <class Visit>
  void Walk(Visit visit) {
    if (dirty_) Compact();
    walking_ = true;
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items_[i]) visit(c);
    walking_ = false;
  }
  size_t Size() const { return items_.size() - holes_; }
  // Execution order, then creation order; null entries last.
  static bool Before(const Component* a, const Component* b);

 private:
  void Compact();  // drops holes and sorts by execution order

  SlotOf slotOf_;
  std::vector<Component*> items_;  // null: a hole
  size_t holes_ = 0;
  uint64_t epoch_ = 1;
  bool dirty_ = false;
  bool walking_ = false;
};

}  // namespace eng
