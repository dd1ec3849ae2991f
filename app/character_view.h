#pragma once
// The characters as 2D sketches: each face drawn from its blendshape weights
// and eye bones (lids, brows, gaze, mouth open, round, wide and hiss shapes,
// cheeks), the arms along their bones as the animation and IK left them, the
// dancers clapping: the whole stage, and on a monitor beside it the framing
// of the virtual camera on air. Drawn from the frame packet alone.
#include <SDL2/SDL.h>

#include "engine/render/render_world.h"

namespace app {

class CharacterView {
 public:
  explicit CharacterView(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Draws over what the frame holds; nothing (and false) when the scene has no rigs.
  bool Draw(const eng::FramePacket& packet);

 private:
  SDL_Renderer* renderer_;
};

}  // namespace app
