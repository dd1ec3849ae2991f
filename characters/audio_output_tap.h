#pragma once
// Listens to what the audio source on its object plays: on the mixer thread
// it keeps the newest 4096 frames, mixed down to mono, in a ring and counts
// the frames it has seen, passing every block on unchanged. The voice lip
// sync reads the count to tell sound from silence and copies the ring out.
//
// Threads: Process runs on the mixer thread and holds `gate_` for one pass
// over its block; CopyLatest takes it on the main thread. The count is added
// atomically after the lock is released, so it may lag the ring by a block.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace characters {

class AudioOutputTap : public eng::Component {
 public:
  static constexpr int Size = 4096;

  AudioOutputTap() = default;
  AudioOutputTap(const AudioOutputTap& other);
  ~AudioOutputTap() override;

  // Frames seen since the tap was made; any thread. Asking (this or
  // CopyLatest) keeps the source rendered for the tap: without an output
  // device the engine renders a voice for a tap only while it is read.
  int64_t SamplesWritten() const {
    reads_.fetch_add(1, std::memory_order_relaxed);
    return samplesWritten_.load(std::memory_order_acquire);
  }
  // The newest min(count, 4096) frames into the front of `destination`,
  // oldest first; the rest of it is left as it was.
  void CopyLatest(float* destination, int count) const;

  // The filter body: `sampleCount` interleaved samples of `channels`
  // channels. Only whole frames are taken; a trailing partial frame and a
  // channel count below 1 are ignored. The samples are not changed.
  void Process(const float* data, int sampleCount, int channels);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Detach();

  std::array<float, Size> ring_{};
  mutable std::mutex gate_;
  int writeIndex_ = 0;
  std::atomic<int64_t> samplesWritten_{0};
  mutable std::atomic<uint64_t> reads_{0};  // the mixer's on-demand counter
  eng::Ref<eng::Component> source_;  // the AudioSource it listens to
  eng::FilterId filter_ = 0;
};

}  // namespace characters
