/*
 * Runs a small timer that drives the lid shapes. A negative blinkTime_ means waiting while
 * nextBlinkIn_ counts down; otherwise it is the seconds spent in the current blink. LateUpdate
 * advances that state, Closure turns it into a lid position, and the position is written to the
 * bindings that RefreshBindings collected.
 */
#include "characters/character_auto_blink.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(CharacterAutoBlink, "CharacterAutoBlink") {
  t.Order(1100)
      .Field("renderers", &CharacterAutoBlink::renderers)
      .Tooltip("Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi.")
      .Field("blinkShapes", &CharacterAutoBlink::blinkShapes)
      .Field("minInterval", &CharacterAutoBlink::minInterval, "Frequenza")
      .Tooltip("Secondi fra un battito e l'altro, scelti a caso in questo intervallo.")
      .Min(0.1)
      .Field("maxInterval", &CharacterAutoBlink::maxInterval, "Frequenza")
      .Min(0.1)
      .Field("doubleBlinkChance", &CharacterAutoBlink::doubleBlinkChance, "Frequenza")
      .Tooltip("Probabilità che il battito sia doppio.")
      .Range(0, 1)
      .Field("closedWeight", &CharacterAutoBlink::closedWeight, "Forma del battito")
      .Range(0, 100)
      .Field("closeSeconds", &CharacterAutoBlink::closeSeconds, "Forma del battito")
      .Min(0.01)
      .Field("holdSeconds", &CharacterAutoBlink::holdSeconds, "Forma del battito")
      .Min(0)
      .Field("openSeconds", &CharacterAutoBlink::openSeconds, "Forma del battito")
      .Min(0.01)
      .Op("BlinkNow", &CharacterAutoBlink::BlinkNow)
      .Op("RefreshBindings", &CharacterAutoBlink::RefreshBindings);
}

namespace {
// Expects 0..1 and is flat at both ends, so the lids start and stop softly: 0.25 gives about 0.16,
// 0.5 gives 0.5.
float Smoothstep(float x) { return x * x * (3 - 2 * x); }
}  // namespace

// With the default times, 0.03 s is half shut, 0.08 s fully shut, 0.16 s half open and 0.22 s
// open. Each division sits behind a less-than test, so a phase of zero length is skipped and not
// divided by.
float CharacterAutoBlink::Closure(float t) const {
  if (t < 0) return 0;
  if (t < closeSeconds) return Smoothstep(t / closeSeconds);
  if (t - closeSeconds < holdSeconds) return 1;
  const float u = t - closeSeconds - holdSeconds;
  if (u < openSeconds) return 1 - Smoothstep(u / openSeconds);
  return 0;
}

// Restarts from open lids even in the middle of a blink and drops a pending second one. The wait
// is drawn anew when this blink ends. OnEnable resets blinkTime_, so a call made while disabled
// has no effect after enabling.
void CharacterAutoBlink::BlinkNow() {
  blinkTime_ = 0;
  pendingDouble_ = false;
}

void CharacterAutoBlink::RefreshBindings() {
  GiveBackNow(*this, bindings_);
  bindings_.clear();
  ShapeNameSet wanted;
  for (auto& s : blinkShapes)
    if (!IsBlank(s)) wanted.emplace(ShapeName(s));
  for (eng::SkinnedMesh* m : FindFaceMeshes(*this, renderers)) {
    const auto& mesh = *m->sharedMesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i)
      if (wanted.contains(ShapeName(mesh.GetBlendShapeName(i)))) bindings_.push_back({eng::Ref<eng::SkinnedMesh>(m), i});
  }
  dirty_ = false;
  if (bindings_.empty())
    eng::Log::Warning("CharacterAutoBlink: nessun blendshape di blink trovato. Controlla i nomi in Blink Shapes.",
                      object());
}

void CharacterAutoBlink::OnDesignerChanged() {
  // Keeps the range passed to Random::Range in order; the minimum wins, so 6 and 5 become 6 and 6.
  if (minInterval > maxInterval) maxInterval = minInterval;
  dirty_ = true;
}

// Starts with a full random pause, not a blink. Bindings from before a disable are kept unless
// dirty_ is set.
void CharacterAutoBlink::OnEnable() {
  nextBlinkIn_ = eng::Random::Range(minInterval, maxInterval);
  blinkTime_ = -1;
  JoinOverlays(*this, *this);
}

void CharacterAutoBlink::OnDisable() {
  GiveBackNow(*this, bindings_);
  LeaveOverlays(*this);
}

void CharacterAutoBlink::GiveBackWrites() { GiveBackAll(bindings_); }

void CharacterAutoBlink::LateUpdate() {
  if (dirty_) RefreshBindings();
  const float dt = ScaledDt(*this);
  if (blinkTime_ < 0) {
    nextBlinkIn_ -= dt;
    if (nextBlinkIn_ <= 0) {
      blinkTime_ = 0;
      pendingDouble_ = eng::Random::Value() < doubleBlinkChance;
    }
  } else {
    blinkTime_ += dt;
    if (blinkTime_ >= BlinkLength()) {
      // The flag is cleared as the second blink starts, so a blink repeats at most once.
      if (pendingDouble_) {
        blinkTime_ = 0;
        pendingDouble_ = false;
      } else {
        blinkTime_ = -1;
        nextBlinkIn_ = eng::Random::Range(minInterval, maxInterval);
      }
    }
  }
  // While waiting this is 0, and the max below then leaves an animated weight of 0 or more as it
  // is.
  const float closed = closedWeight * Closure(blinkTime_);
  for (auto& b : bindings_) {
    if (!b.renderer) continue;
    b.Write(std::max(b.Read(), closed));
  }
}

}  // namespace characters
