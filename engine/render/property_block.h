#pragma once
// Per-renderer property values that override a renderer's shared material
// for that renderer alone, so lights and letters can glow differently while
// sharing one material that nobody changes. A block is a plain value: read a
// copy from the renderer, change it, write it back.
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class PropertyBlock {
 public:
  void SetColor(int id, Color value);
  bool HasColor(int id) const;
  // The colour under `id`, or `fallback` when the block holds none.
  Color GetColor(int id, Color fallback = {0, 0, 0, 0}) const;
  void Clear() { colors_.clear(); }
  bool Empty() const { return colors_.empty(); }
  friend bool operator==(const PropertyBlock&, const PropertyBlock&) = default;

 private:
  // A handful of entries at most: a flat list beats a map.
  std::vector<std::pair<int, Color>> colors_;
};

}  // namespace eng
