/*
 * Picks one mesh for each humanoid rig, lists it by depth, and paints it when the depth list calls
 * back. Gather must run before DrawPiece: it stores the projection and the pointers that the
 * listed indices refer to. Those pointers aim into the render world, so its proxies must stay in
 * place until the pieces are drawn. Painting goes from back to front, with blendshape weights read
 * by name to move lids, brows, pupils and mouth.
 */
#include "app/character_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/character_look.h"
#include "app/pen.h"
#include "characters/face_rig.h"
#include "engine/anim/anim_proxies.h"
#include "engine/render/projection.h"

namespace app {
namespace {

// Where world points land in the picture; `scale` is the pixels a world unit
// spans at the character's head, which sizes everything drawn about it.
struct Frame {
  // Borrowed, and null until DrawPiece fills it in; At needs it set.
  const eng::Projection* projection = nullptr;
  float scale = 100;
  SDL_FPoint At(eng::Vec3 p) const {
    const eng::Vec2 at = projection->Project(p).pixel;
    return {at.x, at.y};
  }
};

// Weights by short name, whatever the mesh prefix or the letter case.
class Shapes {
 public:
  // Keeps a reference to the proxy, so it must not outlive it.
  explicit Shapes(const eng::SkinnedMeshProxy& m) : m_(m) {}
  // Scans the mesh's shapes and takes the largest weight among matching names, scaled from 0..100
  // to 0..1: matches at 40 and 70 give 0.7. A shape the mesh lacks reads as 0, so callers can ask
  // for the names of several rigs at once. The loop also stops at the end of `weights`, which may
  // be shorter than the list of shapes.
  float operator()(const char* shape) const {
    const auto& mesh = *m_.mesh;
    float w = 0;
    for (int i = 0; i < mesh.BlendShapeCount() && i < static_cast<int>(m_.weights.size()); ++i)
      if (characters::EqualsIgnoreCase(characters::ShapeName(mesh.GetBlendShapeName(i)), shape))
        w = std::max(w, m_.weights[static_cast<size_t>(i)]);
    return std::clamp(w, 0.0f, 100.0f) / 100;
  }

 private:
  const eng::SkinnedMeshProxy& m_;
};

eng::Vec3 BonePos(const eng::SkinnedMeshProxy& a, eng::HumanBone b, eng::Vec3 fallback) {
  return a.HasBone(b) ? a.Bone(b) : fallback;
}

// The one source of the head's place, so the visibility test, the scale and the drawing agree.
// Without a head bone it is 1.6 above the root.
eng::Vec3 HeadOf(const eng::SkinnedMeshProxy& a) {
  return BonePos(a, eng::HumanBone::Head, a.root + eng::Vec3{0, 1.6f, 0});
}

void DrawArms(Pen& pen, const Frame& f, const eng::SkinnedMeshProxy& a, SDL_Color sleeve, SDL_Color skin, float px) {
  using B = eng::HumanBone;
  const eng::Vec3 root = a.root;
  for (auto [u, l, h] : {std::tuple{B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
                         std::tuple{B::RightUpperArm, B::RightLowerArm, B::RightHand}}) {
    const SDL_FPoint s = f.At(BonePos(a, u, root)), e = f.At(BonePos(a, l, root)), w = f.At(BonePos(a, h, root));
    // The forearm is thinner than the upper arm, and the hand goes last to cover the end of the
    // sleeve.
    pen.Line(s, e, 0.09f * px, sleeve);
    pen.Line(e, w, 0.075f * px, sleeve);
    pen.Ellipse(w, 0.05f * px, 0.05f * px, skin);
  }
}

void DrawFace(Pen& pen, const Frame& f, const eng::SkinnedMeshProxy& a, bool dancer) {
  const Shapes w(a);
  const float px = f.scale;
  const eng::Vec3 root = a.root;
  const eng::Vec3 headPos = HeadOf(a);
  const SDL_FPoint head = f.At(headPos);
  const CharacterLook look = CharacterLook::Of(a.material.get(), dancer);
  // Hair behind, the body from the feet up, the arms over it, then the head.
  DrawHairBehind(pen, look, head, px);
  // The hips are taken at a fixed 0.95 above the root, not from a bone.
  DrawBody(pen, look, head, f.At(root + eng::Vec3{0, 0.95f, 0}), f.At(root), px);
  // Four fifths of the clothes' colour, so the arms stand out against the trunk: 200 becomes 160.
  // The products are computed as int and don't overflow Uint8. A dress leaves the arms bare.
  const SDL_Color sleeve = look.outfit == CharacterLook::Outfit::Dress
                               ? look.skin
                               : Rgba(look.clothes.r * 4 / 5, look.clothes.g * 4 / 5, look.clothes.b * 4 / 5);
  DrawArms(pen, f, a, sleeve, look.skin, px);
  DrawHead(pen, look, head, px);
  if (w("Hands_Clap") > 0.8f) {  // the beat of a clap
    // Averaged in world space and then projected, so the flash sits between the hands whichever
    // way the character faces.
    const SDL_FPoint hands = f.At((BonePos(a, eng::HumanBone::LeftHand, root) + BonePos(a, eng::HumanBone::RightHand, root)) * 0.5f);
    pen.Ellipse(hands, 0.1f * px, 0.1f * px, Rgba(255, 240, 120, 160));
  }
  // Cheeks.
  for (float side : {-1.0f, 1.0f}) {
    // The left of the screen is the character's right, hence _R for the negative side. The weight
    // sets the opacity: 0.5 gives an alpha of 100.
    const float c = w(side < 0 ? "Cheek_Raise_R" : "Cheek_Raise_L");
    if (c > 0) pen.Ellipse({head.x + side * 0.12f * px, head.y + 0.06f * px}, 0.05f * px, 0.035f * px, Rgba(235, 120, 130, static_cast<int>(200 * c)));
  }
  // Eyes: the character's left eye is on the right of the screen.
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const float sx = left ? 1.0f : -1.0f;
    const SDL_FPoint c{head.x + sx * 0.085f * px, head.y - 0.04f * px};
    const float blink = std::max(w(left ? "Eye_Blink_L" : "Eye_Blink_R"), w("Eye_Blink"));
    const float wide = w(left ? "Eye_Wide_L" : "Eye_Wide_R"), squint = w(left ? "Eye_Squint_L" : "Eye_Squint_R");
    // A full blink shuts the eye whatever the other shapes say. Without one, full wide gives 1.5
    // and full squint 0.6.
    const float open = std::clamp((1 - blink) * (1 + 0.5f * wide) * (1 - 0.4f * squint), 0.0f, 1.5f);
    const float rx = 0.045f * px, ry = 0.03f * px * open;
    // Gaze from each naming family, and the eye bone's turn.
    float gx = left ? w("Eye_L_Look_L") - w("Eye_L_Look_R") : w("Eye_R_Look_L") - w("Eye_R_Look_R");
    // Positive `gx` is towards the right of the screen, the character's left. That is outward for
    // the left eye but inward for the right, so the signs of In and Out swap between the two.
    gx += left ? w("Left_Eyeball_Look_Out") - w("Left_Eyeball_Look_In") : w("Right_Eyeball_Look_In") - w("Right_Eyeball_Look_Out");
    gx += left ? w("eyeLookOutLeft") - w("eyeLookInLeft") : w("eyeLookInRight") - w("eyeLookOutRight");
    float gy = w(left ? "Eye_L_Look_Up" : "Eye_R_Look_Up") + w(left ? "Left_Eyeball_Look_Up" : "Right_Eyeball_Look_Up") +
               w(left ? "eyeLookUpLeft" : "eyeLookUpRight") - w(left ? "Eye_L_Look_Down" : "Eye_R_Look_Down") -
               w(left ? "Left_Eyeball_Look_Down" : "Right_Eyeball_Look_Down") - w(left ? "eyeLookDownLeft" : "eyeLookDownRight");
    if (const eng::HumanBone eye = left ? eng::HumanBone::LeftEye : eng::HumanBone::RightEye; a.HasBone(eye)) {
      float yaw = a.boneLocalEuler[static_cast<size_t>(eye)].y;
      // Euler angles may come as 0..360: 350 means 10 degrees the other way, and 350 - 360 = -10
      // adds -0.33. A turn of 30 degrees counts as a full look.
      if (yaw > 180) yaw -= 360;
      gx += yaw / 30;
    }
    // An eye flatter than this is drawn as a line, whether closed or merely far away: at 100
    // pixels to the metre that happens below an opening of 0.2, at 15 even for an eye at rest.
    if (ry > 0.6f) {
      pen.Ellipse(c, rx, ry, Rgba(250, 250, 250));
      // The pupil shrinks with the lids so that it doesn't stick out of a narrowed eye.
      const float pr = std::min(0.018f * px, ry);
      // The gaze is a sum over several sources and can pass 1, so it is clamped here. At the limit
      // the pupil reaches 0.022 + 0.018 = 0.04 sideways, inside the white's 0.045. `gy` is
      // subtracted because positive means up.
      pen.Ellipse({c.x + std::clamp(gx, -1.0f, 1.0f) * 0.022f * px, c.y - std::clamp(gy, -1.0f, 1.0f) * 0.012f * px}, pr, pr, Rgba(50, 40, 30));
    } else {
      pen.Line({c.x - rx, c.y}, {c.x + rx, c.y}, 0.012f * px, Rgba(90, 60, 50));  // shut
    }
    // Brow: raised, dropped, the inner end lifted.
    const float raise = w(left ? "Brow_Raise_Left" : "Brow_Raise_Right");
    const float inner = w(left ? "Brow_Raise_Inner_Left" : "Brow_Raise_Inner_Right");
    const float drop = w(left ? "Brow_Drop_Left" : "Brow_Drop_Right");
    // Smaller y is higher: at 100 pixels to the metre a full raise lifts the brow 4 pixels and a
    // full drop lowers it 4, with the inner end 2 lower still.
    const float by = c.y - 0.07f * px - (raise - drop) * 0.04f * px;
    const float innerY = by - inner * 0.04f * px + drop * 0.02f * px;
    pen.Line({c.x + sx * 0.055f * px, by}, {c.x - sx * 0.04f * px, innerY}, 0.016f * px,
             Rgba(look.hair.r * 3 / 5, look.hair.g * 3 / 5, look.hair.b * 3 / 5));
  }
  // Comes after the eyes so that glasses lie over them, and before the mouth so that a beard
  // doesn't hide it.
  DrawFaceExtras(pen, look, head, px);
  if (const float scrunch = w("Nose_Scrunch"); scrunch > 0)
    pen.Line({head.x - 0.03f * px, head.y + 0.02f * px}, {head.x + 0.03f * px, head.y + 0.02f * px}, 0.008f * px * scrunch + 1, Rgba(170, 110, 90));
  // Mouth: open, round, wide and hiss shapes, smile and frown at the corners.
  const float open = std::max({w("Mouth_Open"), w("V_Open"), w("Jaw_Open"), 0.6f * w("V_Lip_Open")});
  const float round = w("V_Tight_O");
  const float wide = std::max({w("V_Wide"), w("Mouth_Widen")});
  // Runs from -1 to 1; a smile on one side only counts as 0.5.
  const float smile = (w("Mouth_Smile_L") + w("Mouth_Smile_R")) / 2 - (w("Mouth_Frown_L") + w("Mouth_Frown_R")) / 2;
  const float closed = std::max({w("V_Explosive"), w("Mouth_Lips_Tight"), 0.5f * w("V_Tight")});
  // A wide smile gives 1 + 0.45 + 0.3 = 1.75 times the resting width, a full round 0.5. A frown
  // doesn't narrow the mouth, as only a positive smile counts.
  const float mw = 0.07f * px * std::clamp(1 + 0.45f * wide + 0.3f * std::max(0.0f, smile) - 0.5f * round, 0.4f, 1.8f);
  // At 100 pixels to the metre the mouth is 0.8 at rest and 7.8 fully open; pressed lips cut the
  // opening to 30 percent, giving 2.9.
  const float mh = 0.008f * px + 0.07f * px * open * (1 - 0.7f * closed) + 0.02f * px * round;
  const SDL_FPoint m{head.x, head.y + 0.12f * px};
  pen.Ellipse(m, mw, mh, Rgba(150, 40, 50), smile * 0.03f * px);
  if (const float hiss = w("V_Dental_Lip"); hiss > 0.05f)
    pen.Line({m.x - mw * 0.7f, m.y - mh * 0.5f}, {m.x + mw * 0.7f, m.y - mh * 0.5f}, 0.012f * px * hiss + 1, Rgba(255, 255, 255));
}

}  // namespace

void CharacterView::Gather(const eng::RenderWorld& world, const eng::Projection& projection, DepthList& list) {
  rigs_.clear();
  projection_ = projection;
  // One mesh per humanoid rig (its first in scene order).
  for (const eng::SkinnedMeshProxy& m : world.Items<eng::SkinnedMeshProxy>())
    if (m.rig && m.mesh) rigs_.push_back(&m);
  // Sorting by rig brings its meshes together, which std::unique needs as it drops only
  // neighbours, and by order within a rig puts the one to keep first. Rig and order pairs (2,5),
  // (1,3), (2,1) become (1,3), (2,1), (2,5), and the last is dropped.
  std::sort(rigs_.begin(), rigs_.end(),
            [](const auto* a, const auto* b) { return a->rig != b->rig ? a->rig < b->rig : a->order < b->order; });
  rigs_.erase(std::unique(rigs_.begin(), rigs_.end(), [](const auto* a, const auto* b) { return a->rig == b->rig; }),
              rigs_.end());
  for (size_t i = 0; i < rigs_.size(); ++i) {
    const eng::SkinnedMeshProxy& rig = *rigs_[i];
    // Sorted where it stands; drawn only with its head in view.
    if (!projection.Project(HeadOf(rig)).drawn) continue;
    // Depth is taken at the root, where the rig stands, not at the head. The index is the place in
    // `rigs_`, so rigs skipped above don't shift it.
    list.Add({projection.Project(rig.root).depth, DepthItem::kStanding, 0, kCharacterRank, rig.rig, this,
              static_cast<uint32_t>(i)});
  }
}

// `index` is a place in `rigs_` as listed by the latest Gather; a new Gather makes older indices
// meaningless.
void CharacterView::DrawPiece(uint32_t index) {
  const eng::SkinnedMeshProxy& rig = *rigs_[index];
  Pen pen(renderer_);
  const Frame f{&projection_, projection_.Project(HeadOf(rig)).pixelsPerUnit};
  // A rig without a left eye bone gets the dancer's default look, which its material can still
  // override.
  DrawFace(pen, f, rig, !rig.HasBone(eng::HumanBone::LeftEye));
}

}  // namespace app
