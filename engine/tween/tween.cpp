/*
 * Runs tweens from start to removal. Float and Colour send the from-value, then Start files the
 * tween under a new id; Tick advances each one, and Compact drops the ended ones. Ending only sets
 * a flag, because callbacks may kill or start tweens while Tick holds a reference into tweens_.
 * For the same reason tweens started during a pass wait in started_ until Compact appends them.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng {

// Laid out so that a float tween's per-frame work reads the first two cache lines.
struct TweenManager::Tween {
  std::function<void(float)> setFloat;
  std::shared_ptr<LifeToken> token;   // the target's; null when none
  // A double, so that small differences survive late in a long session; only the ratio to the
  // duration is narrowed to float.
  double startClock = 0;              // the clock it runs on, when it started
  float duration = 0;
  Ease ease = kDefaultEase;
  int64_t startFrame = 0;
  Color from, to;                     // a float tween uses .r
  bool unscaled = false;
  bool colour = false;
  bool ended = false;
  uint64_t id = 0;
  uint64_t targetId = 0;              // 0: no target
  const void* channel = nullptr;
  std::function<void(Color)> setColour;
  std::function<void()> onComplete;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Engine& engine) {
  TweenManager& m = engine.Service<TweenManager>();
  m.engine_ = &engine;
  return m;
}

TweenHandle TweenManager::Float(const Entity* target, float from, float to, float duration,
                                std::function<void(float)> set, TweenOptions options) {
  if (target && !target->Alive()) return {};
  if (!engine_->IsPlaying()) return {};  // timed behaviour runs only in play
  // Runs before the tween is filed, so a setter that throws here throws to the caller and leaves
  // no tween behind.
  if (set) set(from);
  Tween t;
  t.from.r = from;
  t.to.r = to;
  t.setFloat = std::move(set);
  return Start(std::move(t), target, duration, std::move(options));
}

TweenHandle TweenManager::Colour(const Entity* target, Color from, Color to, float duration,
                                 std::function<void(Color)> set, TweenOptions options) {
  if (target && !target->Alive()) return {};
  if (!engine_->IsPlaying()) return {};
  if (set) set(from);
  Tween t;
  t.from = from;
  t.to = to;
  t.colour = true;
  t.setColour = std::move(set);
  return Start(std::move(t), target, duration, std::move(options));
}

TweenHandle TweenManager::Start(Tween t, const Entity* target, float duration, TweenOptions options) {
  assert(engine_ && "use TweenManager::Of(engine)");
  const Time& time = engine_->time();
  t.id = nextId_++;
  if (target) {
    t.targetId = target->Id();
    t.token = target->Token();
  }
  t.channel = options.channel;
  // NaN fails the comparison and becomes 0, so the tween ends on its first advance instead of
  // comparing against NaN.
  t.duration = duration > 0 ? duration : 0;  // NaN too
  t.ease = options.ease;
  t.unscaled = options.unscaled;
  t.onComplete = std::move(options.onComplete);
  t.startFrame = time.frameCount;
  t.startClock = t.unscaled ? time.unscaledTime : time.time;
  // Holds the id rather than a pointer, since the tween moves when its list grows or is compacted.
  const TweenHandle handle{t.id, this};
  // During a pass the running list must not move under the tween being advanced.
  (ticking_ ? started_ : tweens_).push_back(std::move(t));
  return handle;
}

const TweenManager::Tween* TweenManager::Find(uint64_t id) const {
  if (id == 0) return nullptr;
  // Both lists are in id order: ids only grow and compaction keeps order.
  for (const auto* list : {&tweens_, &started_}) {
    // Ended tweens stay in the list until Compact, so a match must still be checked for the flag.
    auto it = std::lower_bound(list->begin(), list->end(), id, [](const Tween& t, uint64_t v) { return t.id < v; });
    if (it != list->end() && it->id == id) return it->ended ? nullptr : &*it;
  }
  return nullptr;
}

bool TweenManager::IsActive(TweenHandle handle) const {
  if (handle.owner != this) return false;
  const Tween* t = Find(handle.id);
  return t && !(t->token && !t->token->alive);
}

size_t TweenManager::Count() const {
  // A tween whose target has died is left out at once, though it is flagged as ended only when
  // Tick next reaches it.
  auto live = [](const Tween& t) { return !t.ended && !(t.token && !t.token->alive); };
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                             std::count_if(started_.begin(), started_.end(), live));
}

template <class Match>
void TweenManager::KillWhere(Match match) {
  // Both lists are searched, so a callback can also kill a tween started earlier in the same pass.
  for (auto* list : {&tweens_, &started_})
    for (Tween& t : *list)
      if (!t.ended && match(t)) End(t);
  if (!ticking_) Compact();
}

void TweenManager::Kill(TweenHandle handle) {
  if (handle.owner != this) return;
  if (Tween* t = const_cast<Tween*>(Find(handle.id))) {
    End(*t);
    // Erasing during a pass would shift the tween being advanced; Tick compacts once the pass is
    // over.
    if (!ticking_) Compact();
  }
}

void TweenManager::KillTarget(const Entity* target) {
  if (!target) return;
  const uint64_t id = target->Id();
  KillWhere([id](const Tween& t) { return t.targetId == id; });
}

void TweenManager::KillTarget(const Entity* target, const void* channel) {
  if (!target) return;
  const uint64_t id = target->Id();
  KillWhere([id, channel](const Tween& t) { return t.targetId == id && t.channel == channel; });
}

void TweenManager::Tick(const Time& time) {
  ticking_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.ended) continue;
    try {
      Advance(t, time);
    } catch (const std::exception& e) {
      // An exception from a completion lands here too; that tween has already ended, and ending it
      // again changes nothing.
      End(t);
      Log::Error(std::string("Tween ended by an exception: ") + e.what());
    } catch (...) {
      End(t);
      Log::Error("Tween ended by an unknown exception");
    }
  }
  ticking_ = false;
  Compact();
}

void TweenManager::Advance(Tween& t, const Time& time) {
  if (t.token && !t.token->alive) {  // the target is gone: end without a word
    End(t);
    return;
  }
  // Compares frames, not clocks: a tween of zero duration would otherwise complete in the frame
  // that started it.
  if (time.frameCount <= t.startFrame) return;  // started this frame: no time has passed for it
  const double elapsed = (t.unscaled ? time.unscaledTime : time.time) - t.startClock;
  // With a duration of 0 and no negative elapsed time this is false, so the division below is not
  // reached.
  if (elapsed < t.duration) {
    // For example, 0.25 s into a 0.5 s OutQuad tween from 0 to 10, the ratio 0.5 eases to 0.75 and
    // the setter gets 7.5.
    const float k = Evaluate(t.ease, static_cast<float>(elapsed / t.duration));
    if (t.colour) {
      if (t.setColour) t.setColour(Color::Lerp(t.from, t.to, k));
    } else if (t.setFloat) {
      t.setFloat(Lerp(t.from.r, t.to.r, k));
    }
    return;
  }
  // The end value exactly, not from + (to - from) * 1, which can round off it.
  if (t.colour) {
    if (t.setColour) t.setColour(t.to);
  } else if (t.setFloat) {
    t.setFloat(t.to.r);
  }
  if (t.ended) return;  // killed by its own setter: no completion
  // Ended before the completion runs, so the callback sees its own tween as inactive, and killing
  // it there does nothing.
  End(t);
  if (t.onComplete) {
    // Moved to a local so that whatever the callback captured is released when it returns, not
    // when the tween is compacted.
    auto done = std::move(t.onComplete);
    done();
  }
}

void TweenManager::End(Tween& t) {
  t.ended = true;
  anyEnded_ = true;
}

void TweenManager::Compact() {
  if (anyEnded_) std::erase_if(tweens_, [](const Tween& t) { return t.ended; });
  anyEnded_ = false;
  // Ids in started_ are higher than those in tweens_, so appending keeps the id order that Find's
  // binary search needs. Tweens already killed are skipped here and vanish with the clear.
  for (Tween& t : started_)
    if (!t.ended) tweens_.push_back(std::move(t));
  started_.clear();
}

}  // namespace eng
