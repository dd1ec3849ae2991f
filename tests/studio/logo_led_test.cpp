// The LED sign: finding its letters, each letter's emission, the level
// operations, the per-letter effects and the sign-wide sequences.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/render_world.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"
#include "studio_test_support.h"

using namespace eng;
using studio::LogoLedController;
using studio::LogoLedLetter;
using studio_test::EmissiveMaterial;
using studio_test::Emission;
using studio_test::World;
using Levels = std::vector<float>;
using Loop = LogoLedController::RunningLoop;

namespace {

// A sign with letters named as given (children of the sign object).
struct Sign {
  // The letters are made as children before the sign is activated, and activation fills its letter
  // list. The base emission has different values in red, green and blue, so a mixed-up channel
  // would show in a product.
  explicit Sign(std::vector<std::string> names, Engine::Mode mode = Engine::Mode::Play) : w(mode) {
    o = w.Make("Logo");
    sign = o->AddComponent<LogoLedController>();
    for (auto& n : names) w.MakeRenderer(n, o, EmissiveMaterial({0.5f, 1, 2, 1}));
    o->SetActive(true);
  }
  Levels Now() const {
    Levels out;
    for (int i = 0; i < sign->Count(); ++i) out.push_back(sign->GetIntensity(i));
    return out;
  }
  std::vector<Levels> Trace(int steps, int frames) {
    std::vector<Levels> out{Now()};
    for (int i = 0; i < steps; ++i) {
      w.Step(frames);
      out.push_back(Now());
    }
    return out;
  }
  World w;
  Object* o;
  LogoLedController* sign;
};

// The returned temporary is built directly in the caller's variable, so the World inside is
// neither copied nor moved and the pointers o and sign stay valid.
Sign Three() { return Sign({"A_Colore", "B_Colore", "C_Colore"}); }

std::vector<std::string> Names(const LogoLedController& s) {
  std::vector<std::string> out;
  // An entry without a letter is listed as "-" instead of being read through.
  for (auto& l : s.letters) out.push_back(l ? l->object()->name : "-");
  return out;
}

// Ordinal order compares character codes: '0' comes before '_', so L10_Colore sorts ahead of
// L1_Colore, and capital Z comes before small b. Struttura does not end in the suffix and is left
// out.
TEST(LogoLed, FindLettersSortsNamesOrdinallyAndTakesOnlyTheSuffix) {
  Sign s({"L1_Colore", "L2_Colore", "L10_Colore", "Struttura", "b_Colore", "Z_Colore"});
  EXPECT_EQ(Names(*s.sign), (std::vector<std::string>{"L10_Colore", "L1_Colore", "L2_Colore", "Z_Colore", "b_Colore"}));
  for (auto& l : s.sign->letters) EXPECT_NE(l.get(), nullptr);
  s.sign->lightSuffix = "";
  // A changed suffix takes effect when the search is run again. The list is rebuilt and not
  // extended: it holds the six children, Struttura included, and not the old five plus six.
  s.sign->FindLetters();
  EXPECT_EQ(s.sign->Count(), 6);
}

TEST(LogoLed, LetterEmissionIsTheMaterialsTimesMasterTimesIntensity) {
  Sign s({"A_Colore"});
  Renderer* r = s.sign->letters[0]->GetComponent<Renderer>();
  EXPECT_EQ(Emission(*r), (Color{0.5f, 1, 2, 1}));
  // (0.5, 1, 2, 1) times master 1 times intensity 2 gives (1, 2, 4, 2). Alpha is scaled along with
  // the colour, which is why a master of 0 below gives 0 in all four channels.
  s.sign->letters[0]->intensity = 2;
  s.w.Step();
  EXPECT_EQ(Emission(*r), (Color{1, 2, 4, 2}));
  s.sign->SetMaster(0);
  s.w.Step();
  EXPECT_EQ(Emission(*r), (Color{0, 0, 0, 0}));
  // With the factor unchanged, three more frames must add no write to the renderer's block.
  const uint64_t writes = r->BlockWrites();
  s.w.Step(3);
  EXPECT_EQ(r->BlockWrites(), writes);
  // Disabling the letter takes its property block away at once, without a frame in between.
  s.sign->letters[0]->SetEnabled(false);
  EXPECT_FALSE(r->HasPropertyBlock());

  // Alone (no sign above: master 1) and without an emission property (dark).
  World w;
  Object* lone = w.Make("Solo_Colore");
  Renderer* lr = lone->AddComponent<Renderer>();
  lr->sharedMaterial = EmissiveMaterial({1, 1, 1, 1});
  lone->AddComponent<LogoLedLetter>()->intensity = 3;
  Object* plain = w.Make("Spento_Colore");
  Renderer* pr = plain->AddComponent<Renderer>();
  pr->sharedMaterial = EmissiveMaterial({}, true, false);
  plain->AddComponent<LogoLedLetter>();
  // No frame runs between activation and the checks, so the letters must write their emission as
  // they become active, the intensity of 3 set beforehand included.
  lone->SetActive(true);
  plain->SetActive(true);
  EXPECT_EQ(Emission(*lr), (Color{3, 3, 3, 3}));
  EXPECT_EQ(Emission(*pr), (Color{0, 0, 0, 1}));  // black, alpha 1, times 1
}

// A letter whose factor went NaN (0 x inf) writes it once; while it stays as
// it is the letter writes nothing and the frame packet keeps its serial, so
// the window may skip the frame.
TEST(LogoLed, ANaNFactorLeftAsItWasIsWrittenOnce) {
  Sign s({"A_Colore"});
  Renderer* r = s.sign->letters[0]->GetComponent<Renderer>();
  // This frame brings the letter to a plain factor of 0, so the single write counted below comes
  // from the change to NaN alone.
  s.sign->masterIntensity = 0;
  s.w.Step();
  // NaN compares unequal to itself, so a plain "differs from the last factor" test would report a
  // change in each frame and write without end.
  s.sign->letters[0]->intensity = std::numeric_limits<float>::infinity();
  const uint64_t before = r->BlockWrites();
  s.w.Step();
  EXPECT_EQ(r->BlockWrites(), before + 1);
  // The serial is read after the one NaN write; the three frames that follow must leave it as it
  // is.
  const uint64_t serial = s.w.engine.render().packet().serial;
  s.w.Step(3);
  EXPECT_EQ(r->BlockWrites(), before + 1);
  EXPECT_EQ(s.w.engine.render().packet().serial, serial);
}

// A lamp multiplies in the master of its own kind of owner only: a letter
// under the studio root alone, or a spotlight under the sign alone, uses 1.
TEST(LogoLed, ALampTakesTheMasterOfItsOwnKindOfOwnerOnly) {
  World w;
  Object* root = w.Make("Studio");
  // The root's master is 0 and the sign's is 2, and neither is the fallback of 1, so each result
  // below tells which master was used: 2, 1 or 0.
  root->AddComponent<studio::TvStudioController>()->faretti.masterIntensity = 0;
  Object* sign = w.Make("Logo", root);
  sign->AddComponent<LogoLedController>()->masterIntensity = 2;
  Renderer* letter = w.MakeRenderer("A_Colore", sign, EmissiveMaterial({1, 1, 1, 1}));
  Renderer* stray = w.MakeRenderer("Solo_Colore", root, EmissiveMaterial({1, 1, 1, 1}));
  stray->object()->AddComponent<LogoLedLetter>();
  Renderer* spot = w.MakeRenderer("Faretto", sign, EmissiveMaterial({1, 1, 1, 1}));
  spot->object()->AddComponent<studio::TvStudioLight>();
  root->SetActive(true);
  sign->SetActive(true);
  EXPECT_EQ(Emission(*letter), (Color{2, 2, 2, 2})) << "the sign's master";
  EXPECT_EQ(Emission(*stray), (Color{1, 1, 1, 1})) << "no sign above: 1, whatever the root's";
  EXPECT_EQ(Emission(*spot), (Color{0, 0, 0, 0})) << "the root's master, not the nearer sign's";
}

TEST(LogoLed, LevelOperationsIgnoreBadIndicesAndClamp) {
  Sign s = Three();
  s.sign->letters[1] = nullptr;  // a missing entry
  // The three bad indices are one below the range, the emptied entry and one past the end, as
  // Count() is still 3. Writes to them are dropped and reads give 0.
  for (int bad : {-1, 1, 3}) {
    s.sign->SetIntensity(bad, 5);
    s.sign->FadeTo(bad, 5, 0);
    EXPECT_EQ(s.sign->GetIntensity(bad), 0);
  }
  s.sign->SetIntensity(0, -2);
  EXPECT_EQ(s.sign->GetIntensity(0), 0);
  // Operations on the whole sign step over the missing entry, which goes on reading as 0 between
  // its two neighbours.
  s.sign->SetAllIntensity(4);
  EXPECT_EQ(s.Now(), (Levels{4, 0, 4}));
  // FadeTo does not clamp its target as SetIntensity does. 0.25 s is 16 frames, so the fade has
  // just reached -1.
  s.sign->FadeTo(2, -1, 0.25f);
  s.w.Step(16);
  EXPECT_EQ(s.sign->GetIntensity(2), -1) << "a negative target is kept, shown as dark";
  s.sign->StopAllEffects();
  EXPECT_EQ(s.Now(), (Levels{1, 0, 1}));
}

TEST(LogoLed, InTheEditorLevelsWorkAndTimedEffectsDoNothing) {
  Sign s({"A_Colore", "B_Colore"}, Engine::Mode::Edit);
  ASSERT_EQ(s.sign->Count(), 2);
  // The levels start at 0, so a fade, flicker or sequence that did start would show as a rise
  // within the 64 frames, one second, stepped below.
  s.sign->TurnOffAll();
  EXPECT_EQ(s.Now(), (Levels{0, 0}));
  s.sign->FadeInAll();
  s.sign->Flicker(0);
  s.sign->Blink(1, 2, 0.125f);
  s.sign->PlayOneByOne();
  s.sign->Chase(0.25f);
  s.sign->PlayRunningLight();
  s.sign->PlayExclamationBlink();
  s.w.Step(64);
  EXPECT_EQ(s.Now(), (Levels{0, 0}));
  EXPECT_FALSE(s.sign->SignEffectRunning());
}

TEST(LogoLed, PerLetterEffects) {
  Sign s = Three();
  s.sign->FadeIn(0);  // already at 1: holds 1 for its length
  // The fade out starts from 1 and lasts 0.5 s by default, so 16 of its 32 frames leave 0.5. Had
  // the fade in still been writing, the level would be pulled back to 1.
  s.sign->FadeOut(0);  // replaces it, from the level reached
  s.w.Step(16);
  EXPECT_FLOAT_EQ(s.sign->GetIntensity(0), 0.5f);
  // A blink count or a flicker length of zero leaves nothing to play, and the letter stands at 1
  // when the call returns.
  s.sign->Blink(1, 0, 0.25f);
  EXPECT_EQ(s.sign->GetIntensity(1), 1);
  s.sign->Flicker(2, 0);
  EXPECT_EQ(s.sign->GetIntensity(2), 1);
  s.sign->Blink(2, 2, 0.125f);
  std::vector<float> writes{s.sign->GetIntensity(2)};
  // Two blinks take 32 frames even with 8 for each dark and each lit phase, so 40 reach the
  // closing 1. Letters flash at 3.
  for (int i = 0; i < 40; ++i) {
    s.w.Step();
    if (s.sign->GetIntensity(2) != writes.back()) writes.push_back(s.sign->GetIntensity(2));
  }
  EXPECT_EQ(writes, (std::vector<float>{0, 3, 0, 3, 1}));
}

// One row of the trace table. The trace needs steps + 1 entries, and runningAtEnd is read after
// the last of them.
struct SequenceCase {
  const char* what;
  int letters;
  std::function<void(LogoLedController&)> play;
  int steps;
  std::vector<Levels> trace;  // at the start and after each step of 0.25 s
  bool runningAtEnd;
};

TEST(LogoLed, SequenceTracesPerLoopMode) {
  auto oneByOne = [](Loop loop) {
    return [loop](LogoLedController& s) {
      s.oneByOneStep = 0.25f;
      s.oneByOneLoop = loop;
      s.PlayOneByOne();
    };
  };
  auto running = [](Loop loop, bool lastStaysOn = false) {
    return [loop, lastStaysOn](LogoLedController& s) {
      s.runningStep = 0.25f;
      s.runningLoop = loop;
      s.runningLastStaysOn = lastStaysOn;
      s.PlayRunningLight();
    };
  };
  // Lit letters are at 3. With None the full word holds until 0.75 s, then fades from 3 through 2
  // to 1 at 1.25 s, and Chase follows the same path. One by one, Restart inserts an all-dark step,
  // which the running light does not have. A running Yoyo over four letters visits indices 0 1 2 3
  // 2 1 0, without repeating the last; over two it simply alternates.
  const SequenceCase cases[] = {
      {"one by one, None, then the fade to 1 over 0.5 s", 3, oneByOne(Loop::None), 5,
       {{3, 0, 0}, {3, 3, 0}, {3, 3, 3}, {3, 3, 3}, {2, 2, 2}, {1, 1, 1}}, false},
      {"one by one, Restart", 3, oneByOne(Loop::Restart), 5, {{3, 0, 0}, {3, 3, 0}, {3, 3, 3}, {0, 0, 0}, {3, 0, 0}, {3, 3, 0}},
       true},
      {"one by one, Yoyo", 3, oneByOne(Loop::Yoyo), 7,
       {{3, 0, 0}, {3, 3, 0}, {3, 3, 3}, {3, 3, 0}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, true},
      {"chase: one by one with the given delay and loop None", 2,
       [](LogoLedController& s) { s.Chase(0.25f, false); }, 4, {{3, 0}, {3, 3}, {3, 3}, {2, 2}, {1, 1}}, false},
      {"running, Restart", 4, running(Loop::Restart), 5,
       {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}, {3, 0, 0, 0}, {0, 3, 0, 0}}, true},
      {"running, Yoyo", 4, running(Loop::Yoyo), 6,
       {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}, {0, 0, 3, 0}, {0, 3, 0, 0}, {3, 0, 0, 0}}, true},
      {"running, Yoyo, two letters", 2, running(Loop::Yoyo), 3, {{3, 0}, {0, 3}, {3, 0}, {0, 3}}, true},
      {"running, None, last stays on", 2, running(Loop::None, true), 2, {{3, 0}, {0, 3}, {0, 1}}, false},
      {"running, None, one letter", 1, running(Loop::None), 1, {{3}, {0}}, false},
      {"running, Restart, one letter", 1, running(Loop::Restart), 2, {{3}, {3}, {3}}, true},
      {"one by one without letters ends at once", 0, oneByOne(Loop::Restart), 1, {{}, {}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    // Names from 'A' upwards keep the sorted order equal to the index, so column i of a trace is
    // the letter made in round i.
    for (int i = 0; i < c.letters; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)) + "_Colore");
    Sign s(names);
    c.play(*s.sign);
    EXPECT_EQ(s.Trace(c.steps, 16), c.trace);
    EXPECT_EQ(s.sign->SignEffectRunning(), c.runningAtEnd);
  }
}

TEST(LogoLed, ExclamationBlink) {
  Sign s({"A_Colore", "Esclamativo1_Colore", "Esclamativo2_Colore"});
  // Three blinks of two phases at 0.25 s each make 1.5 s, or six steps of 16 frames. The first
  // dark phase is written within the call.
  s.sign->exclamationInterval = 0.25f;
  s.sign->PlayExclamationBlink();
  // Marks (indices 1 and 2) off and on three times, then 1 at 1.5 s.
  EXPECT_EQ(s.Trace(6, 16), (std::vector<Levels>{{1, 0, 0}, {1, 3, 3}, {1, 0, 0}, {1, 3, 3}, {1, 0, 0}, {1, 3, 3}, {1, 1, 1}}));
  EXPECT_FALSE(s.sign->ExclamationRunning());

  s.sign->exclamationBlinks = 0;  // for ever, until stopped
  s.sign->PlayExclamationBlink();
  // 320 frames are 5 s, or twenty phases, far beyond the six of a blink with a count of three.
  s.w.Step(16 * 20);
  EXPECT_TRUE(s.sign->ExclamationRunning());
  s.sign->runningStep = 0.25f;
  s.sign->PlayRunningLight();  // stops the blink
  EXPECT_FALSE(s.sign->ExclamationRunning());
  // The rule is one-sided: a sign-wide sequence ends the blink, but the blink starts alongside a
  // running sequence.
  s.sign->PlayExclamationBlink();  // leaves the running light going
  EXPECT_TRUE(s.sign->SignEffectRunning());
  EXPECT_TRUE(s.sign->ExclamationRunning());
  // Both the running light and the blink give way. The first step sets all the letters, so the
  // marks are at 0 whatever phase the blink had reached.
  s.sign->PlayOneByOne();
  EXPECT_FALSE(s.sign->ExclamationRunning());
  EXPECT_EQ(s.Now(), (Levels{3, 0, 0}));

  s.sign->exclamationBlinks = -1;  // set by code: settles at once
  s.sign->PlayExclamationBlink();
  EXPECT_EQ(s.sign->GetIntensity(1), 1);
  s.sign->exclamationKeyword = "";  // every letter is a mark
  s.sign->exclamationBlinks = 1;
  s.sign->PlayExclamationBlink();
  // The single blink's dark phase is written within the call, so no frame is needed to see it on
  // all three letters.
  EXPECT_EQ(s.Now(), (Levels{0, 0, 0}));
}

TEST(LogoLed, LettersChangedWhileSequencesRunAreNeverReadOutOfRange) {
  Sign s({"A_Colore", "B_Colore", "C_Colore", "Esclamativo_Colore"});
  s.sign->runningStep = 0.25f;
  s.sign->PlayRunningLight();
  s.sign->exclamationBlinks = 0;
  s.sign->PlayExclamationBlink();
  // The fades of the single letters now run together with the running light and the blink; 8
  // frames later the list changes under all three.
  s.sign->FadeOutAll();
  s.w.Step(8);
  Destroy(s.sign->letters[3]->object());
  s.sign->letters.resize(2);  // the running light keeps its count of 4
  // 160 frames are ten steps of the running light, so a count of 4 passes the removed indices 2
  // and 3 more than once.
  s.w.Step(16 * 10);
  EXPECT_TRUE(s.sign->SignEffectRunning());
  s.sign->oneByOneStep = 0.25f;
  // Yoyo does not end by itself while there are letters, so the false flag at the end can come
  // just from the emptied list.
  s.sign->oneByOneLoop = Loop::Yoyo;
  s.sign->PlayOneByOne();
  s.w.Step(16);
  s.sign->letters.clear();  // the one by one follows the current count and ends
  s.w.Step(16 * 6);
  EXPECT_FALSE(s.sign->SignEffectRunning());
}

TEST(LogoLed, ScenesStoredWithTheOlderKeyLoadIntoDefaultIntensity) {
  World w;
  // The scene text spells the key onIntensity while the code reads defaultIntensity. Without the
  // mapping between them the 2.5 would be lost and the field would keep its initial value.
  Scene& scene = w.engine.scenes().LoadSceneFromText(
      "S", R"({"objects": [{"name": "Logo", "components": [{"type": "LogoLedController", "onIntensity": 2.5}]}]})",
      "S.json");
  EXPECT_EQ(scene.Find("Logo")->GetComponent<LogoLedController>()->defaultIntensity, 2.5f);
}

}  // namespace
