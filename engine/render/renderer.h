#pragma once
// Renderer: draws its object with a shared material, which it never changes,
// and an optional per-renderer property block whose values override the
// material's for this renderer alone.
//
//   PropertyBlock block;
//   renderer->GetPropertyBlock(block);   // a copy; empty when none is set
//   block.SetColor(PropertyId("_EmissionColor"), glow);
//   renderer->SetPropertyBlock(&block);  // written back
//   renderer->SetPropertyBlock(nullptr); // cleared: the material shows again
//
// Scene files name the material by its asset name: "sharedMaterial": "Faro".
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/property_block.h"

namespace eng {

class Renderer : public Component {
 public:
  // Null: the renderer has no material.
  std::shared_ptr<const Material> sharedMaterial;

  void GetPropertyBlock(PropertyBlock& out) const;
  void SetPropertyBlock(const PropertyBlock* block);
  bool HasPropertyBlock() const { return hasBlock_; }

  // The colour a property shows on this renderer: the block's value when it
  // holds one, else the material's, else `fallback`.
  Color EffectiveColor(int id, Color fallback = {0, 0, 0, 1}) const;

  // Counts writes of the property block, so a reader can tell it changed.
  uint64_t BlockWrites() const { return blockWrites_; }

 private:
  PropertyBlock block_;
  bool hasBlock_ = false;
  uint64_t blockWrites_ = 0;
};

}  // namespace eng
