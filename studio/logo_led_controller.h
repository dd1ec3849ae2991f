#pragma once
// LogoLedController: the studio's LED sign. It finds its letters among its
// descendants (objects whose name ends with `lightSuffix`, in ordinal name
// order), and offers level operations (editor and play) and timed effects
// (play only): per-letter fades, flickers and blinks, and the sign-wide
// sequences (one by one, chase, running light) beside the exclamation-mark
// blink. Effects only write the letters' `intensity`; the letters show it.
//
// The levels, the per-letter effects, the sequence slot and its one by one
// and running light are the lamp bank's (lamp_bank.h); the exclamation
// blink is the sign's own. Every index is checked against the current list
// and missing entries are skipped, also by the sequences while the list
// changes under them.
// Runs in the editor too.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/enum_range.h"
#include "studio/lamp_bank.h"
#include "studio/logo_led_letter.h"
#include "studio/studio_time.h"
#include "studio/unshared.h"

namespace studio {

class LogoLedController : public eng::Component,
                          public LampMaster<LogoLedLetter>,
                          public LampBank<LogoLedController, LogoLedLetter> {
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

  void FindLetters();
  void Chase(float delayBetweenLetters, bool flickerEachLetter);
  void Chase(float delayBetweenLetters) { Chase(delayBetweenLetters, true); }
  void PlayOneByOne();
  void PlayExclamationBlink();
  void StopAllEffects();

  // The letter at `index`, or null when the index is outside the list or
  // its entry is missing.
  LogoLedLetter* LetterAt(int index) const { return ItemAt(index); }
  bool IsValid(int index) const { return LetterAt(index) != nullptr; }

  // For tests and tools: whether the slots hold a running routine.
  bool SignEffectRunning() const { return SequenceRunning(); }
  bool ExclamationRunning() const;

  // The master brightness every letter below the sign multiplies in.
  const float& MasterIntensity() const override { return masterIntensity; }

  static void Describe(eng::TypeBuilder<LogoLedController>& t);

 protected:
  void OnEnable() override;
  void OnEditorReset() override { FindLetters(); }
  void OnDesignerChanged() override { ApplyAll(); }
  void OnAnimationApplied() override { ApplyAll(); }

 private:
  friend class LampBank<LogoLedController, LogoLedLetter>;
  std::vector<eng::Ref<LogoLedLetter>>& Items() { return letters; }
  const std::vector<eng::Ref<LogoLedLetter>>& Items() const { return letters; }
  eng::Component* Host() { return this; }
  const eng::Component* Host() const { return this; }
  bool CanAnimate() const { return IsPlaying(*this); }
  // Stops the sequence, the exclamation blink and every letter's effect.
  void StopForAll();
  void StartOneByOne(float step, bool flicker, RunningLoop loop);

  eng::Routine ExclamationRoutine(std::vector<eng::Ref<LogoLedLetter>> marks);

  Unshared<eng::RoutineHandle> exclamationEffect_;
};

QS_ENUM_RANGE(LogoLedController::RunningLoop, None, Yoyo)

}  // namespace studio
