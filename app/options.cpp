#include "app/options.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace app {

namespace {

std::string HelpFooter() {
  std::ostringstream out;
  out << "Without --dt a window steps in real time (frames clamped to " << kMaxRealDt
      << " s); --headless steps at " << kHeadlessDefaultDt * 60 << "/60 s.\n"
      << "A --headless run needs --frames or an --input script that quits; otherwise it stops after "
      << kHeadlessCapSeconds << " s of game time.";
  return out.str();
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions result;
  Options& o = result.options;

  CLI::App cli{"quizshow: the quiz game", "quizshow"};
  cli.footer(HelpFooter());
  cli.add_option("--scene", o.scene, "Scene to open")->capture_default_str()->check([](const std::string& s) {
    return s.empty() ? std::string("the scene name is empty") : std::string();
  });
  cli.add_flag("--headless", o.headless, "No window, null audio device");
  cli.add_flag("--edit", o.edit, "Open the scene in edit mode: at rest, as the editor shows it");
  cli.add_option("--frames", o.frames, "Run N frames, then quit")->check(CLI::PositiveNumber);
  cli.add_option("--dt", o.dt, "Fixed step in seconds")->check(CLI::Range(1e-6, 1.0));
  cli.add_option("--seed", o.seed, "Seed the random generator, so a run with --dt repeats exactly");
  cli.add_option("--input", o.inputFile, "JSON script of timed input commands")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshotFile, "Save a PNG of the last frame");
  cli.add_option("--width", o.width, "Window / screen width in pixels")->capture_default_str()->check(CLI::Range(16, 16384));
  cli.add_option("--height", o.height, "Window / screen height in pixels")->capture_default_str()->check(CLI::Range(16, 16384));
  cli.add_option("--content", o.contentDir, "Content folder")->capture_default_str()->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", o.dataDir, "Folder for the settings file");
  cli.add_option("--record", o.recordDir,
                 "Record the current episode (episodio_<n>, n the stored current_episodio) into DIR, "
                 "one WAV file per audio source, then quit")
      ->check([](const std::string& s) { return s.empty() ? std::string("the folder name is empty") : std::string(); })
      ->excludes("--edit");

  std::ostringstream out, err;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exitCode = cli.exit(e, out, err);
    result.messageIsError = result.exitCode != 0;
    result.message = out.str() + err.str();
  }
  return result;
}

}  // namespace app
