#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 384000;

float DbToGain(float dB) { return dB <= AudioMixer::kSilentDb ? 0.0f : std::pow(10.0f, dB / 20.0f); }

uint32_t SlotOf(VoiceId id) { return static_cast<uint32_t>(id & 0xffffffffu); }
uint32_t GenerationOf(VoiceId id) { return static_cast<uint32_t>(id >> 32); }

}  // namespace

struct AudioMixer::Voice {
  uint32_t generation = 1;
  bool alive = false;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playing = false;
  int group = 0;
  // Position in the clip: `frame` whole frames plus phase / SampleRate() of a
  // frame. Integer steps keep playback exact: a clip of F frames at rate f
  // lasts exactly F × SampleRate() / f output frames.
  int64_t frame = 0;
  int64_t phase = 0;
  struct Filter {
    FilterId id = 0;
    AudioFilter run;
    const std::atomic<uint64_t>* reads = nullptr;  // on demand: the reader's count of asks
    uint64_t readsSeen = 0;                        // that count at the end of the last step

    bool Wanted() const { return !reads || reads->load(std::memory_order_relaxed) != readsSeen; }
  };
  std::vector<Filter> filters;
  VoiceId send = 0;        // rendered into this voice's block instead of its group
  bool hasSends = false;   // some voice was sent through this one
  // Output ring: kOutputRingFrames interleaved frames once something has read
  // the voice's output, empty before. `ringWrite` is the frame slot the next
  // frame goes into.
  std::vector<float> ring;
  int ringWrite = 0;

  // Something would hear a block rendered now.
  bool HasListeners() const {
    return !ring.empty() || std::any_of(filters.begin(), filters.end(), [](const Filter& f) { return f.Wanted(); });
  }

  // The newest out.size() samples of `channel` from the ring, oldest first;
  // silence while the voice is not playing.
  void CopyNewest(std::span<float> out, int channel) const {
    if (!playing) {
      std::fill(out.begin(), out.end(), 0.0f);
      return;
    }
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < n; ++i) {
      const int slot = (ringWrite - n + i) & (kOutputRingFrames - 1);
      out[static_cast<size_t>(i)] = ring[static_cast<size_t>(slot) * kChannels + static_cast<size_t>(channel)];
    }
  }
  void Rewind() {
    frame = 0;
    phase = 0;
  }
};

struct AudioMixer::GroupState {
  std::string name;
  int parent;  // -1 for the root
  std::string parameter;
  float dB = 0.0f;
  float gain = 1.0f;
};

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(kDefaultSampleRate) {
  block_.resize(static_cast<size_t>(kMaxBlockFrames) * kChannels);
  sendBlock_.resize(block_.size());
  AddDefaultGroups();
  if (sampleRate != kDefaultSampleRate) SetSampleRate(sampleRate);
}

AudioMixer::~AudioMixer() = default;

// ---------------------------------------------------------------- format

bool AudioMixer::SetSampleRate(int sampleRate) {
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    Log::Warning("[Audio] Frequenza di campionamento rifiutata: " + std::to_string(sampleRate) + " Hz (ammessa da " +
                 std::to_string(kMinSampleRate) + " a " + std::to_string(kMaxSampleRate) + " Hz).");
    return false;
  }
  std::lock_guard lock(mutex_);
  const int old = SampleRate();
  if (old == sampleRate) return true;
  for (Voice& v : voices_) v.phase = v.phase * sampleRate / old;
  timeAtRateChange_ += static_cast<double>(framesRendered_) / old;
  framesRendered_ = 0;
  sampleRate_.store(sampleRate, std::memory_order_relaxed);
  return true;
}

void AudioMixer::Reset() {
  // Clips, filters and rings are released after the lock, as DestroyVoice()
  // does: what a filter owns may call into the mixer when it goes.
  std::vector<Voice> old;
  std::lock_guard lock(mutex_);
  old.reserve(voices_.size());
  freeSlots_.clear();
  for (uint32_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    const uint32_t generation = v.alive ? v.generation + 1 : v.generation;
    old.push_back(std::move(v));
    v = Voice{};
    v.generation = generation == 0 ? 1 : generation;
    freeSlots_.push_back(slot);
  }
  groups_.clear();
  groupGains_.clear();
  AddDefaultGroups();
  framesRendered_ = 0;
  timeAtRateChange_ = 0.0;
  dspTime_.store(0.0, std::memory_order_release);
}

// ---------------------------------------------------------------- groups

void AudioMixer::AddDefaultGroups() {
  AddGroupLocked("Master", -1, "MasterVolume");
  AddGroupLocked("Music", 0, "MusicVolume");
  AddGroupLocked("Fx", 0, "FxVolume");
}

int AudioMixer::FindGroupIndex(const std::string& name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AudioMixer::FindParameterIndex(const std::string& parameter) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].parameter == parameter) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::AddGroupLocked(const std::string& name, int parent, const std::string& volumeParameter) {
  groups_.push_back(GroupState{name, parent, volumeParameter});
  groupGains_.push_back(1.0f);
  return true;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent, const std::string& volumeParameter) {
  std::lock_guard lock(mutex_);
  const int parentIndex = FindGroupIndex(parent);
  if (name.empty() || FindGroupIndex(name) >= 0) {
    Log::Warning("[Audio] Nome di gruppo del mixer vuoto o già in uso: \"" + name + "\".");
    return false;
  }
  if (parentIndex < 0) {
    Log::Warning("[Audio] Gruppo del mixer sconosciuto: \"" + parent + "\".");
    return false;
  }
  if (volumeParameter.empty() || FindParameterIndex(volumeParameter) >= 0) {
    Log::Warning("[Audio] Nome di parametro del mixer vuoto o già in uso: \"" + volumeParameter + "\".");
    return false;
  }
  return AddGroupLocked(name, parentIndex, volumeParameter);
}

bool AudioMixer::HasGroup(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return FindGroupIndex(name) >= 0;
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
  if (std::isnan(dB)) {
    Log::Warning("[Audio] Valore non numerico per il parametro del mixer \"" + parameter + "\".");
    return false;
  }
  std::lock_guard lock(mutex_);
  const int index = FindParameterIndex(parameter);
  if (index < 0) {
    Log::Warning("[Audio] Parametro del mixer sconosciuto: \"" + parameter + "\".");
    return false;
  }
  GroupState& g = groups_[static_cast<size_t>(index)];
  g.dB = std::clamp(dB, kSilentDb, kMaxDb);
  g.gain = DbToGain(g.dB);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float* dB) const {
  std::lock_guard lock(mutex_);
  const int index = FindParameterIndex(parameter);
  if (index < 0 || !dB) return false;
  *dB = groups_[static_cast<size_t>(index)].dB;
  return true;
}

// ---------------------------------------------------------------- voices

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  const uint32_t slot = SlotOf(id);
  if (slot >= voices_.size()) return nullptr;
  Voice& v = voices_[slot];
  return v.alive && v.generation == GenerationOf(id) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

VoiceId AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[slot];
  v.alive = true;
  return (static_cast<VoiceId>(v.generation) << 32) | slot;
}

void AudioMixer::DestroyVoice(VoiceId id) {
  // The clip and filters are released after the lock, outside the mixer's
  // critical section.
  Voice old;
  {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    const uint32_t next = v->generation + 1;
    old = std::move(*v);
    *v = Voice{};
    v->generation = next == 0 ? 1 : next;
    freeSlots_.push_back(SlotOf(id));
  }
}

bool AudioMixer::IsValid(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return Find(id) != nullptr;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size() - freeSlots_.size());
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->clip.swap(clip);  // the old clip is released after the lock
    v->playing = false;
    v->Rewind();
  }
}

std::shared_ptr<const AudioClip> AudioMixer::Clip(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? v->clip : nullptr;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  if (std::isnan(volume)) return;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::Volume(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? v->volume : 0.0f;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

bool AudioMixer::Loop(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->loop;
}

bool AudioMixer::SetGroup(VoiceId id, const std::string& group) {
  std::lock_guard lock(mutex_);
  const int index = FindGroupIndex(group);
  if (index < 0) {
    Log::Warning("[Audio] Gruppo del mixer sconosciuto: \"" + group + "\".");
    return false;
  }
  Voice* v = Find(id);
  if (!v) return false;
  v->group = index;
  return true;
}

std::string AudioMixer::Group(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? groups_[static_cast<size_t>(v->group)].name : std::string();
}

void AudioMixer::Play(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || !v->clip) return;
  v->Rewind();
  v->playing = true;
  std::fill(v->ring.begin(), v->ring.end(), 0.0f);
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->playing = false;
    v->Rewind();
  }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->playing;
}

double AudioMixer::Time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  if (!v || !v->clip) return 0.0;
  const double frames = static_cast<double>(v->frame) + static_cast<double>(v->phase) / SampleRate();
  return frames / v->clip->Frequency();
}

void AudioMixer::SetTime(VoiceId id, double seconds) {
  if (std::isnan(seconds)) return;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || !v->clip) return;
  // In whole phase steps, rounded, so that a time read back from Time() lands
  // on the same frame.
  const int64_t rate = SampleRate();
  const double limit = static_cast<double>(v->clip->Samples()) * static_cast<double>(rate);
  const double units = std::clamp(std::round(seconds * v->clip->Frequency() * static_cast<double>(rate)), 0.0, limit);
  const auto position = static_cast<int64_t>(units);
  v->frame = position / rate;
  v->phase = position % rate;
}

FilterId AudioMixer::AddFilter(VoiceId id, AudioFilter filter, const std::atomic<uint64_t>* reads) {
  if (!filter) return 0;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v) return 0;
  const FilterId fid = nextFilterId_++;
  // A new on-demand filter starts as asked for, so it hears the next step.
  v->filters.push_back({fid, std::move(filter), reads, reads ? reads->load(std::memory_order_relaxed) - 1 : 0});
  return fid;
}

void AudioMixer::RemoveFilter(VoiceId id, FilterId filter) {
  AudioFilter removed;  // destroyed after the lock
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v) return;
  auto it = std::find_if(v->filters.begin(), v->filters.end(), [&](const auto& f) { return f.id == filter; });
  if (it == v->filters.end()) return;
  removed = std::move(it->run);
  v->filters.erase(it);
}

bool AudioMixer::ReadOutput(VoiceId id, std::span<float> out, int channel) {
  if (out.size() > static_cast<size_t>(kOutputRingFrames) || channel < 0 || channel >= kChannels) return false;
  std::vector<float> fresh;  // released after the lock
  {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return false;
    if (!v->ring.empty()) {
      v->CopyNewest(out, channel);
      return true;
    }
  }
  // The first read: the ring is allocated outside the lock, then installed.
  fresh.assign(static_cast<size_t>(kOutputRingFrames) * kChannels, 0.0f);
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v) return false;
  if (v->ring.empty()) {
    v->ring.swap(fresh);
    v->ringWrite = 0;
  }
  v->CopyNewest(out, channel);
  return true;
}

// ---------------------------------------------------------------- rendering

void AudioMixer::Render(float* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kMaxBlockFrames);
    RenderBlock(out, n);
    out += static_cast<size_t>(n) * kChannels;
    frames -= n;
  }
}

void AudioMixer::AdvanceWithoutOutput(int frames) {
  // Block by block like Render(), so that listeners get the same blocks and
  // read the same clock.
  while (frames > 0) {
    const int n = std::min(frames, kMaxBlockFrames);
    AdvanceBlock(n);
    frames -= n;
  }
  // An on-demand filter asked for during the step heard all of it; it is
  // wanted again once its reader asks again.
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    for (auto& f : v.filters)
      if (f.reads) f.readsSeen = f.reads->load(std::memory_order_relaxed);
}

void AudioMixer::ComputeGroupGains() {
  for (size_t i = 0; i < groups_.size(); ++i) {
    const int parent = groups_[i].parent;
    groupGains_[i] = groups_[i].gain * (parent >= 0 ? groupGains_[static_cast<size_t>(parent)] : 1.0f);
  }
}

void AudioMixer::AdvanceClock(int frames) {
  framesRendered_ += static_cast<uint64_t>(frames);
  dspTime_.store(timeAtRateChange_ + static_cast<double>(framesRendered_) / SampleRate(), std::memory_order_release);
}

void AudioMixer::RenderBlock(float* out, int frames) {
  const size_t count = static_cast<size_t>(frames) * kChannels;
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(mutex_);
  ComputeGroupGains();
  float* block = block_.data();
  for (Voice& v : voices_) {
    if (!v.alive || IsSent(v) || !RenderWithSends(v, block, frames)) continue;
    ListenToBlock(v, block, frames);
    const float gain = groupGains_[static_cast<size_t>(v.group)];
    for (size_t i = 0; i < count; ++i) out[i] += block[i] * gain;
  }
  AdvanceClock(frames);
}

void AudioMixer::AdvanceBlock(int frames) {
  std::lock_guard lock(mutex_);
  float* block = block_.data();
  for (Voice& v : voices_) {
    if (!v.alive || IsSent(v)) continue;
    if (v.HasListeners()) {
      if (RenderWithSends(v, block, frames)) ListenToBlock(v, block, frames);
      continue;
    }
    if (v.playing) AdvanceVoice(v, frames);
    ForEachSend(v, [&](Voice& sent) { AdvanceVoice(sent, frames); });
  }
  AdvanceClock(frames);
}

// A voice sent through one that has gone plays in its own group again.
bool AudioMixer::IsSent(const Voice& v) const { return v.send && Find(v.send); }

template <class F>
void AudioMixer::ForEachSend(const Voice& through, F&& visit) {
  if (!through.hasSends) return;
  for (Voice& sent : voices_)
    if (sent.alive && sent.playing && sent.send && Find(sent.send) == &through) visit(sent);
}

// The voice's block with what is sent through it added; false when nothing
// sounded, so the caller can skip the block.
bool AudioMixer::RenderWithSends(Voice& v, float* block, int frames) {
  const size_t count = static_cast<size_t>(frames) * kChannels;
  bool sounded = false;
  if (v.playing) {
    RenderVoice(v, block, frames);
    sounded = true;
  }
  ForEachSend(v, [&](Voice& sent) {
    if (!sounded) std::fill(block, block + count, 0.0f);
    float* scratch = sendBlock_.data();
    RenderVoice(sent, scratch, frames);
    for (size_t i = 0; i < count; ++i) block[i] += scratch[i];
    sounded = true;
  });
  return sounded;
}

void AudioMixer::SetSend(VoiceId voice, VoiceId through) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v) return;
  Voice* target = through ? Find(through) : nullptr;
  if (target == v || (target && target->send)) target = nullptr;
  v->send = target ? through : 0;
  if (target) {
    target->hasSends = true;
    v->group = target->group;
  }
}

void AudioMixer::ListenToBlock(Voice& v, float* block, int frames) {
  for (auto& filter : v.filters) filter.run(block, frames, kChannels);
  if (v.ring.empty()) return;
  // Into the ring in at most two runs: up to its end, then from its start.
  int done = 0;
  while (done < frames) {
    const int run = std::min(frames - done, kOutputRingFrames - v.ringWrite);
    std::copy_n(block + static_cast<size_t>(done) * kChannels, static_cast<size_t>(run) * kChannels,
                v.ring.begin() + static_cast<std::ptrdiff_t>(v.ringWrite) * kChannels);
    v.ringWrite = (v.ringWrite + run) & (kOutputRingFrames - 1);
    done += run;
  }
}

// Moves the voice on by `frames` output frames as RenderVoice() would,
// without producing its samples. The position is kept in units of
// 1 / (clip rate × output rate) s, so this is the same integer arithmetic as
// stepping frame by frame.
void AudioMixer::AdvanceVoice(Voice& v, int frames) {
  const int64_t total = v.clip->Samples();
  const int64_t rate = SampleRate();
  const int64_t end = total * rate;
  const int64_t position = v.frame * rate + v.phase;
  if (v.loop && total > 0) {
    const int64_t moved = (position % end + static_cast<int64_t>(frames) * v.clip->Frequency()) % end;
    v.frame = moved / rate;
    v.phase = moved % rate;
    return;
  }
  // A voice that does not loop ends on the first frame that reaches the end.
  const int64_t moved = position + static_cast<int64_t>(frames) * v.clip->Frequency();
  if (v.frame >= total || moved >= end) {
    v.playing = false;
    v.Rewind();
    return;
  }
  v.frame = moved / rate;
  v.phase = moved % rate;
}

void AudioMixer::RenderVoice(Voice& v, float* block, int frames) {
  const AudioClip& clip = *v.clip;
  const float* data = clip.Data();
  const int64_t channels = clip.Channels();
  const int64_t total = clip.Samples();
  const int64_t rate = SampleRate();
  const int64_t step = clip.Frequency();
  const float volume = v.volume;

  int i = 0;
  auto atEnd = [&] {
    if (v.frame < total) return false;
    if (v.loop && total > 0) {
      v.frame %= total;
      return false;
    }
    v.playing = false;
    v.Rewind();
    return true;
  };
  if (!atEnd()) {
    if (step == rate && v.phase == 0) {
      // Clip at the output rate, on a frame: a straight copy, run by run up
      // to the end of the clip.
      while (i < frames) {
        const int run = static_cast<int>(std::min<int64_t>(frames - i, total - v.frame));
        const float* src = data + v.frame * channels;
        float* dst = block + 2 * static_cast<size_t>(i);
        if (channels == 1) {
          for (int k = 0; k < run; ++k) dst[2 * k] = dst[2 * k + 1] = src[k] * volume;
        } else {
          for (int k = 0; k < run; ++k) {
            dst[2 * k] = src[k * channels] * volume;
            dst[2 * k + 1] = src[k * channels + 1] * volume;
          }
        }
        i += run;
        v.frame += run;
        if (atEnd()) break;
      }
    } else {
      while (i < frames) {
        // Linear interpolation between this frame and the next; at the end of
        // a looping clip the next frame is its first.
        const int64_t next = v.frame + 1 < total ? v.frame + 1 : (v.loop ? 0 : v.frame);
        const float* a = data + v.frame * channels;
        const float* b = data + next * channels;
        const float t = static_cast<float>(v.phase) / static_cast<float>(rate);
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
        block[2 * i] = left * volume;
        block[2 * i + 1] = right * volume;
        ++i;
        v.phase += step;
        if (v.phase >= rate) {
          v.frame += v.phase / rate;
          v.phase %= rate;
        }
        if (atEnd()) break;
      }
    }
  }
  std::fill(block + 2 * static_cast<size_t>(i), block + 2 * static_cast<size_t>(frames), 0.0f);
}

}  // namespace eng
