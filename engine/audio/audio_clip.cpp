/*
 * Turns sound files, in-memory file bytes or ready-made samples into immutable clips of
 * interleaved floats. Loading from a path first reads the whole file, then shares one decoding
 * path with the in-memory variant, where libsndfile pulls the bytes through callbacks over a
 * memory view. Each creation route checks the format before it constructs a clip, and a rejected
 * input gives a logged warning and null. Reading samples back afterwards is a bounded copy padded
 * with silence.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Upper bound on what one clip may hold in memory (1 GiB of floats), so a
// damaged header or a runaway stream cannot exhaust memory.
constexpr size_t kMaxSamples = size_t{1} << 28;
constexpr int kMaxChannels = 64;
constexpr sf_count_t kChunkFrames = 8192;

void WarnNotLoaded(const std::string& shown, const std::string& reason, Engine* engine) {
  const std::string message = "[Audio] Clip audio non caricata: \"" + shown + "\" (" + reason + ").";
  if (engine)
    Log::Warning(message, *engine);
  else
    Log::Warning(message);
}

// The bytes of a sound file, read by libsndfile as if from a file.
struct MemoryFile {
  std::string_view bytes;
  sf_count_t position = 0;

  // `user` is the pointer handed to sf_open_virtual(), so it must be a MemoryFile that stays alive
  // until the handle is closed.
  static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
  static SF_VIRTUAL_IO Io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t { return static_cast<sf_count_t>(Of(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
      MemoryFile& m = Of(user);
      const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
      const sf_count_t base = whence == SEEK_CUR ? m.position : whence == SEEK_END ? size : 0;
      // Keeps `position` within 0..size, which the read callback relies on. With 100 bytes and
      // position 40, SEEK_CUR accepts offsets from -40 to 60; landing on 100, the end, is allowed.
      if (offset < -base || offset > size - base) return -1;  // outside the bytes, and no overflow
      m.position = base + offset;
      return m.position;
    };
    io.read = [](void* out, sf_count_t count, void* user) -> sf_count_t {
      MemoryFile& m = Of(user);
      const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
      // A read past the end is shortened, and gives 0 at the end itself.
      const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m.position);
      if (n > 0) std::memcpy(out, m.bytes.data() + m.position, static_cast<size_t>(n));
      m.position += n;
      return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) -> sf_count_t { return Of(user).position; };
    return io;
  }
};

struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

// `frames_` is computed from `samples` before that vector is moved from; this holds because
// `frames_` is declared before `samples_` in the class. Callers guarantee at least one channel and
// a frame count that fits an int.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / channels)),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::filesystem::path& within,
                                            Engine* engine) {
  const FileText read = ReadFileText(file, kMaxFileBytes, within);
  if (!read) {
    WarnNotLoaded(file.string(), read.reason, engine);
    return nullptr;
  }
  return Decode(file.stem().string(), read.text, file.string(), engine);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string_view bytes) {
  // A separate copy for warnings, since `name` itself is moved into the call.
  const std::string shown = name;
  return Decode(std::move(name), bytes, shown);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes, const std::string& shown,
                                              Engine* engine) {
  // Declared before `sf` so that it is destroyed after it: closing the handle may still use the
  // callbacks.
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io = MemoryFile::Io();
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!sf) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    WarnNotLoaded(shown, sf_strerror(nullptr), engine);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1) {
    WarnNotLoaded(shown, "formato non gestito: " + std::to_string(info.channels) + " canali, " +
                             std::to_string(info.samplerate) + " Hz", engine);
    return nullptr;
  }

  // Read in chunks rather than trusting the frame count in the header: a
  // truncated file then yields what it really holds.
  const size_t channels = static_cast<size_t>(info.channels);
  // Counted in samples, not frames: 268435456 in all, so a stereo clip may hold 134217728 frames.
  // The INT_MAX term keeps the frame count within an int.
  const size_t limit = std::min(kMaxSamples, static_cast<size_t>(INT_MAX) * channels);
  std::vector<float> samples;
  // The header's count only sizes the reservation; the loop below decides the real length.
  if (info.frames > 0) samples.reserve(std::min(static_cast<size_t>(info.frames) * channels, limit));
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
  for (;;) {
    // `got` counts frames, so it is scaled by the channels. A stereo file of 20000 frames arrives
    // as 8192, 8192 and 3616 frames, then 0.
    const sf_count_t got = sf_readf_float(sf.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    const size_t count = static_cast<size_t>(got) * channels;
    // Checked before appending; a clip over the limit is refused whole, not cut.
    if (samples.size() + count > limit) {
      WarnNotLoaded(shown, "troppo lunga", engine);
      return nullptr;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // The loop ends alike at the end of the data and on a decoding error; only this check tells them
  // apart. A stream with no frames and no error still gives a clip, of length 0.
  if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
    WarnNotLoaded(shown, sf_strerror(sf.get()), engine);
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), info.channels, info.samplerate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
  // The channel test comes first because it guards the division and remainder by `channels`. Six
  // values for 4 channels fail, leaving a remainder of 2; an empty vector passes.
  const bool valid = channels >= 1 && channels <= kMaxChannels && frequency >= 1 &&
                     interleaved.size() % static_cast<size_t>(channels) == 0 &&
                     interleaved.size() / static_cast<size_t>(channels) <= static_cast<size_t>(INT_MAX);
  if (!valid) {
    Log::Warning("[Audio] Formato non valido per la clip audio \"" + name + "\": " + std::to_string(channels) +
                 " canali, " + std::to_string(frequency) + " Hz, " + std::to_string(interleaved.size()) +
                 " campioni.");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

bool AudioClip::GetData(float* out, int frames, int offsetFrames) const {
  if (frames < 0 || offsetFrames < 0 || (!out && frames > 0)) return false;
  const size_t ch = static_cast<size_t>(channels_);
  // Subtracting, rather than adding offset and count, cannot overflow. For a 10-frame clip, 5
  // frames from offset 8 give 2 copied and 3 zeroed; an offset of 10 or more gives only zeros.
  const int available = offsetFrames < frames_ ? std::min(frames, frames_ - offsetFrames) : 0;
  if (available > 0)
    std::memcpy(out, samples_.data() + static_cast<size_t>(offsetFrames) * ch,
                static_cast<size_t>(available) * ch * sizeof(float));
  std::fill(out + static_cast<size_t>(available) * ch, out + static_cast<size_t>(frames) * ch, 0.0f);
  return true;
}

}  // namespace eng
