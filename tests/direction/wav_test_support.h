/*
 * Gives recording tests a time source they move themselves and two views of the resulting WAV
 * file. A test drives ManualClock by seconds or frames, then reads the file through ReadWav for
 * decoded samples or through ExpectConsistent for the raw header sizes. Both readers expect a file
 * that is already complete on disk.
 */
#pragma once
// Helpers for the recording tests: a clock the test moves by hand and WAV
// files read back with libsndfile and byte by byte.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "direction/wav_scrittore.h"

namespace wavtest {

class ManualClock : public direction::WavClock {
 public:
  explicit ManualClock(int rate = 48000, eng::SpeakerMode mode = eng::SpeakerMode::Stereo) : rate_(rate), mode_(mode) {}
  double DspTime() const override { return now_.load(); }
  int SampleRate() const override { return rate_; }
  eng::SpeakerMode OutputSpeakerMode() const override { return mode_; }
  void Set(double t) { now_.store(t); }
  // Frames become seconds at the clock's own rate: 24000 frames at 48000 add 0.5. Load and store
  // are separate steps, so one thread at a time may move the clock.
  void AdvanceFrames(int64_t frames) { now_.store(now_.load() + static_cast<double>(frames) / rate_); }

 private:
  std::atomic<double> now_{0};
  int rate_;
  eng::SpeakerMode mode_;
};

struct WavRead {
  bool ok = false;
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
  std::vector<float> samples;
  std::string error;
};

inline WavRead ReadWav(const std::filesystem::path& file) {
  WavRead r;
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    // A failed open leaves no handle to ask, so the error is fetched with null.
    r.error = sf_strerror(nullptr);
    return r;
  }
  r.ok = true;
  r.channels = info.channels;
  r.rate = info.samplerate;
  r.frames = info.frames;
  r.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(sf, r.samples.data(), info.frames);
  sf_close(sf);
  return r;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  // Little-endian: hex bytes 44 03 00 00 give 836. The caller makes sure that at + 3 is inside the
  // vector.
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// The header's two sizes agree with the file's length and with `frames`.
inline void ExpectConsistent(const std::filesystem::path& file, int channels, int64_t frames) {
  const auto bytes = ReadBytes(file);
  // The fatal assert returns here, before U32At could index past a short file.
  ASSERT_GE(bytes.size(), 44u) << file;
  // 100 stereo frames make 800 data bytes, so offset 4 must hold 836 and the file must be 844
  // bytes long.
  const uint64_t data = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) * 4u;
  EXPECT_EQ(U32At(bytes, 4), 36 + data) << file;
  EXPECT_EQ(U32At(bytes, 40), data) << file;
  EXPECT_EQ(bytes.size(), 44 + data) << file;
}

}  // namespace wavtest
