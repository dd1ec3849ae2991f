#pragma once
// A skinned mesh: a rig mesh drawn on the bones of its character, with one
// weight per named blendshape. Weights are on the percent scale (0 neutral,
// 100 the full shape) and are not clamped: a shape driven past 100 is
// extrapolated. The animation and the face components read and write them by
// blendshape index in the shared mesh.
//
// While active and enabled it keeps a SkinnedMeshProxy with its weights and
// its rig's bone pose. The bones are other objects that the animation moves
// and may destroy, so the proxy is polled: compared every extraction.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/anim_proxies.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"

namespace eng {

class Material;

class SkinnedMesh : public Component, public ProxyWriter {
 public:
  std::shared_ptr<const Mesh> mesh;  // designer field "mesh": "rig/mesh"
  // How a front end should colour it (null: its own default); handed on in the proxy.
  std::shared_ptr<const Material> sharedMaterial;

  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh; }
  // Replaces the mesh; every weight starts at 0.
  void SetSharedMesh(std::shared_ptr<const Mesh> newMesh);
  int BlendShapeCount() const { return mesh ? mesh->BlendShapeCount() : 0; }
  // 0 for an index the mesh does not have.
  float GetBlendShapeWeight(int index) const;
  // Ignored for an index the mesh does not have.
  void SetBlendShapeWeight(int index, float weight);
  // By exact name; 0 when the mesh has no such shape.
  float WeightOf(const std::string& shape) const;
  // The animation's write of frame `frame`; a later writer can ask whether
  // the weight it finds is this frame's animated value.
  void SetAnimatedWeight(int index, float weight, int64_t frame);
  bool AnimatedInFrame(int index, int64_t frame) const;
  // Bumped by every write that changes a weight, so a drawer can skip a
  // mesh that did not change.
  uint64_t Version() const { return version_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WriteProxy(RenderWorld& world) override;
  void Fit() const;
  RenderHandle proxy_;
  SkinnedMeshProxy scratch_;  // reused: a poll allocates nothing once warm
  mutable std::vector<float> weights_;
  mutable std::vector<int64_t> animatedFrame_;
  uint64_t version_ = 0;
};

}  // namespace eng
