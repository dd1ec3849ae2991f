#include "studio/logo_led_letter.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "studio/logo_led_controller.h"
#include "studio/tv_studio_light.h"

namespace studio {

void LogoLedLetter::OnEnable() {
  rend_ = GetComponent<eng::Renderer>();
  controller_ = object()->GetComponentInParent<LogoLedController>();
  block_.Clear();
  hasBlock_ = true;
  baseEmission_ = {0, 0, 0, 1};
  if (eng::Renderer* r = rend_.get()) r->SetImpliedDrawTag("Letter");  // drawn as a sign letter
  const int id = TvStudioLight::EmissionColorId();
  if (eng::Renderer* r = rend_.get())
    if (r->sharedMaterial && r->sharedMaterial->HasProperty(id)) baseEmission_ = r->sharedMaterial->GetColor(id);
  Apply(true);
}

void LogoLedLetter::Write(float k, bool force) {
  if (!force && NearlyEqual(k, lastApplied_)) return;
  eng::Renderer* r = rend_.get();
  if (!r || !hasBlock_) return;  // nothing to write to
  lastApplied_ = k;
  r->GetPropertyBlock(block_);
  const eng::Color e = baseEmission_;
  block_.SetColor(TvStudioLight::EmissionColorId(), {e.r * k, e.g * k, e.b * k, e.a * k});
  r->SetPropertyBlock(&block_);
}

void LogoLedLetter::OnDisable() {
  if (eng::Renderer* r = rend_.get()) r->SetPropertyBlock(nullptr);
}

QS_COMPONENT(LogoLedLetter, "LogoLedLetter") {
  t.RunsInEditor().Field("intensity", &LogoLedLetter::intensity).Slider(0, 10);
}
}  // namespace studio
