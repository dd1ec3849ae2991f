// Strobes: the flash pattern, the colour modes and giving each light back
// its own state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/light.h"
#include "studio/luci_strobo.h"
#include "studio_test_support.h"

using namespace eng;
using studio::LuciStrobo;
using studio_test::World;
using Mode = LuciStrobo::ModalitaColore;

namespace {

// Each light gets its own intensity (0.5, 1.5, 2.5 and so on), so a state handed back to the wrong
// light shows up as a wrong number. The host stays inactive until Start(), which leaves a test
// room to change the strobe's fields first.
struct Strobes {
  explicit Strobes(int n) {
    host = w.Make("Strobo");
    strobo = host->AddComponent<LuciStrobo>();
    for (int i = 0; i < n; ++i) lights.push_back(MakeLight("Luce " + std::to_string(i), 0.5f + i, {0.2f, 0.3f, 0.4f, 1}));
    for (Light* l : lights) strobo->luci.emplace_back(l);
  }
  Light* MakeLight(const std::string& name, float intensity, Color color) {
    auto* l = w.scene.CreateRoot(name)->AddComponent<Light>();
    l->intensity = intensity;
    l->color = color;
    return l;
  }
  void Start() { host->SetActive(true); }
  // "1" lit, "0" dark, for light `i` over `frames` frames.
  std::string Pattern(size_t i, int frames) {
    // Each character is read after its step, so index 0 is the state at 1/64 s and not at time 0.
    std::string out;
    for (int f = 0; f < frames; ++f) {
      w.Step();
      out += lights[i]->enabled() ? '1' : '0';
    }
    return out;
  }
  World w;
  Object* host;
  LuciStrobo* strobo;
  std::vector<Light*> lights;
};

TEST(LuciStrobo, FlashesAtItsRateWithItsLitFraction) {
  Strobes s(2);
  s.strobo->durataAccesa = 0.5f;  // 8 flashes a second: 4 frames lit, 4 dark
  s.Start();
  // A flash spans 8 frames of 1/64 s. Reading starts at frame 1, so the first flash shows only 3
  // of its 4 lit frames; frames 8 and 16 open the next two.
  EXPECT_EQ(s.Pattern(0, 16), "1110000111100001");
  EXPECT_EQ(s.lights[0]->intensity, 8);
  // Frame 20 is 4/8 into its flash. The lit part excludes its end, so a phase of exactly 0.5 is
  // already dark.
  s.w.Step(4);
  EXPECT_EQ(s.lights[1]->intensity, 0);
  EXPECT_FALSE(s.lights[1]->enabled());

  s.strobo->intensitaSpenta = 0.5f;  // between flashes: on, dimmed
  s.w.Step();
  EXPECT_TRUE(s.lights[1]->enabled());
  EXPECT_EQ(s.lights[1]->intensity, 0.5f);
}

TEST(LuciStrobo, SkippedFlashesAreTheOnlyDarkOnesAtFullLitFraction) {
  Random::Seed(11);
  Strobes s(1);
  s.strobo->durataAccesa = 1;
  s.strobo->lampiSaltati = 0.5f;
  s.Start();
  const std::string p = s.Pattern(0, 8 * 64);
  // Each flash is 8 frames, lit or dark as a whole.
  int lit = 0;
  // Index 7 is frame 8, the first frame of a whole flash; the 7 frames before it belong to a flash
  // already begun. That leaves 63 whole flashes, about 31 of them lit at a skip chance of one
  // half, well inside the loose bounds below.
  for (size_t f = 7; f + 8 <= p.size(); f += 8) {
    const std::string flash = p.substr(f, 8);
    EXPECT_TRUE(flash == "11111111" || flash == "00000000") << flash;
    lit += flash[0] == '1';
  }
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 50);
}

TEST(LuciStrobo, ColourModes) {
  Strobes seq(3);
  seq.Start();
  seq.w.Step();
  // The first flash already moves the sequence on by one, so light 0 shows colour 1, light 1
  // colour 2 and light 2 colour 3.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(seq.lights[i]->color, seq.strobo->colori[(i + 1) % 6]);

  Strobes one(1);
  one.strobo->modalitaColore = Mode::Casuale;
  one.strobo->colori = {{0, 1, 0, 1}};
  one.Start();
  // Frame 20 lies in the third flash, so the random pick has been made more than once with just
  // one colour to choose from.
  one.w.Step(20);
  EXPECT_EQ(one.lights[0]->color, (Color{0, 1, 0, 1}));

  Strobes two(1);
  two.strobo->modalitaColore = Mode::Casuale;
  two.strobo->colori = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  two.Start();
  std::vector<Color> perFlash;
  for (int f = 0; f < 4; ++f) {
    // Eight frames are one flash, so each reading comes from a new one. With two colours, never
    // repeating the last means strict alternation.
    two.w.Step(8);
    perFlash.push_back(two.lights[0]->color);
  }
  for (size_t f = 1; f < perFlash.size(); ++f) EXPECT_NE(perFlash[f], perFlash[f - 1]);

  Strobes rainbow(2);
  rainbow.strobo->modalitaColore = Mode::ArcobalenoContinuo;
  rainbow.Start();
  rainbow.w.Step(32);  // tempo 0.5: hues 0.25 and 0.75
  EXPECT_EQ(rainbow.lights[0]->color, Color::HSVToRGB(0.25f, 1, 1));
  EXPECT_EQ(rainbow.lights[1]->color, Color::HSVToRGB(0.75f, 1, 1));

  Strobes none(1);
  none.strobo->colori.clear();
  none.Start();
  none.w.Step();
  // An empty colour list falls back to white.
  EXPECT_EQ(none.lights[0]->color, (Color{1, 1, 1, 1}));
}

TEST(LuciStrobo, ALongFrameDecidesOneFlashAndAdvancesTheColourOnce) {
  Strobes s(1);
  s.Start();
  s.w.Step();
  EXPECT_EQ(s.lights[0]->color, s.strobo->colori[1]);
  s.w.engine.Step(1.0f);  // passes over eight flash indices
  EXPECT_EQ(s.lights[0]->color, s.strobo->colori[2]);
}

TEST(LuciStrobo, DisablingGivesEveryLightItsOwnStateBack) {
  Strobes s(3);
  // Switched off before the strobe starts, so it must come back off, not merely enabled like the
  // rest.
  s.lights[2]->SetEnabled(false);
  s.Start();
  s.w.Step(5);
  s.strobo->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.lights[i]->intensity, 0.5f + i);
    EXPECT_EQ(s.lights[i]->color, (Color{0.2f, 0.3f, 0.4f, 1}));
  }
  EXPECT_TRUE(s.lights[0]->enabled());
  EXPECT_FALSE(s.lights[2]->enabled());
}

TEST(LuciStrobo, ListsChangedDuringPlayNeverLeaveALightDarkOrWithAnothersState) {
  struct Case {
    const char* what;
    void (*change)(Strobes&, Light* extra);
  };
  const Case cases[] = {
      {"reordered", [](Strobes& s, Light*) { std::swap(s.strobo->luci[0], s.strobo->luci[2]); }},
      {"shrunk", [](Strobes& s, Light*) { s.strobo->luci.pop_back(); }},
      {"one replaced", [](Strobes& s, Light* extra) { s.strobo->luci[1] = extra; }},
      {"one added", [](Strobes& s, Light* extra) { s.strobo->luci.emplace_back(extra); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strobes s(3);
    Light* extra = s.MakeLight("Nuova", 7, {1, 0, 0, 1});
    s.Start();
    s.w.Step(5);  // all dark now (frame 5 of a 0.4 lit fraction)
    c.change(s, extra);
    // Frame 8 opens the next flash, so the strobe runs with the changed list before it is
    // disabled. Restoring by list position would now fail: after the swap, light 0 would receive
    // the 2.5 of light 2. A light dropped from the list must be given back too.
    s.w.Step(3);
    s.strobo->SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(s.lights[i]->enabled());
      EXPECT_EQ(s.lights[i]->intensity, 0.5f + i);
      EXPECT_EQ(s.lights[i]->color, (Color{0.2f, 0.3f, 0.4f, 1}));
    }
    EXPECT_TRUE(extra->enabled());
    EXPECT_EQ(extra->intensity, 7);
    EXPECT_EQ(extra->color, (Color{1, 0, 0, 1}));
  }
}

TEST(LuciStrobo, StandsStillWhilePaused) {
  Strobes s(1);
  s.Start();
  s.w.Step(2);
  s.w.engine.time().timeScale = 0;
  const bool lit = s.lights[0]->enabled();
  // Frame 2 is 0.25 into its flash, within the 0.4 lit fraction, so the light must hold lit.
  EXPECT_EQ(s.Pattern(0, 20), std::string(20, lit ? '1' : '0'));
}

}  // namespace
