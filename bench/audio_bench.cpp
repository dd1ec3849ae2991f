// The mixer's costs, each beside a baseline in the same run:
//   - headless: one 1/60 s frame of 16 playing voices through the null
//     device (voices advanced by arithmetic), beside rendering the same frame
//     into a buffer nobody reads (what a device without output did before);
//   - the real mixer: a 1,024-frame block of 16 voices whose clips are at the
//     output rate (copied straight), beside clips at 47,999 Hz, which take the
//     interpolating path that same-rate clips took before;
//   - a source's 1,024-bin spectrum (copy of its newest 2,048 output samples,
//     window, FFT, magnitudes), beside kissfft's real transform alone on a
//     2,048-sample window.
// "items_per_second" counts output frames (spectra: transforms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/spectrum.h"

#include <kiss_fftr.h>

namespace {

using namespace eng;

constexpr int kVoices = 16;
constexpr int kRate = 48000;

std::shared_ptr<const AudioClip> ToneClip(int rate, int channels) {
  std::vector<float> samples(static_cast<size_t>(rate) * 2 * channels);  // 2 s
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.05f * static_cast<float>(i));
  return AudioClip::FromSamples("tone", channels, rate, std::move(samples));
}

// 16 looping voices, half mono and half stereo, at `clipRate`.
std::vector<VoiceId> AddVoices(AudioMixer& mixer, int clipRate) {
  const auto mono = ToneClip(clipRate, 1);
  const auto stereo = ToneClip(clipRate, 2);
  std::vector<VoiceId> voices;
  for (int i = 0; i < kVoices; ++i) {
    const VoiceId v = voices.emplace_back(mixer.CreateVoice());
    mixer.SetClip(v, i % 2 ? stereo : mono);
    mixer.SetLoop(v, true);
    mixer.SetVolume(v, 0.5f);
    mixer.Play(v);
  }
  return voices;
}

void BM_HeadlessAudio(benchmark::State& state) {
  AudioMixer mixer(kRate);
  AddVoices(mixer, 44100);
  NullAudioDevice device(mixer);
  for (auto _ : state) {
    device.Advance(1.0 / 60);
    benchmark::DoNotOptimize(mixer.DspTime());
  }
  state.SetItemsProcessed(state.iterations() * kRate / 60);
}
BENCHMARK(BM_HeadlessAudio);

void BM_HeadlessAudio_Baseline(benchmark::State& state) {
  AudioMixer mixer(kRate);
  AddVoices(mixer, 44100);
  std::vector<float> scratch(static_cast<size_t>(kRate / 60) * AudioMixer::kChannels);
  for (auto _ : state) {
    mixer.Render(scratch.data(), kRate / 60);
    benchmark::DoNotOptimize(scratch.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate / 60);
}
BENCHMARK(BM_HeadlessAudio_Baseline);

void MixBlock(benchmark::State& state, int clipRate) {
  AudioMixer mixer(kRate);
  AddVoices(mixer, clipRate);
  std::vector<float> out(static_cast<size_t>(AudioMixer::kMaxBlockFrames) * AudioMixer::kChannels);
  for (auto _ : state) {
    mixer.Render(out.data(), AudioMixer::kMaxBlockFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * AudioMixer::kMaxBlockFrames);
}

void BM_MixSameRate(benchmark::State& state) { MixBlock(state, kRate); }
BENCHMARK(BM_MixSameRate);

void BM_MixSameRate_Baseline(benchmark::State& state) { MixBlock(state, kRate - 1); }
BENCHMARK(BM_MixSameRate_Baseline);

void BM_SourceSpectrum(benchmark::State& state) {
  AudioMixer mixer(kRate);
  const VoiceId v = AddVoices(mixer, kRate).front();
  std::vector<float> samples(2048), bins(1024);
  mixer.ReadOutput(v, samples, 0);
  std::vector<float> out(static_cast<size_t>(4096) * AudioMixer::kChannels);
  mixer.Render(out.data(), 4096);
  SpectrumAnalyzer analyzer(1024);
  for (auto _ : state) {
    mixer.ReadOutput(v, samples, 0);
    analyzer.Compute(samples, bins);
    benchmark::DoNotOptimize(bins.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SourceSpectrum);

void BM_SourceSpectrum_Baseline(benchmark::State& state) {
  std::vector<float> samples(2048);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.05f * static_cast<float>(i));
  std::vector<kiss_fft_cpx> spectrum(1025);
  kiss_fftr_cfg cfg = kiss_fftr_alloc(2048, 0, nullptr, nullptr);
  for (auto _ : state) {
    kiss_fftr(cfg, samples.data(), spectrum.data());
    benchmark::DoNotOptimize(spectrum.data());
  }
  kiss_fftr_free(cfg);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SourceSpectrum_Baseline);

}  // namespace
