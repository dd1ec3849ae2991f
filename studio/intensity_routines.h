#pragma once
// The timed intensity effects that the spotlights and the LED sign's letters
// share: a fade to a level, a flicker and a blink of one item (a component
// with a public `intensity`). Each runs on the clock of the item's engine,
// ends quietly when the item goes, and reads the levels it settles at by
// reference, so a controller's settings changed meanwhile are followed.
#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "studio/studio_time.h"

namespace studio {

template <class Item>
eng::Routine FadeIntensity(eng::Ref<Item> item, float target, float seconds) {
  const float start = item->intensity;
  float t = 0;
  while (t < seconds) {
    item->intensity = start + (target - start) * std::clamp(t / seconds, 0.0f, 1.0f);
    co_await eng::NextFrame();
    if (!item) co_return;
    t += ScaledDeltaTime(*item);
  }
  item->intensity = target;
}

// Off or a random share of `high`, at random short intervals, then `settle`.
template <class Item>
eng::Routine FlickerIntensity(eng::Ref<Item> item, float seconds, const float& high, const float& settle) {
  const double end = ScaledClock(*item) + seconds;
  while (ScaledClock(*item) < end) {
    if (RandomValue() < 0.5f) item->intensity = 0;
    else item->intensity = high * RandomRange(0.3f, 1.0f);
    co_await eng::Seconds(RandomRange(0.03f, 0.12f));
    if (!item) co_return;
  }
  item->intensity = settle;
}

// `times` times off and `high` for `interval` seconds each, then `settle`.
template <class Item>
eng::Routine BlinkIntensity(eng::Ref<Item> item, int times, float interval, const float& high, const float& settle) {
  for (int i = 0; i < times; ++i) {
    item->intensity = 0;
    co_await eng::Seconds(interval);
    if (!item) co_return;
    item->intensity = high;
    co_await eng::Seconds(interval);
    if (!item) co_return;
  }
  item->intensity = settle;
}

}  // namespace studio
