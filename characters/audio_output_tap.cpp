/*
 * Hooks a filter into the audio source beside it and keeps a mono copy of what passes through.
 * OnEnable registers the filter, which feeds Process; disabling, destruction and the destructor
 * all go through Detach to remove it.
 */
#include "characters/audio_output_tap.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(AudioOutputTap, "AudioOutputTap") {}

// A copy listens afresh: its own ring, lock and count.
AudioOutputTap::AudioOutputTap(const AudioOutputTap& other) : eng::Component(other) {}

AudioOutputTap::~AudioOutputTap() { Detach(); }

void AudioOutputTap::Process(const float* data, int sampleCount, int channels) {
  if (channels < 1 || sampleCount <= 0 || !data) return;
  const int frames = sampleCount / channels;
  {
    std::lock_guard lock(gate_);
    for (int f = 0; f < frames; ++f) {
      const float* frame = data + static_cast<size_t>(f) * static_cast<size_t>(channels);
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += frame[c];
      ring_[static_cast<size_t>(writeIndex_)] = sum / static_cast<float>(channels);
      // The mask wraps the index because Size is a power of two: 4095 + 1 becomes 0.
      writeIndex_ = (writeIndex_ + 1) & (Size - 1);
    }
  }
  samplesWritten_.fetch_add(frames, std::memory_order_acq_rel);
}

void AudioOutputTap::CopyLatest(float* destination, int count) const {
  if (!destination || count <= 0) return;
  reads_.fetch_add(1, std::memory_order_relaxed);
  const int n = std::min(count, Size);
  std::lock_guard lock(gate_);
  // The mask also brings negative indexes back into the ring: with writeIndex_ at 2 and n of 4,
  // the reads are 4094, 4095, 0 and 1.
  for (int i = 0; i < n; ++i) destination[i] = ring_[static_cast<size_t>((writeIndex_ - n + i) & (Size - 1))];
}

void AudioOutputTap::OnEnable() {
  auto* src = object()->GetComponent<eng::AudioSource>();
  if (!src) return;
  source_ = eng::Ref<eng::Component>(src);
  filter_ = src->AddFilter([this](float* data, int frames, int channels) { Process(data, frames * channels, channels); },
                           &reads_);
}

void AudioOutputTap::OnDisable() { Detach(); }

void AudioOutputTap::OnDestroy() { Detach(); }

// Once RemoveFilter returns the mixer no longer runs the filter, so the ring
// may go.
void AudioOutputTap::Detach() {
  // Detach can run several times for one tap, so the zeroed filter_ turns later calls into no-ops.
  // A source that is already gone is skipped.
  if (filter_)
    if (auto* src = dynamic_cast<eng::AudioSource*>(source_.get())) src->RemoveFilter(filter_);
  filter_ = 0;
  source_ = nullptr;
}

}  // namespace characters
