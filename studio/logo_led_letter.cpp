/*
 * Binds the letter to its renderer and takes the material's own emission as base colour, black if
 * there is none.
 */
#include "studio/logo_led_letter.h"

#include "engine/core/reflection.h"

namespace studio {

void LogoLedLetter::OnEnable() {
  emission_.Bind<LogoLedLetter>(*this);
  eng::Renderer* r = emission_.renderer();
  baseEmission_ = {0, 0, 0, 1};
  if (r) r->SetImpliedDrawTag("Letter");  // drawn as a sign letter
  const int id = LampEmission::EmissionColorId();
  if (r && r->sharedMaterial && r->sharedMaterial->HasProperty(id)) baseEmission_ = r->sharedMaterial->GetColor(id);
  // Forced, because the block is new while the last written factor may still match.
  Apply(true);
}

QS_COMPONENT(LogoLedLetter, "LogoLedLetter") {
  t.RunsInEditor().Field("intensity", &LogoLedLetter::intensity).Slider(0, 10);
}
}  // namespace studio
