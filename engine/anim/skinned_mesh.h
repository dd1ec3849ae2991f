#pragma once
// A skinned mesh: a rig mesh drawn on the bones of its character, with one
// weight per named blendshape. Weights are on the percent scale (0 neutral,
// 100 the full shape) and are not clamped: a shape driven past 100 is
// extrapolated. The animation and the face components read and write them by
// blendshape index in the shared mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/component.h"

namespace eng {

class SkinnedMesh : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;  // designer field "mesh": "rig/mesh"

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

 private:
  void Fit() const;
  mutable std::vector<float> weights_;
  mutable std::vector<int64_t> animatedFrame_;
  uint64_t version_ = 0;
};

}  // namespace eng
