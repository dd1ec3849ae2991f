#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

app::ParsedOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quizshow");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, DefaultsWithoutFlags) {
  const auto parsed = Parse({});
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
}

TEST(Options, BadFlagsAreErrorsNamingTheProblem) {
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
    EXPECT_NE(*parsed.exitCode, 0) << joined;
    EXPECT_TRUE(parsed.messageIsError) << joined;
    EXPECT_NE(parsed.message.find(c.mentions), std::string::npos) << joined << "-> " << parsed.message;
  }
}

}  // namespace
