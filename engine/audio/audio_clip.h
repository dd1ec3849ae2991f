#pragma once
// A decoded sound: interleaved float samples held in memory.
//
// Clips are decoded eagerly when loaded, so a clip that exists is always
// loaded. After creation a clip never changes, which is what lets the mixer
// thread read its samples while the main thread reads them too, without locks.
// Share clips through std::shared_ptr<const AudioClip>.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  // Sound files larger than this are not read.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;

  // Decodes any file libsndfile reads (WAV, OGG/Vorbis, FLAC, ...). The name is
  // the file stem. A missing or unreadable file, one that is not a regular
  // file or is larger than kMaxFileBytes, and (when `within` is given) one
  // whose real path leaves that folder give null and a warning naming the file
  // (in `engine`'s log when one is given).
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file,
                                         const std::filesystem::path& within = {}, Engine* engine = nullptr);
  // Decodes the bytes of a sound file held in memory; null and a warning
  // naming `name` when they cannot be decoded.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string_view bytes);

  // A clip from samples already in memory (`interleaved` holds
  // frames × channels values). Null and a warning when the format is invalid.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Length in frames (samples per channel).
  int Samples() const { return frames_; }
  // Length in seconds.
  double Length() const { return static_cast<double>(frames_) / frequency_; }

  // Decoding is eager: a clip is loaded from the moment it exists, and a
  // request to load has nothing left to do.
  AudioDataLoadState LoadState() const { return AudioDataLoadState::Loaded; }
  bool LoadAudioData() const { return true; }

  // Copies `frames` frames of interleaved samples starting at frame
  // `offsetFrames` into `out`, which must hold frames × Channels() floats.
  // Frames past the end of the clip read as 0. False (and `out` untouched)
  // for a negative count or offset, or a null `out` with frames to copy.
  bool GetData(float* out, int frames, int offsetFrames) const;

  // All samples, interleaved: Samples() × Channels() floats.
  const float* Data() const { return samples_.data(); }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
  static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes, const std::string& shown,
                                           Engine* engine = nullptr);

  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> samples_;
};

}  // namespace eng
