// The real quizshow binary, run headless.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "quizshow_run.h"

namespace {

using apptest::MakeContent;
using apptest::RunQuizshow;
using apptest::TempDir;

// A crash also gives a non-zero exit code, so the search of stderr is what shows that the binary
// itself rejected the scene.
TEST(QuizshowBinary, UnknownSceneExitsNonZeroWithTheError) {
  TempDir dir;
  const auto content = MakeContent(dir);
  // The data folder sits inside the TempDir, so it goes when the test ends. The five frames bound
  // the run should the scene be accepted after all.
  const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                              "--scene", "NoSuchScene", "--frames", "5"},
                             dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("No scene named 'NoSuchScene'"), std::string::npos) << r.err;
}

TEST(QuizshowBinary, BrokenSceneFileExitsNonZeroNamingTheFileAndPlace) {
  TempDir dir;
  const auto content = MakeContent(dir);
  const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                              "--scene", "Broken", "--frames", "5"},
                             dir);
  EXPECT_NE(r.exitCode, 0);
  // Both names are needed to find the mistake: the scene file, and the component type inside it
  // that could not be resolved.
  EXPECT_NE(r.err.find("Broken.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("NoSuchComponentType"), std::string::npos) << r.err;
}

TEST(QuizshowBinary, BrokenInputScriptExitsNonZeroNamingTheEntry) {
  TempDir dir;
  const auto content = MakeContent(dir);
  const auto script = dir / "script.json";
  // The first entry is well formed and the second is not, so the expected "entry [1]" also pins
  // that entries are counted from zero.
  apptest::WriteFile(script, R"([{"at": 0, "print": "X"}, {"at": 1, "key": "Space"}])");
  const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                              "--scene", "Empty", "--input", script.string()},
                             dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find(script.string() + ": entry [1]: unknown key \"Space\""), std::string::npos) << r.err;
}

// Scripts the reader cannot take end the run with the reader's own error,
// never with an uncaught library exception or a hang.
TEST(QuizshowBinary, InputScriptsOutOfRangeOrNotRegularFilesExitWithTheirError) {
  TempDir dir;
  const auto content = MakeContent(dir);
  // 1e400 is valid JSON syntax but lies beyond the largest double, about 1.8e308, so the parser
  // throws out_of_range where a syntax slip would give a parse error.
  apptest::WriteFile(dir / "huge_number.json", R"([{"at": 1e400, "quit": true}])");
  // Opening a FIFO for reading blocks until a writer appears, and none ever does here. ASSERT is
  // used because without the pipe the second case would only test a missing file.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  struct Case {
    const char* file;
    std::string error;
  };
  for (const Case& c : {Case{"huge_number.json", ": not valid JSON: [json.exception.out_of_range.406] number overflow"},
                        Case{"pipe.json", ": not a regular file"}}) {
    SCOPED_TRACE(c.file);
    const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                                "--scene", "Empty", "--input", (dir / c.file).string()},
                               dir);
    // The exact code matters: an uncaught exception aborts the process, which Run reports as 134
    // from the shell or as -1, and either would pass a mere non-zero check.
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("quizshow: " + (dir / c.file).string() + c.error), std::string::npos) << r.err;
  }
}

TEST(QuizshowBinary, BadFlagExitsNonZero) {
  TempDir dir;
  // No content folder is made, since the bad value has to be refused whatever the content is.
  const auto r = RunQuizshow({"--frames", "zero"}, dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("--frames"), std::string::npos) << r.err;
}

TEST(QuizshowBinary, HeadlessScreenshotHasTheRequestedSize) {
  TempDir dir;
  const auto content = MakeContent(dir);
  const auto shot = dir / "shot.png";
  const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                              "--scene", "Empty", "--frames", "3", "--width", "320", "--height", "200",
                              "--screenshot", shot.string()},
                             dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  SDL_Surface* image = IMG_Load(shot.string().c_str());
  // An ASSERT, because the size checks below dereference the surface.
  ASSERT_NE(image, nullptr) << IMG_GetError();
  // 320 x 200 differs from the 1280 x 720 a run uses without size flags, so a match shows that
  // both flags were obeyed.
  EXPECT_EQ(image->w, 320);
  EXPECT_EQ(image->h, 200);
  SDL_FreeSurface(image);
}

TEST(QuizshowBinary, ScreenshotThatCannotBeSavedIsAFailure) {
  TempDir dir;
  const auto content = MakeContent(dir);
  // The parent folder is never created, so the PNG has nowhere to go while the rest of the run is
  // ordinary.
  const auto shot = dir / "no-such-folder" / "shot.png";
  const auto r = RunQuizshow({"--headless", "--content", content.string(), "--data-dir", (dir / "data").string(),
                              "--scene", "Empty", "--frames", "2", "--screenshot", shot.string()},
                             dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("screenshot " + shot.string() + ": cannot save"), std::string::npos) << r.err;
}

// A window with no display to show it would run for ever unseen.
TEST(QuizshowBinary, AWindowWithoutADisplayFailsAtOnce) {
  TempDir dir;
  const auto content = MakeContent(dir);
  const auto r = apptest::RunQuizshowWithoutDisplay(
      {"--content", content.string(), "--data-dir", (dir / "data").string(), "--scene", "Empty"}, dir);
  // The helper runs the binary under a 20 s timeout, which exits with 124 when it expires.
  // Demanding exactly 1 therefore tells a prompt refusal from a run that had to be stopped.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("quizshow: no display: run under xvfb-run, or use --headless"), std::string::npos) << r.err;
}

}  // namespace
