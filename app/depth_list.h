#pragma once
// The painter's list of a picture: the pieces a front end draws, each at
// its depth in front of the camera, sorted so that far pieces are drawn
// first and near ones over them. The ground (the floor and what lies flat
// on it) is drawn before everything standing on it, lowest first, whatever
// the depths: a floor's middle is often nearer than feet standing at its back.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace app {

// Something that draws its own pieces of a picture, by the index it listed them with.
class PicturePart {
 public:
  virtual void DrawPiece(uint32_t index) = 0;

 protected:
  ~PicturePart() = default;
};

struct DepthItem {
  enum Pass : uint8_t { kGround = 0, kStanding = 1 };
  float depth = 0;        // in front of the camera
  Pass pass = kStanding;
  float height = 0;       // on the ground: how high it lies (lower first)
  uint8_t rank = 0;       // among equal depths: lower first (a front view's flat set)
  uint64_t order = 0;     // then scene order
  PicturePart* part = nullptr;
  uint32_t index = 0;
};

class DepthList {
 public:
  void Clear() { items_.clear(); }
  void Add(const DepthItem& item) { items_.push_back(item); }
  const std::vector<DepthItem>& Items() const { return items_; }

  // The ground first, lowest first; then far to near; ties by rank, then scene order.
  void SortFarToNear() {
    std::sort(items_.begin(), items_.end(), [](const DepthItem& a, const DepthItem& b) {
      if (a.pass != b.pass) return a.pass < b.pass;
      if (a.pass == DepthItem::kGround && a.height != b.height) return a.height < b.height;
      if (a.depth != b.depth) return a.depth > b.depth;
      if (a.rank != b.rank) return a.rank < b.rank;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
  }
  void Draw() const {
    for (const DepthItem& item : items_) item.part->DrawPiece(item.index);
  }

 private:
  std::vector<DepthItem> items_;
};

}  // namespace app
