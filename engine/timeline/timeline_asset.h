#pragma once
// Timeline assets: files under content/ (found by name like other text
// resources) that hold tracks of timed clips and signals. A timeline player
// (timeline_player.h) binds each track to a scene object and plays them.
//
//   {"duration": 12.5,                       optional: else the last end (also,
//                                            with a warning, for 0 with clips
//                                            or signals and for over a day)
//    "tracks": [
//      {"name": "Regia", "kind": "signal", "muted": false,
//       "signals": [{"time": 1, "type": "EpisodioController", "op": "StartQuizGame", "arg": 0}]},
//      {"name": "Voce", "kind": "audio",
//       "clips": [{"start": 2, "end": 5, "asset": "host_line_1", "loop": false,
//                  "clipIn": 0, "speed": 1}]},
//      {"name": "Luci", "kind": "animation",
//       "clips": [{"start": 0, "end": 4, "curves": [
//          {"path": "Faro", "type": "TvStudioLight", "field": "intensity",
//           "keys": [[0, 0], [2, 1]]}]}]},
//      {"name": "Ballerini", "kind": "activation", "clips": [{"start": 3, "end": 8}]}]}
//
// Times are seconds (double). Within a track, clips are sorted by start and
// do not overlap; signals are sorted by time. A file that breaks a rule (a
// key twice in one object included) is refused whole with a TimelineError
// naming the file and the place; a member the format does not have is named
// in a warning and ignored.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace eng {

class AudioClip;
class Resources;

class TimelineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TrackKind { Signal, Audio, Animation, Activation };
const char* TrackKindName(TrackKind kind);

// A field of a component on (or below) the track's bound object, driven by
// keys of (local time, value). Values are numbers or arrays of numbers (a
// colour); between keys they interpolate linearly, outside they hold.
struct AnimationCurve {
  std::string path;   // below the bound object; "" is the object itself
  std::string type;   // registered component type
  std::string field;  // designer field
  std::vector<double> times;
  std::vector<std::vector<double>> values;  // one entry per key, all of one width

  double Duration() const { return times.empty() ? 0 : times.back(); }
  // How many numbers each value holds.
  size_t Width() const { return values.empty() ? 0 : values.front().size(); }
  // The value at `time` (local to the clip) into `out`, Width() numbers.
  void Sample(double time, std::vector<double>& out) const;
};

struct TimelineClip {
  double start = 0;
  double end = 0;
  std::string asset;   // audio: the sound's name
  bool loop = false;   // audio: the clip's sound loops within the clip
  double clipIn = 0;   // local time at the clip's start
  double speed = 1;
  std::shared_ptr<const AudioClip> audio;  // audio tracks: the loaded sound, or null
  std::vector<AnimationCurve> curves;      // animation tracks

  double Duration() const { return end - start; }
  bool Covers(double t) const { return start <= t && t < end; }
  // The clip's own time at timeline time `t`: offset by start, clip-in and
  // speed. Looping audio wraps by the sound's length.
  double LocalTime(double t) const;
};

struct TimelineSignal {
  double time = 0;
  std::string type;       // component type on the bound object
  std::string operation;  // public operation
  Arg arg;                // none, bool, int, float or text
};

struct TimelineTrack {
  std::string name;
  TrackKind kind = TrackKind::Signal;
  bool muted = false;
  std::vector<TimelineClip> clips;
  std::vector<TimelineSignal> signals;

  // The index of the clip that covers `t` (clips are sorted and apart, so
  // there is at most one), or clips.size() when none does.
  size_t ClipAt(double t) const;
  // The index of the first signal at or after `t`.
  size_t FirstSignalFrom(double t) const;
};

class TimelineAsset {
 public:
  // Reads a timeline from JSON text; `file` names it in errors. Audio clips
  // are loaded through `loadAudio` (null: none are loaded).
  using AudioLoader = std::function<std::shared_ptr<const AudioClip>(const std::string& name)>;
  static std::shared_ptr<TimelineAsset> Parse(const std::string& name, const std::string& text,
                                              const std::string& file, AudioLoader loadAudio);
  // The resource `name` of `resources` (<root>/**/name.json); null and a warning naming the
  // file when it is missing or broken.
  static std::shared_ptr<const TimelineAsset> Load(Resources& resources, const std::string& name,
                                                   AudioLoader loadAudio);

  const std::string& Name() const { return name_; }
  // The file it was read from, as its errors and warnings name it.
  const std::string& File() const { return file_; }
  double Duration() const { return duration_; }
  // Where the last clip ends or the last signal fires; 0 when it holds none.
  // The duration may lie before it (a cut last shot) or after it.
  double ContentEnd() const { return contentEnd_; }
  const std::vector<TimelineTrack>& Tracks() const { return tracks_; }
  const TimelineTrack* FindTrack(const std::string& trackName) const;

 private:
  std::string name_;
  std::string file_;
  double duration_ = 0;
  double contentEnd_ = 0;
  std::vector<TimelineTrack> tracks_;
};

}  // namespace eng
