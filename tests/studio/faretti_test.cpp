// The spotlight controller: instant setters, timed effects, stop rules and
// the four sequences, on a real root with emissive lights, at 1/64 s steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"
#include "studio_test_support.h"

using namespace eng;
using studio::FarettiController;
using studio::TvStudioController;
using studio_test::EmissiveMaterial;
using studio_test::World;
using Loop = studio::FarettiSettings::SequenceLoop;
using Levels = std::vector<float>;

namespace {

// A studio root with `n` spotlights, enabled in play (or edit).
struct Rig {
  // The lamps are made under the ceiling object while the root is still inactive, so the SetActive
  // call comes when all the children exist. With n = 0 the rig has an empty light list, and with
  // activate = false the controller is never enabled.
  explicit Rig(int n, Engine::Mode mode = Engine::Mode::Play, bool activate = true) : w(mode) {
    s = w.Make("Studio");
    root = s->AddComponent<TvStudioController>();
    Object* ceiling = s->CreateChild("Faro Soffitto");
    for (int i = 0; i < n; ++i) w.MakeRenderer("Lampada " + std::to_string(i), ceiling, EmissiveMaterial({1, 1, 1, 1}));
    if (activate) s->SetActive(true);
  }
  FarettiController& f() { return root->faretti; }
  // Count() is read again in each call, so the result follows a list that shrinks: after
  // lights.resize(1) it has one entry.
  Levels Now() {
    Levels out;
    for (int i = 0; i < f().Count(); ++i) out.push_back(f().GetIntensity(i));
    return out;
  }
  // The levels at the start and after each of `steps` steps of `frames` frames.
  std::vector<Levels> Trace(int steps, int frames) {
    // The result has steps + 1 entries. The first is read before any frame runs and so shows what
    // the play call wrote by itself; with 16 frames a step, the next ones are 0.25 s apart.
    std::vector<Levels> out{Now()};
    for (int i = 0; i < steps; ++i) {
      w.Step(frames);
      out.push_back(Now());
    }
    return out;
  }
  World w;
  Object* s;
  TvStudioController* root;
};

// Each write a light saw, frame by frame, with runs of one value merged.
std::vector<float> Writes(Rig& r, int index, int frames) {
  // Sampling starts before the first frame, so a level written inside the effect's own call is the
  // first entry. A value that comes back after another is listed again, as in 0, 2, 0; two writes
  // within one frame would show as the later one.
  std::vector<float> out{r.f().GetIntensity(index)};
  for (int i = 0; i < frames; ++i) {
    r.w.Step();
    if (r.f().GetIntensity(index) != out.back()) out.push_back(r.f().GetIntensity(index));
  }
  return out;
}

// The default fade lasts 0.5 s, which is 32 frames. After 16 frames the level is 1 - 16/32 = 0.5,
// after 31 it is 1/32, and frame 32 must give the target itself. Light 1 stays at 1 throughout.
TEST(Faretti, FadeOutIsLinearOnGameTimeAndEndsExactly) {
  Rig r(2);
  r.f().FadeOut(0);
  EXPECT_FLOAT_EQ(r.f().GetIntensity(0), 1);
  r.w.Step(16);
  EXPECT_FLOAT_EQ(r.f().GetIntensity(0), 0.5f);
  r.w.engine.time().timeScale = 0;  // paused: the fade waits
  r.w.Step(10);
  EXPECT_FLOAT_EQ(r.f().GetIntensity(0), 0.5f);
  r.w.engine.time().timeScale = 1;
  // The ten paused frames do not count, so this brings the fade to frame 16 + 15 = 31.
  r.w.Step(15);
  EXPECT_FLOAT_EQ(r.f().GetIntensity(0), 1.0f / 32);
  r.w.Step();
  EXPECT_EQ(r.f().GetIntensity(0), 0);
  EXPECT_FLOAT_EQ(r.f().GetIntensity(1), 1);

  r.f().FadeTo(1, 3, 0);
  EXPECT_EQ(r.f().GetIntensity(1), 3) << "a zero-length fade lands within the call";
}

TEST(Faretti, BlinkAndFlicker) {
  Rig r(2);
  // The light goes dark within the call, flashes at 2 and settles at 1. Even with 8 frames for
  // each dark and each lit phase, three blinks take 48 frames, so 64 leave room for the last
  // write.
  r.f().Blink(0, 3, 0.125f);
  EXPECT_EQ(Writes(r, 0, 64), (std::vector<float>{0, 2, 0, 2, 0, 2, 1}));
  // A count of zero gives no flash: the light is at 1 as soon as the call returns.
  r.f().Blink(0, 0, 0.125f);
  EXPECT_EQ(r.f().GetIntensity(0), 1);

  // The fixed seed makes the draws repeatable, so a failing run can be replayed. The checks below
  // rest on the range of the levels and not on particular draws.
  Random::Seed(7);
  r.f().Flicker(1, 1);
  std::vector<float> seen;
  for (int i = 0; i < 63; ++i) {  // before one second of game time
    seen.push_back(r.f().GetIntensity(1));
    r.w.Step();
  }
  // A flicker level is either fully dark or between 0.6 and 2; the 1e-6 allows for float rounding
  // at both ends.
  for (float v : seen) EXPECT_TRUE(v == 0 || (v >= 0.6f - 1e-6f && v <= 2 + 1e-6f)) << v;
  // A flicker can run past its length by the wait it is in. 0.12 s is 7.68 frames, so 8 more
  // frames cover it and the light has settled at 1.
  r.w.Step(8);  // the last wait is at most 0.12 s
  EXPECT_EQ(r.f().GetIntensity(1), 1);
}

TEST(Faretti, InstantSettersClampWhereTheySay) {
  Rig r(3);
  r.f().SetIntensity(0, -2);
  EXPECT_EQ(r.f().GetIntensity(0), 0);
  r.f().SetMaster(-1);
  EXPECT_EQ(r.f().masterIntensity, 0);
  // Colours are stored as given: a channel above 1, a negative one and an alpha of 2 all come back
  // unchanged, unlike the intensity and the master, which stop at 0.
  r.f().SetColor(1, {5, -1, 0.5f, 2});
  EXPECT_EQ(r.f().GetColor(1), (Color{5, -1, 0.5f, 2}));
  // Reads outside the list return fixed values: opaque black for a colour, here one past the last
  // light, and 0 for an intensity.
  EXPECT_EQ(r.f().GetColor(r.f().Count()), (Color{0, 0, 0, 1}));
  EXPECT_EQ(r.f().GetIntensity(-1), 0);
  // A palette index is clamped to the ends, so -5 picks the first colour and 99 the last. An empty
  // palette has no end to clamp to, and the lights turn magenta.
  r.f().SetAllPaletteColor(-5);
  EXPECT_EQ(r.f().GetColor(2), r.f().palette.front());
  r.f().SetAllPaletteColor(99);
  EXPECT_EQ(r.f().GetColor(2), r.f().palette.back());
  r.f().palette.clear();
  r.f().SetAllPaletteColor(0);
  EXPECT_EQ(r.f().GetColor(2), (Color{1, 0, 1, 1}));
}

TEST(Faretti, TimedEffectsDoNothingInTheEditorOrOnAnInactiveHost) {
  Rig edit(2, Engine::Mode::Edit);
  ASSERT_EQ(edit.f().Count(), 2);
  edit.f().FadeOut(0);
  edit.f().PlayOneByOne();
  edit.f().PlayColorCycle();
  // 40 frames are longer than the 32 of a default fade, so a fade that had started would be
  // visible in the levels.
  edit.w.Step(40);
  EXPECT_EQ(edit.Now(), (Levels{1, 1}));
  edit.f().TurnOffAll();  // instant setters work in the editor
  EXPECT_EQ(edit.Now(), (Levels{0, 0}));

  Rig play(2);
  // The object stays active and just the component is disabled, which is enough to keep a timed
  // effect from starting.
  play.root->SetEnabled(false);
  play.f().FadeOut(0);
  play.w.Step(40);
  EXPECT_EQ(play.Now(), (Levels{1, 1}));
}

// One row of the stop rules: a call made while effects run, and which of the three kinds of effect
// it must end. A false flag means that the effect survives the call.
struct StopCase {
  const char* what;
  std::function<void(FarettiController&)> interrupt;
  bool stopsFlicker;   // the per-light intensity effects started by FlickerAll
  bool stopsRunning;   // a running intensity sequence
  bool stopsColour;    // a running colour sequence
};

TEST(Faretti, StopRules) {
  const StopCase cases[] = {
      {"TurnOnAll", [](auto& f) { f.TurnOnAll(); }, true, true, false},
      {"SetAllIntensity", [](auto& f) { f.SetAllIntensity(0.5f); }, true, true, false},
      {"SetIntensity on one light", [](auto& f) { f.SetIntensity(0, 0.5f); }, false, false, false},
      {"FadeOutAll", [](auto& f) { f.FadeOutAll(); }, false, false, false},
      {"ResetColors", [](auto& f) { f.ResetColors(); }, false, false, true},
      {"FadeAllColor", [](auto& f) { f.FadeAllColor({0, 0, 1, 1}, 1); }, false, false, true},
      {"SetMaster", [](auto& f) { f.SetMaster(2); }, false, false, false},
      {"StopAllEffects", [](auto& f) { f.StopAllEffects(); }, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The flicker and the sequences are tested on separate rigs, since a sequence writes the
      // same intensities as the flicker and would blur the result.
      Rig r(3);
      r.f().FlickerAll();
      r.w.Step(3);
      c.interrupt(r.f());
      const Levels after = r.Now();
      r.w.Step(20);
      // A flicker still running keeps changing light 2 (no case above touches it alone).
      if (c.stopsFlicker) {
        // Rows with a false flag are not compared here: a flicker draws its levels at random and
        // could show the old value by chance.
        EXPECT_EQ(r.Now()[2], after[2]);
      }
    }
    {
      Rig r(3);
      r.f().runningStep = 0.25f;
      r.f().PlayRunningLight();
      r.f().PlayColorCycle();
      // No frame runs between starting the sequences and the checks, so the flags must already be
      // right when the interrupting call returns.
      c.interrupt(r.f());
      EXPECT_EQ(r.f().IntensitySequenceRunning(), !c.stopsRunning);
      EXPECT_EQ(r.f().ColorSequenceRunning(), !c.stopsColour);
    }
  }
}

TEST(Faretti, StopAllEffectsAfterAColourCycleRestoresTheDefaults) {
  Rig r(3);
  r.f().defaultColor = {0.5f, 0.5f, 0.5f, 1};
  r.f().PlayColorCycle();
  r.f().PlayOneByOne();
  // 40 frames are 0.625 s, well inside the colour cycle's three-second period, so the stop comes
  // in the middle of it.
  r.w.Step(40);
  r.f().StopAllEffects();
  EXPECT_FALSE(r.f().IntensitySequenceRunning());
  EXPECT_FALSE(r.f().ColorSequenceRunning());
  // 200 frames are 3.125 s, more than one colour period; a cycle that was still alive would have
  // moved on to its next colour by then.
  r.w.Step(200);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.f().GetIntensity(i), 1);
    EXPECT_EQ(r.f().GetColor(i), (Color{0.5f, 0.5f, 0.5f, 1}));
  }
  EXPECT_EQ(r.f().masterIntensity, 1);
}

struct SequenceCase {
  const char* what;
  int lights;
  std::function<void(FarettiController&)> play;
  int steps;
  std::vector<Levels> trace;  // at the start and after each step of 0.25 s
  bool runningAtEnd;
};

TEST(Faretti, SequenceTracesPerLoopMode) {
  // The inner lambda captures by value, because it runs after the outer call has returned and its
  // parameters are gone.
  auto oneByOne = [](Loop loop) {
    return [loop](FarettiController& f) {
      f.oneByOneStep = 0.25f;
      f.oneByOneLoop = loop;
      f.PlayOneByOne();
    };
  };
  auto running = [](Loop loop, bool lastStaysOn = false) {
    return [loop, lastStaysOn](FarettiController& f) {
      f.runningStep = 0.25f;
      f.runningLoop = loop;
      f.runningLastStaysOn = lastStaysOn;
      f.PlayRunningLight();
    };
  };
  // Lit lights are at 2. One by one, Restart passes through an all-dark step before light 0
  // returns, while the running light goes straight from last to first. Yoyo takes the row down
  // from the last light, and the running light turns round without repeating the end light. With
  // None the full row holds until 0.75 s, then fades from 2 through 1.5 to 1. A running light that
  // stays on drops to 1. A lone light ends under Yoyo but goes on under Restart.
  const SequenceCase cases[] = {
      {"one by one, None: on, then the closing fade to 1 over 0.5 s", 3, oneByOne(Loop::None), 5,
       {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 2, 2}, {1.5f, 1.5f, 1.5f}, {1, 1, 1}}, false},
      {"one by one, Restart", 3, oneByOne(Loop::Restart), 6,
       {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 2}}, true},
      {"one by one, Yoyo", 3, oneByOne(Loop::Yoyo), 7,
       {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, true},
      {"running, None", 3, running(Loop::None), 3, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}}, false},
      {"running, None, last stays on", 3, running(Loop::None, true), 3, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 1}},
       false},
      {"running, Restart", 3, running(Loop::Restart), 4, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {0, 2, 0}}, true},
      {"running, Yoyo", 3, running(Loop::Yoyo), 5,
       {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 2, 0}, {2, 0, 0}, {0, 2, 0}}, true},
      {"running, Yoyo, one light", 1, running(Loop::Yoyo), 1, {{2}, {0}}, false},
      {"running, Restart, one light", 1, running(Loop::Restart), 2, {{2}, {2}, {2}}, true},
      {"one by one, no lights", 0, oneByOne(Loop::Restart), 1, {{}, {}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r(c.lights);
    c.play(r.f());
    // 16 frames of 1/64 s make exactly one step of 0.25 s. Both numbers are exact in binary, so
    // the levels can be compared without a tolerance.
    EXPECT_EQ(r.Trace(c.steps, 16), c.trace);
    EXPECT_EQ(r.f().IntensitySequenceRunning(), c.runningAtEnd);
  }
}

TEST(Faretti, OneByOneWithFlickerSettlesEachLightByItsOwnFlicker) {
  Rig r(3);
  r.f().oneByOneStep = 0.25f;
  r.f().oneByOneFlicker = true;  // each light flickers for min(1, 0.5) s
  r.f().PlayOneByOne();
  // Light 2 starts after two steps, at frame 32, and flickers for 0.5 s, another 32 frames; the
  // last 8 cover the final wait of up to 0.12 s.
  r.w.Step(16 * 2 + 32 + 8);  // past the last light's flicker
  EXPECT_EQ(r.Now(), (Levels{1, 1, 1}));
  EXPECT_FALSE(r.f().IntensitySequenceRunning());
}

TEST(Faretti, ColourCycleBlendsThroughThePaletteEveryThreeSeconds) {
  Rig r(2);
  r.f().PlayColorCycle();
  std::vector<Color> seen;
  // Samples fall at 1, 4, 7, 10 and 13 s, one second into each period. The blend is over by then
  // and the colour equals a palette entry exactly; the fifth sample shows the wrap from p[3] to
  // p[0].
  r.w.StepSeconds(1);
  seen.push_back(r.f().GetColor(1));
  for (int i = 0; i < 4; ++i) {
    r.w.StepSeconds(3);
    seen.push_back(r.f().GetColor(1));
  }
  const auto& p = r.f().palette;
  EXPECT_EQ(seen, (std::vector<Color>{p[0], p[1], p[2], p[3], p[0]}));

  r.f().PlayRunningLight();  // an intensity sequence leaves the colour one running
  EXPECT_TRUE(r.f().ColorSequenceRunning());
}

TEST(Faretti, RandomColoursDrawFromThePalette) {
  Rig r(4);
  r.f().palette = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  r.f().PlayRandomColors();
  for (int cycle = 0; cycle < 3; ++cycle) {
    // One second into a period the blend is over. A mix of the two entries, such as (0.5, 0, 0.5,
    // 1), would match neither.
    r.w.StepSeconds(1);
    for (int i = 0; i < 4; ++i) {
      const Color c = r.f().GetColor(i);
      EXPECT_TRUE(c == r.f().palette[0] || c == r.f().palette[1]);
    }
    r.w.StepSeconds(2);
  }
}

// Lists shrunk, emptied or holding destroyed lights while effects run.
TEST(Faretti, ChangedListsAndPalettesWhileEffectsRun) {
  Rig r(3);
  r.f().runningStep = 0.25f;
  r.f().PlayRunningLight();
  r.f().PlayColorCycle();
  // The list keeps its slot for the destroyed light, so the running light meets an entry without a
  // light at index 1.
  Destroy(r.f().lights[1]->object());
  r.w.Step(2);
  r.f().lights.resize(1);  // the running light keeps its count of 3
  r.f().palette.clear();   // the cycle keeps its rhythm without fades
  // 128 frames are eight running steps, so a count of 3 passes the removed indices 1 and 2 more
  // than once.
  r.w.Step(16 * 8);
  EXPECT_TRUE(r.f().IntensitySequenceRunning());
  EXPECT_TRUE(r.f().ColorSequenceRunning());
  r.f().palette = {{0, 1, 0, 1}};
  // Six seconds hold two colour periods, enough for the cycle to pick up the new palette and
  // finish a blend to its single colour.
  r.w.StepSeconds(6);
  EXPECT_EQ(r.f().GetColor(0), (Color{0, 1, 0, 1}));
  r.f().TurnOnAll();
  r.f().StopAllEffects();
  EXPECT_EQ(r.Now(), (Levels{1}));
}

TEST(Faretti, AnUnboundControllerTakesInstantSettersSafely) {
  Rig r(2, Engine::Mode::Play, /*activate=*/false);
  // A list stored with the scene, on a root found inactive and never enabled.
  Object* lone = r.w.Make("Faro Soffitto X");
  Renderer* rend = lone->AddComponent<Renderer>();
  rend->sharedMaterial = EmissiveMaterial({1, 1, 1, 1});
  r.f().lights.emplace_back(lone->AddComponent<studio::TvStudioLight>());
  // The lookup must return the root although it is inactive; the Faretti calls below go through
  // it.
  ASSERT_EQ(TvStudioController::Instance(r.w.engine), r.root);
  r.root->FarettiTurnOffAll();
  r.f().SetIntensity(0, 0.5f);
  r.root->FarettiResetColors();
  r.f().SetAllPaletteColor(1);
  r.root->FarettiPlayOneByOne();  // not bound: nothing starts
  r.root->FarettiStopAllEffects();
  // The 0.5 set above is gone because StopAllEffects puts the light back to 1 even on an unbound
  // controller. A sequence that had started would be reported as running below.
  EXPECT_EQ(r.f().GetIntensity(0), 1);
  EXPECT_FALSE(r.f().IntensitySequenceRunning());
}

}  // namespace
