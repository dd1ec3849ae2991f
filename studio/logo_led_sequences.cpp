// The LED sign's sign-wide sequences: one by one (and the chase) and the
// running light (the lamp bank's), and the exclamation-mark blink beside them.
#include <algorithm>

#include "engine/core/object.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Ref;
using eng::Routine;

// Step, flicker flag and loop mode are fixed for the run.
void LogoLedController::StartOneByOne(float step, bool flicker, RunningLoop loop) {
  const OneByOnePass pass{flicker, static_cast<LampLoop>(loop), step};
  StartSequence(OneByOneRoutine(step, [pass] { return pass; }));
}

void LogoLedController::PlayOneByOne() { StartOneByOne(oneByOneStep, oneByOneFlicker, oneByOneLoop); }

void LogoLedController::Chase(float delayBetweenLetters, bool flickerEachLetter) {
  StartOneByOne(delayBetweenLetters, flickerEachLetter, RunningLoop::None);
}

void LogoLedController::PlayExclamationBlink() {
  if (!IsPlaying(*this)) return;
  StopRoutine(*exclamationEffect_);
  std::vector<Ref<LogoLedLetter>> marks;
  for (int i = 0; i < Count(); ++i) {
    LogoLedLetter* letter = LetterAt(i);
    if (!letter || letter->object()->name.find(exclamationKeyword) == std::string::npos) continue;
    StopItemEffect(i);
    marks.emplace_back(letter);
  }
  *exclamationEffect_ = StartRoutine(ExclamationRoutine(std::move(marks)));
  if (!IsRoutineRunning(*exclamationEffect_)) exclamationEffect_->Reset();
}

Routine LogoLedController::ExclamationRoutine(std::vector<Ref<LogoLedLetter>> marks) {
  const float wait = exclamationInterval;  // fixed for this blink
  auto setAll = [&marks](float v) {
    for (auto& m : marks)
      if (LogoLedLetter* letter = m.get()) letter->intensity = v;
  };
  for (int k = 0;; ++k) {
    if (exclamationBlinks != 0 && k >= exclamationBlinks) {
      setAll(defaultIntensity);
      exclamationEffect_->Reset();
      co_return;
    }
    setAll(0);
    co_await eng::Seconds(wait);
    setAll(animationIntensity);
    co_await eng::Seconds(wait);
  }
}

}  // namespace studio
