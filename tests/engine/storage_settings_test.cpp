/*
 * Covers the two parts that decide where settings live. Settings forwards each call to the store
 * in use, first a built-in one and then whichever Use installs, without copying values between
 * them. DataDir picks and creates the folder for the file from an override, XDG_DATA_HOME or HOME.
 * Its tests change the environment of the whole process, so the fixture saves both variables and
 * puts them back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/settings.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(SettingsTest, BuiltInStoreServesUntilAnotherIsInstalled) {
  Engine engine;
  Settings& settings = Settings::Of(engine);
  EXPECT_EQ(settings.GetString("player_name", "Giocatore"), "Giocatore") << "a fresh engine stores nothing";
  settings.SetInt("current_episodio", 3);
  EXPECT_EQ(settings.GetInt("current_episodio"), 3);
  EXPECT_TRUE(settings.Flush());

  SettingsStore mine;
  // From here the calls must land in this very object, which the test also reads directly. Values
  // of the built-in store are hidden, not moved.
  settings.Use(&mine);
  EXPECT_FALSE(settings.HasKey("current_episodio"));
  settings.SetFloat("option_music_volume", 0.5f);
  EXPECT_EQ(mine.GetFloat("option_music_volume"), 0.5f);
  settings.DeleteKey("option_music_volume");
  EXPECT_FALSE(mine.HasKey("option_music_volume"));
  settings.SetString("language", "it");

  settings.Use(nullptr);
  EXPECT_EQ(settings.GetInt("current_episodio"), 3) << "the built-in store kept its own values";
  EXPECT_FALSE(settings.HasKey("language"));
  EXPECT_EQ(mine.GetString("language"), "it");
}

class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    savedXdg_ = Get("XDG_DATA_HOME");
    savedHome_ = Get("HOME");
    std::string name = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    Put("XDG_DATA_HOME", savedXdg_);
    Put("HOME", savedHome_);
    fs::remove_all(dir_);
  }
  static std::optional<std::string> Get(const char* name) {
    const char* v = ::getenv(name);
    // Unset and empty are kept apart, so that Put can later remove a variable that was not there
    // instead of leaving it empty.
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

  std::optional<std::string> savedXdg_, savedHome_;
  fs::path dir_;
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
  const std::string xdg = (dir_ / "xdg").string();
  const std::string home = (dir_ / "home").string();
  struct Case {
    const char* what;
    std::optional<std::string> xdg;
    fs::path override;
    fs::path expected;
  };
  // An empty path means no override. The relative value is passed over in favour of HOME, since
  // following it would make the folder depend on the current directory.
  const std::vector<Case> cases = {
      {"xdg", xdg, {}, dir_ / "xdg" / "quiz"},
      {"no xdg", std::nullopt, {}, dir_ / "home/.local/share/quiz"},
      {"empty xdg", "", {}, dir_ / "home/.local/share/quiz"},
      {"relative xdg is ignored", "rel/xdg", {}, dir_ / "home/.local/share/quiz"},
      {"override wins", xdg, dir_ / "custom/deep", dir_ / "custom/deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("XDG_DATA_HOME", c.xdg);
    Put("HOME", home);
    // Earlier cases have already created these folders; removing them makes the "created when
    // missing" check count for each case.
    fs::remove_all(dir_ / "xdg");
    fs::remove_all(dir_ / "home");
    LogCapture log;
    const auto got = DataDir::Resolve("quiz", c.override);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created when missing";
    EXPECT_TRUE(DataDir::Resolve("quiz", c.override).has_value()) << "an existing folder is fine";
    EXPECT_TRUE(log.Warnings().empty());
  }
  EXPECT_EQ(DataDir::SettingsFile(dir_), dir_ / "settings.json");
}

TEST_F(DataDirTest, NoUsableFolderWarnsAndGivesNothing) {
  // A path below a regular file cannot become a folder, not even for root, so this failure needs
  // no permission changes.
  std::ofstream(dir_ / "file") << "x";
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
    std::string game;
    fs::path override;
  };
  const std::string xdg = (dir_ / "xdg").string();
  const std::vector<Case> cases = {
      {"no environment", std::nullopt, std::nullopt, "quiz", {}},
      {"game with a separator", xdg, std::nullopt, "a/b", {}},
      {"game climbing out", xdg, std::nullopt, "..", {}},
      {"empty game", xdg, std::nullopt, "", {}},
      {"folder under a file", xdg, std::nullopt, "quiz", dir_ / "file/sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("XDG_DATA_HOME", c.xdg);
    // HOME is unset in every case here, so no failure can be hidden by the fallback to the home
    // folder.
    Put("HOME", c.home);
    LogCapture log;
    EXPECT_FALSE(DataDir::Resolve(c.game, c.override).has_value());
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
  EXPECT_FALSE(fs::exists(dir_ / "a")) << "nothing made outside the data folder";
}

}  // namespace
}  // namespace eng
