/*
 * Mixes to mono the stretch of sound around the playhead of timelines that have moved. Rebinding
 * collects the players; each read then walks from player to track to clip, dropping whatever is
 * disabled, muted, bound elsewhere or without loaded samples. The last time seen for a player id
 * is kept between reads and updated by them, so a second read at the same playhead finds nothing.
 */
#include "characters/timeline_voice_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_player.h"

namespace characters {

void TimelineVoiceReader::Rebind(eng::Engine& engine) {
  // Only the list is cleared: the times in lastDirectorTimes_ outlive it, so a player already
  // known is not taken for a new one.
  directors_.clear();
  if (!engine.IsPlaying()) return;
  for (eng::TimelinePlayer* p : eng::FindObjectsOfType<eng::TimelinePlayer>(engine, true)) directors_.emplace_back(p);
}

bool TimelineVoiceReader::Moved(const eng::TimelinePlayer& player) {
  const double t = player.time();
  const auto [it, first] = lastDirectorTimes_.try_emplace(player.Id(), t);
  if (first) return false;
  const bool moved = std::abs(t - it->second) > 1e-6;
  it->second = t;
  return moved;
}

bool TimelineVoiceReader::Read(std::span<float> destination, int& sampleRate, const eng::AudioSource* source) {
  sampleRate = 0;
  if (directors_.empty()) return false;
  const int n = static_cast<int>(destination.size());
  bool found = false;
  for (const eng::Ref<eng::TimelinePlayer>& ref : directors_) {
    const eng::TimelinePlayer* player = ref.get();
    if (!player || !player->IsActiveAndEnabled() || !player->PlayableAsset()) continue;
    // Moved stores the time it compares, so it is asked once per player and read; a second call
    // here would answer false.
    if (!Moved(*player)) continue;
    const double t = player->time();
    for (const eng::TimelineTrack& track : player->PlayableAsset()->Tracks()) {
      if (track.kind != eng::TrackKind::Audio || track.muted) continue;
      const eng::Object* bound = player->GetBinding(track.name);
      if (!source || !bound || bound != source->object()) continue;
      for (const eng::TimelineClip& clip : track.clips) {
        if (!clip.Covers(t)) continue;
        const eng::AudioClip* audio = clip.audio.get();
        if (!audio || audio->Samples() < n) continue;
        if (audio->LoadState() != eng::AudioDataLoadState::Loaded && !audio->LoadAudioData()) continue;
        // LocalTime wraps a looping clip by the sound's length.
        const double local = clip.LocalTime(t);
        const double frame = local * audio->Frequency();
        // Checked as a double first: a wild clip-in or speed must not
        // overflow the conversion.
        if (!(frame >= 1) || frame > audio->Samples()) continue;
        const int pos = static_cast<int>(frame);
        // With n 2048, frame 5000 gives offset 2952; frame 300 is held at offset 0, so the clip's
        // first 2048 frames are read.
        const int offset = std::clamp(pos - n, 0, audio->Samples() - n);
        const int ch = std::max(audio->Channels(), 1);
        // Read in place: offset + n lies inside the clip, checked above.
        const float* data = audio->Data() + static_cast<size_t>(offset) * static_cast<size_t>(ch);
        // Cleared at the first usable clip only: later clips add to the mix, and without one the
        // buffer stays as it was.
        if (!found) std::fill(destination.begin(), destination.end(), 0.0f);
        if (ch == 1) {
          for (int i = 0; i < n; ++i) destination[static_cast<size_t>(i)] += data[i];
        } else {
          for (int i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < ch; ++c) sum += data[static_cast<size_t>(i * ch + c)];
            // Averaging makes a stereo frame of 0.4 and 0.2 count as 0.3 rather than 0.6.
            destination[static_cast<size_t>(i)] += sum / static_cast<float>(ch);
          }
        }
        sampleRate = audio->Frequency();
        found = true;
      }
    }
  }
  return found;
}

}  // namespace characters
