#pragma once
// The few engine readings the studio's timed effects make, in one place:
// scaled game time, play mode, the engine's unseeded generator.
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/routine/routine.h"

namespace studio {

inline bool IsPlaying() { return eng::Engine::Get().IsPlaying(); }
inline float ScaledDeltaTime() { return eng::Engine::Get().time().deltaTime; }
inline float UnscaledDeltaTime() { return eng::Engine::Get().time().unscaledDeltaTime; }
inline double ScaledClock() { return eng::Engine::Get().time().time; }
inline double UnscaledClock() { return eng::Engine::Get().time().unscaledTime; }
inline bool RoutineRunning(eng::RoutineHandle h) { return h && eng::Engine::Get().routines().IsRunning(h); }
inline float RandomValue() { return eng::Random::Value(); }
inline float RandomRange(float min, float max) { return eng::Random::Range(min, max); }
inline int RandomRange(int min, int max) { return eng::Random::Range(min, max); }

}  // namespace studio
