#pragma once
// WavScrittore: writes what one audio source plays into one WAV file of
// 32-bit float samples, aligned to the audio clock.
//
// Every writer of a recording starts at the same audio-clock time; wherever
// its source gave nothing (inactive, or late), the writer puts silence, so
// files recorded together stay in step sample for sample.
//
// Threads
// - Scrivi runs on the audio mixer thread: under `gate_` it reads the clock,
//   copies the buffer into the file's channel layout and queues it. Holding
//   the lock across the queueing is what lets Ferma know that no block comes
//   after it has stopped accepting buffers.
// - Everything else is for the main thread, which alone owns the file.
//   The queue is single-producer single-consumer and needs no lock.
//
// The file is a valid WAV of what has been written at every moment that
// matters: the header is rewritten after every drain that wrote data, so a
// process killed mid-recording leaves a file whose header matches its data.
// Data stops at the largest whole number of frames a RIFF size can describe;
// past it one warning, and further frames are dropped. A write error warns
// with the path and closes that file with a header for the whole frames that
// reached the disk. Either is kept in WriteError(); nothing here throws after
// Avvia has succeeded.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <readerwriterqueue/readerwriterqueue.h>

#include "engine/audio/audio_mixer.h"

namespace direction {

// What a writer reads from the audio system. DspTime() is called on the mixer
// thread, the other two on the main thread when a file starts.
class WavClock {
 public:
  virtual ~WavClock() = default;
  virtual double DspTime() const = 0;
  virtual int SampleRate() const = 0;
  virtual eng::SpeakerMode OutputSpeakerMode() const = 0;
};

// An engine's mixer as the clock (safe from the mixer thread).
class MixerWavClock : public WavClock {
 public:
  explicit MixerWavClock(const eng::AudioMixer& mixer) : mixer_(mixer) {}
  double DspTime() const override { return mixer_.DspTime(); }
  int SampleRate() const override { return mixer_.SampleRate(); }
  eng::SpeakerMode OutputSpeakerMode() const override { return mixer_.OutputSpeakerMode(); }

 private:
  const eng::AudioMixer& mixer_;
};

// Avvia could not create the folder or the file, or the path is a link or
// not a regular file; the message names the path.
class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WavScrittore {
 public:
  // RIFF header, a 16-byte format chunk, then the data chunk.
  static constexpr int kHeaderBytes = 44;
  // The RIFF size field (36 + data bytes) must fit 32 bits.
  static constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

  struct Blocco {
    int64_t silenzio = 0;     // frames of silence before the samples
    std::vector<float> dati;  // interleaved, in the file's channel layout
  };

  // No file is touched. `maxDataBytes` bounds the data chunk (tests shrink it).
  explicit WavScrittore(std::string percorso, const WavClock& clock, uint64_t maxDataBytes = kMaxDataBytes);
  // Clocked by `mixer`, which must outlive the writer.
  WavScrittore(std::string percorso, const eng::AudioMixer& mixer, uint64_t maxDataBytes = kMaxDataBytes);
  ~WavScrittore();  // finishes the file, as Ferma does
  WavScrittore(const WavScrittore&) = delete;
  WavScrittore& operator=(const WavScrittore&) = delete;

  // Main thread. Creates the folder and the file (replacing one), writes the
  // header for 0 frames and starts accepting buffers; `dsp` is the
  // audio-clock time of the file's first frame. Throws WavError when the
  // folder or the file cannot be made, when the path is a symbolic link or
  // names anything but a regular file with no other hard link (a recording
  // never writes through to a file elsewhere), or when the writer was started
  // before (a writer records one file once); it then ignores buffers.
  void Avvia(double dsp);
  // Mixer thread. Queues `data` (interleaved, `ch` channels) stamped against
  // the clock. Ignored when `ch` < 1 or while not recording.
  void Scrivi(std::span<const float> data, int ch);
  // Main thread. Writes every queued block, then the header for what the
  // file holds. Never throws.
  void Svuota();
  // Main thread. Stops accepting buffers, writes what is queued, pads with
  // silence to the stop time and closes the file with its final header.
  // Nothing when not recording. Never throws.
  void Ferma();

  const std::string& Percorso() const { return percorso_; }
  bool IsOpen() const { return fd_ >= 0; }  // main thread
  // Why the file does not hold everything it was given (a write error, or
  // samples dropped at the size limit); empty while it does.
  const std::string& WriteError() const { return writeError_; }
  int64_t FrameScritti() const { return frameScritti_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }

  static int Canali(eng::SpeakerMode mode);
  static std::array<uint8_t, kHeaderBytes> Header(int64_t frames, int channels, int sampleRate);

 private:
  void ScriviSilenzio(int64_t frames);
  void WriteSamples(const float* samples, int64_t frames);
  bool FitToCap(int64_t& frames);
  void Append(const void* bytes, size_t count);
  void FlushBuffer();
  void ScriviHeader();
  void Fail(const std::string& what);
  void Close();

  moodycamel::ReaderWriterQueue<Blocco> coda_;
  std::mutex gate_;
  const std::string percorso_;
  const std::unique_ptr<WavClock> mixerClock_;  // when clocked by a mixer
  const WavClock& clock_;
  const uint64_t maxDataBytes_;

  // Shared with the mixer thread, under gate_.
  bool attivo_ = false;
  double dspInizio_ = 0;
  int64_t frameAccodati_ = 0;

  // Set before attivo_ under the lock; read-only afterwards.
  int sampleRate_ = 0;
  int channels_ = 0;

  // Main thread only.
  enum class State { Created, Recording, Finished };
  State state_ = State::Created;
  int fd_ = -1;
  int64_t frameScritti_ = 0;
  int64_t maxFrames_ = 0;
  bool warnedCap_ = false;
  std::vector<uint8_t> buffer_;  // bytes not yet written to fd_
  std::string writeError_;
};

}  // namespace direction
