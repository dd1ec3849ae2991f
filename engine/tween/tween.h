#pragma once
// Tweens: a float or a colour driven through a setter over a duration,
// shaped by an easing curve, with a completion callback.
//
//   fade_ = Tweens::Float(group, group->alpha, 0, 0.4f,
//                         [group](float a) { group->alpha = a; },
//                         {.ease = Ease::InQuad, .unscaled = true,
//                          .onComplete = [this] { object()->SetActive(false); }});
//   Tweens::Kill(fade_);           // stopped where it is; no completion
//
// Timing, frame by frame:
//   - Starting a tween calls the setter with the from-value at once.
//   - A tween first advances in the frame after the one it was started in
//     (no time has passed for it before then), in the Tweens phase, after
//     updates, routines, animation and late updates.
//   - Each pass calls the setter with the eased value. On the pass
//     where the elapsed time reaches the duration it calls the setter with the
//     exact end value, then runs the completion once, and the tween ends.
//     A duration of 0 or less therefore completes in the next frame's pass.
//     A tween from a value to the same value still takes its full duration.
//   - Scaled game time by default: the tween waits while the time scale is 0.
//     With `unscaled` it runs on unscaled time, so it works while paused.
//
// Lifetime:
//   - The target is the entity the tween animates (a component or object);
//     the tween keeps its life token, not the pointer. It runs while the
//     target's object is inactive, and ends silently (no setter call, no
//     completion) once the target is destroyed. A null target means none:
//     such a tween lives until it completes or is killed.
//   - Killing a tween stops it where it is; its completion never runs.
//     Killing an ended or killed tween does nothing: handle ids are never
//     reused, so an old handle stays harmless.
//   - Callbacks may start and kill tweens freely; tweens started inside the
//     Tweens pass (in a setter or a completion) first advance next frame.
//   - A setter that throws ends its own tween, without completion, and logs
//     "Tween ended by an exception: <what>"; the other tweens go on.
//
// Channels: a tween may name a channel (any address, conventionally the
// field it drives, e.g. &image->color) so that one target can carry
// independent tweens, such as a fade of alpha beside a colour change. Killing
// by target kills every channel; killing by target and channel kills only
// the tweens started with that same channel (null is the unnamed channel).
//
// Main thread only. One TweenManager per engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/enum_range.h"
#include "engine/core/routine.h"

namespace eng {

// Easing curves on 0..1, each mapping 0 to 0 and 1 to 1. Scene files store
// them by number, so the numbers are fixed.
//   Elastic and Back overshoot outside 0..1 on the way.
//   The flash curves blink between the two ends as they go: Flash evenly,
//   InFlash with blinks that grow towards the end, OutFlash with blinks that
//   die down into a steady approach, InOutFlash blinking most in the middle.
enum class Ease : int {
  Linear = 0,
  InSine = 1, OutSine = 2, InOutSine = 3,
  InQuad = 4, OutQuad = 5, InOutQuad = 6,
  InCubic = 7, OutCubic = 8, InOutCubic = 9,
  InQuart = 10, OutQuart = 11, InOutQuart = 12,
  InQuint = 13, OutQuint = 14, InOutQuint = 15,
  InExpo = 16, OutExpo = 17, InOutExpo = 18,
  InCirc = 19, OutCirc = 20, InOutCirc = 21,
  InElastic = 22, OutElastic = 23, InOutElastic = 24,
  InBack = 25, OutBack = 26, InOutBack = 27,
  InBounce = 28, OutBounce = 29, InOutBounce = 30,
  Flash = 31, InFlash = 32, OutFlash = 33, InOutFlash = 34,
};
QS_ENUM_RANGE(Ease, Linear, InOutFlash)

// The single easing of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve at t; t is clamped to 0..1. A number outside the set evaluates
// as Linear.
float Evaluate(Ease ease, float t);

class TweenManager;

// Identifies a started tween and the manager running it, so that killing or
// asking about it needs no engine at hand. Empty (id 0) for none.
struct TweenHandle {
  uint64_t id = 0;
  TweenManager* owner = nullptr;
  explicit operator bool() const { return id != 0; }
  void Reset() { *this = {}; }
  friend bool operator==(TweenHandle, TweenHandle) = default;
};

struct TweenOptions {
  Ease ease = kDefaultEase;
  bool unscaled = false;           // true: unscaled time, runs while paused
  const void* channel = nullptr;   // see Channels above
  std::function<void()> onComplete;
};

// The per-engine runner of tweens (an Engine service). Most code uses the
// Tweens:: shorthands below, which act on the target's engine.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of `engine`; it runs in the engine's Tweens phase.
  static TweenManager& Of(Engine& engine);

  // Starts a tween of a float from `from` to `to` over `duration` seconds.
  // `set` receives each value; it may be empty, and then the tween only
  // times its completion. A target already destroyed starts nothing and
  // gives an empty handle.
  TweenHandle Float(const Entity* target, float from, float to, float duration, std::function<void(float)> set,
                    TweenOptions options = {});
  // The same for a colour, all four channels eased alike.
  TweenHandle Colour(const Entity* target, Color from, Color to, float duration, std::function<void(Color)> set,
                     TweenOptions options = {});

  // Does nothing for a handle of another manager.
  void Kill(TweenHandle handle);
  // Every tween of `target`, whatever its channel. A null target kills nothing.
  void KillTarget(const Entity* target);
  // The tweens of `target` started with exactly this channel.
  void KillTarget(const Entity* target, const void* channel);
  // True from the start until the tween completes, is killed or its target dies.
  bool IsActive(TweenHandle handle) const;
  // Tweens still running.
  size_t Count() const;

  // One pass; the engine's Tweens phase calls it.
  void Tick(const Time& time);

 private:
  struct Tween;
  TweenHandle Start(Tween tween, const Entity* target, float duration, TweenOptions options);
  template <class Match>
  void KillWhere(Match match);
  const Tween* Find(uint64_t id) const;
  void Advance(Tween& tween, const Time& time);
  void End(Tween& tween);
  void Compact();

  Engine* engine_ = nullptr;    // set by Of
  std::vector<Tween> tweens_;   // in id order; started before the pass in progress
  std::vector<Tween> started_;  // started during the pass in progress, merged after it
  uint64_t nextId_ = 1;
  bool ticking_ = false;
  bool anyEnded_ = false;       // some tween awaits removal
};

// Shorthands on the TweenManager of the target's engine. A target in no
// scene (or none) has no engine: it starts and kills nothing.
namespace Tweens {
inline TweenHandle Float(const Entity* target, float from, float to, float duration, std::function<void(float)> set,
                         TweenOptions options = {}) {
  Engine* e = target ? target->EngineIfAny() : nullptr;
  return e ? TweenManager::Of(*e).Float(target, from, to, duration, std::move(set), std::move(options)) : TweenHandle{};
}
inline TweenHandle Colour(const Entity* target, Color from, Color to, float duration, std::function<void(Color)> set,
                          TweenOptions options = {}) {
  Engine* e = target ? target->EngineIfAny() : nullptr;
  return e ? TweenManager::Of(*e).Colour(target, from, to, duration, std::move(set), std::move(options))
           : TweenHandle{};
}
inline void Kill(TweenHandle handle) {
  if (handle.owner) handle.owner->Kill(handle);
}
inline void KillTarget(const Entity* target) {
  if (Engine* e = target ? target->EngineIfAny() : nullptr) TweenManager::Of(*e).KillTarget(target);
}
inline void KillTarget(const Entity* target, const void* channel) {
  if (Engine* e = target ? target->EngineIfAny() : nullptr) TweenManager::Of(*e).KillTarget(target, channel);
}
inline bool IsActive(TweenHandle handle) { return handle.owner && handle.owner->IsActive(handle); }
}  // namespace Tweens

// In a routine, `co_await tween;` waits until the tween completes, is killed
// or its target dies, and resumes on the first frame after that.
inline detail::WaitAwaiter operator co_await(TweenHandle handle) {
  return WaitWhile([handle] { return Tweens::IsActive(handle); });
}

}  // namespace eng
