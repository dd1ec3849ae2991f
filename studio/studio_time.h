#pragma once
// The few engine readings the studio's timed effects make, in one place:
// scaled game time, play mode, the engine's unseeded generator, each read
// from the engine of the component asking.
#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace studio {

inline bool IsPlaying(const eng::Component& c) { return c.engine().IsPlaying(); }
inline float ScaledDeltaTime(const eng::Component& c) { return c.engine().time().deltaTime; }
inline float UnscaledDeltaTime(const eng::Component& c) { return c.engine().time().unscaledDeltaTime; }
inline double ScaledClock(const eng::Component& c) { return c.engine().time().time; }
inline double UnscaledClock(const eng::Component& c) { return c.engine().time().unscaledTime; }
inline float RandomValue() { return eng::Random::Value(); }
inline float RandomRange(float min, float max) { return eng::Random::Range(min, max); }
inline int RandomRange(int min, int max) { return eng::Random::Range(min, max); }

}  // namespace studio
