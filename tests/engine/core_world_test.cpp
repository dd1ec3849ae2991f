// An engine is a world: its scenes, objects and components know it, and two
// engines in one process keep everything apart.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

using namespace eng;

namespace {

class WorldProbe : public Component {
 public:
  int value = 0;
};
QS_COMPONENT(WorldProbe, "TestWorldProbe") { t.Field("value", &WorldProbe::value); }

// Built by hand, loaded from a file, cloned: every way in lands in the
// world that made the scene, never in another engine that happens to live.
TEST(CoreWorld, ScenesObjectsAndComponentsKnowTheirEngine) {
  Engine a;
  Engine b;
  Scene& built = a.scenes().CreateScene("Built");
  Object* root = built.CreateRoot("Root");
  Object* child = root->CreateChild("Child");
  WorldProbe* probe = child->AddComponent<WorldProbe>();
  Scene& loaded = b.scenes().LoadSceneFromText(
      "Loaded", R"({"objects":[{"name":"L","components":[{"type":"TestWorldProbe","value":3}]}]})", "loaded.json");
  Object* clone = Instantiate(*root, nullptr);

  EXPECT_EQ(&built.engine(), &a);
  EXPECT_EQ(&child->engine(), &a);
  EXPECT_EQ(&probe->engine(), &a);
  EXPECT_EQ(&clone->Find("Child")->GetComponent<WorldProbe>()->engine(), &a);
  EXPECT_EQ(&loaded.engine(), &b);
  EXPECT_EQ(&loaded.Find("L")->GetComponent<WorldProbe>()->engine(), &b);
}

}  // namespace

namespace {

class SoleProbe : public Component {
 public:
  int awakes = 0;

 protected:
  void Awake() override {
    if (!ClaimSingleInstance(*this)) return;
    ++awakes;
  }
  void OnDestroy() override { ReleaseSingleInstance(*this); }
};
QS_COMPONENT(SoleProbe, "TestWorldSoleProbe") {}

// A component that counts its updates and a routine's resumptions on its
// own world's clock.
class Ticker : public Component {
 public:
  int updates = 0;
  int wakes = 0;

 protected:
  void Start() override { StartRoutine(Wake()); }
  void Update() override { ++updates; }

 private:
  Routine Wake() {
    for (;;) {
      co_await Seconds(0.25);
      ++wakes;
    }
  }
};
QS_COMPONENT(Ticker, "TestWorldTicker") {}

constexpr float kDt = 1.0f / 64;

// The first of a world stays, a second in the same world removes its object,
// and the slot empties only when its own holder goes.
TEST(CoreWorld, SingleInstanceClaimedWhenCreated) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("S");
  SoleProbe* first = scene.CreateRoot("First")->AddComponent<SoleProbe>();
  Object* secondObject = scene.CreateRoot("Second");
  SoleProbe* second = secondObject->AddComponent<SoleProbe>();
  EXPECT_EQ(engine.singletons().Get<SoleProbe>(), first);
  EXPECT_EQ(second->awakes, 0);
  EXPECT_TRUE(secondObject->IsDestroyed()) << "its scene object goes, at once";
  engine.Step(kDt);
  EXPECT_EQ(scene.Find("Second"), nullptr);
  EXPECT_EQ(engine.singletons().Get<SoleProbe>(), first) << "the second's destruction left the slot alone";
  Destroy(first->object());
  engine.Step(kDt);
  EXPECT_EQ(engine.singletons().Get<SoleProbe>(), nullptr);
  SoleProbe* third = scene.CreateRoot("Third")->AddComponent<SoleProbe>();
  EXPECT_EQ(engine.singletons().Get<SoleProbe>(), third) << "a new one may claim the freed slot";
}

// A game and a tool side by side: each world has its own single instances,
// clocks, updates, routines and tweens, and stepping one never moves the
// other.
TEST(CoreWorld, TwoEnginesSideBySideKeepEverythingApart) {
  Engine game;
  Engine tool;
  Scene& gameScene = game.scenes().CreateScene("Game");
  Scene& toolScene = tool.scenes().CreateScene("Tool");
  SoleProbe* gameSole = gameScene.CreateRoot("Sole")->AddComponent<SoleProbe>();
  SoleProbe* toolSole = toolScene.CreateRoot("Sole")->AddComponent<SoleProbe>();
  EXPECT_EQ(game.singletons().Get<SoleProbe>(), gameSole);
  EXPECT_EQ(tool.singletons().Get<SoleProbe>(), toolSole) << "one per world, not one per process";
  EXPECT_EQ(gameSole->awakes + toolSole->awakes, 2);

  Ticker* gameTicker = gameScene.CreateRoot("Ticker")->AddComponent<Ticker>();
  Ticker* otherTicker = toolScene.CreateRoot("Ticker")->AddComponent<Ticker>();
  tool.time().timeScale = 2;
  // Alternate, with the tool's world stepped twice as often.
  for (int i = 0; i < 32; ++i) {
    game.Step(kDt);
    tool.Step(kDt);
    tool.Step(kDt);
  }
  EXPECT_EQ(game.time().frameCount, 32);
  EXPECT_EQ(tool.time().frameCount, 64);
  EXPECT_EQ(gameTicker->updates, 32);
  EXPECT_EQ(otherTicker->updates, 64);
  // Each routine began in its world's first frame and wakes every 0.25 s of
  // that world's game time: 0.5 s for the game, 2 s at double speed for the tool.
  EXPECT_EQ(gameTicker->wakes, 1);
  EXPECT_EQ(otherTicker->wakes, 7);

  float gameValue = 0, otherValue = 0;
  Tweens::Float(gameTicker, 0, 1, 0.25f, [&](float v) { gameValue = v; }, {.ease = Ease::Linear, .onComplete = {}});
  Tweens::Float(otherTicker, 0, 1, 0.25f, [&](float v) { otherValue = v; }, {.ease = Ease::Linear, .onComplete = {}});
  for (int i = 0; i < 8; ++i) tool.Step(kDt);
  EXPECT_EQ(gameValue, 0) << "the game's tween waits for the game's frames";
  EXPECT_EQ(otherValue, 1);
  for (int i = 0; i < 8; ++i) game.Step(kDt);
  EXPECT_EQ(gameValue, 0.5f);
}

}  // namespace
