#include "direction/wav_scrittore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

#if defined(__SANITIZE_THREAD__)
#define QS_TSAN_HANDOFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QS_TSAN_HANDOFF 1
#endif
#endif
#ifdef QS_TSAN_HANDOFF
#include <sanitizer/tsan_interface.h>
#endif

namespace direction {

static_assert(std::endian::native == std::endian::little, "WAV samples are written as they lie in memory");

namespace {

// The queue hands a block over with standalone fences, which the thread
// sanitizer does not model. These tell it the same release (before a block
// is queued) and acquire (after one is taken), so it still checks every
// other access to the blocks' samples. Nothing in other builds.
void HandedOver([[maybe_unused]] const void* coda) {
#ifdef QS_TSAN_HANDOFF
  __tsan_release(const_cast<void*>(coda));
#endif
}
void TakenOver([[maybe_unused]] const void* coda) {
#ifdef QS_TSAN_HANDOFF
  __tsan_acquire(const_cast<void*>(coda));
#endif
}

// Bytes gathered before one write(): large writes keep the drain near the
// disk's own speed.
constexpr size_t kBufferBytes = size_t{1} << 20;

void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFFull)); }

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Creates or opens the file for writing and empties it, refusing what would
// send the samples elsewhere: a symbolic link, a FIFO or device, or a file
// with another hard link. Throws WavError naming the path.
int OpenForRecording(const std::string& path) {
  // No O_TRUNC: nothing is emptied before it is known to be the file's own.
  // O_NONBLOCK keeps a FIFO from blocking the open; it does nothing to files.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ELOOP)
    throw WavError(path + ": is a symbolic link; a recording does not write through a link");
  if (fd < 0 && errno == ENXIO) throw WavError(path + ": is not a regular file");  // a FIFO with no reader
  if (fd < 0) throw WavError(path + ": cannot create the file: " + std::strerror(errno));
  struct stat st {};
  std::string refused;
  if (::fstat(fd, &st) != 0)
    refused = std::string("cannot read the file: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    refused = "is not a regular file";
  else if (st.st_nlink > 1)
    refused = "has another hard link; a recording does not write through a link";
  else if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0)
    refused = std::string("cannot empty the file: ") + std::strerror(errno);
  if (!refused.empty()) {
    ::close(fd);
    throw WavError(path + ": " + refused);
  }
  return fd;
}

// Frames from seconds, halves to the even neighbour (the default rounding mode).
int64_t FramesOf(double seconds, int sampleRate) {
  return static_cast<int64_t>(std::nearbyint(seconds * static_cast<double>(sampleRate)));
}

}  // namespace

WavScrittore::WavScrittore(std::string percorso, const WavClock& clock, uint64_t maxDataBytes)
    : coda_(64), percorso_(std::move(percorso)), clock_(clock), maxDataBytes_(maxDataBytes) {}

WavScrittore::WavScrittore(std::string percorso, const eng::AudioMixer& mixer, uint64_t maxDataBytes)
    : coda_(64),
      percorso_(std::move(percorso)),
      mixerClock_(std::make_unique<MixerWavClock>(mixer)),
      clock_(*mixerClock_),
      maxDataBytes_(maxDataBytes) {}

WavScrittore::~WavScrittore() { Ferma(); }

int WavScrittore::Canali(eng::SpeakerMode mode) {
  switch (mode) {
    case eng::SpeakerMode::Mono: return 1;
    case eng::SpeakerMode::Stereo: return 2;
    case eng::SpeakerMode::Quad: return 4;
    case eng::SpeakerMode::Surround: return 5;
    case eng::SpeakerMode::Surround51: return 6;
    case eng::SpeakerMode::Surround71: return 8;
  }
  return 2;
}

std::array<uint8_t, WavScrittore::kHeaderBytes> WavScrittore::Header(int64_t frames, int channels, int sampleRate) {
  const uint64_t data = static_cast<uint64_t>(std::max<int64_t>(frames, 0)) * static_cast<uint64_t>(channels) * 4u;
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  Put32(&h[4], Clamp32(kHeaderBytes - 8 + data));
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);
  Put16(&h[20], 3);  // IEEE float
  Put16(&h[22], static_cast<uint16_t>(channels));
  Put32(&h[24], static_cast<uint32_t>(sampleRate));
  Put32(&h[28], static_cast<uint32_t>(sampleRate * channels * 4));
  Put16(&h[32], static_cast<uint16_t>(channels * 4));
  Put16(&h[34], 32);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], Clamp32(data));
  return h;
}

void WavScrittore::Avvia(double dsp) {
  if (state_ != State::Created) throw WavError(percorso_ + ": the writer has already recorded");
  const std::filesystem::path path(percorso_);
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw WavError(percorso_ + ": cannot create the folder: " + ec.message());
  }
  const int sampleRate = clock_.SampleRate();
  const int channels = Canali(clock_.OutputSpeakerMode());
  // Readers may open the file while it grows; the header always matches the data.
  const int fd = OpenForRecording(percorso_);
  const auto header = Header(0, channels, sampleRate);
  if (!WriteAll(fd, header.data(), header.size())) {
    const int err = errno;
    ::close(fd);
    throw WavError(percorso_ + ": cannot write the header: " + std::strerror(err));
  }
  fd_ = fd;
  sampleRate_ = sampleRate;
  channels_ = channels;
  frameScritti_ = 0;
  maxFrames_ = static_cast<int64_t>(maxDataBytes_ / (static_cast<uint64_t>(channels) * 4u));
  buffer_.reserve(kBufferBytes);
  state_ = State::Recording;
  std::lock_guard lock(gate_);
  frameAccodati_ = 0;
  dspInizio_ = dsp;
  attivo_ = true;
}

void WavScrittore::Scrivi(std::span<const float> data, int ch) {
  if (ch <= 0) return;
  std::lock_guard lock(gate_);
  if (!attivo_) return;
  const int64_t position = std::max<int64_t>(0, FramesOf(clock_.DspTime() - dspInizio_, sampleRate_));
  Blocco blocco;
  blocco.silenzio = std::max<int64_t>(0, position - frameAccodati_);
  const size_t frames = data.size() / static_cast<size_t>(ch);
  const size_t out = static_cast<size_t>(channels_);
  if (ch == channels_) {
    blocco.dati.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(frames * out));
  } else {
    // Extra source channels are dropped; missing ones repeat the source's last.
    blocco.dati.resize(frames * out);
    for (size_t f = 0; f < frames; ++f)
      for (size_t c = 0; c < out; ++c)
        blocco.dati[f * out + c] = data[f * static_cast<size_t>(ch) + std::min(c, static_cast<size_t>(ch - 1))];
  }
  frameAccodati_ += blocco.silenzio + static_cast<int64_t>(frames);
  HandedOver(&coda_);
  coda_.enqueue(std::move(blocco));
}

void WavScrittore::Svuota() {
  if (fd_ < 0) return;
  const int64_t before = frameScritti_;
  Blocco blocco;
  while (coda_.try_dequeue(blocco)) {
    TakenOver(&coda_);
    if (fd_ < 0) continue;  // a write error closed the file: what is left is dropped
    if (blocco.silenzio > 0) ScriviSilenzio(blocco.silenzio);
    WriteSamples(blocco.dati.data(), static_cast<int64_t>(blocco.dati.size()) / channels_);
  }
  if (fd_ >= 0 && frameScritti_ != before) {
    FlushBuffer();
    ScriviHeader();
  }
}

// Clips `frames` to what still fits the data chunk; false when nothing does.
bool WavScrittore::FitToCap(int64_t& frames) {
  const int64_t room = maxFrames_ - frameScritti_;
  if (frames > room) {
    if (!warnedCap_) {
      warnedCap_ = true;
      writeError_ = "reached the 4 GiB limit of the WAV format; later samples were dropped";
      eng::Log::Warning("[WavScrittore] " + eng::EscapeForLog(percorso_) +
                        ": raggiunto il limite di 4 GiB del formato WAV, i campioni successivi vengono scartati.");
    }
    frames = room;
  }
  return frames > 0;
}

void WavScrittore::ScriviSilenzio(int64_t frames) {
  if (!FitToCap(frames)) return;
  static const std::vector<uint8_t> zeros(kBufferBytes, 0);
  uint64_t bytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels_) * 4u;
  while (bytes > 0 && fd_ >= 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, zeros.size()));
    Append(zeros.data(), n);
    bytes -= n;
  }
  frameScritti_ += frames;
}

void WavScrittore::WriteSamples(const float* samples, int64_t frames) {
  if (!FitToCap(frames)) return;
  Append(samples, static_cast<size_t>(frames) * static_cast<size_t>(channels_) * sizeof(float));
  frameScritti_ += frames;
}

void WavScrittore::Append(const void* bytes, size_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0 && fd_ >= 0) {
    if (buffer_.empty() && count >= kBufferBytes) {  // large runs go straight out
      if (!WriteAll(fd_, p, count)) Fail(std::strerror(errno));
      return;
    }
    const size_t n = std::min(count, kBufferBytes - buffer_.size());
    buffer_.insert(buffer_.end(), p, p + n);
    p += n;
    count -= n;
    if (buffer_.size() == kBufferBytes) FlushBuffer();
  }
}

void WavScrittore::FlushBuffer() {
  if (fd_ < 0 || buffer_.empty()) return;
  const bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
  const int err = errno;
  buffer_.clear();
  if (!ok) Fail(std::strerror(err));
}

// The data already written comes first, so the header never claims more.
void WavScrittore::ScriviHeader() {
  if (fd_ < 0) return;
  const auto header = Header(frameScritti_, channels_, sampleRate_);
  size_t done = 0;
  while (done < header.size()) {
    const ssize_t n = ::pwrite(fd_, header.data() + done, header.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? std::strerror(errno) : "nothing written");
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// A write error ends this file only: it stops accepting buffers, gets a
// best-effort header for the frames that reached the disk, and closes.
void WavScrittore::Fail(const std::string& what) {
  writeError_ = what;
  eng::Log::Warning("[WavScrittore] Errore di scrittura su " + eng::EscapeForLog(percorso_) + ": " + what +
                    ". Il file viene chiuso.");
  {
    std::lock_guard lock(gate_);
    attivo_ = false;
  }
  const int fd = fd_;
  fd_ = -1;
  buffer_.clear();
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end >= kHeaderBytes) {
    const int64_t frames = (static_cast<int64_t>(end) - kHeaderBytes) / (static_cast<int64_t>(channels_) * 4);
    const int64_t kept = std::min(frames, frameScritti_);
    const auto header = Header(kept, channels_, sampleRate_);
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, header.data(), header.size(), 0);
    // A partly written frame goes, so the header and the length agree.
    [[maybe_unused]] const int t = ::ftruncate(fd, static_cast<off_t>(kHeaderBytes + kept * channels_ * 4));
  }
  ::close(fd);
  state_ = State::Finished;
  Blocco drop;
  while (coda_.try_dequeue(drop)) TakenOver(&coda_);  // its samples are freed here
}

void WavScrittore::Ferma() {
  double stop = 0;
  {
    std::lock_guard lock(gate_);
    if (!attivo_) return;
    attivo_ = false;
    stop = clock_.DspTime();
  }
  Svuota();
  if (fd_ < 0) return;
  const int64_t stopFrames = FramesOf(stop - dspInizio_, sampleRate_);
  if (frameScritti_ < stopFrames) ScriviSilenzio(stopFrames - frameScritti_);
  FlushBuffer();
  ScriviHeader();
  Close();
}

void WavScrittore::Close() {
  state_ = State::Finished;
  if (fd_ < 0) return;
  if (::close(fd_) != 0) {
    writeError_ = std::strerror(errno);
    eng::Log::Warning("[WavScrittore] Errore di scrittura su " + eng::EscapeForLog(percorso_) + ": " +
                      writeError_ + ". Il file viene chiuso.");
  }
  fd_ = -1;
}

}  // namespace direction
