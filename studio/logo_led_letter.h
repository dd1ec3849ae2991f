#pragma once
// LogoLedLetter: one glowing letter of the studio's LED sign. It writes its
// renderer's emission as the material's own emission colour times the
// sign's master intensity times its own `intensity`, through a per-renderer
// property block, and only when that product changed (the lamps' shared
// write, lamp_emission.h).
//
// Runs in the editor too.
#include "engine/core/math.h"
#include "studio/lamp.h"

namespace studio {

class LogoLedLetter : public Lamp<LogoLedLetter> {
 public:
  // Writes the emission when master x intensity changed, or on `force`.
  void Apply(bool force) { emission_.Apply(force, intensity, baseEmission_, 1); }

 protected:
  void OnEnable() override;

 private:
  eng::Color baseEmission_{0, 0, 0, 1};
};

}  // namespace studio
