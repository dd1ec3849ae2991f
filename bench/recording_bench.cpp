// Recording: ten minutes of eight 48 kHz stereo float sources through the WAV
// writers (queued as the mixer thread queues them, drained as a frame does)
// beside raw write() of the same bytes into eight files; and the episode
// "episodio_1" recorded headless as `quizshow --record` does, beside the
// same replay without recording.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "direction/record_driver.h"
#include "direction/wav_scrittore.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/timeline/timeline_player.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSources = 8;
constexpr int kRate = 48000;
constexpr int kBlock = 1024;  // frames per mixer block
// 600 s at 48,000 is 28,800,000 frames, exactly 28,125 blocks of 1024, so the loops below end on a
// whole block. Another rate or block size may make the last block run past kFrames, and Bytes
// would then count too little.
constexpr int64_t kFrames = int64_t{600} * kRate;
constexpr int kBlocksPerDrain = 1;  // 1024 frames: about one 60 fps frame (800)

// Audio time moved by hand: it stands still until the benchmark loop stores a new value, so ten
// minutes of audio pass as fast as the loop can run.
class BenchClock : public direction::WavClock {
 public:
  double DspTime() const override { return now.load(std::memory_order_relaxed); }
  int SampleRate() const override { return kRate; }
  eng::SpeakerMode OutputSpeakerMode() const override { return eng::SpeakerMode::Stereo; }
  std::atomic<double> now{0};
};

// The process id in the name keeps two runs at the same time out of each other's files. The caller
// removes the folder.
fs::path Folder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string("qs-bench-") + name + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// One interleaved stereo block of 2048 samples: a ramp from -0.5 up to 0.495 that starts again
// every 200 samples.
std::vector<float> Block() {
  std::vector<float> b(static_cast<size_t>(kBlock) * 2);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(i % 200) / 200.0f - 0.5f;
  return b;
}

// One iteration counts 28,800,000 frames * 8 sources * 2 channels * 4 bytes = 1,843,200,000 bytes,
// headers left out. The audio seconds are those of one source, not the sum of the eight.
void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * kFrames * kSources * 2 * static_cast<int64_t>(sizeof(float)));
  state.counters["audio_s_per_wall_s"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}

void BM_WavWriters(benchmark::State& state) {
  const fs::path dir = Folder("wav");
  const std::vector<float> block = Block();
  for (auto _ : state) {
    // Declared before the writers, so it is destroyed after them.
    BenchClock clock;
    std::vector<std::unique_ptr<direction::WavScrittore>> writers;
    for (int s = 0; s < kSources; ++s) {
      writers.push_back(std::make_unique<direction::WavScrittore>((dir / (std::to_string(s) + ".wav")).string(), clock));
      writers.back()->Avvia(0);
    }
    for (int64_t done = 0; done < kFrames; done += kBlock) {
      for (auto& w : writers) w->Scrivi(block, 2);
      // Moves on once all eight writers have queued the block, and before they drain it: 1024 /
      // 48000, about 0.0213 s, after the first.
      clock.now.store(static_cast<double>(done + kBlock) / kRate, std::memory_order_relaxed);
      if ((done / kBlock) % kBlocksPerDrain == 0)
        for (auto& w : writers) w->Svuota();
    }
    // Inside the timed loop, so finishing the files is part of the measured cost, as close() is in
    // the baseline.
    for (auto& w : writers) w->Ferma();
  }
  Bytes(state);
  fs::remove_all(dir);
}
BENCHMARK(BM_WavWriters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WavWriters_Baseline(benchmark::State& state) {
  const fs::path dir = Folder("raw");
  const std::vector<float> block = Block();
  // Built once, outside the timing; the baseline only pays for writing it.
  const auto header = direction::WavScrittore::Header(0, 2, kRate);
  for (auto _ : state) {
    std::vector<int> fds;
    for (int s = 0; s < kSources; ++s) {
      fds.push_back(::open((dir / (std::to_string(s) + ".wav")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
      benchmark::DoNotOptimize(::write(fds.back(), header.data(), header.size()));
    }
    // One write of 8192 bytes per block and file, 225,000 calls in an iteration.
    for (int64_t done = 0; done < kFrames; done += kBlock)
      for (int fd : fds) benchmark::DoNotOptimize(::write(fd, block.data(), block.size() * sizeof(float)));
    for (int fd : fds) ::close(fd);
  }
  Bytes(state);
  fs::remove_all(dir);
}
BENCHMARK(BM_WavWriters_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One whole episode at 1/64-s steps, optionally recorded; returns game seconds.
double PlayEpisode(bool record, const fs::path& dir) {
  eng::LogCapture quiet;
  double seconds = 0;
  {
    eng::Engine engine;
    eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
    std::unique_ptr<direction::RecordDriver> driver;
    if (record) driver = std::make_unique<direction::RecordDriver>(engine, dir);
    auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
    // Remembers that the player has been seen playing. Without it, a player not yet playing after
    // the first step would end the replay at once.
    bool started = false;
    if (driver) driver->Start();
    // The cap bounds a replay that never reports its end: 400 s is 25,600 steps.
    while (engine.time().time < 400) {
      engine.Step(1.0f / 64);
      // A recorded run ends when the driver says so, not when the player stops; the player's stop
      // ends only the run without a driver.
      if (driver && driver->Finished()) break;
      started = started || player->IsPlaying();
      if (!driver && started && !player->IsPlaying()) break;
    }
    seconds = engine.time().time;
    // The driver goes while the scene is still loaded and the engine alive.
    driver.reset();
    engine.scenes().UnloadAll();
  }
  return seconds;
}

void BM_RecordEpisode(benchmark::State& state) {
  const fs::path dir = Folder("episode");
  double seconds = 0;
  for (auto _ : state) seconds += PlayEpisode(true, dir);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_RecordEpisode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordEpisode_Baseline(benchmark::State& state) {
  double seconds = 0;
  // The empty path is never used, since no driver is made.
  for (auto _ : state) seconds += PlayEpisode(false, {});
  state.counters["game_s_per_wall_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordEpisode_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
