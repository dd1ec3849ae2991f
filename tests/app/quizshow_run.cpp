/*
 * Runs the binaries under test as child processes through the shell and returns their exit code
 * and output as strings. The public runners differ only in the environment settings or wrapper
 * command they put in front; all of them end in Run, which builds the command line, waits for it
 * and reads back the two output files. Those files have fixed names inside the caller's TempDir,
 * so a second run in the same folder overwrites them, and two runs must not share a folder at the
 * same time.
 */
#include "quizshow_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace apptest {

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and reopens, turning it's into 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("qs-app-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing when something cannot be removed.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path DataDir() { return fs::path(QS_CONTENT_DIR).parent_path() / "tests" / "app" / "data"; }

fs::path MakeContent(const TempDir& dir) {
  const fs::path content = dir / "content";
  // Existing files are not overwritten but raise an exception, so call this once per TempDir.
  fs::copy(DataDir(), content, fs::copy_options::recursive);
  return content;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

namespace {
RunResult Run(const std::string& prefix, const std::vector<std::string>& args, const TempDir& dir,
              const char* binary = QS_QUIZSHOW_BIN) {
  // The prefix stays unquoted because the shell must read its assignments and wrapper commands.
  std::string cmd = prefix + " " + Quote(binary);
  for (const std::string& a : args) cmd += " " + Quote(a);
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(cmd.c_str());
  RunResult r;
  // Real exit codes run from 0 to 255, so -1 unmistakably means that the shell did not exit
  // normally or could not be started.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}
}  // namespace

RunResult RunQuizshow(const std::vector<std::string>& args, const TempDir& dir) {
  return Run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", args, dir);
}

RunResult RunQuizshowWithoutDisplay(const std::vector<std::string>& args, const TempDir& dir) {
  // The timeout keeps a run that would wait for ever from stalling the suite.
  return Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20", args, dir);
}

RunResult RunTool(const std::vector<std::string>& args, const TempDir& dir) { return Run("", args, dir, QS_TOOL_BIN); }

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The -a option picks a free display number, so a display already in use does not get in the way.
RunResult RunQuizshowOnXvfb(const std::vector<std::string>& args, const TempDir& dir) {
  // The X and GL driver libraries keep a few allocations to exit; under
  // AddressSanitizer those would fail the run, though none is ours (the
  // headless runs keep leak checking).
  return Run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24'", args, dir);
}

}  // namespace apptest
