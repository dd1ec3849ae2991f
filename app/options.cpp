/*
 * Turns argv into a ParsedOptions by letting CLI11 write straight into the fields of its Options.
 * Two validators defined here refuse bad counts and times while parsing runs. Help and errors are
 * not printed here: they come back as a message with an exit code, for the caller to print before
 * it stops. When no exit code is set, the options are ready to use.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

std::string HelpFooter() {
  std::ostringstream out;
  // The default step times 60 prints as 1, so the text reads "1/60 s" and follows the constant.
  out << "Without --dt a window steps in real time (frames clamped to " << kMaxRealDt
      << " s); --headless steps at " << kHeadlessDefaultDt * 60 << "/60 s.\n"
      << "Without --frames or an --input script that quits, a --headless run of a scene with a director\n"
      << "ends when its episode ends; in a scene with no episode underway it stops after "
      << kHeadlessCapSeconds << " s of game time.\n"
      << "--record ends with the episode (at its timeline's end, or its last clip or signal when that comes\n"
      << "first) and exits 1 when a file could not be written or the run ended before the episode did.\n";
  return out.str();
}

// A count of 1 or more, said briefly: the library's own range check quotes
// the largest double in full.
CLI::Validator CountFromOne() {
  return CLI::Validator(
      [](std::string& text) {
        int64_t value = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading blank or plus sign. "12x" stops before the end and a number
        // too big for int64_t sets ec, so both are refused, as is empty text.
        const auto [at, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && at == end && value >= 1 ? std::string() : std::string("must be a whole number, 1 or more");
      },
      "N >= 1");
}

// Seconds in [min, max]; "nan" and "inf" are refused (NaN slips past a range check).
CLI::Validator FiniteSeconds(double min, double max) {
  std::ostringstream range;
  range << "from " << min << " to " << max;
  return CLI::Validator(
      [min, max, range = range.str()](std::string& text) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // An end still at the start means no number was read; text left after it, as in "0.5s", is
        // refused too. 1e999 overflows to infinity and fails isfinite.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::string("must be a finite number");
        return value < min || value > max ? "must be " + range : std::string();
      },
      range.str());
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions result;
  // The options below are bound to these fields by reference, so result must outlive cli.
  Options& o = result.options;

  CLI::App cli{"quizshow: the quiz game", "quizshow"};
  cli.footer(HelpFooter());
  cli.add_option("--scene", o.scene, "Scene to open")->capture_default_str()->check([](const std::string& s) {
    return s.empty() ? std::string("the scene name is empty") : std::string();
  });
  cli.add_flag("--headless", o.headless, "No window, null audio device");
  cli.add_flag("--edit", o.edit, "Open the scene in edit mode: at rest, as the editor shows it");
  cli.add_option("--frames", o.frames, "Run N frames, then quit")->check(CountFromOne());
  cli.add_option("--dt", o.dt, "Fixed step in seconds")->check(FiniteSeconds(1e-6, 1.0));
  cli.add_option("--seed", o.seed, "Seed the random generator, so a run with --dt repeats exactly");
  cli.add_option("--input", o.inputFile, "JSON script of timed input commands")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshotFile, "Save a PNG of the last frame");
  cli.add_option("--width", o.width, "Window / screen width in pixels")->capture_default_str()->check(CLI::Range(16, 16384));
  cli.add_option("--height", o.height, "Window / screen height in pixels")->capture_default_str()->check(CLI::Range(16, 16384));
  cli.add_option("--content", o.contentDir, "Content folder")->capture_default_str()->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", o.dataDir, "Folder for the settings file");
  cli.add_option("--record", o.recordDir,
                 "Record an episode into DIR, one WAV file per audio source, then quit: the TV scene "
                 "given by --scene, else the stored current episode (episodio_<n>, n the stored current_episodio)")
      ->check([](const std::string& s) { return s.empty() ? std::string("the folder name is empty") : std::string(); })
      ->excludes("--edit");

  std::ostringstream out, err;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit writes the help to out with code 0, or the error to err with a nonzero code, so joining
    // both streams gives whichever was written.
    result.exitCode = cli.exit(e, out, err);
    result.messageIsError = result.exitCode != 0;
    result.message = out.str() + err.str();
  }
  // Asked after parsing, because o.scene alone cannot tell a typed "--scene MainMenu" from the
  // default.
  o.sceneGiven = cli.count("--scene") > 0;
  return result;
}

}  // namespace app
