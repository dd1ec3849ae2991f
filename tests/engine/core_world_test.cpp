// An engine is a world: its scenes, objects and components know it, and two
// engines in one process keep everything apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "engine/core/routine.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/text_measure.h"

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

namespace {

// A scratch content folder holding one text resource, removed with the object.
struct ScratchContent {
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("core-world-" + std::to_string(::getpid()));
  ScratchContent() {
    std::filesystem::create_directories(root / "notes");
    std::ofstream(root / "notes" / "only_in_the_tool.txt") << "appunti";
  }
  ~ScratchContent() { std::filesystem::remove_all(root); }
};

// The rest of a world: log, settings, content folder, audio and text
// measurer are each engine's own, so a tool over another scene neither hears
// nor changes the game's.
TEST(CoreWorld, TwoEnginesSideBySideHaveTheirOwnServices) {
  ScratchContent content;
  Engine game;
  Engine tool(Engine::Mode::Edit);
  Scene& gameScene = game.scenes().CreateScene("Game");
  Scene& toolScene = tool.scenes().CreateScene("Tool");

  // Logs: a component's entry goes to its engine's log, an engine service's
  // to its engine's, and every entry still reaches the process log.
  LogCapture everything;
  LogCapture gameLog(game);
  LogCapture toolLog(tool);
  Object* speaker = gameScene.CreateRoot("Speaker");
  auto* source = speaker->AddComponent<AudioSource>();
  source->SetClip(AudioClip::FromSamples("tono", 1, 48000, std::vector<float>(48000, 0.5f)));
  source->SetLoop(true);
  source->Play();
  EXPECT_FALSE(source->SetOutputGroup("Nessuno"));
  Resources::Of(tool).SetRoot(content.root);
  EXPECT_EQ(Resources::Of(tool).LoadText("../fuori"), std::nullopt);
  EXPECT_EQ(AudioSystem::Of(tool).LoadClip("manca"), nullptr);
  Log::Warning("del processo");
  const std::string unknownGroup = "[Audio] Gruppo del mixer sconosciuto: \"Nessuno\".";
  const std::string badName = "[Resources] Nome di risorsa non valido: \"../fuori\".";
  const std::string noClip = "[Audio] Clip audio non caricata: \"" + (content.root / "sounds" / "manca.wav").string() +
                             "\" (not found).";
  EXPECT_EQ(gameLog.Warnings(), std::vector<std::string>{unknownGroup});
  EXPECT_EQ(gameLog.Entries().at(0).context, "Speaker");
  EXPECT_EQ(toolLog.Warnings(), (std::vector<std::string>{badName, noClip}));
  EXPECT_EQ(everything.Warnings(), (std::vector<std::string>{unknownGroup, badName, noClip, "del processo"}));

  // Content folders.
  EXPECT_EQ(Resources::Of(tool).LoadText("only_in_the_tool"), "appunti");
  EXPECT_EQ(Resources::Of(game).Root(), std::filesystem::path(QS_CONTENT_DIR));
  EXPECT_EQ(Resources::Of(game).LoadText("only_in_the_tool"), std::nullopt);

  // Settings stores.
  SettingsStore toolStore;
  Settings::Of(tool).Use(&toolStore);
  Settings::Of(game).SetInt("current_episodio", 3);
  Settings::Of(tool).SetInt("current_episodio", 5);
  EXPECT_EQ(Settings::Of(game).GetInt("current_episodio"), 3);
  EXPECT_EQ(toolStore.GetInt("current_episodio"), 5);

  // Audio: the voice sounds in the game's mixer only, and each audio clock
  // advances by its own engine's frames.
  AudioMixer& gameMixer = AudioSystem::Of(game).Mixer();
  AudioMixer& toolMixer = AudioSystem::Of(tool).Mixer();
  EXPECT_NE(&gameMixer, &toolMixer);
  EXPECT_EQ(gameMixer.VoiceCount(), 1);
  EXPECT_EQ(toolMixer.VoiceCount(), 0);
  for (int i = 0; i < 32; ++i) game.Step(kDt);
  for (int i = 0; i < 16; ++i) tool.Step(kDt);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(gameMixer.DspTime(), 0.5);
  EXPECT_EQ(toolMixer.DspTime(), 0.25);

  // Text measurers: the one installed measures its engine's labels only.
  TextMeasure::Of(game).Install([](std::string_view text, const TextStyle&) {
    return Vec2{static_cast<float>(text.size()), 1};
  });
  const TextStyle style{10, false, 0};
  EXPECT_EQ(TextMeasure::Of(game).Measure("ciao", style), (Vec2{4, 1}));
  EXPECT_EQ(TextMeasure::Of(tool).Measure("ciao", style), ApproximateTextSize("ciao", style));
  EXPECT_NE(TextMeasure::Of(game).Generation(), TextMeasure::Of(tool).Generation());

  toolScene.CreateRoot("Quiet");
  EXPECT_EQ(everything.Entries().size(), 4u) << "nothing else was logged";
}

// An engine's sink takes what no capture of that engine took, so a tool can
// keep its engine's entries out of the game's output; the process capture
// still hears them.
TEST(CoreWorld, AnEnginesSinkTakesItsEntriesOnly) {
  Engine tool;
  Engine game;
  std::vector<std::string> sunk;
  tool.log().SetSink([&](const LogEntry& e) { sunk.push_back(e.message); });
  LogCapture everything;
  Log::Warning("dello strumento", tool);
  Log::Warning("del gioco", game);
  {
    LogCapture toolLog(tool);
    Log::Info("catturato", tool);
    EXPECT_EQ(toolLog.Messages(LogLevel::Info), std::vector<std::string>{"catturato"});
  }
  EXPECT_EQ(sunk, std::vector<std::string>{"dello strumento"}) << "a capture of the engine comes first";
  EXPECT_EQ(everything.Entries().size(), 3u);
}

}  // namespace
