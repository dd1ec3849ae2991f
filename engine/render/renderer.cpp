#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/material_codec.h"

namespace eng {

void Renderer::GetPropertyBlock(PropertyBlock& out) const {
  if (hasBlock_) out = block_;
  else out.Clear();
}

void Renderer::SetPropertyBlock(const PropertyBlock* block) {
  ++blockWrites_;
  if (block) {
    block_ = *block;
    hasBlock_ = true;
  } else {
    block_.Clear();
    hasBlock_ = false;
  }
}

Color Renderer::EffectiveColor(int id, Color fallback) const {
  if (hasBlock_ && block_.HasColor(id)) return block_.GetColor(id);
  if (sharedMaterial && sharedMaterial->HasProperty(id)) return sharedMaterial->GetColor(id);
  return fallback;
}

QS_COMPONENT(Renderer, "Renderer") { t.Field("sharedMaterial", &Renderer::sharedMaterial); }

}  // namespace eng
