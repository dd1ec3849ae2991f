#pragma once
// Helpers shared by the audio tests: scratch folders, sound files written
// with libsndfile, and clips made in memory.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace eng::audiotest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("qs-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Writes interleaved samples to `file` in `format` (SF_FORMAT_WAV |
// SF_FORMAT_PCM_16 and so on).
inline void WriteSound(const fs::path& file, int format, int channels, int rate, const std::vector<float>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  EXPECT_EQ(sf_writef_float(sf, samples.data(), frames), frames);
  sf_close(sf);
}

// Frame i, channel c holds Ramp(i, c): distinct, exactly representable in 16 bits.
inline float Ramp(int frame, int channel) { return static_cast<float>((frame % 256) - 128 + channel * 7) / 256.0f; }

inline std::vector<float> RampSamples(int frames, int channels) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = Ramp(i, c);
  return out;
}

// A clip holding `value` in every sample.
inline std::shared_ptr<const AudioClip> ConstantClip(float value, int frames, int rate, int channels = 1) {
  return AudioClip::FromSamples("constant", channels, rate,
                                std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

// Every test has an engine of its own, so its audio starts in the default state.
class AudioSystemTest : public ::testing::Test {
 protected:
  Engine engine_;
  AudioSystem& audio_ = AudioSystem::Of(engine_);
};

}  // namespace eng::audiotest
