/*
 * Copies skinned meshes into render-world proxies and picks the camera to film through from the
 * camera proxies. A mesh holds one pool slot from enable to disable, and WriteProxy refills it
 * whole.
 */
#include "engine/anim/anim_proxies.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace eng {

void SkinnedMesh::OnEnable() {
  RenderWorld& world = engine().render();
  proxy_ = world.Pool<SkinnedMeshProxy>().Create();
  JoinRenderWorld(world, /*polled=*/true);
  WriteProxy(world);
}

void SkinnedMesh::OnDisable() {
  if (RenderWorld* world = this->world()) world->Pool<SkinnedMeshProxy>().Free(proxy_);
  LeaveRenderWorld();
  scratch_ = {};
}

void SkinnedMesh::WriteProxy(RenderWorld& world) {
  // The scratch proxy keeps old values along with its vector's capacity, so every field has to be
  // assigned again, boneMask included.
  SkinnedMeshProxy& p = scratch_;
  p.order = object()->Id();
  p.mesh = mesh;
  p.material = sharedMaterial;
  const Animator* rig = object()->GetComponentInParent<Animator>();
  // An animator that is not human gives rig 0 and no bones, yet its object still supplies the
  // root.
  p.rig = rig && rig->IsHuman() ? rig->Id() : 0;
  const size_t n = static_cast<size_t>(BlendShapeCount());
  p.weights.resize(n);
  for (size_t i = 0; i < n; ++i) p.weights[i] = GetBlendShapeWeight(static_cast<int>(i));
  p.boneMask = 0;
  p.root = rig ? rig->object()->transform.position() : object()->transform.position();
  for (size_t b = 0; b < SkinnedMeshProxy::kBones; ++b) {
    const Object* bone = p.rig ? rig->GetBoneTransform(static_cast<HumanBone>(b)) : nullptr;
    p.bones[b] = bone ? bone->transform.position() : p.root;
    p.boneLocalEuler[b] = bone ? bone->transform.localEulerAngles() : Vec3{};
    // Bones 0 and 2 alone give mask 5; a reader can so tell a missing bone from one lying at the
    // root.
    if (bone) p.boneMask |= 1u << b;
  }
  world.Pool<SkinnedMeshProxy>().Set(proxy_, p);
}

const VirtualCameraProxy* OnAir(std::span<const VirtualCameraProxy> cameras) {
  const VirtualCameraProxy* best = nullptr;
  // On a full tie the earlier camera stays; with equal priorities, activation 7 beats 3.
  for (const VirtualCameraProxy& c : cameras)
    if (!best || c.priority > best->priority || (c.priority == best->priority && c.activation > best->activation))
      best = &c;
  return best;
}

std::optional<CameraPose> FilmingCamera(const RenderWorld& world) {
  if (const VirtualCameraProxy* cam = OnAir(world.Items<VirtualCameraProxy>())) return cam->Pose();
  if (const CameraProxy* cam = MainCamera(world.Items<CameraProxy>())) return cam->Pose();
  return std::nullopt;
}

}  // namespace eng
