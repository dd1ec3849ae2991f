#pragma once
// The --record run: opens the episode scene, starts its episode with
// recording requested, shows the episode's progress on the terminal, and
// ends the run when the episode has ended and its files are finished.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace direction {
class RecordDriver;
}
namespace eng {
class Engine;
}

namespace app {

// "episodio_<n>" for the "current_episodio" stored in `engine` (1 when none is stored).
std::string CurrentEpisodeScene(eng::Engine& engine);
// The scenes of `sceneFolder` that hold a director, sorted and comma-separated
// ("(none)" when there are none): what a --record error offers instead.
std::string TvScenes(const std::filesystem::path& sceneFolder);

class RecordSession {
 public:
  // Throws std::runtime_error, naming the folder, when it cannot be made.
  RecordSession(eng::Engine& engine, const std::filesystem::path& folder, std::FILE* progress = stderr);
  ~RecordSession();
  RecordSession(const RecordSession&) = delete;
  RecordSession& operator=(const RecordSession&) = delete;

  // Once the scene is loaded, before its first frame: the episode starts
  // when its director would start it in a played run. False, with Error()
  // set, when the scene has no director that can start.
  bool Begin();
  // After every frame: the progress line.
  void AfterFrame();
  bool Done() const;
  // The run is over: a recording still running is finished (Error() then
  // says how much of the episode it holds).
  void End();
  // Empty when the recording went well.
  std::string Error() const;

 private:
  void ShowProgress(bool last);

  std::unique_ptr<direction::RecordDriver> driver_;
  std::FILE* progress_;
  bool tty_;
  long shown_ = -1;  // the last progress step printed
};

}  // namespace app
