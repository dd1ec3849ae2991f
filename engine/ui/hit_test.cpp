#include "engine/ui/hit_test.h"

#include <vector>

#include "engine/ui/canvas_walk.h"

namespace eng {

using ui_walk::Clip;

namespace {

// Collects raycast targets; the last one holding the point is on top.
struct HitWalk {
  Vec2 point;
  Object* hit = nullptr;
  void Graphic(eng::Graphic& g, const UiFrame& frame, float, bool blocks, const Clip& clip) {
    if (g.raycastTarget && blocks && frame.rect.Contains(point) && clip.Holds(point)) hit = g.object();
  }
  void Slider(eng::Slider& s, const UiFrame& frame, float, bool blocks, const Clip& clip) {
    if (blocks && !ui_walk::HasGraphic(s.object()) && frame.rect.Contains(point) && clip.Holds(point)) hit = s.object();
  }
};

}  // namespace

Object* HitTest(Engine& engine, Vec2 screen) {
  thread_local std::vector<Canvas*> roots;  // not the extraction's: reused, allocates nothing once warm
  ui_walk::RootCanvases(engine, roots);
  HitWalk walk{screen};
  for (Canvas* c : roots) ui_walk::WalkCanvas(*c, walk);
  return walk.hit;
}

Vec2 CentreOf(const Object* object) { return object ? FrameOf(*object).rect.Centre() : Vec2{}; }

}  // namespace eng
