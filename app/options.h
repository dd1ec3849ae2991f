#pragma once
// The quizshow command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The scene the game opens when --scene is not given.
inline constexpr const char* kDefaultScene = "MainMenu";
// A headless run with neither --frames nor an input script that quits ends
// with the episode of its scene's director; in a scene with no episode
// underway it stops after this much game time, so a run can never hang.
inline constexpr double kHeadlessCapSeconds = 60.0;
// A headless run without --dt steps at this rate: there is no display to keep
// pace with, and fixed steps make scripted runs repeatable.
inline constexpr double kHeadlessDefaultDt = 1.0 / 60.0;
// Real-time frames longer than this (a breakpoint, a stalled disk) are
// clamped so the game does not jump ahead.
inline constexpr double kMaxRealDt = 0.1;

struct Options {
  std::string scene = kDefaultScene;
  bool sceneGiven = false;  // --scene was on the command line
  bool headless = false;
  bool edit = false;  // open the scene in edit mode, at rest
  std::optional<int64_t> frames;  // run this many frames, then quit
  std::optional<double> dt;       // fixed step in seconds; else real time
  std::optional<uint32_t> seed;   // seeds the engine's random generator for a repeatable run
  std::string inputFile;
  std::string screenshotFile;  // PNG of the last frame
  int width = 1280;
  int height = 720;
  std::string contentDir = QS_CONTENT_DIR;
  std::string dataDir;  // settings folder override; empty for the user's data folder
  std::string recordDir;  // record an episode into this folder, then quit
};

// What parsing decided: run with `options`, or stop at once with `exitCode`
// after printing `message` (the help text, or the error with a usage hint).
struct ParsedOptions {
  Options options;
  std::optional<int> exitCode;
  std::string message;
  bool messageIsError = false;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace app
