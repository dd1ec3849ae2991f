#pragma once
// The software mixer: voices, mixer groups with decibel parameters, voice
// filters, per-voice output rings and the audio clock.
//
// Output is interleaved float stereo at SampleRate(). Each playing voice
// renders its clip (resampled to the output rate, scaled by the voice volume)
// into a block of its own, its filters run on that block, and the block is
// added to the output scaled by the gain of its group and of every group above
// it ("Fx" -> "Master"). A voice's output ring keeps the newest frames of
// that block, after its filters, for the main thread to read back.
//
// Without a listening device (the null device) the mixer need not produce
// output: AdvanceWithoutOutput() moves each voice on by arithmetic, and only
// voices that something listens to (a filter or an output ring) are rendered,
// for the listener's sake; an on-demand filter (AddFilter's `reads`) counts
// only while its reader asks.
//
// Threading contract
// - Render() and AdvanceWithoutOutput() run on the device thread (the SDL
//   audio thread, or the main thread for the null device). Everything else is for the main thread,
//   except DspTime(), SampleRate(), Channels() and OutputSpeakerMode(), which
//   any thread may read.
// - One mutex guards the voices and groups. The main thread takes it for each
//   call, briefly; Render() takes it once per block of at most kMaxBlockFrames
//   and neither allocates nor frees memory while holding it.
// - Output rings are written by the device thread and copied out by
//   ReadOutput() under that same mutex.
// - Filters are called on the device thread with the mutex held. A filter must
//   not call back into the mixer (it would deadlock), must not throw, and
//   should do no more than one pass over its block. In return, once
//   RemoveFilter() or DestroyVoice() has returned, that filter is not running
//   and will not be called again, so its owner may free what it uses.
// - During a filter call DspTime() is the time of the block's first frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// Runs on the mixer thread over a voice's block: `frames` frames of
// `channels` interleaved samples, which it may read and change in place.
using AudioFilter = std::function<void(float* data, int frames, int channels)>;

// Handles to voices and filters; 0 never names anything. A handle whose voice
// has been destroyed stays harmless: calls with it do nothing.
using VoiceId = std::uint64_t;
using FilterId = std::uint64_t;

// Speaker layouts an output can have. This mixer always outputs Stereo.
enum class SpeakerMode { Mono, Stereo, Quad, Surround, Surround51, Surround71 };

class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kMaxBlockFrames = 1024;
  // Frames an output ring holds: enough for a 4096-bin spectrum.
  static constexpr int kOutputRingFrames = 8192;
  static constexpr int kDefaultSampleRate = 48000;
  // Parameter levels are clamped to this range; kSilentDb and below is silence.
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  explicit AudioMixer(int sampleRate = kDefaultSampleRate);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int SampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
  int Channels() const { return kChannels; }
  SpeakerMode OutputSpeakerMode() const { return SpeakerMode::Stereo; }
  // Seconds of output rendered so far; any thread.
  double DspTime() const { return dspTime_.load(std::memory_order_acquire); }

  // Changes the output rate; playing voices keep their position. Devices call
  // this before they start rendering. A rate outside 8000..384000 Hz is
  // refused with a warning.
  bool SetSampleRate(int sampleRate);

  // Back to a fresh mixer: every voice destroyed, the default groups at 0 dB,
  // the clock at 0. The sample rate stays.
  void Reset();

  // --- Groups. "Master" (parameter "MasterVolume"), and "Music"
  // ("MusicVolume") and "Fx" ("FxVolume") routed to it, exist from the start.
  // Adds a group routed to `parent`, exposing its level as `volumeParameter`
  // (0 dB at first). False and a warning when the name is taken, the parent
  // is unknown or the parameter name is in use.
  bool AddGroup(const std::string& name, const std::string& parent, const std::string& volumeParameter);
  bool HasGroup(const std::string& name) const;
  // Sets an exposed parameter in decibels, clamped to kSilentDb..kMaxDb.
  // False and a warning for an unknown parameter or a level that is not a number.
  bool SetFloat(const std::string& parameter, float dB);
  // Reads an exposed parameter; false (and `dB` untouched) when unknown.
  bool GetFloat(const std::string& parameter, float* dB) const;

  // --- Voices. A new voice has no clip, volume 1, no loop, routes to "Master"
  // and is stopped.
  VoiceId CreateVoice();
  void DestroyVoice(VoiceId voice);
  bool IsValid(VoiceId voice) const;
  int VoiceCount() const;

  // A new clip stops the voice.
  void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);  // clamped to 0..1
  float Volume(VoiceId voice) const;
  void SetLoop(VoiceId voice, bool loop);
  bool Loop(VoiceId voice) const;
  // False and a warning when no group has that name; the routing stays.
  bool SetGroup(VoiceId voice, const std::string& group);
  std::string Group(VoiceId voice) const;

  // Starts the clip from its beginning (restarting it if already playing).
  // Without a clip nothing happens.
  void Play(VoiceId voice);
  // Stops and rewinds to the beginning.
  void Stop(VoiceId voice);
  // True from Play() until Stop() or, for a voice that does not loop, until
  // the mixer has rendered the clip's last frame.
  bool IsPlaying(VoiceId voice) const;
  // Playback position in seconds of the clip.
  double Time(VoiceId voice) const;
  void SetTime(VoiceId voice, double seconds);  // clamped into the clip

  // Sends `voice`'s output into `through`'s block, ahead of that voice's
  // filters and output ring, so they hear it as their own; it then takes
  // `through`'s group. `through` need not be playing. 0 (or a voice that
  // goes away) sends it to its own group again. A voice cannot be sent
  // through itself or through a voice that is itself sent.
  void SetSend(VoiceId voice, VoiceId through);

  // Filters run in the order they were added. 0 for an invalid voice or an
  // empty filter.
  //
  // With `reads`, the filter listens on demand: a reader adds to the counter
  // each time it asks for what the filter keeps, and without an output device
  // (AdvanceWithoutOutput) the voice is rendered for that filter only in the
  // steps after the count changed, so a listener nobody reads costs no
  // rendering. The counter must outlive the filter; the mixer only reads it.
  FilterId AddFilter(VoiceId voice, AudioFilter filter, const std::atomic<uint64_t>* reads = nullptr);
  void RemoveFilter(VoiceId voice, FilterId filter);

  // The voice's newest output, oldest first: out.size() samples of
  // `channel`, as the voice contributed them to the mix (after its volume and
  // filters, before its group). The first read gives the voice an output
  // ring, which from then on is filled as the voice plays (with the null
  // device, this makes the voice render again); until then, and while the
  // voice is not playing, its output is silence. Playing a voice from its
  // start clears its ring. False (and `out` untouched) for an invalid voice,
  // a channel outside 0..Channels()-1 or more than kOutputRingFrames samples.
  bool ReadOutput(VoiceId voice, std::span<float> out, int channel);

  // --- Device side. Fills `out` with `frames` interleaved stereo frames and
  // advances the clock by them.
  void Render(float* out, int frames);
  // Everything Render() does except the output: voices, filters, output rings,
  // ends of clips and the clock move exactly as if `frames` frames had been
  // rendered.
  void AdvanceWithoutOutput(int frames);

 private:
  struct Voice;
  struct GroupState;

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  int FindGroupIndex(const std::string& name) const;
  int FindParameterIndex(const std::string& parameter) const;
  bool AddGroupLocked(const std::string& name, int parent, const std::string& volumeParameter);
  void AddDefaultGroups();
  void RenderBlock(float* out, int frames);
  void AdvanceBlock(int frames);
  void AdvanceClock(int frames);
  void RenderVoice(Voice& voice, float* block, int frames);
  void AdvanceVoice(Voice& voice, int frames);
  void ListenToBlock(Voice& voice, float* block, int frames);
  bool IsSent(const Voice& voice) const;
  bool RenderWithSends(Voice& voice, float* block, int frames);
  template <class F>
  void ForEachSend(const Voice& through, F&& visit);
  void ComputeGroupGains();

  mutable std::mutex mutex_;
  std::atomic<int> sampleRate_;
  std::atomic<double> dspTime_{0.0};
  std::vector<Voice> voices_;     // slots; a VoiceId names a slot and its generation
  std::vector<uint32_t> freeSlots_;
  std::vector<GroupState> groups_;     // a group's parent always comes before it
  std::vector<float> groupGains_;  // linear gain of each group's chain, per block
  std::vector<float> block_;       // one voice's block, kMaxBlockFrames frames
  std::vector<float> sendBlock_;   // a voice sent through it, before it is added
  FilterId nextFilterId_ = 1;
  uint64_t framesRendered_ = 0;    // since the last rate change
  double timeAtRateChange_ = 0.0;
};

}  // namespace eng
