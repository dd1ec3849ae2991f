/*
 * Fills the sign's letter list, stops its effects and registers its fields and operations. The
 * list is the state the rest shares: the level operations, the per-letter effects and the
 * sequences reach letters by their index in it, so the order set here decides which letter an
 * index means. Stopping works on two kinds of slot, the lamp bank's own and the handle of the
 * exclamation blink. The routines write only each letter's intensity, and the letter turns that
 * into emission.
 */
#include "studio/logo_led_controller.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "studio/logo_led_letter.h"
#include "studio/studio_time.h"

namespace studio {

// A list that already has entries is kept as it stands, even if some of them are missing;
// searching again then takes an explicit FindLetters.
void LogoLedController::OnEnable() {
  if (letters.empty()) FindLetters();
}

// Rebuilds the list from scratch, so entries added or reordered by hand are lost. It also changes
// the objects it finds, giving a letter component to those without one. An empty lightSuffix
// matches every renderer, because every name ends with the empty string.
void LogoLedController::FindLetters() {
  letters.clear();
  std::vector<eng::Renderer*> found;
  for (eng::Renderer* r : object()->GetComponentsInChildren<eng::Renderer>(true))
    if (r->object()->name.ends_with(lightSuffix)) found.push_back(r);
  // Ordinal order of the names: digits are not read as numbers.
  std::stable_sort(found.begin(), found.end(),
                   [](eng::Renderer* a, eng::Renderer* b) { return a->object()->name < b->object()->name; });
  // Names sort character by character, so "L10" comes before "L2"; zero-padded names such as "L02"
  // keep the counting order. The stable sort leaves equal names in the order the search returned
  // them.
  for (eng::Renderer* r : found) {
    LogoLedLetter* letter = r->GetComponent<LogoLedLetter>();
    // An existing letter is reused, so its intensity survives a new search.
    if (!letter) letter = r->object()->AddComponent<LogoLedLetter>();
    letters.emplace_back(letter);
  }
}

bool LogoLedController::ExclamationRunning() const { return IsRoutineRunning(*exclamationEffect_); }

void LogoLedController::StopForAll() {
  StopIntensityEffects();
  // The blink runs beside the sequence in a handle of its own, so stopping the bank's effects does
  // not cover it.
  StopRoutine(*exclamationEffect_);
}

void LogoLedController::StopAllEffects() {
  // Stopping comes first: a routine still running could overwrite the level set below.
  StopForAll();
  // The letters do not return to their level before the effect: one that was dark ends at
  // defaultIntensity too.
  for (auto& l : letters)
    if (LogoLedLetter* letter = l.get()) letter->intensity = defaultIntensity;
}

// ---- registration ----------------------------------------------------------

void LogoLedController::Describe(eng::TypeBuilder<LogoLedController>& t) {
  using C = LogoLedController;
  // Flicker and Chase are overloaded, so their signature is spelled out to pick one. The Chase
  // registered here takes just the delay and always flickers.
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
      .Op<void(int)>("Flicker", &C::Flicker)
      .Op("FlickerAll", &C::FlickerAll)
      .Op<void(float)>("Chase", &C::Chase)
      .Op("PlayOneByOne", &C::PlayOneByOne)
      .Op("PlayRunningLight", &C::PlayRunningLight)
      .Op("PlayExclamationBlink", &C::PlayExclamationBlink)
      .Op("StopAllEffects", &C::StopAllEffects);
}

QS_COMPONENT(LogoLedController, "LogoLedController") { LogoLedController::Describe(t); }

}  // namespace studio
