#pragma once
// Runs the real quizshow binary for end-to-end tests: a throwaway content
// folder built from tests/app/data, the command's exit code and its output.
#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// tests/app/data in the source tree.
std::filesystem::path DataDir();
// Copies tests/app/data into `dir`/content and returns that path.
std::filesystem::path MakeContent(const TempDir& dir);
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// Whether a run's output `text` holds `line`.
inline bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }
// Runs quizshow with `args`, SDL held to its dummy video and audio drivers so
// no display or sound card is touched.
RunResult RunQuizshow(const std::vector<std::string>& args, const TempDir& dir);
// Runs quizshow with `args` where there is no display at all: no X or
// Wayland display and no video driver asked for.
RunResult RunQuizshowWithoutDisplay(const std::vector<std::string>& args, const TempDir& dir);
// Runs quizshow-tool with `args`.
RunResult RunTool(const std::vector<std::string>& args, const TempDir& dir);
// The same in a real window on a virtual X display (xvfb-run), sound on the
// dummy driver.
bool HaveXvfb();
RunResult RunQuizshowOnXvfb(const std::vector<std::string>& args, const TempDir& dir);

}  // namespace apptest
