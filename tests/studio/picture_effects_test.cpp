// The pan-and-zoom picture, the scrolling picture and the three props.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "studio/generic_simple_rotate.h"
#include "studio/generic_simple_translate.h"
#include "studio/generic_water_bob.h"
#include "studio/ken_burns_effect.h"
#include "studio/raw_image_scroller.h"
#include "studio_test_support.h"

using namespace eng;
using studio::Framing;
using studio::KenBurnsEffect;
using studio::RawImageScroller;
using studio_test::World;
using LoopMode = KenBurnsEffect::LoopMode;

namespace {

// A 400 x 200 picture, pivot at its top-left, in a canvas.
struct Picture {
  // Linear easing and 0.5 s make a move of 32 frames in which zoom and time advance in equal
  // parts, so the tests can work out values for any frame. Several of them change fields before
  // calling Start().
  Picture() {
    Object* canvas = w.scene.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    o = w.Make("Foto", canvas);
    rt = o->AddComponent<RectTransform>();
    rt->SetFixed({0.5f, 0.5f}, {400, 200}, {10, 20});
    rt->pivot = {0, 0};
    kb = o->AddComponent<KenBurnsEffect>();
    kb->easing = EasingCurve::Linear();
    kb->duration = 0.5f;
    // The callback captures this, so a Picture must not be copied or moved. The connection is
    // declared after the world and is therefore destroyed before it.
    listening = kb->onComplete.Connect([this] { ++completed; });
  }
  void Start() { o->SetActive(true); }
  float Zoom() const { return o->transform.localScale().x; }
  Vec2 Pos() const { return rt->anchoredPosition; }
  World w;
  Object* o;
  RectTransform* rt;
  KenBurnsEffect* kb;
  int completed = 0;
  eng::Connection listening;
};

TEST(KenBurns, CreationCentresThePivotWithoutMovingTheRectangle) {
  Picture p;
  p.Start();
  EXPECT_EQ(p.rt->pivot, (Vec2{0.5f, 0.5f}));
  // Moving the pivot from the corner to the middle of a 400 x 200 picture shifts the anchored
  // position by (200, 100), from (10, 20) to (210, 120). The later tests measure from this point.
  EXPECT_EQ(p.Pos(), (Vec2{210, 120}));
}

TEST(KenBurns, OnceEndsExactlyOnToAndCompletesOnce) {
  Picture p;
  p.Start();
  EXPECT_TRUE(p.kb->IsPlaying());
  EXPECT_EQ(p.Zoom(), 1);
  p.w.Step(16);
  EXPECT_FLOAT_EQ(p.Zoom(), 1.15f);
  EXPECT_FLOAT_EQ(p.kb->NormalizedTime(), 0.5f);
  // Frame 31 of 32: completion must wait for the very last frame.
  p.w.Step(15);
  EXPECT_EQ(p.completed, 0);
  p.w.Step();
  EXPECT_EQ(p.completed, 1);
  EXPECT_FALSE(p.kb->IsPlaying());
  EXPECT_FLOAT_EQ(p.Zoom(), 1.3f);
  // Focus (0.6, 0.4) at zoom 1.3: left by 52 and, with y down, up by 26.
  EXPECT_FLOAT_EQ(p.Pos().x, 210 - 52);
  // The shift is the focus's distance from the middle times the zoomed size: 0.1 * 400 * 1.3 = 52
  // and 0.1 * 200 * 1.3 = 26. The clamp allows (520 - 400) / 2 = 60 and (260 - 200) / 2 = 30, so
  // it cuts neither.
  EXPECT_FLOAT_EQ(p.Pos().y, 120 - 26);
  p.w.Step(40);
  EXPECT_EQ(p.completed, 1);

  p.kb->Stop();
  EXPECT_EQ(p.Zoom(), 1);
  // A scale written from outside must not become the new base: the reset returns to the one taken
  // at the start.
  p.o->transform.SetLocalScale({5, 5, 1});
  p.kb->ResetImage();
  EXPECT_EQ(p.Zoom(), 1);
  EXPECT_EQ(p.Pos(), (Vec2{210, 120}));
}

TEST(KenBurns, StartDelayHoldsTheStartFraming) {
  Picture p;
  p.kb->startDelay = 2;
  p.Start();
  p.w.StepSeconds(2);
  EXPECT_EQ(p.Zoom(), 1);
  // The delay uses up exactly these two seconds; the move's own clock has not begun, so 16 more
  // frames bring it to one half.
  EXPECT_EQ(p.kb->NormalizedTime(), 0);
  p.w.Step(16);
  EXPECT_FLOAT_EQ(p.Zoom(), 1.15f);
}

TEST(KenBurns, ClampKeepsThePictureOverItsArea) {
  Picture p;
  // At zoom 1 the picture is just as large as its area, leaving (400 - 400) / 2 = 0 of play, so
  // even a focus on the corners cannot shift it.
  p.kb->from = {1, {0, 1}};
  p.kb->to = {1, {1, 0}};
  p.Start();
  for (int i = 0; i < 40; ++i) {
    p.w.Step();
    EXPECT_EQ(p.Pos(), (Vec2{210, 120}));
  }
  // A mirrored picture (negative base scale) clamps by its absolute size.
  Picture m;
  m.o->transform.SetLocalScale({-1, 1, 1});
  m.kb->from = {1.5f, {0, 0.5f}};
  m.kb->to = m.kb->from;
  m.Start();
  // A focus at the edge asks for 0.5 * 400 * 1.5 = 300 and is held to 100. With the signed width
  // of -600 the limit would come out negative. Only the size of the shift is checked, not its
  // direction.
  EXPECT_FLOAT_EQ(std::fabs(m.Pos().x - 210), 100);  // (400 * 1.5 - 400) / 2
}

TEST(KenBurns, SpeedModeAndBadLengthsAreKeptAtTheirFloors) {
  Picture p;
  p.kb->timingMode = KenBurnsEffect::TimingMode::Speed;
  p.kb->to = p.kb->from;
  p.Start();
  // With equal framings there is no distance to derive a length from. The floor of 0.01 s is
  // shorter than one frame of 1/64 s, so the move ends in the first step.
  p.w.Step();
  EXPECT_EQ(p.completed, 1) << "an identical pair lasts 0.01 s";

  Picture q;
  q.kb->timingMode = KenBurnsEffect::TimingMode::Speed;
  q.kb->speed = 0;  // set by code: used as 0.001
  q.kb->duration = -1;
  q.Start();
  q.w.Step(4);
  // Dividing by a zero speed would give an infinite or undefined length. With the floor of 0.001
  // the move is merely very slow and still running after four frames.
  EXPECT_FALSE(std::isnan(q.Pos().x));
  EXPECT_TRUE(q.kb->IsPlaying());
  q.kb->timingMode = KenBurnsEffect::TimingMode::Duration;
  q.kb->Play();  // duration -1: used as 0.01
  q.w.Step();
  EXPECT_FALSE(q.kb->IsPlaying());
  EXPECT_FLOAT_EQ(q.Zoom(), 1.3f);
}

TEST(KenBurns, PingPongHoldsAtEachEndAndCompletesAtEachTurn) {
  Picture p;
  p.kb->loopMode = LoopMode::PingPong;
  p.kb->loopDelay = 1;
  p.Start();
  // Timeline in frames: 32 out, 64 of hold, 32 back. The event comes at the end of each leg, not
  // once per round trip.
  p.w.Step(32);
  EXPECT_EQ(p.completed, 1);
  EXPECT_FLOAT_EQ(p.Zoom(), 1.3f);
  p.w.StepSeconds(1);  // the hold at the far end
  EXPECT_FLOAT_EQ(p.Zoom(), 1.3f);
  p.w.Step(16);
  EXPECT_FLOAT_EQ(p.Zoom(), 1.15f);
  p.w.Step(16);
  EXPECT_EQ(p.completed, 2);
  EXPECT_FLOAT_EQ(p.Zoom(), 1);
}

TEST(KenBurns, ALongFrameWrapsOnceAndCarriesTheRest) {
  Picture p;
  p.kb->loopMode = LoopMode::Loop;
  p.Start();
  // A single frame of 0.75 s against a move of 0.5 s: one completion, and the 0.25 s left over put
  // the next pass at its half.
  p.w.engine.Step(0.75f);
  EXPECT_EQ(p.completed, 1);
  EXPECT_FLOAT_EQ(p.kb->NormalizedTime(), 0.5f);
}

// Collects n + 1 start framings: the current one, then one after each move. It relies on the
// 32-frame duration and a looping mode, so that each reading falls just after a wrap, when the
// next move's start is in place.
std::vector<Framing> Segments(Picture& p, int n) {
  std::vector<Framing> out{p.kb->from};
  for (int i = 0; i < n; ++i) {
    p.w.Step(32);
    out.push_back(p.kb->from);
  }
  return out;
}

TEST(KenBurns, SeededRandomLoopsRepeatTheirCycle) {
  // Each run builds its own picture and the shared generator is not seeded again, so equal results
  // must come from the loop's seed alone.
  auto run = [](int seed) {
    Picture p;
    p.kb->loopMode = LoopMode::Loop;
    p.kb->randomize = true;
    p.kb->randomLoopLength = 3;
    p.kb->randomSeed = seed;
    p.Start();
    return Segments(p, 4);
  };
  const auto a = run(1234), b = run(1234), c = run(99);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A -> B, B -> C, C -> A, A -> B: the starts cycle with period 3.
  EXPECT_EQ(a[3], a[0]);
  EXPECT_EQ(a[4], a[1]);
  EXPECT_NE(a[0], a[1]);
  for (const Framing& f : a) {
    EXPECT_GE(f.zoom, 1);
    EXPECT_LE(f.zoom, 1.4f);
    EXPECT_LE(std::fabs(f.focus.x - 0.5f), 0.25f);
    EXPECT_LE(std::fabs(f.focus.y - 0.5f), 0.25f);
  }
}

TEST(KenBurns, UnseededRandomLoopsStartEachMoveWhereTheLastEnded) {
  Picture p;
  p.kb->loopMode = LoopMode::Loop;
  p.kb->randomize = true;
  p.Start();
  for (int i = 0; i < 3; ++i) {
    // Must be read before stepping, as the wrap replaces both framings.
    const Framing end = p.kb->to;
    p.w.Step(32);
    EXPECT_EQ(p.kb->from, end);
  }
  p.kb->NewRandomLoop();
  // Zero means no fixed loop, so a newly drawn seed has to be at least 1.
  EXPECT_GE(p.kb->randomSeed, 1);
  p.kb->ClearRandomLoop();
  EXPECT_EQ(p.kb->randomSeed, 0);
}

// ---- scrolling picture -----------------------------------------------------

struct Scroller {
  Scroller() {
    o = w.Make("Sfondo");
    image = o->AddComponent<RawImage>();
    // Set before activation, when the scroller turns on repeating for a picture that is present;
    // the texture test below starts without one.
    image->texture = "pattern";
    s = o->AddComponent<RawImageScroller>();
  }
  World w;
  Object* o;
  RawImage* image;
  RawImageScroller* s;
};

TEST(RawImageScroller, ScrollsAndWrapsItsTextureRectangle) {
  Scroller sc;
  sc.o->SetActive(true);
  EXPECT_TRUE(sc.image->repeat);
  sc.w.Step(32);
  // The rectangle moves against the speed: 0 - 0.1 * 0.5 = -0.05, wrapped into 0..1 as 0.95.
  EXPECT_NEAR(sc.image->uvRect.x, 0.95f, 1e-5);
  EXPECT_EQ(sc.image->uvRect.w, 1);

  Scroller one;
  one.image->uvRect.x = 0.02f;
  // Multiplied by 64 to give the distance per frame: x goes 0.02 - 0.05 = -0.03, wrapped to 0.97,
  // and y goes 0 + 0.5. Tiling sets the rectangle's size and leaves the scroll distance alone.
  one.s->speed = {0.05f * 64, -0.5f * 64};
  one.s->tiling = {2, 3};
  one.o->SetActive(true);
  one.w.Step();
  EXPECT_NEAR(one.image->uvRect.x, 0.97f, 1e-6);
  EXPECT_NEAR(one.image->uvRect.y, 0.5f, 1e-6);
  EXPECT_EQ(one.image->uvRect.h, 3);

  one.w.engine.time().timeScale = 0;
  one.w.Step(5);
  EXPECT_NEAR(one.image->uvRect.x, 0.97f, 1e-6) << "paused";
  one.s->useUnscaledTime = true;
  one.w.Step();
  EXPECT_NEAR(one.image->uvRect.x, 0.92f, 1e-6);
}

TEST(RawImageScroller, RandomSpeedsBlendThenHold) {
  Random::Seed(5);
  Scroller sc;
  sc.s->randomSpeed = true;
  sc.s->changeInterval = 1;
  sc.s->transitionTime = 0.5f;
  sc.o->SetActive(true);
  const Vec2 first = sc.s->CurrentSpeed();
  // The 1 s interval is 64 frames, so frame 63 is the last with the first speed. The draw comes at
  // frame 64, the blend is over by frame 96, and frame 111 still holds the result.
  sc.w.Step(63);
  EXPECT_EQ(sc.s->CurrentSpeed(), first);
  sc.w.Step();  // a new target, blending for 0.5 s
  const Vec2 blending = sc.s->CurrentSpeed();
  sc.w.Step(32);
  const Vec2 settled = sc.s->CurrentSpeed();
  EXPECT_NE(blending, settled);
  sc.w.Step(15);
  EXPECT_EQ(sc.s->CurrentSpeed(), settled);
  EXPECT_GE(settled.x, -0.1f);
  EXPECT_LE(settled.x, 0.1f);

  sc.s->transitionTime = 0;  // switches in the frame it draws
  // Frame 127, one short of the next draw at 128. Without a blend the new speed must apply in that
  // very step.
  sc.w.Step(16);
  const Vec2 before = sc.s->CurrentSpeed();
  sc.w.Step();
  EXPECT_NE(sc.s->CurrentSpeed(), before);
}

// A picture the content does not hold would be drawn as a plain white strip:
// the scroller warns and keeps the picture it shows.
TEST(RawImageScroller, SetTextureTakesAKnownPictureAndRefusesAnUnknownOne) {
  Scroller sc;
  sc.image->texture = "";
  sc.o->SetActive(true);
  EXPECT_FALSE(sc.image->repeat);
  sc.s->SetTexture("motivo");
  EXPECT_EQ(sc.image->texture, "motivo");
  EXPECT_TRUE(sc.image->repeat);
  for (const char* bad : {"altra", "", "../images/motivo", "images/motivo"}) {
    SCOPED_TRACE(bad);
    // A fresh capture on each pass, so the list compared below holds just this name's warning.
    LogCapture log;
    sc.s->SetTexture(bad);
    EXPECT_EQ(sc.image->texture, "motivo");
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[RawImageScroller] Immagine sconosciuta \"" + std::string(bad) +
                                       "\": resta quella di prima."});
    EXPECT_EQ(log.Entries().back().context, "Sfondo");
  }
}

// ---- props -----------------------------------------------------------------

TEST(Props, RotateTranslateAndBobOnTheGameClock) {
  World w;
  Object* spin = w.Make("Giostra");
  auto* rot = spin->AddComponent<studio::Generic_SimpleRotate>();
  rot->rotY = true;
  Object* slide = w.Make("Carrello");
  // A scale other than 1 would stretch the move to 6 units if the step were taken in scaled local
  // space.
  slide->transform.SetLocalScale({3, 3, 3});
  auto* mv = slide->AddComponent<studio::Generic_SimpleTranslate>();
  mv->moveX = true;
  std::vector<Object*> boats;
  for (int i = 0; i < 2; ++i) {
    Object* b = w.Make("Barca " + std::to_string(i));
    b->transform.SetPosition({static_cast<float>(i), 1, 0});
    // Without the offset both boats share one phase, so their heights must match although they
    // stand at different places.
    b->AddComponent<studio::Generic_WaterBob>()->randomOffset = false;
    boats.push_back(b);
  }
  for (Object* o : {spin, slide, boats[0], boats[1]}) o->SetActive(true);
  w.Step(64);
  EXPECT_NEAR(spin->transform.localEulerAngles().y, 50, 1e-2);
  EXPECT_NEAR(slide->transform.position().x, -2, 1e-4) << "along its own left, not scaled";
  const float t = 1;
  EXPECT_NEAR(boats[0]->transform.position().y, 1 + 0.08f * std::sin(t * 1.5f), 1e-5);
  EXPECT_NEAR(boats[0]->transform.position().y, boats[1]->transform.position().y, 1e-6);
  EXPECT_EQ(boats[1]->transform.position().x, 1);

  w.engine.time().timeScale = 0;
  const Vec3 e = spin->transform.localEulerAngles();
  w.Step(10);
  EXPECT_EQ(spin->transform.localEulerAngles(), e);
}

TEST(Props, ARandomOffsetGivesEachBoatItsOwnSpeed) {
  World w;
  Object* b = w.Make("Barca");
  auto* bob = b->AddComponent<studio::Generic_WaterBob>();
  b->SetActive(true);
  w.Step();
  // The plain bob runs at 1.5, below this range, so a speed left unchanged would fail.
  EXPECT_GE(bob->bobbingSpeed, 1.6f);
  EXPECT_LE(bob->bobbingSpeed, 2.5f);
  EXPECT_GE(bob->rotationAmount, 0.9f - 1e-6f);
}

}  // namespace
