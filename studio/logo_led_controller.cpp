#include "studio/logo_led_controller.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "studio/intensity_routines.h"
#include "studio/logo_led_letter.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Ref;
using eng::Routine;

void LogoLedController::OnEnable() {
  if (letters.empty()) FindLetters();
}

void LogoLedController::FindLetters() {
  letters.clear();
  std::vector<eng::Renderer*> found;
  for (eng::Renderer* r : object()->GetComponentsInChildren<eng::Renderer>(true))
    if (r->object()->name.ends_with(lightSuffix)) found.push_back(r);
  // Ordinal order of the names: digits are not read as numbers.
  std::stable_sort(found.begin(), found.end(),
                   [](eng::Renderer* a, eng::Renderer* b) { return a->object()->name < b->object()->name; });
  for (eng::Renderer* r : found) {
    LogoLedLetter* letter = r->GetComponent<LogoLedLetter>();
    if (!letter) letter = r->object()->AddComponent<LogoLedLetter>();
    letters.emplace_back(letter);
  }
}

LogoLedLetter* LogoLedController::LetterAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return letters[static_cast<size_t>(index)].get();
}

bool LogoLedController::SignEffectRunning() const { return IsRoutineRunning(fx_->sign); }
bool LogoLedController::ExclamationRunning() const { return IsRoutineRunning(fx_->exclamation); }

void LogoLedController::ApplyAll() {
  for (auto& l : letters)
    if (LogoLedLetter* letter = l.get()) letter->Apply(true);
}

// ---- slots -----------------------------------------------------------------

void LogoLedController::StartLetterEffect(int index, Routine routine) {
  if (!IsPlaying(*this)) return;
  StopLetterEffect(index);
  fx_->letters[index] = StartRoutine(std::move(routine));
}

void LogoLedController::StopLetterEffect(int index) {
  auto it = fx_->letters.find(index);
  if (it == fx_->letters.end()) return;
  StopRoutine(it->second);
  fx_->letters.erase(it);
}

void LogoLedController::SetLetterOff(int index) {
  StopLetterEffect(index);
  if (LogoLedLetter* letter = LetterAt(index)) letter->intensity = 0;
}

void LogoLedController::StopEffects() {
  StopRoutine(fx_->sign);
  StopRoutine(fx_->exclamation);
  for (auto& [index, handle] : fx_->letters) StopRoutine(handle);
  fx_->letters.clear();
}

// ---- levels ----------------------------------------------------------------

void LogoLedController::SetMaster(float value) { masterIntensity = std::max(0.0f, value); }

void LogoLedController::SetIntensity(int index, float value) {
  LogoLedLetter* letter = LetterAt(index);
  if (!letter) return;
  StopLetterEffect(index);
  letter->intensity = std::max(0.0f, value);
}

void LogoLedController::SetAllIntensity(float value) {
  StopEffects();
  for (auto& l : letters)
    if (LogoLedLetter* letter = l.get()) letter->intensity = std::max(0.0f, value);
}

float LogoLedController::GetIntensity(int index) const {
  const LogoLedLetter* letter = LetterAt(index);
  return letter ? letter->intensity : 0;
}

void LogoLedController::StopAllEffects() {
  StopEffects();
  for (auto& l : letters)
    if (LogoLedLetter* letter = l.get()) letter->intensity = defaultIntensity;
}

// ---- per-letter effects ----------------------------------------------------

void LogoLedController::FadeTo(int index, float target, float seconds) {
  if (LogoLedLetter* letter = LetterAt(index))
    StartLetterEffect(index, FadeIntensity<LogoLedLetter>(letter, target, seconds));
}

void LogoLedController::FadeAllTo(float target, float seconds) {
  for (int i = 0; i < Count(); ++i) FadeTo(i, target, seconds);
}

void LogoLedController::Flicker(int index, float seconds) {
  if (LogoLedLetter* letter = LetterAt(index))
    StartLetterEffect(index, FlickerIntensity<LogoLedLetter>(letter, seconds, animationIntensity, defaultIntensity));
}

void LogoLedController::FlickerAll() {
  for (int i = 0; i < Count(); ++i) Flicker(i, flickerTime);
}

void LogoLedController::Blink(int index, int times, float interval) {
  if (LogoLedLetter* letter = LetterAt(index))
    StartLetterEffect(index,
                      BlinkIntensity<LogoLedLetter>(letter, times, interval, animationIntensity, defaultIntensity));
}

// ---- registration ----------------------------------------------------------

void LogoLedController::Describe(eng::TypeBuilder<LogoLedController>& t) {
  using C = LogoLedController;
  t.RunsInEditor()
      .Field("masterIntensity", &C::masterIntensity)
      .Tooltip("Multiplies every letter: 0 = sign off, 1 = material emission, more = brighter.")
      .Slider(0, 10)
      .Field("lightSuffix", &C::lightSuffix)
      .Tooltip("Children whose name ends with this are the lights.")
      .Field("defaultIntensity", &C::defaultIntensity, "Defaults for the methods")
      .Tooltip(
          "Intensity of a letter that is simply on (TurnOn, FadeIn, and where the animations settle when they "
          "end).")
      .Min(0)
      .Alias("onIntensity", "defaultIntensity")
      .Field("animationIntensity", &C::animationIntensity, "Defaults for the methods")
      .Tooltip(
          "Intensity the letters reach while an animation lights them (blink, flicker, one by one, running "
          "light).")
      .Min(0)
      .Field("fadeTime", &C::fadeTime, "Defaults for the methods")
      .Min(0)
      .Field("flickerTime", &C::flickerTime, "Defaults for the methods")
      .Min(0)
      .Field("exclamationKeyword", &C::exclamationKeyword, "Preset: exclamation marks blink")
      .Tooltip("Letters whose name contains this are the exclamation marks.")
      .Field("exclamationBlinks", &C::exclamationBlinks, "Preset: exclamation marks blink")
      .Tooltip("How many times they blink. 0 = forever, until StopAllEffects.")
      .Min(0)
      .Field("exclamationInterval", &C::exclamationInterval, "Preset: exclamation marks blink")
      .Tooltip("Seconds off and seconds on for each blink.")
      .Min(0.01)
      .Field("oneByOneStep", &C::oneByOneStep, "Preset: letters one by one")
      .Tooltip("Seconds between one letter and the next.")
      .Min(0.01)
      .Field("oneByOneLoop", &C::oneByOneLoop, "Preset: letters one by one")
      .Tooltip(
          "None = runs once and the sign stays on. Restart = when all are on, they all switch off and it "
          "starts again from the first. Yoyo = on from the first, off from the last, and again.")
      .Field("oneByOneFlicker", &C::oneByOneFlicker, "Preset: letters one by one")
      .Tooltip("Each letter flickers like a neon tube while switching on.")
      .Field("runningStep", &C::runningStep, "Preset: running light")
      .Tooltip("Seconds each letter stays on before the next one takes over.")
      .Min(0.01)
      .Field("runningLoop", &C::runningLoop, "Preset: running light")
      .Tooltip(
          "None = runs once. Restart = after the last letter starts again from the first. Yoyo = goes back "
          "and forth.")
      .Field("runningLastStaysOn", &C::runningLastStaysOn, "Preset: running light")
      .Tooltip("None only: leave the last letter on when the run ends.")
      .Field("letters", &C::letters, "Lights (filled automatically)")
      .Menu("Find Letters", &C::FindLetters)
      .Op("FindLetters", &C::FindLetters)
      .Op("SetMaster", &C::SetMaster)
      .Op("SetAllIntensity", &C::SetAllIntensity)
      .Op("TurnOn", &C::TurnOn)
      .Op("TurnOff", &C::TurnOff)
      .Op("TurnOnAll", &C::TurnOnAll)
      .Op("TurnOffAll", &C::TurnOffAll)
      .Op("FadeIn", &C::FadeIn)
      .Op("FadeOut", &C::FadeOut)
      .Op("FadeInAll", &C::FadeInAll)
      .Op("FadeOutAll", &C::FadeOutAll)
      .Op("Flicker", static_cast<void (C::*)(int)>(&C::Flicker))
      .Op("FlickerAll", &C::FlickerAll)
      .Op("Chase", static_cast<void (C::*)(float)>(&C::Chase))
      .Op("PlayOneByOne", &C::PlayOneByOne)
      .Op("PlayRunningLight", &C::PlayRunningLight)
      .Op("PlayExclamationBlink", &C::PlayExclamationBlink)
      .Op("StopAllEffects", &C::StopAllEffects);
}

QS_COMPONENT(LogoLedController, "LogoLedController") { LogoLedController::Describe(t); }

}  // namespace studio
