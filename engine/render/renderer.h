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
//
// While active and enabled it keeps a RendererProxy in the render world,
// written again when its block, material, tag or transform changes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/property_block.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"

namespace eng {

class Renderer : public Component, public ProxyWriter {
 public:
  // Null: the renderer has no material. Set it with SetSharedMaterial while
  // drawn (a tool that writes the field raises OnDesignerChanged).
  std::shared_ptr<const Material> sharedMaterial;
  // How a front end should show it ("Lamp", "Letter", ...; empty: a plain
  // shape, or what the component driving it implies). Set it with
  // SetDrawTag while drawn.
  std::string drawTag;

  void SetSharedMaterial(std::shared_ptr<const Material> material);
  void SetDrawTag(const std::string& tag);
  // The tag a component that drives this renderer implies (a lamp's
  // "Lamp"), shown while drawTag is empty. Not a designer value: never saved.
  void SetImpliedDrawTag(const std::string& tag);
  const std::string& DrawnTag() const { return drawTag.empty() ? impliedTag_ : drawTag; }

  void GetPropertyBlock(PropertyBlock& out) const;
  void SetPropertyBlock(const PropertyBlock* block);
  bool HasPropertyBlock() const { return hasBlock_; }

  // The colour a property shows on this renderer: the block's value when it
  // holds one, else the material's, else `fallback`.
  Color EffectiveColor(int id, Color fallback = {0, 0, 0, 1}) const;

  // Counts writes of the property block, so a reader can tell it changed.
  uint64_t BlockWrites() const { return blockWrites_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDesignerChanged() override { MarkChanged(); }

 private:
  void WriteProxy(RenderWorld& world) override;

  PropertyBlock block_;
  bool hasBlock_ = false;
  uint64_t blockWrites_ = 0;
  std::string impliedTag_;
  RenderHandle proxy_;
};

}  // namespace eng
