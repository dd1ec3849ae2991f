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

// An exitCode of -1 means the shell did not exit normally, so it differs from every status
// quizshow can return.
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

// The single quotes keep spaces and shell characters literal. The string must not hold a single
// quote itself, since that would end the quoting.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// `limits` runs first in the same shell (a file-size limit, say).
RecordResult Record(const TempDir& dir, const std::string& folder, const std::string& extra = "",
                    const std::string& limits = "") {
  // The data folder belongs to the TempDir, not to the run: two calls with the same dir share it,
  // and a settings.json written there beforehand is what the run finds.
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  // `limits` is pasted in front as it is, so it must bring its own closing semicolon. The step of
  // 0.015625 is 1/64 s: 64 frames make one second of episode, and one step is 48000 / 64 = 750
  // audio frames, which the length checks below count on.
  const std::string cmd = limits + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(QS_QUIZSHOW_BIN) +
                          " --headless --dt 0.015625 --data-dir " + Quote(data.string()) + " --record " +
                          Quote(folder) + " " + extra + " >" + Quote((dir.path() / "out.txt").string()) + " 2>" +
                          Quote((dir.path() / "err.txt").string());
  // std::system returns a wait status, not an exit code, hence the decoding below. The next call
  // with the same dir overwrites out.txt and err.txt, so both are read before returning.
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir.path() / "out.txt"),
          ReadText(dir.path() / "err.txt")};
}

// Returns every entry, whatever its extension, so a stray file in the folder fails the caller's
// ".wav" check. Directory iteration has no set order; sorting gives one.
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
  // -1 marks that no file has been read yet; the first one sets the length that the others must
  // match.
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
    // Gathered over all the files: a single source may be silent for the whole episode, but not
    // all of them.
    for (float s : r.samples) someSound = someSound || s != 0.0f;
    EXPECT_EQ(wavtest::ReadBytes(f), wavtest::ReadBytes(second / f.filename()));
    // soxi reads the plain 16-byte format chunk; its one remark is that it
    // has no extension, which a float format may carry.
    const std::string soxi = "soxi " + Quote(f.string()) + " >/dev/null 2>" + Quote((dir.path() / "soxi.txt").string());
    EXPECT_EQ(std::system(soxi.c_str()), 0);
    const std::string remarks = ReadText(dir.path() / "soxi.txt");
    EXPECT_TRUE(remarks.empty() || remarks == "soxi WARN wav: wave header missing extended part of fmt chunk\n")
        << remarks;
  }
  EXPECT_TRUE(someSound);
  // More than 480000 frames, that is, over ten seconds of episode.
  EXPECT_GT(frames, 48000 * 10);
}

TEST(RecordRun, FoldersAndEpisodesThatCannotBeRecordedAreClearErrors) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  {
    // The parent of this folder is a regular file, so creating it must fail. The next block passes
    // that regular file itself as the folder.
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
    // The temporary stream closes at the end of the statement, so the setting is on disk before
    // the run starts. No --scene is passed, which leaves the choice of episode to this setting.
    std::ofstream(dir.path() / "data" / "settings.json")
        << R"({"current_episodio": {"type": "int", "value": 9}})";
    const RecordResult r = Record(dir, (dir.path() / "out").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("episodio_9"), std::string::npos) << r.err;
  }
}

// A content folder holding one two-second TV scene, "Mini", with two sources.
fs::path MiniContent(const TempDir& dir) {
  const fs::path content = dir.path() / "content";
  fs::create_directories(content / "scenes");
  fs::create_directories(content / "timelines");
  std::ofstream(content / "scenes" / "Mini.json") << R"({"objects": [
    {"name": "Regia", "components": [
      {"type": "TimelinePlayer", "timeline": "mini_timeline"},
      {"type": "RegiaController", "ritardoAvvio": 0}]},
    {"name": "Voce", "components": [{"type": "AudioSource"}]},
    {"name": "Musica", "components": [{"type": "AudioSource"}]}]})";
  // A scene that exists but has no objects, so it has neither a director nor a source to record.
  std::ofstream(content / "scenes" / "Vuota.json") << R"({"objects": []})";
  std::ofstream(content / "timelines" / "mini_timeline.json") << R"({"duration": 2, "tracks": []})";
  return content;
}

std::string MiniFlags(const fs::path& content) { return "--content " + Quote(content.string()) + " --scene Mini"; }

TEST(RecordRun, TheSceneGivenIsRecordedAndOneThatIsNoTvSceneNamesThoseThatAre) {
  TempDir dir;
  const fs::path content = MiniContent(dir);
  {
    const RecordResult r = Record(dir, (dir.path() / "mini").string(), MiniFlags(content));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"Voce.wav", "Musica.wav"}) {
      const auto wav = wavtest::ReadWav(dir.path() / "mini" / name);
      ASSERT_TRUE(wav.ok) << name << ": " << wav.error;
      // A tolerance of one step, 750 frames: 95250 to 96750 pass.
      EXPECT_NEAR(static_cast<double>(wav.frames), 2 * 48000.0, 48000.0 / 64) << name;
    }
  }
  // The first name has no scene file at all, the second is the empty scene. Both must end in the
  // same list, and the newline in the expected text checks that Mini is its last entry.
  for (const char* scene : {"Nessuna", "Vuota"}) {
    const RecordResult r =
        Record(dir, (dir.path() / "altro").string(), "--content " + Quote(content.string()) + " --scene " + scene);
    EXPECT_EQ(r.exitCode, 1) << scene;
    EXPECT_NE(r.err.find("quizshow: TV scenes to record: Mini\n"), std::string::npos) << r.err;
  }
}

// A file-size limit plays a full disk: each file keeps what reached it as a
// valid WAV, the run goes on, and the exit says which files failed.
TEST(RecordRun, FilesThatCannotBeWrittenFailTheRunNamingEachOne) {
  TempDir dir;
  const fs::path content = MiniContent(dir), folder = dir.path() / "pieno";
  // An ignored signal stays ignored in the program the shell starts, so a write past the limit
  // fails with "File too large" instead of killing the run. With blocks of 512 or 1024 bytes, 200
  // blocks are at most 204800 bytes, while a whole file needs 96000 x 8 = 768000 plus its header.
  const RecordResult r = Record(dir, folder.string(), MiniFlags(content), "trap '' XFSZ; ulimit -f 200;");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("scrittura non riuscita per 2 file su 2, ognuno un WAV valido di ciò che contiene: " +
                       (folder / "Voce.wav").string() + " (File too large), " + (folder / "Musica.wav").string() +
                       " (File too large)"),
            std::string::npos)
      << r.err;
  for (const char* name : {"Voce.wav", "Musica.wav"}) {
    const auto wav = wavtest::ReadWav(folder / name);
    ASSERT_TRUE(wav.ok) << name << ": " << wav.error;
    // Only bounds are checked, because the exact count depends on the shell's block size and on
    // how the writes are split.
    EXPECT_GT(wav.frames, 0) << name;
    EXPECT_LT(wav.frames, 2 * 48000) << name;
    wavtest::ExpectConsistent(folder / name, 2, wav.frames);
  }
}

TEST(RecordRun, ARunThatEndsBeforeTheEpisodeSaysHowMuchItRecorded) {
  TempDir dir;
  const fs::path content = MiniContent(dir), folder = dir.path() / "corto";
  // 64 frames of 1/64 s stop the run at 1.0 s, half of the two-second timeline.
  const RecordResult r = Record(dir, folder.string(), MiniFlags(content) + " --frames 64");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("quizshow: registrazione incompleta: registrati 1.0 s di 2.0 s della puntata"), std::string::npos)
      << r.err;
  const auto wav = wavtest::ReadWav(folder / "Voce.wav");
  ASSERT_TRUE(wav.ok) << wav.error;
  // The tolerance here is two steps, 1500 frames: 46500 to 49500 pass.
  EXPECT_NEAR(static_cast<double>(wav.frames), 48000.0, 48000.0 / 32);
}

// A link in the folder would have the recording overwrite what it leads to.
TEST(RecordRun, ALinkInTheFolderIsRefusedAndWhatItLeadsToIsKept) {
  TempDir dir;
  const fs::path content = MiniContent(dir), folder = dir.path() / "link", outside = dir.path() / "fuori.txt";
  std::ofstream(outside) << "da non toccare\n";
  fs::create_directories(folder);
  // The link bears the file name that the source "Musica" records to, so the run meets it without
  // any special flag.
  fs::create_symlink(outside, folder / "Musica.wav");
  const RecordResult r = Record(dir, folder.string(), MiniFlags(content));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find((folder / "Musica.wav").string() + ": is a symbolic link"), std::string::npos) << r.err;
  EXPECT_EQ(ReadText(outside), "da non toccare\n");
}

TEST(RecordRun, FileNamesAreOneSafeComponentAndUnique) {
  // Shared by all the calls below, so their order matters: the second "Presentatore/Voce" gets
  // "_2" because the first has taken the plain name.
  std::vector<std::string> taken;
  // Slashes and newlines become underscores, and so does a dot right after another dot: "../.."
  // turns into ".__._", which can't climb out of the folder. An empty path still yields a name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Presentatore/Voce", "Presentatore_Voce.wav"},
      {"Presentatore/Voce", "Presentatore_Voce_2.wav"},
      {"../..", ".__._.wav"},
      {"a\nb", "a_b.wav"},
      {"", "_.wav"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(direction::RecordDriver::FileNameFor(path, taken), name);
  // 255 bytes is the usual limit for one file name on Linux. The cut must fall on the long name
  // and leave the extension whole.
  const std::string longName = direction::RecordDriver::FileNameFor(std::string(400, 'x'), taken);
  EXPECT_LE(longName.size(), 255u);
  EXPECT_EQ(longName.substr(longName.size() - 4), ".wav");
}

}  // namespace
