/*
 * Drives a rectangle's position and scale from a time that runs along one segment between two
 * framings. Update advances the elapsed time, handles the segment's end and passes the normalized
 * position to Evaluate, which eases and blends the framings and hands them to Apply. Apply works
 * from the base pose captured by Prepare, so that pose must exist before anything is drawn. A
 * negative elapsed time stands for a start delay or a hold, and random framings are written into
 * the same from and to fields that fixed ones use.
 */
#include "studio/ken_burns_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Vec2;

namespace {
// Where a designer value could be below them, the values in use are kept at
// these floors (a zero or negative length would divide by zero).
constexpr float kMinDuration = 0.01f;
constexpr float kMinSpeed = 0.001f;
}  // namespace

void KenBurnsEffect::Prepare() {
  eng::RectTransform* rt = GetComponent<eng::RectTransform>();
  run_->rect = rt;
  if (!rt) return;
  // Pivot to the centre without moving the rectangle, so zoom scales about it.
  const Vec2 size = rt->Size();
  // Moving the pivot alone would shift the picture, so the position takes up the difference: pivot
  // 0 and width 200 add 100 in x. The base position is read only after this correction.
  rt->anchoredPosition = rt->anchoredPosition +
                         Vec2{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
  rt->pivot = {0.5f, 0.5f};
  run_->basePosition = rt->anchoredPosition;
  run_->baseScale = object()->transform.localScale();
}

void KenBurnsEffect::OnEnable() {
  if (playOnEnable) Play();
}

// Sets scale and position afresh from the base pose, never from the previous frame, so repeated
// calls do not accumulate. With width 100, base scale 1, zoom 1.3 and focus.x 0.6, the offset is
// (0.5 - 0.6) * 100 * 1.3 = -13, which brings the focus to the centre.
void KenBurnsEffect::Apply(float zoom, Vec2 focus) {
  eng::RectTransform* rt = run_->rect.get();
  if (!rt) return;
  const float z = std::max(zoom, 1.0f);
  const eng::Vec3 b = run_->baseScale;
  object()->transform.SetLocalScale({z * b.x, z * b.y, b.z});
  const Vec2 size = rt->Size();
  const Vec2 s{size.x * b.x, size.y * b.y};
  // The focus counts from the bottom edge while the UI's y grows down.
  Vec2 o{(0.5f - focus.x) * s.x * z, -(0.5f - focus.y) * s.y * z};
  if (clampToEdges) {
    // The absolute size: a mirrored picture has a negative scale.
    const Vec2 limit{(std::fabs(s.x) * z - std::fabs(s.x)) * 0.5f, (std::fabs(s.y) * z - std::fabs(s.y)) * 0.5f};
    // The limit is half of what zoom adds to the size: 15 for width 100 at zoom 1.3, and 0 at zoom
    // 1, where no panning is possible. The zoom floor of 1 keeps it from going negative, which
    // std::clamp needs.
    o = {std::clamp(o.x, -limit.x, limit.x), std::clamp(o.y, -limit.y, limit.y)};
  }
  rt->anchoredPosition = run_->basePosition + o;
}

void KenBurnsEffect::Evaluate(float t) {
  // Binds the rectangle and base pose if that has not happened yet, so a call that comes early
  // still has them.
  if (!run_->rect) Prepare();
  if (!easing.Empty()) t = easing.Evaluate(std::clamp(t, 0.0f, 1.0f));
  // Clamped again after easing, so a curve that overshoots 0 or 1 stops at the end framing.
  const float b = std::clamp(t, 0.0f, 1.0f);
  Apply(from.zoom + (to.zoom - from.zoom) * b, from.focus + (to.focus - from.focus) * b);
}

float KenBurnsEffect::SegmentDuration() const {
  if (timingMode == TimingMode::Duration) return std::max(duration, kMinDuration);
  const Vec2 d = to.focus - from.focus;
  // Focus distance and zoom change are simply added. The default framings give about 0.141 + 0.3 =
  // 0.441, so speed 0.05 takes about 8.8 seconds. Equal framings give 0 and fall to the minimum
  // duration.
  const float distance = std::sqrt(d.x * d.x + d.y * d.y) + std::fabs(to.zoom - from.zoom);
  return std::max(distance / std::max(speed, kMinSpeed), kMinDuration);
}

float KenBurnsEffect::NormalizedTime() const {
  // During a delay elapsed is negative and clamps to 0, which holds the picture at the segment's
  // start.
  return std::clamp(run_->elapsed / run_->segmentDuration, 0.0f, 1.0f);
}

void KenBurnsEffect::Play() {
  // Random framings must be picked before the duration is worked out, because in Speed mode it
  // depends on them.
  if (randomize) InitRandom();
  run_->segmentDuration = SegmentDuration();
  run_->forward = true;
  run_->playing = true;
  run_->elapsed = -startDelay;
  Evaluate(0);
}

void KenBurnsEffect::Play(Framing start, Framing end, float seconds) {
  from = start;
  to = end;
  timingMode = TimingMode::Duration;
  duration = std::max(seconds, kMinDuration);
  // Randomize is switched off around Play so that InitRandom does not replace the framings just
  // given, then put back.
  const bool keep = randomize;
  randomize = false;
  Play();
  randomize = keep;
}

// Returns to the start of the movement, the from framing, whereas ResetImage restores the captured
// base pose.
void KenBurnsEffect::Stop() {
  run_->playing = false;
  run_->elapsed = 0;
  run_->forward = true;
  Evaluate(0);
}

void KenBurnsEffect::ResetImage() {
  eng::RectTransform* rt = run_->rect.get();
  if (!rt) return;
  run_->playing = false;
  rt->anchoredPosition = run_->basePosition;
  object()->transform.SetLocalScale(run_->baseScale);
}

void KenBurnsEffect::Update() {
  if (!run_->playing) return;
  run_->elapsed += useUnscaledTime ? UnscaledDeltaTime(*this) : ScaledDeltaTime(*this);
  if (run_->elapsed >= run_->segmentDuration) {
    switch (loopMode) {
      case LoopMode::Once:
        run_->elapsed = run_->segmentDuration;
        Evaluate(1);
        // Cleared before the event is raised, so a handler that calls Play again keeps its new
        // run.
        run_->playing = false;
        onComplete.Invoke();
        return;
      case LoopMode::Loop:
        // Overshoot carries into the next cycle: with segment 8, delay 1 and elapsed 8.1, elapsed
        // becomes -0.9. This must use the old duration, so it comes before the new one is set. The
        // hold is spent at the new segment's from framing.
        run_->elapsed -= run_->segmentDuration + loopDelay;
        if (randomize) NextRandomSegment();
        run_->segmentDuration = SegmentDuration();
        onComplete.Invoke();
        break;
      case LoopMode::PingPong:
        // With the direction flipped, the clamped 0 of the hold maps to the end just reached, so
        // the picture waits there before turning back.
        run_->forward = !run_->forward;
        run_->elapsed -= run_->segmentDuration + loopDelay;
        onComplete.Invoke();
        break;
    }
  }
  const float p = NormalizedTime();
  Evaluate(run_->forward ? p : 1 - p);
}

// ---- random framings -------------------------------------------------------

Framing KenBurnsEffect::RandomFraming() {
  // Covers a run that reaches here without InitRandom, as when randomize is turned on while
  // looping.
  if (!run_->rng) run_->rng = eng::SeededRandom::Unseeded();
  // The draws are taken in a fixed order, zoom, focus x, focus y, so that a stored seed gives the
  // same framings again.
  const float r1 = static_cast<float>(run_->rng->NextDouble());
  const float r2 = static_cast<float>(run_->rng->NextDouble());
  const float r3 = static_cast<float>(run_->rng->NextDouble());
  const float lo = randomZoomRange.x, hi = randomZoomRange.y;
  return {lo + (hi - lo) * r1,
          {0.5f + randomFocusRange * (2 * r2 - 1), 0.5f + randomFocusRange * (2 * r3 - 1)}};
}

// Reseeds on each call, so a nonzero seed restarts the same series while 0 gives a fresh one. The
// stored cycle is built only in Loop mode with at least two framings, since the first segment
// needs entries 0 and 1.
void KenBurnsEffect::InitRandom() {
  run_->rng = randomSeed != 0 ? eng::SeededRandom(static_cast<uint32_t>(randomSeed)) : eng::SeededRandom::Unseeded();
  run_->randomLoop.clear();
  if (loopMode == LoopMode::Loop && randomLoopLength >= 2) {
    for (int i = 0; i < randomLoopLength; ++i) run_->randomLoop.push_back(RandomFraming());
    run_->loopIndex = 0;
    from = run_->randomLoop[0];
    to = run_->randomLoop[1];
  } else {
    from = RandomFraming();
    to = RandomFraming();
  }
}

void KenBurnsEffect::NextRandomSegment() {
  auto& cycle = run_->randomLoop;
  if (!cycle.empty()) {
    const int n = static_cast<int>(cycle.size());
    // Each segment starts where the last one ended, and the modulo closes the ring: three framings
    // run 0 to 1, 1 to 2, 2 to 0.
    run_->loopIndex = (run_->loopIndex + 1) % n;
    from = cycle[static_cast<size_t>(run_->loopIndex)];
    to = cycle[static_cast<size_t>((run_->loopIndex + 1) % n)];
  } else {
    // Without a stored cycle the old target becomes the new start, so the picture does not jump.
    from = to;
    to = RandomFraming();
  }
}

void KenBurnsEffect::NewRandomLoop() {
  // The draw starts at 1 because a seed of 0 means unseeded.
  randomSeed = eng::SeededRandom::Unseeded().Next(1, 2147483647);  // 1 .. 2^31 - 2
  // The namespace is spelled out because the member IsPlaying would otherwise hide the free
  // function.
  if (studio::IsPlaying(*this)) Play();
}

void KenBurnsEffect::OnDesignerChanged() {
  duration = std::max(duration, kMinDuration);
  speed = std::max(speed, kMinSpeed);
  randomZoomRange.x = std::max(randomZoomRange.x, 1.0f);
  // Raised after x has its floor, so the range stays ordered: (0.5, 0.8) becomes (1, 1).
  randomZoomRange.y = std::max(randomZoomRange.y, randomZoomRange.x);
  if (randomLoopLength == 1) randomLoopLength = 2;
}

// Play is overloaded, so its operation entry needs the cast to select the version without
// arguments.
void KenBurnsEffect::Describe(eng::TypeBuilder<KenBurnsEffect>& t) {
  using C = KenBurnsEffect;
  t.Field("clampToEdges", &C::clampToEdges, "Framings")
      .Tooltip("Keep the image edges outside its starting area (no empty borders while panning).")
      .Field("from", &C::from, "Framings")
      .Member("zoom", &Framing::zoom)
      .Min(1)
      .Field("to", &C::to, "Framings")
      .Member("zoom", &Framing::zoom)
      .Min(1)
      .Field("timingMode", &C::timingMode, "Timing")
      .Tooltip(
          "Duration: every movement lasts the same seconds (short moves look slow, long moves fast).\n"
          "Speed: the image always moves at the same speed, so each movement lasts as long as its distance needs.")
      .Field("duration", &C::duration, "Timing")
      .Tooltip("Duration mode: seconds for one movement from 'from' to 'to'.")
      .Min(0.01)
      .Field("speed", &C::speed, "Timing")
      .Tooltip(
          "Speed mode: how fast the image moves. 0.05 = it crosses 5% of the picture (or adds 0.05 zoom) per second. "
          "Lower = slower.")
      .Min(0.001)
      .Field("easing", &C::easing, "Timing")
      .Tooltip(
          "Shape of each movement over time. Use a straight line (Linear) for a constant speed, the default curve "
          "starts and ends gently.")
      .Field("loopMode", &C::loopMode, "Timing")
      .Field("startDelay", &C::startDelay, "Timing")
      .Tooltip("Seconds to wait after Play before the image starts moving.")
      .Min(0)
      .Field("loopDelay", &C::loopDelay, "Timing")
      .Tooltip("Loop / PingPong: seconds the image holds still between one cycle and the next.")
      .Min(0)
      .Field("playOnEnable", &C::playOnEnable, "Timing")
      .Field("useUnscaledTime", &C::useUnscaledTime, "Timing")
      .Field("randomize", &C::randomize, "Random")
      .Tooltip("On every Play (and every loop) pick random framings within the ranges below.")
      .Field("randomZoomRange", &C::randomZoomRange, "Random")
      .Min(1)
      .Ordered()
      .Field("randomFocusRange", &C::randomFocusRange, "Random")
      .Tooltip("Random focus stays within this margin from the image centre (0 = centre only, 0.5 = anywhere).")
      .Range(0, 0.5)
      .Field("randomLoopLength", &C::randomLoopLength, "Random")
      .Tooltip(
          "Loop mode: number of random framings that repeat in a cycle (last one flows back into the first). 0 = "
          "always new framings.")
      .Min(0)
      .Field("randomSeed", &C::randomSeed, "Random")
      .Hidden()
      .Field("onComplete", &C::onComplete, "Events")
      .Op("Play", static_cast<void (C::*)()>(&C::Play))
      .Op("Pause", &C::Pause)
      .Op("Resume", &C::Resume)
      .Op("Stop", &C::Stop)
      .Op("Evaluate", &C::Evaluate)
      .Op("ResetImage", &C::ResetImage)
      .Op("NewRandomLoop", &C::NewRandomLoop)
      .Op("ClearRandomLoop", &C::ClearRandomLoop)
      .Op("PreviewFrom", &C::PreviewFrom)
      .Op("PreviewTo", &C::PreviewTo)
      .Menu("Reset Image", &C::ResetImage)
      .Menu("New Random Loop", &C::NewRandomLoop)
      .Menu("Always Different Random Loop", &C::ClearRandomLoop)
      .Menu("Preview From", &C::PreviewFrom)
      .Menu("Preview To", &C::PreviewTo);
}

QS_COMPONENT(KenBurnsEffect, "KenBurnsEffect") { KenBurnsEffect::Describe(t); }

}  // namespace studio

namespace eng {

void Codec<studio::Framing>::Read(const json& j, LoadContext& ctx, studio::Framing& out) {
  if (!j.is_object()) ctx.Fail("expected a framing {\"zoom\": z, \"focus\": [x, y]}, found " + JsonTypeName(j));
  // Starts from the current value, so a key left out keeps what it had: {"zoom": 1.5} leaves the
  // focus alone.
  studio::Framing f = out;
  for (auto& [key, value] : j.items()) {
    ctx.Push("." + key);
    if (key == "zoom") Codec<float>::Read(value, ctx, f.zoom);
    else if (key == "focus") Codec<Vec2>::Read(value, ctx, f.focus);
    else ctx.Fail("unknown framing key");
    ctx.Pop();
  }
  out = f;
}

}  // namespace eng
