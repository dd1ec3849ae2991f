/*
 * Drives tweens through whole engine frames and checks what reaches their setters and completions,
 * after first testing the easing curves on their own. The fixture owns an engine, a scene and a
 * target object, and steps by one fixed time step. Each tween reports into a Probe, whose
 * callbacks append values and note the frame of completion, read through a clock pointer that the
 * fixture sets and clears. Those callbacks point back at the Probe, so a Probe has to stay in
 * place until its tween has ended or the engine is no longer stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

using namespace eng;

namespace {

// A power of two, so adding up steps is exact in float: 16 steps make exactly 0.25. The exact
// comparisons of values and frame numbers below depend on this; with 1/60 rounding could move an
// end by a frame.
constexpr float kDt = 1.0f / 64;
// Holds as long as InOutFlash is the last enumerator and the values run from 0 without gaps. An
// ease added after it would be left out of the loops below.
constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

Ease EaseAt(int i) { return static_cast<Ease>(i); }

// Lists the curves expected to leave the range 0 to 1. The range test compares for equality, so a
// listed curve that stays inside fails just as an unlisted one that strays does.
bool Overshoots(Ease e) {
  switch (e) {
    case Ease::InElastic: case Ease::OutElastic: case Ease::InOutElastic:
    case Ease::InBack: case Ease::OutBack: case Ease::InOutBack:
      return true;
    default:
      return false;
  }
}

// Bounce and flash curves stay in range but fall on the way, so they are exempt from the
// never-falls check while still taking the range check.
bool Monotonic(Ease e) {
  if (Overshoots(e)) return false;
  switch (e) {
    case Ease::InBounce: case Ease::OutBounce: case Ease::InOutBounce:
    case Ease::Flash: case Ease::InFlash: case Ease::OutFlash: case Ease::InOutFlash:
      return false;
    default:
      return true;
  }
}

// The running test's engine time, where completions note their frame.
const Time*& TestClock() {
  // Returned by reference so that the fixture can assign it. It stays null in plain TESTs, where a
  // completion records frame -1.
  static const Time* clock = nullptr;
  return clock;
}

// What a tween did, frame by frame.
struct Probe {
  // The from-value is recorded at the start, so after n frames of a running tween there are n + 1
  // entries.
  std::vector<float> values;
  std::vector<Color> colours;
  int completions = 0;
  int64_t completedFrame = -1;

  std::function<void(float)> Setter() {
    // Captures the Probe's address: moving or copying the Probe, for example by growing a vector
    // of them, would leave the tween writing to the old place.
    return [this](float v) { values.push_back(v); };
  }
  std::function<void(Color)> ColourSetter() {
    return [this](Color c) { colours.push_back(c); };
  }
  TweenOptions Options(Ease ease = kDefaultEase, bool unscaled = false) {
    TweenOptions o;
    o.ease = ease;
    o.unscaled = unscaled;
    // Tests that need more from a completion replace this callback, and then have to update the
    // Probe's fields themselves.
    o.onComplete = [this] {
      ++completions;
      completedFrame = TestClock() ? TestClock()->frameCount : -1;
    };
    return o;
  }
};

class Tweening : public ::testing::Test {
 protected:
  // The body runs after the members are built, so engine already exists here although it is
  // declared further down.
  Tweening() { TestClock() = &engine.time(); }
  ~Tweening() override { TestClock() = nullptr; }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  // Declaration order matters: the scene is made from the engine and the target from the scene,
  // and members are initialised top to bottom.
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Test");
  Object* target = scene.CreateRoot("Target");
};

class Starter : public Component {
 public:
  std::function<void()> onUpdate;

 protected:
  // Runs the callback inside a component update and then clears it, so it fires in one frame and
  // not in those that follow.
  void Update() override {
    if (onUpdate) onUpdate();
    onUpdate = nullptr;
  }
};

}  // namespace

// --- easing -------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = EaseAt(i);
    SCOPED_TRACE("ease " + std::to_string(i));
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << "t is clamped";
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << "t is clamped";
    // Continuous at the ends: no jump onto the exact end values.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
    // Samples just inside the end, where the curve's formula could disagree with the exact value
    // expected at 1.
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(Easing, NonOvershootingCurvesStayInRangeAndMonotonicOnesNeverFall) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = EaseAt(i);
    SCOPED_TRACE("ease " + std::to_string(i));
    float previous = 0;
    bool overshot = false;
    for (int k = 1; k <= 1000; ++k) {
      const float v = Evaluate(e, k / 1000.0f);
      ASSERT_TRUE(std::isfinite(v));
      // The margin absorbs float rounding near 0 and 1, so that only a real excursion counts.
      if (v < -1e-6f || v > 1 + 1e-6f) overshot = true;
      if (Monotonic(e)) {
        ASSERT_GE(v, previous - 1e-6f) << "at t=" << k / 1000.0f;
      }
      previous = v;
    }
    // Checked after the whole sweep, since one sample outside the range is enough to mark the
    // curve.
    EXPECT_EQ(overshot, Overshoots(e));
  }
}

TEST(Easing, OutIsInMirroredAndInOutJoinsBothHalves) {
  struct Family {
    Ease in, out, inOut;
    bool inOutIsScaledIn;  // the elastic and back in-out use their own constants
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
  };
  for (const Family& f : families) {
    SCOPED_TRACE("in ease " + std::to_string(static_cast<int>(f.in)));
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
      // Out is in turned by half a turn. For the quad pair at t = 0.25: 1 - 0.75 * 0.75 = 0.4375.
      EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 2e-5f) << "t=" << t;
      // Symmetry about the point (0.5, 0.5). It holds for elastic and back too, so it is checked
      // for every family.
      EXPECT_NEAR(Evaluate(f.inOut, t), 1 - Evaluate(f.inOut, 1 - t), 2e-5f) << "t=" << t;
      // The first half is the in curve at double speed and half height: quad at 0.25 gives 0.5 *
      // 0.5 / 2 = 0.125.
      if (f.inOutIsScaledIn && t < 0.5f) {
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 2e-5f);
      }
    }
  }
}

TEST(Easing, KnownValuesAndDefault) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Worked out by hand from the curve formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InSine
  // at 0.5 is 1 - cos(pi / 4), which is 1 - sqrt(0.5).
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},  {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutBounce, 1 / 2.75f, 1}, {Ease::Flash, 0.2f, 1},          {Ease::Flash, 0.4f, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << "ease " << static_cast<int>(c.ease) << " t=" << c.t;
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_EQ(TweenOptions{}.ease, kDefaultEase);
  EXPECT_FALSE(TweenOptions{}.unscaled);
  EXPECT_EQ(Evaluate(static_cast<Ease>(99), 0.3f), 0.3f) << "an unknown number runs linear";
}

// --- timing ------------------------------------------------------------------

TEST_F(Tweening, ValuesAtDyadicStepsEndExactlyAndCompleteOnce) {
  struct Case {
    const char* name;
    Ease ease;
    float from, to, duration;
    // Duration times 64, so 0.25 gives 16. It has to be changed together with the duration.
    int frames;
  };
  const Case cases[] = {
      {"linear up", Ease::Linear, 0, 1, 0.25f, 16},
      {"default ease down", kDefaultEase, 2, -2, 0.5f, 32},
      {"end not reachable by lerp", Ease::Linear, 0.7f, 0.1f, 0.25f, 16},  // 0.7f + (0.1f - 0.7f) != 0.1f
      {"from equals to", kDefaultEase, 1, 1, 0.25f, 16},
      {"in-out cubic", Ease::InOutCubic, 0, 8, 0.125f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe p;
    // The cases share one engine whose frame count keeps rising, so completion frames are measured
    // from here.
    const int64_t start = engine.time().frameCount;
    TweenHandle h = Tweens::Float(target, c.from, c.to, c.duration, p.Setter(), p.Options(c.ease));
    ASSERT_EQ(p.values, std::vector<float>{c.from}) << "the from-value is set at once";
    // Stops one frame short of the end, so that the last step can be checked separately for the
    // exact value and the completion.
    for (int k = 1; k < c.frames; ++k) {
      engine.Step(kDt);
      ASSERT_EQ(p.values.size(), static_cast<size_t>(k + 1));
      // Exact equality works because the durations are powers of two: after 4 frames of a 0.25
      // tween, (4 / 64) / 0.25 and 4 / 16 are both exactly 0.25.
      EXPECT_EQ(p.values.back(), Lerp(c.from, c.to, Evaluate(c.ease, static_cast<float>(k) / c.frames)));
      EXPECT_EQ(p.completions, 0);
      EXPECT_TRUE(Tweens::IsActive(h));
    }
    engine.Step(kDt);
    EXPECT_EQ(p.values.back(), c.to) << "the exact end value";
    EXPECT_EQ(p.completions, 1);
    EXPECT_EQ(p.completedFrame, start + c.frames);
    EXPECT_FALSE(Tweens::IsActive(h));
    StepFrames(3);
    EXPECT_EQ(p.values.size(), static_cast<size_t>(c.frames + 1)) << "no setter call after the end";
    EXPECT_EQ(p.completions, 1);
    EXPECT_EQ(TweenManager::Of(engine).Count(), 0u);
  }
}

TEST_F(Tweening, ColourTweenEasesEveryChannelAndEndsExactly) {
  Probe p;
  const Color from{0.7f, 0.35f, 0.9f, 1}, to{0.1f, 0.95f, 0.2f, 0};  // ends a lerp would miss
  Tweens::Colour(target, from, to, 0.25f, p.ColourSetter(), p.Options(Ease::Linear));
  StepFrames(8);
  // The from-colour plus eight frames, which is halfway through the 16.
  ASSERT_EQ(p.colours.size(), 9u);
  EXPECT_EQ(p.colours.front(), from);
  EXPECT_EQ(p.colours.back(), Color::Lerp(from, to, 0.5f));
  StepFrames(8);
  EXPECT_EQ(p.colours.back(), to);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(Tweening, ScaledTimeFollowsTheTimeScaleAndUnscaledIgnoresIt) {
  struct Case {
    float timeScale;
    bool unscaled;
    int framesToComplete;  // -1: never within the test
  };
  // At scale 0.5 each frame adds 1/128, so 0.25 takes 32 frames. Unscaled tweens add the full 1/64
  // and take 16, even with the scale at 0.
  const Case cases[] = {{1, false, 16}, {0.5f, false, 32}, {0, false, -1}, {0, true, 16}, {0.5f, true, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE("timeScale " + std::to_string(c.timeScale) + (c.unscaled ? " unscaled" : " scaled"));
    // The scale outlives the iteration, so every case sets its own.
    engine.time().timeScale = c.timeScale;
    Probe p;
    const int64_t start = engine.time().frameCount;
    Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options(Ease::Linear, c.unscaled));
    // Long enough for the slowest finishing case, 32 frames. The frozen one ends in its branch
    // below, so no tween is left holding a Probe that has gone out of scope.
    StepFrames(40);
    if (c.framesToComplete < 0) {
      EXPECT_EQ(p.completions, 0);
      EXPECT_EQ(p.values.back(), 0.0f) << "frozen at its start";
      engine.time().timeScale = 1;
      // Exactly the full length: had any time built up while frozen, the tween would still
      // complete here, which is why the value is checked first.
      StepFrames(16);
      EXPECT_EQ(p.completions, 1) << "resumes when time runs again";
    } else {
      EXPECT_EQ(p.completions, 1);
      EXPECT_EQ(p.completedFrame, start + c.framesToComplete);
    }
  }
}

TEST_F(Tweening, ZeroOrNegativeDurationCompletesOnTheNextPass) {
  // NaN compares false with everything, so a plain "duration <= 0" would not catch it; it is
  // expected to end like zero.
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE("duration " + std::to_string(duration));
    Probe p;
    const int64_t start = engine.time().frameCount;
    Tweens::Float(target, 3, 5, duration, p.Setter(), p.Options());
    EXPECT_EQ(p.values, std::vector<float>{3});
    EXPECT_EQ(p.completions, 0) << "never inside the start";
    engine.Step(kDt);
    // Straight from start to end, with no value in between.
    EXPECT_EQ(p.values, (std::vector<float>{3, 5}));
    EXPECT_EQ(p.completions, 1);
    EXPECT_EQ(p.completedFrame, start + 1);
  }
}

TEST_F(Tweening, ATweenStartedDuringAFrameFirstAdvancesInTheNext) {
  Probe p;
  auto* starter = target->AddComponent<Starter>();
  int64_t startFrame = -1;
  starter->onUpdate = [&] {
    startFrame = engine.time().frameCount;
    Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options(Ease::Linear));
  };
  engine.Step(kDt);
  // The first step already reads as frame 1 inside Update, so the count goes up before components
  // run.
  ASSERT_EQ(startFrame, 1);
  EXPECT_EQ(p.values, std::vector<float>{0}) << "no time has passed for it in its own frame";
  StepFrames(16);
  EXPECT_EQ(p.values.size(), 17u);
  // This catches an early first step, which the size above cannot: 17 values would arrive either
  // way, but the last one a frame sooner.
  EXPECT_EQ(p.completedFrame, startFrame + 16);
}

// --- killing -----------------------------------------------------------------

TEST_F(Tweening, KillByHandleStopsWhereItIsWithoutCompletion) {
  Probe p, other;
  TweenHandle h = Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options(Ease::Linear));
  TweenHandle h2 = Tweens::Float(target, 0, 1, 0.25f, other.Setter(), other.Options(Ease::Linear));
  EXPECT_NE(h, h2);
  EXPECT_EQ(TweenManager::Of(engine).Count(), 2u);
  // Four of 16 frames on a linear ease, hence the 0.25 and the five values checked below.
  StepFrames(4);
  Tweens::Kill(h);
  EXPECT_FALSE(Tweens::IsActive(h));
  EXPECT_TRUE(Tweens::IsActive(h2));
  EXPECT_EQ(TweenManager::Of(engine).Count(), 1u);
  StepFrames(20);
  EXPECT_EQ(p.values.back(), 0.25f) << "left where it was";
  EXPECT_EQ(p.values.size(), 5u);
  EXPECT_EQ(p.completions, 0);
  EXPECT_EQ(other.completions, 1);
  // Ended, killed and empty handles are all harmless, and ids are never reused.
  Tweens::Kill(h);
  Tweens::Kill(h2);
  Tweens::Kill(TweenHandle{});
  TweenHandle h3 = Tweens::Float(target, 0, 1, 0.25f, nullptr);
  EXPECT_GT(h3.id, h2.id);
  EXPECT_FALSE(Tweens::IsActive(h));
  EXPECT_TRUE(Tweens::IsActive(h3));
}

TEST_F(Tweening, KillByTargetAndChannel) {
  Object* elsewhere = scene.CreateRoot("Elsewhere");
  // Only the addresses matter: channels are told apart by pointer, and these ints are never read.
  int alphaChannel = 0, colourChannel = 0;
  struct Case {
    const char* name;
    std::function<void()> kill;
    int alphaDone, colourDone, unnamedDone, elsewhereDone;
  };
  // Leaving the channel out and passing nullptr are different requests: the first takes every
  // tween on the target, the second just those started without a channel. The numbers are the
  // completions expected from each probe after the kill.
  const Case cases[] = {
      {"every channel", [&] { Tweens::KillTarget(target); }, 0, 0, 0, 1},
      {"one channel", [&] { Tweens::KillTarget(target, &alphaChannel); }, 0, 1, 1, 1},
      {"the unnamed channel", [&] { Tweens::KillTarget(target, nullptr); }, 1, 1, 0, 1},
      {"null target", [&] { Tweens::KillTarget(nullptr); }, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe alpha, colour, unnamed, other;
    TweenOptions a = alpha.Options(), k = colour.Options();
    a.channel = &alphaChannel;
    k.channel = &colourChannel;
    Tweens::Float(target, 0, 1, 0.25f, alpha.Setter(), a);
    Tweens::Float(target, 0, 1, 0.25f, colour.Setter(), k);
    Tweens::Float(target, 0, 1, 0.25f, unnamed.Setter(), unnamed.Options());
    Tweens::Float(elsewhere, 0, 1, 0.25f, other.Setter(), other.Options());
    engine.Step(kDt);
    c.kill();
    StepFrames(20);
    EXPECT_EQ(alpha.completions, c.alphaDone);
    EXPECT_EQ(colour.completions, c.colourDone);
    EXPECT_EQ(unnamed.completions, c.unnamedDone);
    EXPECT_EQ(other.completions, c.elsewhereDone);
    EXPECT_EQ(TweenManager::Of(engine).Count(), 0u);
  }
}

TEST_F(Tweening, KillingInsideSetterOrCompletionIsSafe) {
  Probe self, later, earlier, restarted;
  // Captured by reference because Float calls the setter with the from-value before it returns,
  // when the handle is not yet assigned. The setter must not use the handle in that first call.
  TweenHandle selfHandle, laterHandle;
  // The setter kills its own tween and a later one on the third frame.
  Tweens::Float(target, 0, 1, 0.25f, earlier.Setter(), earlier.Options(Ease::Linear));
  selfHandle = Tweens::Float(
      target, 0, 1, 0.25f,
      [&](float v) {
        self.values.push_back(v);
        // The from-value plus three frames.
        if (self.values.size() == 4) {
          Tweens::Kill(selfHandle);
          Tweens::Kill(laterHandle);
        }
      },
      self.Options(Ease::Linear));
  laterHandle = Tweens::Float(target, 0, 1, 0.25f, later.Setter(), later.Options(Ease::Linear));
  StepFrames(20);
  EXPECT_EQ(self.values.size(), 4u);
  EXPECT_EQ(self.completions, 0);
  // The from-value plus two frames. Tweens run in the order they were started, so this one was
  // still waiting when the setter before it killed it.
  EXPECT_EQ(later.values.size(), 3u) << "killed before its turn in that pass";
  EXPECT_EQ(later.completions, 0);
  EXPECT_EQ(earlier.completions, 1);

  // Killed by its own setter on the final value: still no completion.
  Probe last;
  TweenHandle lastHandle;
  lastHandle = Tweens::Float(
      target, 0, 1, 0.0f,
      [&](float v) {
        last.values.push_back(v);
        // The from-value 0 does not match, so the kill waits for the final step, between the last
        // setter call and the completion.
        if (v == 1) Tweens::Kill(lastHandle);
      },
      last.Options());
  engine.Step(kDt);
  EXPECT_EQ(last.values, (std::vector<float>{0, 1}));
  EXPECT_EQ(last.completions, 0);

  // A completion that kills its target's tweens and starts a new one: the
  // element's usual "stop, then fade again".
  Probe first;
  TweenOptions o = first.Options();
  o.onComplete = [&] {
    ++first.completions;
    // The kill comes before the new start; the other way round it would end the new tween as well.
    Tweens::KillTarget(target);
    Tweens::Float(target, 1, 0, 0.25f, restarted.Setter(), restarted.Options());
  };
  Tweens::Float(target, 0, 1, 0.25f, first.Setter(), o);
  // Covers both tweens in turn, 16 + 16 frames.
  StepFrames(40);
  EXPECT_EQ(first.completions, 1);
  EXPECT_EQ(restarted.completions, 1);
  EXPECT_EQ(restarted.values.back(), 0.0f);
}

TEST_F(Tweening, ATweenStartedInACompletionRunsFromTheNextFrame) {
  Probe first, second, instant;
  TweenOptions o = first.Options(Ease::Linear);
  // Replaces the Probe's own callback, so the frame is noted by hand and first.completions stays
  // 0.
  o.onComplete = [&] {
    first.completedFrame = engine.time().frameCount;
    Tweens::Float(target, 10, 20, 0.25f, second.Setter(), second.Options(Ease::Linear));
    Tweens::Float(target, 0, 1, 0, instant.Setter(), instant.Options());
  };
  Tweens::Float(target, 0, 1, 0.25f, first.Setter(), o);
  // Enough other tweens that the ones started in the completion make the list grow.
  std::vector<Probe> crowd(100);
  // The vector has its full size before any setter is handed out, so the addresses the callbacks
  // hold stay valid.
  for (Probe& c : crowd) Tweens::Float(target, 0, 1, 0.5f, c.Setter(), c.Options());
  StepFrames(16);
  ASSERT_EQ(first.completedFrame, 16);
  EXPECT_EQ(second.values, std::vector<float>{10}) << "the from-value at once, no step in the same pass";
  EXPECT_EQ(instant.completions, 0);
  engine.Step(kDt);
  // One frame of 16 from 10 to 20 gives 10.625.
  EXPECT_EQ(second.values.back(), 10 + 10.0f / 16);
  EXPECT_EQ(instant.completedFrame, 17);
  StepFrames(15);
  EXPECT_EQ(second.completedFrame, 32);
  EXPECT_EQ(second.values.back(), 20.0f);
  // Half a second from frame 0 ends at 32, the same frame as the tween started at 16, so growth of
  // the list has neither dropped nor delayed any of them.
  for (const Probe& c : crowd) EXPECT_EQ(c.completedFrame, 32);
}

TEST_F(Tweening, TweensStartedInsideASetterRunFromTheNextFrame) {
  Probe driver;
  std::vector<Probe> spawned(100);  // enough to make the running list grow mid-pass
  Tweens::Float(
      target, 0, 1, 0.25f,
      [&](float v) {
        driver.values.push_back(v);
        // The exact end value arrives in a single call, so the hundred tweens are started once.
        if (v == 1)  // on the final value, just before the completion
          for (Probe& p : spawned) Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options());
      },
      driver.Options(Ease::Linear));
  StepFrames(16);
  EXPECT_EQ(driver.completedFrame, 16);
  EXPECT_EQ(driver.values.size(), 17u);
  for (const Probe& p : spawned) EXPECT_EQ(p.values, std::vector<float>{0});
  StepFrames(16);
  for (const Probe& p : spawned) {
    EXPECT_EQ(p.values.size(), 17u);
    EXPECT_EQ(p.completedFrame, 32);
  }
}

// --- the target's life ---------------------------------------------------------

TEST_F(Tweening, RunsWhileTheTargetIsInactive) {
  Probe p;
  Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options());
  target->SetActive(false);
  StepFrames(16);
  // The count shows that the setter kept being called every frame while inactive, not just at the
  // end.
  EXPECT_EQ(p.values.size(), 17u);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(Tweening, ADestroyedTargetEndsItsTweensSilently) {
  Object* child = target->CreateChild("Child");
  auto* component = child->AddComponent<Starter>();
  struct Case {
    const char* name;
    std::function<void()> destroy;
    const Entity* tweened;
  };
  // Stands apart from the target because the first case destroys the target and all below it,
  // while the second still needs a living component.
  Object* lone = scene.CreateRoot("Lone");
  auto* loneComponent = lone->AddComponent<Starter>();
  // The first case tweens a component two levels below what is destroyed, so the end has to reach
  // down the hierarchy.
  const Case cases[] = {
      {"component on a destroyed parent", [&] { Destroy(target); }, component},
      {"destroyed component", [&] { Destroy(loneComponent); }, loneComponent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe p;
    TweenHandle h = Tweens::Float(c.tweened, 0, 1, 0.25f, p.Setter(), p.Options());
    StepFrames(2);
    c.destroy();
    engine.Step(kDt);  // destruction takes effect at the end of this frame
    // Taken after the frame of destruction, in which the setter may still run; what counts is that
    // later frames add nothing.
    const size_t calls = p.values.size();
    StepFrames(20);
    EXPECT_EQ(p.values.size(), calls) << "no setter call after the target is gone";
    EXPECT_EQ(p.completions, 0);
    EXPECT_FALSE(Tweens::IsActive(h));
    EXPECT_EQ(TweenManager::Of(engine).Count(), 0u);
  }
}

TEST_F(Tweening, ANullTargetRunsUntilItEnds) {
  Probe p;
  // Goes through this engine's manager, since a null target carries no engine with it.
  TweenManager::Of(engine).Float(nullptr, 0, 1, 0.25f, p.Setter(), p.Options());
  StepFrames(16);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(Tweening, ASetterThatThrowsEndsOnlyItsTween) {
  // Created before stepping so that it is in place when the exception is logged.
  LogCapture log;
  Probe p;
  Tweens::Float(
      target, 0, 1, 0.25f,
      [](float v) {
        // Lets the from-value through, because that call happens inside Float; the throw then
        // comes during an engine step, with another tween waiting behind it.
        if (v > 0) throw std::runtime_error("broken setter");
      },
      p.Options());
  Probe ok;
  Tweens::Float(target, 0, 1, 0.25f, ok.Setter(), ok.Options());
  StepFrames(16);
  EXPECT_EQ(p.completions, 0);
  EXPECT_EQ(ok.completions, 1);
  EXPECT_TRUE(log.Contains("Tween ended by an exception: broken setter"));
}

TEST(TweenEngines, EachEngineHasItsOwnTweens) {
  Engine outer;
  Object* target = outer.scenes().CreateScene("Outer").CreateRoot("T");
  Probe p;
  TweenHandle h = Tweens::Float(target, 0, 1, 0.25f, p.Setter(), p.Options());
  {
    // Destroyed at the end of the block, so the checks on the outer engine also cover the inner
    // one's teardown.
    Engine inner;
    inner.scenes().CreateScene("Inner");
    EXPECT_EQ(TweenManager::Of(inner).Count(), 0u);
    EXPECT_FALSE(TweenManager::Of(inner).IsActive(h)) << "a handle belongs to the manager that made it";
    // A foreign handle must have no effect here, and the outer tween it belongs to has to survive,
    // as checked below.
    TweenManager::Of(inner).Kill(h);
    inner.Step(kDt);
  }
  EXPECT_EQ(TweenManager::Of(outer).Count(), 1u);
  EXPECT_TRUE(Tweens::IsActive(h));
  EXPECT_EQ(p.values.size(), 1u) << "stepping another engine does not run it";
}
