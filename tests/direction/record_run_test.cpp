// quizshow --record: the current episode recorded headless, one WAV file per
// audio source that libsndfile and soxi read, the same files on every run,
// and clear errors for folders and episodes that cannot be recorded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "direction/record_driver.h"
#include "direction/wav_test_support.h"
#include "engine/audio_test_support.h"

namespace {

namespace fs = std::filesystem;
using eng::audiotest::TempDir;

struct RecordResult {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

RecordResult Record(const TempDir& dir, const std::string& folder, const std::string& extra = "") {
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(QS_QUIZSHOW_BIN) +
                          " --headless --dt 0.015625 --data-dir " + Quote(data.string()) + " --record " +
                          Quote(folder) + " " + extra + " >" + Quote((dir.path() / "out.txt").string()) + " 2>" +
                          Quote((dir.path() / "err.txt").string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir.path() / "out.txt"),
          ReadText(dir.path() / "err.txt")};
}

std::vector<fs::path> WavFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RecordRun, RecordsEveryAudioSourceOfTheEpisodeTheSameWayEachTime) {
  TempDir dir;
  const fs::path first = dir.path() / "uno", second = dir.path() / "due";
  const RecordResult a = Record(dir, first.string());
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_NE(a.err.find("registrazione: 0.0 s / "), std::string::npos) << a.err;
  const RecordResult b = Record(dir, second.string());
  ASSERT_EQ(b.exitCode, 0) << b.err;

  const auto files = WavFiles(first);
  ASSERT_GE(files.size(), 3u);
  int64_t frames = -1;
  bool someSound = false;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    EXPECT_EQ(f.extension(), ".wav");
    const auto r = wavtest::ReadWav(f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.rate, 48000);
    if (frames < 0) frames = r.frames;
    EXPECT_EQ(r.frames, frames);  // one common start, one stop
    wavtest::ExpectConsistent(f, 2, r.frames);
    for (float s : r.samples) someSound = someSound || s != 0.0f;
    EXPECT_EQ(wavtest::ReadBytes(f), wavtest::ReadBytes(second / f.filename()));
    // soxi reads it without a warning.
    const std::string soxi = "soxi " + Quote(f.string()) + " >/dev/null 2>" + Quote((dir.path() / "soxi.txt").string());
    EXPECT_EQ(std::system(soxi.c_str()), 0);
    EXPECT_EQ(ReadText(dir.path() / "soxi.txt"), "");
  }
  EXPECT_TRUE(someSound);
  EXPECT_GT(frames, 48000 * 10);
}

TEST(RecordRun, FoldersAndEpisodesThatCannotBeRecordedAreClearErrors) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  {
    const std::string folder = (dir.path() / "file" / "sotto").string();
    const RecordResult r = Record(dir, folder);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot create the recording folder " + folder), std::string::npos) << r.err;
  }
  {
    const RecordResult r = Record(dir, (dir.path() / "file").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find((dir.path() / "file").string()), std::string::npos) << r.err;
  }
  {
    // A stored episode that has no scene.
    fs::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "settings.json")
        << R"({"current_episodio": {"type": "int", "value": 9}})";
    const RecordResult r = Record(dir, (dir.path() / "out").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("episodio_9"), std::string::npos) << r.err;
  }
}

TEST(RecordRun, FileNamesAreOneSafeComponentAndUnique) {
  std::vector<std::string> taken;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Presentatore/Voce", "Presentatore_Voce.wav"},
      {"Presentatore/Voce", "Presentatore_Voce_2.wav"},
      {"../..", ".__._.wav"},
      {"a\nb", "a_b.wav"},
      {"", "_.wav"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(direction::RecordDriver::NomePerOggetto(path, taken), name);
  const std::string longName = direction::RecordDriver::NomePerOggetto(std::string(400, 'x'), taken);
  EXPECT_LE(longName.size(), 255u);
  EXPECT_EQ(longName.substr(longName.size() - 4), ".wav");
}

}  // namespace
