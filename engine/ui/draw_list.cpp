#include "engine/ui/draw_list.h"

#include "engine/ui/rect_transform.h"

namespace eng {
std::vector<DrawItem> BuildDrawList() { return {}; }
Object* HitTest(Vec2) { return nullptr; }
Vec2 CentreOf(const Object* o) { return o ? FrameOf(*o).rect.Centre() : Vec2{}; }
}  // namespace eng
