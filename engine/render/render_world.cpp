#include "engine/render/render_world.h"

namespace eng {

void RenderWorld::Extract(int64_t frame, Vec2 screen) {
  bool changed = invalidated_ || packet_.world == nullptr || screen.x != packet_.screenSize.x ||
                 screen.y != packet_.screenSize.y;
  invalidated_ = false;
  packet_.world = this;
  packet_.frame = frame;
  packet_.screenSize = screen;
  for (auto& [type, p] : producers_) changed = p->Extract(*this) || changed;
  for (size_t i = 0; i < poolOrder_.size(); ++i)
    if (poolOrder_[i]->changes() != poolSeen_[i]) {
      poolSeen_[i] = poolOrder_[i]->changes();
      changed = true;
    }
  if (changed) ++packet_.serial;
}

void RenderWorld::Invalidate() {
  for (auto& [type, p] : producers_) p->Invalidate(*this);
  invalidated_ = true;
}

}  // namespace eng
