#pragma once
// Scene files name a material by its asset name: "sharedMaterial": "Faro"
// loads content/materials/Faro.json through the engine's material library.
// A missing or broken material file fails the scene load with an error that
// names the scene file, the place in it and the material file's own problem.
#include <memory>

#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace eng {

template <>
struct Codec<std::shared_ptr<const Material>> {
  static const char* Name() { return "material"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const Material>& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a material name, found " + JsonTypeName(j));
    try {
      out = ctx.engine().Service<MaterialLibrary>().Load(j.get<std::string>());
    } catch (const MaterialError& e) {
      ctx.Fail(e.what());
    }
  }
  static json Write(const std::shared_ptr<const Material>& m) { return m ? json(m->Name()) : json(nullptr); }
  static void Remap(std::shared_ptr<const Material>&, const RefRemap&) {}
};

}  // namespace eng
