// The four preset animations of the spotlight set: two intensity sequences
// sharing one slot (the lamp bank's one by one and running light), two
// colour sequences sharing the other.
#include <algorithm>

#include "studio/faretti_controller.h"
#include "studio/studio_time.h"
#include "studio/tv_studio_light.h"

namespace studio {

using eng::Routine;

// The step is fixed for the run; the flicker flag, the loop mode and the
// step the flicker length follows are read as they are used.
void FarettiController::PlayOneByOne() {
  StartSequence(OneByOneRoutine(oneByOneStep, [this] {
    return OneByOnePass{oneByOneFlicker, static_cast<LampLoop>(oneByOneLoop), oneByOneStep};
  }));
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
