#include "direction/wav_scrittore.h"

#include <fcntl.h>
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
void Consegnato([[maybe_unused]] const void* coda) {
#ifdef QS_TSAN_HANDOFF
  __tsan_release(const_cast<void*>(coda));
#endif
}
void Ricevuto([[maybe_unused]] const void* coda) {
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
  Put32(&h[16], 18);
  Put16(&h[20], 3);  // IEEE float
  Put16(&h[22], static_cast<uint16_t>(channels));
  Put32(&h[24], static_cast<uint32_t>(sampleRate));
  Put32(&h[28], static_cast<uint32_t>(sampleRate * channels * 4));
  Put16(&h[32], static_cast<uint16_t>(channels * 4));
  Put16(&h[34], 32);
  Put16(&h[36], 0);  // no format extension
  std::memcpy(&h[38], "data", 4);
  Put32(&h[42], Clamp32(data));
  return h;
}

void WavScrittore::Avvia(double dsp) {
  if (stato_ != Stato::Creato) throw WavError(percorso_ + ": the writer has already recorded");
  const std::filesystem::path path(percorso_);
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw WavError(percorso_ + ": cannot create the folder: " + ec.message());
  }
  const int sampleRate = clock_.SampleRate();
  const int channels = Canali(clock_.OutputSpeakerMode());
  // Readers may open the file while it grows; the header always matches the data.
  const int fd = ::open(percorso_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw WavError(percorso_ + ": cannot create the file: " + std::strerror(errno));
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
  frameMassimi_ = static_cast<int64_t>(maxDataBytes_ / (static_cast<uint64_t>(channels) * 4u));
  buffer_.reserve(kBufferBytes);
  stato_ = Stato::Registra;
  std::lock_guard lock(gate_);
  frameAccodati_ = 0;
  dspInizio_ = dsp;
  attivo_ = true;
}

void WavScrittore::Scrivi(std::span<const float> data, int ch) {
  if (ch <= 0) return;
  std::lock_guard lock(gate_);
  if (!attivo_) return;
  const int64_t posizione = std::max<int64_t>(0, FramesOf(clock_.DspTime() - dspInizio_, sampleRate_));
  Blocco blocco;
  blocco.silenzio = std::max<int64_t>(0, posizione - frameAccodati_);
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
  Consegnato(&coda_);
  coda_.enqueue(std::move(blocco));
}

void WavScrittore::Svuota() {
  if (fd_ < 0) return;
  const int64_t prima = frameScritti_;
  Blocco blocco;
  while (coda_.try_dequeue(blocco)) {
    Ricevuto(&coda_);
    if (fd_ < 0) continue;  // a write error closed the file: what is left is dropped
    if (blocco.silenzio > 0) ScriviSilenzio(blocco.silenzio);
    ScriviCampioni(blocco.dati.data(), static_cast<int64_t>(blocco.dati.size()) / channels_);
  }
  if (fd_ >= 0 && frameScritti_ != prima) {
    FlushBuffer();
    ScriviHeader();
  }
}

// Clips `frames` to what still fits the data chunk; false when nothing does.
bool WavScrittore::Accetta(int64_t& frames) {
  const int64_t spazio = frameMassimi_ - frameScritti_;
  if (frames > spazio) {
    if (!avvisatoLimite_) {
      avvisatoLimite_ = true;
      eng::Log::Warning("[WavScrittore] " + eng::EscapeForLog(percorso_) +
                        ": raggiunto il limite di 4 GiB del formato WAV, i campioni successivi vengono scartati.");
    }
    frames = spazio;
  }
  return frames > 0;
}

void WavScrittore::ScriviSilenzio(int64_t frames) {
  if (!Accetta(frames)) return;
  static const std::vector<uint8_t> zeros(kBufferBytes, 0);
  uint64_t bytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels_) * 4u;
  while (bytes > 0 && fd_ >= 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, zeros.size()));
    Append(zeros.data(), n);
    bytes -= n;
  }
  frameScritti_ += frames;
}

void WavScrittore::ScriviCampioni(const float* samples, int64_t frames) {
  if (!Accetta(frames)) return;
  Append(samples, static_cast<size_t>(frames) * static_cast<size_t>(channels_) * sizeof(float));
  frameScritti_ += frames;
}

void WavScrittore::Append(const void* bytes, size_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0 && fd_ >= 0) {
    if (buffer_.empty() && count >= kBufferBytes) {  // large runs go straight out
      if (!WriteAll(fd_, p, count)) Fallisci(std::strerror(errno));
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
  if (!ok) Fallisci(std::strerror(err));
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
      Fallisci(std::strerror(errno));
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// A write error ends this file only: it stops accepting buffers, gets a
// best-effort header for the frames that reached the disk, and closes.
void WavScrittore::Fallisci(const std::string& what) {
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
  stato_ = Stato::Finito;
  Blocco drop;
  while (coda_.try_dequeue(drop)) Ricevuto(&coda_);  // its samples are freed here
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
  const int64_t finale = FramesOf(stop - dspInizio_, sampleRate_);
  if (frameScritti_ < finale) ScriviSilenzio(finale - frameScritti_);
  FlushBuffer();
  ScriviHeader();
  Chiudi();
}

void WavScrittore::Chiudi() {
  stato_ = Stato::Finito;
  if (fd_ < 0) return;
  if (::close(fd_) != 0)
    eng::Log::Warning("[WavScrittore] Errore di scrittura su " + eng::EscapeForLog(percorso_) + ": " +
                      std::strerror(errno) + ". Il file viene chiuso.");
  fd_ = -1;
}

}  // namespace direction
