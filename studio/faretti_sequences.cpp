// The four preset animations of the spotlight set: two intensity sequences
// sharing one slot, two colour sequences sharing the other.
#include <algorithm>

#include "studio/faretti_controller.h"
#include "studio/studio_time.h"
#include "studio/tv_studio_light.h"

namespace studio {

using eng::Routine;
using Loop = FarettiSettings::SequenceLoop;

void FarettiController::PlayOneByOne() {
  if (!CanAnimate()) return;
  StopIntensityEffects();
  sequenceEffect_ = host_->StartRoutine(OneByOneRoutine());
}

void FarettiController::PlayRunningLight() {
  if (!CanAnimate()) return;
  StopIntensityEffects();
  sequenceEffect_ = host_->StartRoutine(RunningRoutine());
}

void FarettiController::PlayColorCycle() {
  if (!CanAnimate() || palette.empty()) return;
  StopColorEffects();
  colorSequenceEffect_ = host_->StartRoutine(ColorCycleRoutine());
}

void FarettiController::PlayRandomColors() {
  if (!CanAnimate() || palette.empty()) return;
  StopColorEffects();
  colorSequenceEffect_ = host_->StartRoutine(RandomColorsRoutine());
}

Routine FarettiController::OneByOneRoutine() {
  const float step = oneByOneStep;  // fixed for the run
  for (auto& l : lights)
    if (TvStudioLight* light = l.get()) light->intensity = 0;
  for (;;) {
    if (lights.empty()) {
      sequenceEffect_.Reset();
      co_return;
    }
    // The count is read at every step: the list may change under the run.
    for (int i = 0; i < Count(); ++i) {
      if (oneByOneFlicker) Flicker(i, std::min(flickerTime, 2 * oneByOneStep));
      else if (TvStudioLight* light = LightAt(i)) light->intensity = animationIntensity;
      co_await eng::Seconds(step);
    }
    if (oneByOneLoop == Loop::Yoyo) {
      for (int i = Count() - 1; i >= 0; --i) {
        SetLightOff(i);
        co_await eng::Seconds(step);
      }
    } else if (oneByOneLoop == Loop::Restart) {
      for (int i = 0; i < Count(); ++i) SetLightOff(i);
      co_await eng::Seconds(step);
    } else {
      // Flickering lights settle at defaultIntensity by themselves.
      if (!oneByOneFlicker) FadeAllTo(defaultIntensity, fadeTime);
      sequenceEffect_.Reset();
      co_return;
    }
  }
}

Routine FarettiController::RunningRoutine() {
  const int count = Count();  // fixed for the run; entries past the list are skipped
  if (count == 0) {
    sequenceEffect_.Reset();
    co_return;
  }
  const float step = runningStep;
  int current = 0, direction = 1;
  for (;;) {
    for (int j = 0; j < count; ++j)
      if (TvStudioLight* light = LightAt(j)) light->intensity = j == current ? animationIntensity : 0;
    co_await eng::Seconds(step);
    const int next = current + direction;
    if (next >= 0 && next < count) {
      current = next;
    } else if (runningLoop == Loop::Restart) {
      current = 0;
    } else if (runningLoop == Loop::Yoyo && count >= 2) {
      direction = -direction;
      current += direction;
    } else {
      if (TvStudioLight* light = LightAt(current)) light->intensity = runningLastStaysOn ? defaultIntensity : 0;
      sequenceEffect_.Reset();
      co_return;
    }
  }
}

Routine FarettiController::ColorCycleRoutine() {
  size_t index = 0;
  for (;;) {
    // A palette emptied or shrunk meanwhile: no fades this cycle, or the
    // entry taken modulo the current length; the cycle keeps its rhythm.
    if (!palette.empty()) {
      index %= palette.size();
      for (int i = 0; i < Count(); ++i) FadeColor(i, palette[index], colorBlendTime);
    }
    co_await eng::Seconds(colorBlendTime + colorHoldTime);
    if (!palette.empty()) index = (index + 1) % palette.size();
  }
}

Routine FarettiController::RandomColorsRoutine() {
  for (;;) {
    if (!palette.empty())
      for (int i = 0; i < Count(); ++i) {
        const int k = RandomRange(0, static_cast<int>(palette.size()));
        FadeColor(i, palette[static_cast<size_t>(k)], colorBlendTime);
      }
    co_await eng::Seconds(colorBlendTime + colorHoldTime);
  }
}

}  // namespace studio
