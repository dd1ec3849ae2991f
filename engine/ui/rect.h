#pragma once
// Axis-aligned rectangles of the UI, in screen pixels or local units.
// The UI's y axis grows DOWN: (x, y) is the top-left corner.
#include <algorithm>

#include "engine/core/codec.h"
#include "engine/core/math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Size() const { return {w, h}; }
  Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges on the left and top count as inside, right and bottom do not, so
  // two rectangles that share an edge never both contain a point of it.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
  // The overlap of two rectangles; empty (w or h 0) when they do not meet.
  static Rect Intersect(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const float r = std::min(a.Right(), b.Right()), bm = std::min(a.Bottom(), b.Bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, bm - t)};
  }
  bool Empty() const { return w <= 0 || h <= 0; }
};

// Scene files write a rectangle as [x, y, w, h].
template <>
struct Codec<Rect> {
  static const char* Name() { return "rect"; }
  static void Read(const json& j, LoadContext& ctx, Rect& r) { ReadFloats(j, ctx, &r.x, 4, "[x, y, w, h]"); }
  static json Write(const Rect& r) { return json::array({r.x, r.y, r.w, r.h}); }
  static void Remap(Rect&, const RefRemap&) {}
};

}  // namespace eng
