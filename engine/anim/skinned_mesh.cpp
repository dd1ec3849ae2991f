/*
 * Keeps one weight per blendshape beside the frame in which the animation last wrote it, and
 * counts changes in a version number. The mesh can be swapped without a call, so the accessors
 * check the index against the current mesh and have Fit size both arrays before they touch them.
 */
#include "engine/anim/skinned_mesh.h"

#include "engine/core/reflection.h"
#include "engine/render/material_codec.h"

namespace eng {

QS_COMPONENT(SkinnedMesh, "SkinnedMesh") {
  t.RunsInEditor().Field("mesh", &SkinnedMesh::mesh).Field("sharedMaterial", &SkinnedMesh::sharedMaterial);
}

void SkinnedMesh::SetSharedMesh(std::shared_ptr<const Mesh> newMesh) {
  mesh = std::move(newMesh);
  weights_.assign(static_cast<size_t>(BlendShapeCount()), 0.0f);
  animatedFrame_.assign(weights_.size(), -1);
  ++version_;
}

// A scene file writes `mesh` directly; the weights follow it lazily.
void SkinnedMesh::Fit() const {
  const size_t n = static_cast<size_t>(BlendShapeCount());
  if (weights_.size() != n) weights_.resize(n, 0.0f);
  if (animatedFrame_.size() != n) animatedFrame_.resize(n, -1);
}

float SkinnedMesh::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= BlendShapeCount()) return 0;
  Fit();
  return weights_[static_cast<size_t>(index)];
}

void SkinnedMesh::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) return;
  Fit();
  float& w = weights_[static_cast<size_t>(index)];
  // An equal value leaves the version alone: writing 50 over 50 counts as no change.
  if (w != weight) {
    w = weight;
    ++version_;
  }
}

float SkinnedMesh::WeightOf(const std::string& shape) const {
  return mesh ? GetBlendShapeWeight(mesh->GetBlendShapeIndex(shape)) : 0.0f;
}

}  // namespace eng

namespace eng {

void SkinnedMesh::SetAnimatedWeight(int index, float weight, int64_t frame) {
  if (index < 0 || index >= BlendShapeCount()) return;
  // Goes first because it runs Fit, which sizes animatedFrame_ for the next line. The frame is
  // stamped even when the weight stays the same.
  SetBlendShapeWeight(index, weight);
  animatedFrame_[static_cast<size_t>(index)] = frame;
}

bool SkinnedMesh::AnimatedInFrame(int index, int64_t frame) const {
  if (index < 0 || index >= BlendShapeCount()) return false;
  Fit();
  return animatedFrame_[static_cast<size_t>(index)] == frame;
}

}  // namespace eng
