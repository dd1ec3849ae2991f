#pragma once
// The --record run: opens the current episode scene, starts its episode with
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

class RecordSession {
 public:
  // Throws std::runtime_error, naming the folder, when it cannot be made.
  RecordSession(eng::Engine& engine, const std::filesystem::path& folder, std::FILE* progress = stderr);
  ~RecordSession();
  RecordSession(const RecordSession&) = delete;
  RecordSession& operator=(const RecordSession&) = delete;

  // Once the scene is loaded, before its first frame: the episode starts
  // when its director would start it in a played run.
  void Begin();
  // After every frame: the progress line.
  void AfterFrame();
  bool Done() const;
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
