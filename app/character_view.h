#pragma once
// The characters as 2D sketches standing in the picture: each one where its
// rig stands, facing the camera and sized by its distance, its face drawn
// from its blendshape weights and eye bones (lids, brows, gaze, mouth open,
// round, wide and hiss shapes, cheeks), the arms along their bones as the
// animation and IK left them, the dancers clapping. From the frame packet
// alone, as pieces of a depth-sorted picture (app/depth_list.h).
#include <SDL2/SDL.h>

#include <vector>

#include "app/depth_list.h"
#include "engine/anim/anim_proxies.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"

namespace app {

class CharacterView : public PicturePart {
 public:
  // Among pieces at one depth (a front view's flat set) the people come last.
  static constexpr uint8_t kCharacterRank = 20;

  explicit CharacterView(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Lists one piece per humanoid rig whose head `projection` shows.
  void Gather(const eng::RenderWorld& world, const eng::Projection& projection, DepthList& list);
  void DrawPiece(uint32_t index) override;

 private:
  SDL_Renderer* renderer_;
  eng::Projection projection_;
  std::vector<const eng::SkinnedMeshProxy*> rigs_;
};

}  // namespace app
