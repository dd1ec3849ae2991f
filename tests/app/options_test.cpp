/*
 * Checks the command-line parser: the defaults, the field each flag fills, the help text and the
 * errors. The tests share one helper that puts a program name before the arguments and returns the
 * options with an optional exit code and a message. No exit code means the options can be used, 0
 * means help was asked for, and another value means an error.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Takes the arguments by value so the program name can go in front, where argv[0] is expected. The
// pointers are collected only after that insert, because it can move the strings they point into.
app::ParsedOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quizshow");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, DefaultsWithoutFlags) {
  const auto parsed = Parse({});
  // Asks whether an exit code is present, not whether it is zero: help sets it to 0, and that
  // would fail here too.
  ASSERT_FALSE(parsed.exitCode) << parsed.message;
  const app::Options& o = parsed.options;
  EXPECT_EQ(o.scene, app::kDefaultScene);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.frames);
  EXPECT_FALSE(o.dt);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_EQ(o.contentDir, QS_CONTENT_DIR);
  EXPECT_TRUE(o.inputFile.empty());
  EXPECT_TRUE(o.screenshotFile.empty());
  EXPECT_TRUE(o.dataDir.empty());
}

TEST(Options, EachFlagLandsInItsField) {
  // The input file and the content folder must exist, as the error cases below show, so real paths
  // are used for both.
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string file = std::string(QS_CONTENT_DIR) + "/episodes/index.json";
  const auto parsed = Parse({"--scene", "Puntata", "--headless", "--frames", "120", "--dt", "0.015625", "--input",
                             file, "--screenshot", "out.png", "--width", "720", "--height", "1280", "--content",
                             dir, "--data-dir", "/tmp/qs-data"});
  ASSERT_FALSE(parsed.exitCode) << parsed.message;
  const app::Options& o = parsed.options;
  EXPECT_EQ(o.scene, "Puntata");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  // 0.015625 is 1/64, exact in binary, so it can be compared without a tolerance.
  EXPECT_EQ(o.dt, 0.015625);
  EXPECT_EQ(o.inputFile, file);
  EXPECT_EQ(o.screenshotFile, "out.png");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.contentDir, dir);
  EXPECT_EQ(o.dataDir, "/tmp/qs-data");
}

TEST(Options, HelpExitsZeroAndDescribesTheHeadlessCap) {
  const auto parsed = Parse({"--help"});
  ASSERT_EQ(parsed.exitCode, 0);
  EXPECT_FALSE(parsed.messageIsError);
  for (const char* flag : {"--scene", "--headless", "--frames", "--dt", "--input", "--screenshot", "--width",
                           "--height", "--content", "--data-dir"})
    EXPECT_NE(parsed.message.find(flag), std::string::npos) << flag;
  EXPECT_NE(parsed.message.find("60 s of game time"), std::string::npos) << parsed.message;
  EXPECT_NE(parsed.message.find("ends when its episode ends"), std::string::npos) << parsed.message;
}

TEST(Options, BadFlagsAreErrorsNamingTheProblem) {
  // NaN needs its own cases because each ordered comparison with it is false, so a check such as
  // dt <= 0 would let it through. 1e999 is too large for a double.
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "-0.1"}, "--dt"},
      {{"--dt", "2"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "-nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "1e999"}, "--dt"},
      {{"--width", "0"}, "--width"},
      {{"--height", "100000"}, "--height"},
      {{"--scene", ""}, "--scene"},
      {{"--scene"}, "--scene"},
      {{"--input", "/no/such/script.json"}, "--input"},
      {{"--content", "/no/such/folder"}, "--content"},
      {{"--headless", "yes", "please"}, "yes"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(parsed.exitCode) << joined;
    // Being set is not enough, since an exit code of 0 would tell the calling shell that the run
    // succeeded.
    EXPECT_NE(*parsed.exitCode, 0) << joined;
    EXPECT_TRUE(parsed.messageIsError) << joined;
    EXPECT_NE(parsed.message.find(c.mentions), std::string::npos) << joined << "-> " << parsed.message;
    EXPECT_LT(parsed.message.size(), 400u) << "said briefly: " << parsed.message;
  }
}

TEST(Options, NumbersOutOfRangeAreSaidBriefly) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--frames", "0"}, "--frames: must be a whole number, 1 or more"},
      {{"--dt", "nan"}, "--dt: must be a finite number"},
      {{"--dt", "3"}, "--dt: must be from 1e-06 to 1"},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.args);
    EXPECT_NE(parsed.message.find(c.says), std::string::npos) << parsed.message;
  }
}

// The scene field holds the default when no flag is given, so its value alone cannot show whether
// the user chose it. sceneGiven carries that difference.
TEST(Options, RecordTakesTheSceneGiven) {
  const auto given = Parse({"--headless", "--record", "out", "--scene", "Studio"});
  ASSERT_FALSE(given.exitCode) << given.message;
  EXPECT_TRUE(given.options.sceneGiven);
  EXPECT_EQ(given.options.scene, "Studio");
  const auto stored = Parse({"--headless", "--record", "out"});
  ASSERT_FALSE(stored.exitCode) << stored.message;
  EXPECT_FALSE(stored.options.sceneGiven) << "the stored current episode is recorded";
}

}  // namespace
