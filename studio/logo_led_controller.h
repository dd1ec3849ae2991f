#pragma once
// LogoLedController: the studio's LED sign. It finds its letters among its
// descendants (objects whose name ends with `lightSuffix`, in ordinal name
// order), and offers level operations (editor and play) and timed effects
// (play only): per-letter fades, flickers and blinks, and the sign-wide
// sequences (one by one, chase, running light) beside the exclamation-mark
// blink. Effects only write the letters' `intensity`; the letters show it.
//
// Every index is checked against the current list and missing entries are
// skipped, also by the sequences while the list changes under them.
// Runs in the editor too.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "studio/unshared.h"
#include "engine/core/enum_range.h"

namespace studio {

class LogoLedLetter;

class LogoLedController : public eng::Component {
 public:
  enum class RunningLoop : int { None = 0, Restart = 1, Yoyo = 2 };

  float masterIntensity = 1;
  std::string lightSuffix = "_Colore";
  // Defaults for the methods
  float defaultIntensity = 1;
  float animationIntensity = 3;
  float fadeTime = 0.5f;
  float flickerTime = 1;
  // Preset: exclamation marks blink
  std::string exclamationKeyword = "Esclamativo";
  int exclamationBlinks = 3;
  float exclamationInterval = 0.25f;
  // Preset: letters one by one
  float oneByOneStep = 0.3f;
  RunningLoop oneByOneLoop = RunningLoop::None;
  bool oneByOneFlicker = false;
  // Preset: running light
  float runningStep = 0.3f;
  RunningLoop runningLoop = RunningLoop::Restart;
  bool runningLastStaysOn = false;
  // Lights (filled automatically)
  std::vector<eng::Ref<LogoLedLetter>> letters;

  int Count() const { return static_cast<int>(letters.size()); }
  void FindLetters();
  void SetMaster(float value);
  void SetIntensity(int index, float value);
  void SetAllIntensity(float value);
  float GetIntensity(int index) const;
  void TurnOn(int index) { SetIntensity(index, defaultIntensity); }
  void TurnOff(int index) { SetIntensity(index, 0); }
  void TurnOnAll() { SetAllIntensity(defaultIntensity); }
  void TurnOffAll() { SetAllIntensity(0); }
  void FadeTo(int index, float target, float seconds);
  void FadeIn(int index) { FadeTo(index, defaultIntensity, fadeTime); }
  void FadeOut(int index) { FadeTo(index, 0, fadeTime); }
  void FadeAllTo(float target, float seconds);
  void FadeInAll() { FadeAllTo(defaultIntensity, fadeTime); }
  void FadeOutAll() { FadeAllTo(0, fadeTime); }
  void Flicker(int index, float seconds);
  void Flicker(int index) { Flicker(index, flickerTime); }
  void FlickerAll();
  void Blink(int index, int times, float interval);
  void Chase(float delayBetweenLetters, bool flickerEachLetter);
  void Chase(float delayBetweenLetters) { Chase(delayBetweenLetters, true); }
  void PlayOneByOne();
  void PlayRunningLight();
  void PlayExclamationBlink();
  void StopAllEffects();
  void ApplyAll();

  // The letter at `index`, or null when the index is outside the list or
  // its entry is missing.
  LogoLedLetter* LetterAt(int index) const;
  bool IsValid(int index) const { return LetterAt(index) != nullptr; }

  // For tests and tools: whether the slots hold a running routine.
  bool SignEffectRunning() const;
  bool ExclamationRunning() const;

  static void Describe(eng::TypeBuilder<LogoLedController>& t);

 protected:
  void OnEnable() override;
  void OnEditorReset() override { FindLetters(); }
  void OnDesignerChanged() override { ApplyAll(); }
  void OnAnimationApplied() override { ApplyAll(); }

 private:
  void StartLetterEffect(int index, eng::Routine routine);
  void StopLetterEffect(int index);
  void SetLetterOff(int index);
  void StopEffects();
  void StartSign(eng::Routine routine);

  eng::Routine OneByOneRoutine(float step, bool flicker, RunningLoop loop);
  eng::Routine RunningRoutine();
  eng::Routine ExclamationRoutine(std::vector<eng::Ref<LogoLedLetter>> marks);

  struct Effects {
    std::map<int, eng::RoutineHandle> letters;  // at most one per letter index
    eng::RoutineHandle sign;                    // one by one, chase or running light
    eng::RoutineHandle exclamation;
  };
  Unshared<Effects> fx_;
};

QS_ENUM_RANGE(LogoLedController::RunningLoop, None, Yoyo)

}  // namespace studio
