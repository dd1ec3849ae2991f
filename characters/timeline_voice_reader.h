#pragma once
// TimelineVoiceReader: the voice lip sync's preferred samples. It reads the
// audio clips that moving timelines play, at their playheads, on audio tracks
// bound to the character's audio source, straight from the clips' sample
// data: the window ends exactly at the playhead, whatever the audio latency,
// the source's volume or the mixer do.
//
// Players are taken at each rebinding (every one in the loaded scenes,
// inactive ones included, in play only) and remembered by id, never by
// address, so a destroyed player and a new one in its memory are not
// confused. A player is read only once its time has moved since the last
// read: one seen for the first time, paused or stopped is not.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/entity.h"

namespace eng {
class AudioSource;
class Engine;
class TimelinePlayer;
}  // namespace eng

namespace characters {

class TimelineVoiceReader {
 public:
  // Takes the timeline players of `engine`'s loaded scenes; none outside play.
  void Rebind(eng::Engine& engine);
  // The mono mix of the clips under the playheads into `destination` (its
  // length is the window), and their rate into `sampleRate`. False, with
  // `destination` untouched, when no clip was read.
  bool Read(std::span<float> destination, int& sampleRate, const eng::AudioSource* source);

  size_t PlayerCount() const { return directors_.size(); }

 private:
  bool Moved(const eng::TimelinePlayer& player);

  std::vector<eng::Ref<eng::TimelinePlayer>> directors_;
  std::unordered_map<uint64_t, double> lastDirectorTimes_;
};

}  // namespace characters
