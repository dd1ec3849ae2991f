// The LED sign's sign-wide sequences: one by one (and the chase), the
// running light, and the exclamation-mark blink beside them.
#include <algorithm>

#include "engine/core/object.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Ref;
using eng::Routine;

void LogoLedController::StartSign(Routine routine) {
  if (!IsPlaying(*this)) return;
  StopEffects();
  fx_->sign = StartRoutine(std::move(routine));
  // A run that ended within its first step (no letters) leaves no handle.
  if (!IsRoutineRunning(fx_->sign)) fx_->sign.Reset();
}

void LogoLedController::PlayOneByOne() { StartSign(OneByOneRoutine(oneByOneStep, oneByOneFlicker, oneByOneLoop)); }

void LogoLedController::Chase(float delayBetweenLetters, bool flickerEachLetter) {
  StartSign(OneByOneRoutine(delayBetweenLetters, flickerEachLetter, RunningLoop::None));
}

void LogoLedController::PlayRunningLight() { StartSign(RunningRoutine()); }

void LogoLedController::PlayExclamationBlink() {
  if (!IsPlaying(*this)) return;
  StopRoutine(fx_->exclamation);
  std::vector<Ref<LogoLedLetter>> marks;
  for (int i = 0; i < Count(); ++i) {
    LogoLedLetter* letter = LetterAt(i);
    if (!letter || letter->object()->name.find(exclamationKeyword) == std::string::npos) continue;
    StopLetterEffect(i);
    marks.emplace_back(letter);
  }
  fx_->exclamation = StartRoutine(ExclamationRoutine(std::move(marks)));
  if (!IsRoutineRunning(fx_->exclamation)) fx_->exclamation.Reset();
}

Routine LogoLedController::OneByOneRoutine(float step, bool flicker, RunningLoop loop) {
  for (auto& l : letters)
    if (LogoLedLetter* letter = l.get()) letter->intensity = 0;
  for (;;) {
    if (Count() == 0) {
      fx_->sign.Reset();
      co_return;
    }
    // The number of letters is read at every step.
    for (int i = 0; i < Count(); ++i) {
      if (flicker) Flicker(i, std::min(flickerTime, 2 * step));
      else if (LogoLedLetter* letter = LetterAt(i)) letter->intensity = animationIntensity;
      co_await eng::Seconds(step);
    }
    if (loop == RunningLoop::Yoyo) {
      for (int j = Count() - 1; j >= 0; --j) {
        SetLetterOff(j);
        co_await eng::Seconds(step);
      }
    } else if (loop == RunningLoop::Restart) {
      for (int j = 0; j < Count(); ++j) SetLetterOff(j);
      co_await eng::Seconds(step);
    } else {
      if (!flicker) FadeAllTo(defaultIntensity, fadeTime);
      fx_->sign.Reset();
      co_return;
    }
  }
}

Routine LogoLedController::RunningRoutine() {
  const int n = Count();  // fixed for the run; positions past the list are skipped
  if (n == 0) {
    fx_->sign.Reset();
    co_return;
  }
  const float step = runningStep;
  int current = 0, direction = 1;
  for (;;) {
    for (int k = 0; k < n; ++k)
      if (LogoLedLetter* letter = LetterAt(k)) letter->intensity = k == current ? animationIntensity : 0;
    co_await eng::Seconds(step);
    const int next = current + direction;
    if (next >= 0 && next < n) {
      current = next;
    } else if (runningLoop == RunningLoop::Restart) {
      current = 0;
    } else if (runningLoop == RunningLoop::Yoyo && n >= 2) {
      direction = -direction;
      current += direction;
    } else {
      if (LogoLedLetter* letter = LetterAt(current)) letter->intensity = runningLastStaysOn ? defaultIntensity : 0;
      fx_->sign.Reset();
      co_return;
    }
  }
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
      fx_->exclamation.Reset();
      co_return;
    }
    setAll(0);
    co_await eng::Seconds(wait);
    setAll(animationIntensity);
    co_await eng::Seconds(wait);
  }
}

}  // namespace studio
