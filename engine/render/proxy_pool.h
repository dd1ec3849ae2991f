#pragma once
// Proxies: what a drawn component keeps in the render world. A component
// creates its proxy when it starts being drawn (OnEnable), writes it when
// something it shows changed, and frees it when it stops (OnDisable, which
// also runs before destruction). Proxies of one kind live in one pool, packed
// densely, so the front end reads them as a flat array.
//
// A handle names a slot and the slot's generation; a handle to a freed proxy
// is stale and every call ignores it (Get returns null), so a component that
// forgot to drop its handle cannot write into someone else's proxy.
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

struct RenderHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: no proxy
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RenderHandle&) const = default;
};

// Type-erased view the render world keeps of every pool.
class ProxyPoolBase {
 public:
  virtual ~ProxyPoolBase() = default;
  // Bumped by every create, free and change, so the world can tell whether
  // anything in the pool moved since the last frame.
  uint64_t changes() const { return changes_; }

 protected:
  uint64_t changes_ = 0;
};

template <class P>
class ProxyPool : public ProxyPoolBase {
 public:
  RenderHandle Create(const P& value = {}) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.dense = static_cast<uint32_t>(items_.size());
    items_.push_back(value);
    owners_.push_back(slot);
    ++changes_;
    return {slot, s.generation};
  }

  // Writes the proxy; true when the value differed (then the frame changed).
  bool Set(RenderHandle h, const P& value) {
    P* p = Find(h);
    if (!p || *p == value) return false;
    *p = value;
    ++changes_;
    return true;
  }

  const P* Get(RenderHandle h) const { return const_cast<ProxyPool*>(this)->Find(h); }

  // Frees the proxy and clears the handle; a stale or empty handle does nothing.
  void Free(RenderHandle& h) {
    if (!Find(h)) {
      h = {};
      return;
    }
    Slot& s = slots_[h.slot];
    const uint32_t last = static_cast<uint32_t>(items_.size() - 1);
    if (s.dense != last) {  // the last proxy fills the hole
      items_[s.dense] = std::move(items_[last]);
      owners_[s.dense] = owners_[last];
      slots_[owners_[s.dense]].dense = s.dense;
    }
    items_.pop_back();
    owners_.pop_back();
    if (++s.generation == 0) s.generation = 1;  // 0 stays "no proxy"
    freeSlots_.push_back(h.slot);
    h = {};
    ++changes_;
  }

  // Every live proxy for writing (counted as a change of the pool).
  std::span<P> EditAll() {
    ++changes_;
    return items_;
  }

  // Every live proxy, packed, in no particular order.
  std::span<const P> Items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  struct Slot {
    uint32_t generation = 1;
    uint32_t dense = 0;
  };
  P* Find(RenderHandle h) {
    if (!h || h.slot >= slots_.size() || slots_[h.slot].generation != h.generation) return nullptr;
    return &items_[slots_[h.slot].dense];
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<P> items_;
  std::vector<uint32_t> owners_;  // the slot of each packed item
};

}  // namespace eng
