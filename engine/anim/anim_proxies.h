#pragma once
// The proxies of the animation's drawn components (see
// engine/render/proxy_writer.h): what a front end needs to draw a rigged
// character and to frame the virtual camera on air, without reading the
// scene.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/math.h"
#include "engine/render/projection.h"

namespace eng {

class Material;
class RenderWorld;

// A SkinnedMesh while active and enabled: its weights and the pose of the
// humanoid rig it is drawn on (the nearest Animator at or above it).
struct SkinnedMeshProxy {
  static constexpr size_t kBones = static_cast<size_t>(HumanBone::Count);
  uint64_t order = 0;  // the mesh object's entity id (scene order)
  uint64_t rig = 0;    // the Animator's entity id; 0 when no humanoid animator holds it
  std::shared_ptr<const Mesh> mesh;  // the shared asset: blendshape names by index
  std::shared_ptr<const Material> material;  // the mesh's material, or null
  std::vector<float> weights;        // by blendshape index, percent
  Vec3 root;                         // the animator's object, world
  std::array<Vec3, kBones> bones{};  // each human bone's world position (root where missing)
  std::array<Vec3, kBones> boneLocalEuler{};  // and its local rotation, degrees
  uint32_t boneMask = 0;                      // bit b: the rig has HumanBone b
  bool HasBone(HumanBone b) const { return (boneMask >> static_cast<unsigned>(b)) & 1u; }
  Vec3 Bone(HumanBone b) const { return bones[static_cast<size_t>(b)]; }
  bool operator==(const SkinnedMeshProxy&) const = default;
};

// A VirtualCamera while active and enabled.
struct VirtualCameraProxy {
  Vec3 position;  // world
  Quat rotation;  // world
  Lens lens;
  int priority = 0;
  uint64_t activation = 0;  // later activations win ties of priority
  CameraPose Pose() const { return {position, rotation, lens}; }
  bool operator==(const VirtualCameraProxy&) const = default;
};

// The camera on air among the proxies (the same rule as VirtualCamera::OnAir);
// null when there is none.
const VirtualCameraProxy* OnAir(std::span<const VirtualCameraProxy> cameras);

// What the picture on the screen is filmed through: the virtual camera on
// air, else the scene's main camera (MainCamera), else nothing (a front
// end then frames the scene its own way).
std::optional<CameraPose> FilmingCamera(const RenderWorld& world);

}  // namespace eng
