// What reaching a service through the engine costs a component: an
// AudioSource's calls (volume, playing state, position), which go to its
// engine's mixer, beside the same calls made on the mixer directly by voice.
// "items_per_second" counts rounds of three calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

struct PlayingSource {
  eng::Engine engine;
  eng::AudioSource* source = nullptr;
  PlayingSource() {
    source = engine.scenes().CreateScene("Bench").CreateRoot("Speaker")->AddComponent<eng::AudioSource>();
    source->SetClip(eng::AudioClip::FromSamples("tono", 1, 48000, std::vector<float>(48000, 0.25f)));
    source->SetLoop(true);
    source->Play();
  }
};

void BM_SourceCallsThroughItsEngine(benchmark::State& state) {
  PlayingSource w;
  float volume = 0;
  for (auto _ : state) {
    volume = volume > 0.5f ? 0.1f : volume + 0.01f;
    w.source->SetVolume(volume);
    benchmark::DoNotOptimize(w.source->IsPlaying());
    benchmark::DoNotOptimize(w.source->Time());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SourceCallsThroughItsEngine);

void BM_SourceCallsThroughItsEngine_Baseline(benchmark::State& state) {
  PlayingSource w;
  eng::AudioMixer& mixer = eng::AudioSystem::Of(w.engine).Mixer();
  const eng::VoiceId voice = w.source->Voice();
  float volume = 0;
  for (auto _ : state) {
    volume = volume > 0.5f ? 0.1f : volume + 0.01f;
    mixer.SetVolume(voice, volume);
    benchmark::DoNotOptimize(mixer.IsPlaying(voice));
    benchmark::DoNotOptimize(mixer.Time(voice));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SourceCallsThroughItsEngine_Baseline);

}  // namespace
