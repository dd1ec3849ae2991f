#pragma once
// The shapes components show an editor (engine/render/editor_draw.h), drawn
// over the picture in the schematic front view the studio is drawn in:
// world x to the right, y up, depth dropped, so a wire sphere is a circle
// and a line along the depth a point. Only edit mode has any.
#include <SDL2/SDL.h>

#include "app/front_view.h"
#include "engine/core/math.h"
#include "engine/render/render_world.h"

namespace app {

class EditorView {
 public:
  explicit EditorView(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws the packet's editor shapes; false when it holds none.
  bool Draw(const eng::FramePacket& packet);

 private:
  void Circle(const FrontView& view, eng::Vec3 centre, float radius);

  SDL_Renderer* renderer_;
};

}  // namespace app
