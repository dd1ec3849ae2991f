#pragma once
// The shapes components show an editor (engine/render/editor_draw.h), drawn
// over the picture through the same projection as the picture (app/
// front_view.h): a wire sphere as a circle facing the camera, sized by its
// distance; a line between its projected ends. Only edit mode has any.
#include <SDL2/SDL.h>

#include "engine/core/math.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"

namespace app {

class EditorView {
 public:
  explicit EditorView(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws the packet's editor shapes; false when it holds none.
  bool Draw(const eng::FramePacket& packet);

 private:
  void Circle(const eng::Projection& view, eng::Vec3 centre, float radius);

  SDL_Renderer* renderer_;
};

}  // namespace app
