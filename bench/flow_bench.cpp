// The single-player game's costs, each beside a baseline in the same run:
//   - a whole episode of the bundled "Puntata" scene played headless at 60
//     fixed frames per second by a bot (starts each game, taps the first
//     answer, types a wrong word, confirms the rows), reported as game
//     seconds per wall second; beside it, the same frame rate on an empty
//     scene, the floor of the frame loop;
//   - from nothing to the first drawn frame of "MainMenu" (scene load, first
//     frame, draw list), beside reading and parsing its scene and table files
//     alone.
// Episode files, clips and the resource index are read once per engine. The
// episode figure plays every episode on one engine, as a game session does
// (its first iteration reads them; the store is emptied before each), and
// its cold twin makes a fresh engine for each episode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/ui/hit_test.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;
constexpr double kEpisodeCap = 1200;  // game seconds; a bot that stalls ends here
const fs::path kContent = QS_CONTENT_DIR;

// A fresh engine already stores nothing and reads the bundled content.
void Prepare(eng::Engine& engine) { engine.scenes().SetSceneFolder(kContent / "scenes"); }

bool Usable(eng::Scene& scene, const std::string& path) {
  eng::Object* o = scene.Find(path);
  eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
  return b && o->ActiveInHierarchy() && b->IsInteractable();
}

void Tap(eng::Engine& engine, eng::Scene& scene, const std::string& path) {
  const eng::Vec2 at = eng::CentreOf(scene.Find(path));
  engine.PushInput(eng::InputEvent::Down(at));
  engine.PushInput(eng::InputEvent::Up(at));
}

// Every half second: whatever the current page offers.
void BotTurn(eng::Engine& engine, eng::Scene& scene) {
  for (const char* path : {"Canvas/ZuzizEzuvu/Intro/Panel/StartButton", "Canvas/TreIndizi/Intro/Panel/StartButton",
                           "Canvas/LineaGiusta/Intro/Panel/StartButton", "Canvas/ZuzizEzuvu/Game/Answers/Answer0",
                           "Canvas/LineaGiusta/Game/Confirm"})
    if (Usable(scene, path)) Tap(engine, scene, path);
  if (Usable(scene, "Canvas/TreIndizi/Game/Confirm")) {
    Tap(engine, scene, "Canvas/TreIndizi/Game/Answer");
    engine.PushInput(eng::InputEvent::Typed("x"));
    engine.PushInput(eng::InputEvent::Pressed(eng::Key::Enter));
  }
}

// One episode on `engine` from the scene load to the end screen; its game seconds.
double PlayEpisode(benchmark::State& state, eng::Engine& engine) {
  eng::Settings::Of(engine).DeleteAll();
  eng::Settings::Of(engine).SetInt("current_episodio", 1);
  const double start = engine.time().time;
  eng::Scene& scene = engine.scenes().LoadSceneNow("Puntata");
  eng::CanvasGroup* end = scene.Find("Canvas/Fine")->GetComponent<eng::CanvasGroup>();
  for (int frame = 0;; ++frame) {
    if (frame % 30 == 0) BotTurn(engine, scene);
    engine.Step(kDt);
    if ((end->object()->ActiveSelf() && end->alpha >= 1) || engine.time().time - start >= kEpisodeCap) break;
  }
  const double played = engine.time().time - start;
  if (played >= kEpisodeCap) state.SkipWithError("the episode did not end");
  engine.scenes().UnloadAll();
  return played;
}

void ReportEpisodes(benchmark::State& state, double gameSeconds) {
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["episode_game_s"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_PlayWholeEpisodeHeadless(benchmark::State& state) {
  eng::LogCapture quiet;
  eng::Engine engine;
  Prepare(engine);
  double gameSeconds = 0;
  for (auto _ : state) gameSeconds += PlayEpisode(state, engine);
  ReportEpisodes(state, gameSeconds);
}
BENCHMARK(BM_PlayWholeEpisodeHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayWholeEpisodeHeadlessColdEngine(benchmark::State& state) {
  eng::LogCapture quiet;
  double gameSeconds = 0;
  for (auto _ : state) {
    eng::Engine engine;
    Prepare(engine);
    gameSeconds += PlayEpisode(state, engine);
  }
  ReportEpisodes(state, gameSeconds);
}
BENCHMARK(BM_PlayWholeEpisodeHeadlessColdEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptySceneAt60Fps_Baseline(benchmark::State& state) {
  eng::Engine engine;
  engine.scenes().CreateScene("Empty");
  double gameSeconds = 0;
  for (auto _ : state) {
    engine.Step(kDt);
    gameSeconds += kDt;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptySceneAt60Fps_Baseline)->UseRealTime();

void BM_MainMenuToFirstDrawnFrame(benchmark::State& state) {
  eng::LogCapture quiet;
  for (auto _ : state) {
    eng::Engine engine;
    Prepare(engine);
    engine.scenes().LoadSceneNow("MainMenu");
    engine.Step(kDt);
    std::vector<eng::DrawItem> items = eng::BuildDrawList(engine);
    benchmark::DoNotOptimize(items.data());
    engine.scenes().UnloadAll();
  }
}
BENCHMARK(BM_MainMenuToFirstDrawnFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_MainMenuParseFilesOnly_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    nlohmann::json scene = nlohmann::json::parse(ReadFile(kContent / "scenes" / "MainMenu.json"));
    nlohmann::json table = nlohmann::json::parse(ReadFile(kContent / "localization" / "localization_MainMenu.json"));
    benchmark::DoNotOptimize(scene.size() + table.size());
  }
}
BENCHMARK(BM_MainMenuParseFilesOnly_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
