// The TV episode: one frame of "episodio_1" (studio, characters, dancers,
// timeline, quiz game) beside an empty scene's frame; the whole episode
// replayed headless at 60 fps beside as many frames of an empty scene; and
// the timeline phase alone over 10 tracks of 100 clips each beside a loop
// that only visits the same clips.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

constexpr float kDt = 1.0f / 60;

void BM_EpisodeFrame(benchmark::State& state) {
  eng::LogCapture quiet;
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
  for (int i = 0; i < 60 * 20; ++i) engine.Step(kDt);  // into the first quiz game: everything runs
  auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
  player->loop = true;  // many more frames than the episode has
  for (auto _ : state) engine.Step(kDt);
  if (!player->IsPlaying()) state.SkipWithError("the episode stopped during the measurement");
  engine.scenes().UnloadAll();
}
BENCHMARK(BM_EpisodeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EpisodeFrame_Baseline(benchmark::State& state) {
  eng::Engine engine;
  engine.scenes().CreateScene("Empty");
  for (auto _ : state) engine.Step(kDt);
}
BENCHMARK(BM_EpisodeFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReplayWholeEpisodeHeadless(benchmark::State& state) {
  eng::LogCapture quiet;
  double gameSeconds = 0;
  for (auto _ : state) {
    eng::Engine engine;
    eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
    auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
    bool started = false;
    while (engine.time().time < 200) {
      engine.Step(kDt);
      started = started || player->IsPlaying();
      if (started && !player->IsPlaying()) break;
    }
    gameSeconds += engine.time().time;
    engine.scenes().UnloadAll();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayWholeEpisodeHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same game time through the frame loop of a world with an empty scene:
// what the engine's phases cost with nothing in them.
void BM_ReplayWholeEpisodeHeadless_Baseline(benchmark::State& state) {
  double gameSeconds = 0;
  double episodeLength = 0;
  {
    eng::LogCapture quiet;
    eng::Engine engine;
    eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
    episodeLength = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>()->timeline->Duration();
    engine.scenes().UnloadAll();
  }
  for (auto _ : state) {
    eng::Engine engine;
    engine.scenes().CreateScene("Empty");
    while (engine.time().time < episodeLength) engine.Step(kDt);
    gameSeconds += engine.time().time;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayWholeEpisodeHeadless_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// A component with one animated field and one operation for signals.
struct Target : eng::Component {
  float level = 0;
  int pings = 0;
  void Ping() { ++pings; }
};
QS_COMPONENT(Target, "BenchTimelineTarget") { t.Field("level", &Target::level).Op("Ping", &Target::Ping); }

// 10 tracks of 100 back-to-back clips: signals, animation and activation.
std::string BusyTimeline() {
  nlohmann::json tracks = nlohmann::json::array();
  for (int k = 0; k < 10; ++k) {
    nlohmann::json track{{"name", "T" + std::to_string(k)}};
    const int kind = k % 3;
    if (kind == 0) {
      nlohmann::json signals = nlohmann::json::array();
      for (int i = 0; i < 100; ++i) signals.push_back({{"time", i * 0.5}, {"type", "BenchTimelineTarget"}, {"op", "Ping"}});
      track["kind"] = "signal";
      track["signals"] = signals;
    } else {
      nlohmann::json clips = nlohmann::json::array();
      for (int i = 0; i < 100; ++i) {
        nlohmann::json clip{{"start", i * 0.5}, {"end", i * 0.5 + 0.5}};
        if (kind == 1)
          clip["curves"] = {{{"type", "BenchTimelineTarget"}, {"field", "level"}, {"keys", {{0, 0}, {0.5, 1}}}}};
        clips.push_back(clip);
      }
      track["kind"] = kind == 1 ? "animation" : "activation";
      track["clips"] = clips;
    }
    tracks.push_back(track);
  }
  return nlohmann::json{{"tracks", tracks}}.dump();
}

struct BusyWorld {
  BusyWorld() {
    eng::Object* stage = scene.CreateRoot("Stage");
    stage->AddComponent<Target>();
    eng::Object* shown = scene.CreateRoot("Shown");
    player = stage->AddComponent<eng::TimelinePlayer>();
    player->timeline = eng::TimelineAsset::Parse("busy", BusyTimeline(), "busy.json", nullptr);
    player->loop = true;
    for (const auto& t : player->timeline->Tracks())
      player->SetBinding(t.name, t.kind == eng::TrackKind::Activation ? shown : stage);
    player->Play();
  }
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Busy");
  eng::TimelinePlayer* player = nullptr;
};

void BM_TimelinePhase10Tracks100Clips(benchmark::State& state) {
  BusyWorld w;
  for (auto _ : state) w.player->Advance(kDt);
}
BENCHMARK(BM_TimelinePhase10Tracks100Clips)->Unit(benchmark::kNanosecond);

// The least any player must do: find the clip under the playhead of each
// track by looking at every clip.
void BM_TimelinePhase10Tracks100Clips_Baseline(benchmark::State& state) {
  BusyWorld w;
  double t = 0;
  for (auto _ : state) {
    t = std::fmod(t + kDt, w.player->timeline->Duration());
    int covered = 0;
    for (const auto& track : w.player->timeline->Tracks())
      for (const auto& clip : track.clips) covered += clip.Covers(t);
    benchmark::DoNotOptimize(covered);
  }
}
BENCHMARK(BM_TimelinePhase10Tracks100Clips_Baseline)->Unit(benchmark::kNanosecond);

}  // namespace
