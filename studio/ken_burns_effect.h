#pragma once
// KenBurnsEffect: slowly pans and zooms a picture inside its frame, moving a
// UI rectangle from one framing (a zoom and a point of the picture brought
// towards the centre) to another: once, looping or back and forth, after a
// start delay and with holds between cycles, timed by a duration or a
// constant speed, shaped by an easing curve, optionally keeping the
// picture's edges outside its starting area, optionally with random
// framings (a stored seed repeats them on every play). Raises onComplete
// after each movement.
#include <optional>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/seeded_random.h"
#include "engine/tween/easing_curve.h"
#include "engine/ui/rect_transform.h"
#include "studio/unshared.h"
#include "engine/core/enum_range.h"

namespace studio {

struct Framing {
  float zoom = 1;
  eng::Vec2 focus{0.5f, 0.5f};  // fractions of the picture from its left and bottom edges
  friend bool operator==(const Framing&, const Framing&) = default;
};

class KenBurnsEffect : public eng::Component {
 public:
  enum class LoopMode : int { Once = 0, Loop = 1, PingPong = 2 };
  enum class TimingMode : int { Duration = 0, Speed = 1 };

  // Framings
  bool clampToEdges = true;
  Framing from{1, {0.5f, 0.5f}};
  Framing to{1.3f, {0.6f, 0.4f}};
  // Timing
  TimingMode timingMode = TimingMode::Duration;
  float duration = 8;
  float speed = 0.05f;
  eng::EasingCurve easing = eng::EasingCurve::EaseInOut();
  LoopMode loopMode = LoopMode::Once;
  float startDelay = 0;
  float loopDelay = 0;
  bool playOnEnable = true;
  bool useUnscaledTime = false;
  // Random
  bool randomize = false;
  eng::Vec2 randomZoomRange{1, 1.4f};
  float randomFocusRange = 0.25f;
  int randomLoopLength = 0;
  int randomSeed = 0;
  // Events
  eng::Event<> onComplete;

  void Play();
  void Play(Framing start, Framing end, float seconds);
  void Pause() { run_->playing = false; }
  void Resume() { run_->playing = true; }
  void Stop();
  void Evaluate(float t);
  void ResetImage();
  bool IsPlaying() const { return run_->playing; }
  float NormalizedTime() const;

  // Editor menu commands.
  void NewRandomLoop();
  void ClearRandomLoop() { randomSeed = 0; }
  void PreviewFrom() { Evaluate(0); }
  void PreviewTo() { Evaluate(1); }

  static void Describe(eng::TypeBuilder<KenBurnsEffect>& t);

 protected:
  void Awake() override { Prepare(); }
  void OnEnable() override;
  void OnDisable() override { run_->playing = false; }
  void Update() override;
  void OnDesignerChanged() override;

 private:
  void Prepare();
  void Apply(float zoom, eng::Vec2 focus);
  float SegmentDuration() const;
  Framing RandomFraming();
  void InitRandom();
  void NextRandomSegment();

  struct Run {
    bool playing = false;
    eng::Ref<eng::RectTransform> rect;
    float segmentDuration = 1;
    eng::Vec2 basePosition;
    eng::Vec3 baseScale{1, 1, 1};
    float elapsed = 0;
    bool forward = true;
    std::optional<eng::SeededRandom> rng;
    std::vector<Framing> randomLoop;
    int loopIndex = 0;
  };
  Unshared<Run> run_;
};

QS_ENUM_RANGE(KenBurnsEffect::LoopMode, Once, PingPong)
QS_ENUM_RANGE(KenBurnsEffect::TimingMode, Duration, Speed)

}  // namespace studio

namespace eng {
// {"zoom": 1.3, "focus": [0.6, 0.4]}
template <>
struct Codec<studio::Framing> {
  static const char* Name() { return "framing"; }
  static void Read(const json& j, LoadContext& ctx, studio::Framing& out);
  static json Write(const studio::Framing& f) { return {{"zoom", f.zoom}, {"focus", Codec<Vec2>::Write(f.focus)}}; }
  static void Remap(studio::Framing&, const RefRemap&) {}
};
}  // namespace eng
