#include "engine/core/pass_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

bool PassList::Before(const Component* a, const Component* b) {
  if (!a || !b) return a != nullptr && b == nullptr;
  if (a->order_ != b->order_) return a->order_ < b->order_;
  return a->seq_ < b->seq_;
}

void PassList::Add(Component* c) {
  Slot& slot = slotOf_(*c);
  if (slot.epoch == epoch_ && slot.index < items_.size() && !items_[slot.index]) {
    // Back before the list was compacted: its hole is still its own, so it
    // takes its place (and its turn in a running walk) back.
    items_[slot.index] = c;
    --holes_;
    return;
  }
  slot.index = items_.size();
  slot.epoch = epoch_;
  items_.push_back(c);
  dirty_ = true;
}

void PassList::Remove(Component* c) {
  // The slot is kept: Add may hand it back.
  const Slot& slot = slotOf_(*c);
  if (slot.epoch != epoch_ || slot.index >= items_.size() || items_[slot.index] != c) return;
  items_[slot.index] = nullptr;
  ++holes_;
  dirty_ = true;
  // Scenes loaded and unloaded without frames in between (tools, tests)
  // would otherwise leave the list growing; a walk must keep its indices,
  // so it compacts only at its start.
  if (!walking_ && holes_ > 64 && holes_ * 2 > items_.size()) Compact();
}

void PassList::Compact() {
  std::erase(items_, nullptr);
  std::stable_sort(items_.begin(), items_.end(), Before);
  ++epoch_;
  for (size_t i = 0; i < items_.size(); ++i) slotOf_(*items_[i]) = {i, epoch_};
  holes_ = 0;
  dirty_ = false;
}

}  // namespace eng
