/*
 * Checks lookup by bare name, folder listing and the refusal rules of Resources against a real
 * directory tree. The fixture builds a fresh temporary folder with a content root and one file
 * beside it, so a lookup that escaped the root would find real text instead of failing by luck.
 * SetRoot starts a new index, and files written later stay unseen until it is called again. Tests
 * that count warnings open a LogCapture just before the calls they watch.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the string must be mutable and dir_ can
    // take its value only afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
    root_ = dir_ / "content";
    Write(dir_ / "secret.json", "outside");
    Write(root_ / "localization/localization_MainMenu.json", R"({"Gioca": {"sc": "Giogat"}})");
    Write(root_ / "notes/readme.txt", "plain text");
    Write(root_ / "episodes/ep2.json", "2");
    Write(root_ / "episodes/ep10.json", "10");
    Write(root_ / "episodes/ep1.txt", "1");
    Write(root_ / "episodes/ep-x.json", "x");
    Write(root_ / "episodes/cover.png", "png");
    Write(root_ / "episodes/more/ep3.json", "3");
    // Called after the tree is written, because one index serves until the next SetRoot.
    resources_.SetRoot(root_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_, root_;
  Engine engine_;
  // Members are initialised in declaration order, so this reference has to stay below engine_.
  Resources& resources_ = Resources::Of(engine_);
};

TEST_F(ResourcesTest, FindsJsonAndTextAnywhereUnderTheRoot) {
  LogCapture log;
  EXPECT_EQ(resources_.Root(), root_);
  EXPECT_EQ(resources_.LoadText("localization_MainMenu"), R"({"Gioca": {"sc": "Giogat"}})");
  EXPECT_EQ(resources_.LoadText("readme"), "plain text");
  EXPECT_EQ(resources_.LoadText("ep3"), "3");
  EXPECT_EQ(resources_.LoadText("localization_Puntata"), std::nullopt);
  EXPECT_EQ(resources_.LoadText("cover"), std::nullopt) << "only .json and .txt are text resources";
  EXPECT_EQ(resources_.LoadText("ep3.json"), std::nullopt) << "names have no extension";
}

TEST_F(ResourcesTest, SameNameTwiceTakesFirstInPathOrderAndWarnsOnce) {
  Write(root_ / "b/dup.json", "second");
  Write(root_ / "a/dup.json", "first");
  // Path order is a/dup.json, a/dup.txt, b/dup.json, whatever the order of writing. The first
  // wins, and the other two give the two warnings expected below.
  Write(root_ / "a/dup.txt", "third");
  resources_.SetRoot(root_);
  LogCapture log;
  EXPECT_EQ(resources_.LoadText("dup"), "first");
  EXPECT_EQ(resources_.LoadText("dup"), "first");
  ASSERT_EQ(log.Warnings().size(), 2u) << "one for each file passed over, once";
  EXPECT_NE(log.Warnings()[0].find("\"dup\""), std::string::npos) << log.Warnings()[0];
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootAreRefused) {
  // Path-like names; several would reach a real file if taken as a path.
  const std::vector<std::string> bad = {"",
                                        "..",
                                        "../secret",
                                        "notes/readme",
                                        "notes\\readme",
                                        "/etc/passwd",
                                        "..secret",
                                        "readme..",
                                        std::string("readme\0.png", 11),
                                        std::string("readme\0", 7)};
  // The last two names carry explicit lengths to keep their NUL: "readme\0.png" is 6 + 1 + 4 = 11
  // characters. Built from a plain C string they would shrink to "readme", which exists and would
  // load.
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(resources_.LoadText(name), std::nullopt);
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
}

TEST_F(ResourcesTest, ListGivesSortedNamesDirectlyInASubfolder) {
  // Names sort as text, not as numbers: '-' comes before the digits, and "ep10" before "ep2"
  // because '1' < '2'. The list leaves out cover.png for its extension and ep3 because it lies one
  // folder deeper.
  const std::vector<std::string> episodes = {"ep-x", "ep1", "ep10", "ep2"};
  EXPECT_EQ(resources_.List("episodes"), episodes);
  EXPECT_EQ(resources_.List("episodes/"), episodes);
  EXPECT_EQ(resources_.List("./episodes"), episodes);
  EXPECT_EQ(resources_.List("episodes/more"), std::vector<std::string>{"ep3"});
  EXPECT_TRUE(resources_.List("missing").empty());
  EXPECT_TRUE(resources_.List("").empty()) << "the root holds only folders";

  LogCapture log;
  EXPECT_TRUE(resources_.List("..").empty());
  EXPECT_TRUE(resources_.List("/etc").empty());
  EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(ResourcesTest, SetRootIndexesTheTreeAgain) {
  EXPECT_EQ(resources_.LoadText("late"), std::nullopt);
  Write(root_ / "late.txt", "new");
  EXPECT_EQ(resources_.LoadText("late"), std::nullopt) << "indexed once per root";
  resources_.SetRoot(root_);
  EXPECT_EQ(resources_.LoadText("late"), "new");
  EXPECT_EQ(resources_.List(""), std::vector<std::string>{"late"});

  LogCapture log;
  // A root that does not exist still replaces the old one, so "late" must stop resolving. The
  // single warning covers the SetRoot call and the lookup together.
  resources_.SetRoot(dir_ / "nowhere");
  EXPECT_EQ(resources_.LoadText("late"), std::nullopt);
  EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(ResourcesTest, SpecialOversizedAndOutsideFilesAreRefusedWithAWarningNamingThem) {
  // Opening a FIFO for reading blocks until a writer appears, so a reader that opened it the plain
  // way would hang this test.
  ASSERT_EQ(::mkfifo((root_ / "episodes/pipe.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root_ / "episodes/zero.json");
  Write(root_ / "episodes/big.json", "1");
  ASSERT_EQ(::truncate((root_ / "episodes/big.json").c_str(), Resources::kDefaultMaxBytes + 1), 0);  // sparse
  fs::create_symlink(dir_ / "secret.json", root_ / "episodes/away.json");
  // A relative link target is resolved from the link's own folder, so this leads to
  // episodes/ep2.json, whose text is "2".
  fs::create_symlink("ep2.json", root_ / "episodes/alias.json");
  resources_.SetRoot(root_);

  struct Case {
    const char* name;
    std::string warning;
  };
  // Warnings carry the path inside the content folder, so for a symlink the expected text names
  // the link and not its target.
  const auto file = [&](const char* name) { return (root_ / "episodes" / (std::string(name) + ".json")).string(); };
  for (const Case& c : {
           Case{"pipe", "[Resources] Impossibile leggere la risorsa \"" + file("pipe") + "\" (not a regular file)."},
           Case{"zero", "[Resources] Impossibile leggere la risorsa \"" + file("zero") + "\" (not a regular file)."},
           Case{"big", "[Resources] Impossibile leggere la risorsa \"" + file("big") + "\" (larger than 4 MB)."},
           Case{"away", "[Resources] Risorsa fuori dalla cartella dei contenuti, ignorata: \"" + file("away") + "\"."},
       }) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(resources_.LoadText(c.name), std::nullopt);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{c.warning});
  }
  // The size limit belongs to the call and is inclusive: the file of kDefaultMaxBytes + 1 bytes
  // refused above loads when exactly that many are allowed.
  EXPECT_EQ(resources_.LoadText("big", Resources::kDefaultMaxBytes + 1)->size(), Resources::kDefaultMaxBytes + 1)
      << "a reader that allows more gets it";
  EXPECT_EQ(resources_.LoadText("alias"), "2") << "a symlink within the content folder is followed";
}

}  // namespace
}  // namespace eng
