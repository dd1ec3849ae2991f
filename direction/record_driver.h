#pragma once
// RecordDriver: records one episode run of an engine's scene, one WAV file
// per audio source of the scene, into one folder.
//
// Start takes over the director's automatic start: the episode starts with
// recording requested at the moment the director would have started it on
// its own (`ritardoAvvio` of game time after the scene's first frame), so a
// recorded run plays exactly as a played one; a director that does not start
// on its own, or one already past its first frame, starts on the next frame.
// When the director says the episode started and is being recorded, every audio
// source of its scene (inactive ones too: they record silence until they
// sound) gets a file named after its object's path, made one safe file-name
// component, all from one common start; when the episode ends the files are
// finished and Finished() turns true.
//
// The episode lasts until its timeline ends, or until its last clip or
// signal ends when that comes first: past it nothing more plays, so a
// timeline whose duration is absurdly long or that loops still ends its run.
// A recording that ends short of it (the timeline stopped early, the run
// ended first), one of an episode lasting 0 s, or one whose files could not
// all be written is an Error() that says how much was recorded and names
// every file that failed; each file stays a valid WAV of what it holds.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace eng {
class Engine;
class TimelineAsset;
class TimelinePlayer;
}  // namespace eng

namespace direction {

class RegiaController;
class WavScrittore;

class RecordDriver {
 public:
  RecordDriver(eng::Engine& engine, std::filesystem::path folder);
  ~RecordDriver();  // finishes a recording still running
  RecordDriver(const RecordDriver&) = delete;
  RecordDriver& operator=(const RecordDriver&) = delete;

  // Schedules the episode of the active scene; call it once the scene is
  // loaded, before its first frame. False, with Error() set, when the scene
  // has no director or its object is inactive; a start the director then
  // refuses sets Error() and Finished() when it comes.
  bool Start();
  // The run is over: a recording still running is finished, and Error() says
  // how much of the episode it holds. Nothing once Finished().
  void EndRun();
  // The episode ended and every file is finished, or the recording failed.
  bool Finished() const { return finished_; }
  // Why the recording could not start, failed or is incomplete; empty while all is well.
  const std::string& Error() const { return error_; }
  // The files being written (or written), in the order of the sources.
  const std::vector<std::filesystem::path>& Files() const { return files_; }
  // The episode's playhead and its length (see above), in seconds.
  double EpisodeTime() const;
  double EpisodeLength() const;
  // How much of the episode the finished files hold, in seconds.
  double RecordedTime() const { return recorded_; }

  // The file name for an object path, unique among `taken` (which it joins).
  static std::string FileNameFor(const std::string& objectPath, std::vector<std::string>& taken);

 private:
  void OnEpisodeStarted(RegiaController& regia);
  void OnEpisodeEnded(RegiaController& regia);
  bool IsOurs(const RegiaController& regia) const;
  eng::TimelinePlayer* Player() const;
  eng::Routine StartRecordingAfter(float wait);
  bool PlayedItAll();
  void StopRecording(double reached);
  void Fail(const std::string& why);

  eng::Engine& engine_;
  std::filesystem::path folder_;
  eng::Ref<RegiaController> regia_;
  eng::Connection started_, ended_;
  eng::RoutineHandle routine_;  // owned by the director: the start, then the watch for the end
  bool recording_ = false;
  bool stoppedAtEnd_ = false;  // this driver ended the episode at the end of its content
  double playhead_ = 0;        // the episode's playhead after the previous frame
  double recorded_ = 0;
  bool finished_ = false;
  std::string error_;
  std::vector<std::filesystem::path> files_;
  std::vector<std::shared_ptr<const WavScrittore>> writers_;
};

}  // namespace direction
