// Input: the bytes of a material file. Reading must never crash and never let
// anything but a MaterialError out; an accepted material answers its
// lookups, and its colours are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/property_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto m = eng::Material::Parse("Fuzz", text, "fuzz.json");
    for (const char* name : {"_EmissionColor", "_Color"}) {
      const eng::Color c = m->GetColor(eng::PropertyId(name));
      if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) std::abort();
    }
    (void)m->IsKeywordEnabled("_EMISSION");
  } catch (const eng::MaterialError&) {
  }
  return 0;
}
