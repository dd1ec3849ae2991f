/*
 * Extraction runs in a fixed order: changed and polled writers update their proxies, producers
 * run, then the pools' change counts are compared with those last seen to decide whether the
 * packet's serial moves. Each ProxyWriter stores its own index in the world's lists, so joining,
 * queueing and leaving need no search. The world holds plain pointers to writers, which is why a
 * writer leaves before it goes away.
 */
#include "engine/render/render_world.h"

#include <atomic>

namespace eng {

size_t RenderWorld::NextKindIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

void RenderWorld::Extract(int64_t frame, Vec2 screen) {
  // The packet's world is null until the first extraction, so that one always counts as changed
  // and takes the serial from 0 to 1.
  bool changed = invalidated_ || packet_.world == nullptr || screen.x != packet_.screenSize.x ||
                 screen.y != packet_.screenSize.y;
  invalidated_ = false;
  packet_.world = this;
  packet_.frame = frame;
  packet_.screenSize = screen;
  WriteProxies();
  // The call stands left of || so that each producer runs even when a change is already known.
  for (auto& [type, p] : producers_) changed = p->Extract(*this) || changed;
  // Compared last, so this frame's writes by writers and producers are included. A new pool starts
  // with a seen count of ~0, so it registers as a change even while empty.
  for (size_t i = 0; i < poolOrder_.size(); ++i)
    if (poolOrder_[i]->changes() != poolSeen_[i]) {
      poolSeen_[i] = poolOrder_[i]->changes();
      changed = true;
    }
  if (changed) ++packet_.serial;
}

void RenderWorld::Invalidate() {
  for (auto& [type, p] : producers_) p->Invalidate(*this);
  for (ProxyWriter* w : writers_) Queue(*w);
  invalidated_ = true;
}

void RenderWorld::WriteProxies() {
  // The swap leaves queue_ empty; whatever is marked during the writes lands there and waits for
  // the next extraction.
  writing_.swap(queue_);
  for (size_t i = 0; i < writing_.size(); ++i) {
    // Cleared before the write: a writer that changes again while writing is queued anew.
    ProxyWriter* w = writing_[i];
    if (!w) continue;
    w->queueSlot_ = ProxyWriter::kNone;
    writing_[i] = nullptr;
    w->WriteProxy(*this);
  }
  writing_.clear();
  for (size_t i = 0; i < polled_.size(); ++i) polled_[i]->WriteProxy(*this);
}

void RenderWorld::Join(ProxyWriter& w, bool polled) {
  w.world_ = this;
  w.allSlot_ = static_cast<uint32_t>(writers_.size());
  writers_.push_back(&w);
  if (polled) {
    w.polledSlot_ = static_cast<uint32_t>(polled_.size());
    polled_.push_back(&w);
  } else {
    Queue(w);
  }
}

void RenderWorld::Queue(ProxyWriter& w) {
  // A writer sits in the queue at most once however often it is marked, and a polled one never
  // enters it.
  if (w.queueSlot_ != ProxyWriter::kNone || w.polledSlot_ != ProxyWriter::kNone) return;
  w.queueSlot_ = static_cast<uint32_t>(queue_.size());
  queue_.push_back(&w);
}

void RenderWorld::Leave(ProxyWriter& w) {
  // Swap-and-pop from the lists that keep order loosely; the queue entry is
  // blanked instead (it may be the list being written just now).
  auto drop = [](std::vector<ProxyWriter*>& list, uint32_t& slot, uint32_t ProxyWriter::*member) {
    // Dropping A from [A, B, C] moves C into index 0, sets C's stored index to 0 and pops the end,
    // giving [C, B]. The slot is reset last because the dropped writer may itself be the last one,
    // whose index was just rewritten.
    if (slot == ProxyWriter::kNone) return;
    ProxyWriter* last = list.back();
    list[slot] = last;
    last->*member = slot;
    list.pop_back();
    slot = ProxyWriter::kNone;
  };
  drop(writers_, w.allSlot_, &ProxyWriter::allSlot_);
  drop(polled_, w.polledSlot_, &ProxyWriter::polledSlot_);
  if (const uint32_t q = w.queueSlot_; q != ProxyWriter::kNone) {
    // The same index can exist in both lists, so the pointer is compared to find which one holds
    // the entry.
    if (q < queue_.size() && queue_[q] == &w) queue_[q] = nullptr;
    else if (q < writing_.size() && writing_[q] == &w) writing_[q] = nullptr;
    w.queueSlot_ = ProxyWriter::kNone;
  }
  w.world_ = nullptr;
}

ProxyWriter::~ProxyWriter() { LeaveRenderWorld(); }

void ProxyWriter::JoinRenderWorld(RenderWorld& world, bool polled) {
  if (world_ == &world) return;
  // Leaving also drops the transform watch, so WatchTransform has to follow a join to a new world.
  LeaveRenderWorld();
  world.Join(*this, polled);
}

void ProxyWriter::LeaveRenderWorld() {
  if (watched_) watched_->RemoveWatcher(this);
  watched_ = nullptr;
  if (world_) world_->Leave(*this);
}

void ProxyWriter::MarkChanged() {
  if (world_) world_->Queue(*this);
}

void ProxyWriter::WatchTransform(Transform& transform) {
  if (watched_ == &transform) return;
  if (watched_) watched_->RemoveWatcher(this);
  watched_ = &transform;
  transform.AddWatcher(this);
}

}  // namespace eng
