/*
 * Drives SettingsStore through a real settings file in a temporary folder. A second store opened
 * on the same path stands for a restart: it sees what Flush wrote, not what the first holds in
 * memory. Files that cannot be used must be moved to a ".damaged-N" name rather than lost, and a
 * failed Flush must leave both the old file and the values in memory intact. Tests that rely on
 * denied permissions run through WithoutRoot, and the last test kills forked writers in the middle
 * of their work.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the bytes exact for comparison.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next line can already open the file.
  std::ofstream(p, std::ios::binary) << text;
}

bool AnyContains(const std::vector<std::string>& messages, const std::string& part) {
  for (const auto& m : messages)
    if (m.find(part) != std::string::npos) return true;
  return false;
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
    file_ = dir_ / "settings.json";
  }
  void TearDown() override {
    // A test may have taken write permission away from the folder, and without it the entries
    // inside could not be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // Runs `body` without root's power to ignore file permissions: directly when
  // not root, else in a child process switched to the "nobody" user.
  void WithoutRoot(const std::function<void()>& body) {
    if (::geteuid() != 0) return body();
    // mkdtemp creates the folder for its owner alone, so the switched child could not even enter
    // it while root owned it.
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    // Text still in the stdio buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group goes first: once the user is no longer root, the process has lost the right to
      // change its group.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      // Assertions that fail in here are recorded in the child's copy of the test state, which the
      // parent does not see. The exit status carries the outcome back, 1 meaning that something
      // failed.
      body();
      // _exit skips the stdio cleanup, so failure messages would be lost without this flush.
      std::fflush(stdout);
      ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (2: could not drop root)";
  }

  fs::path dir_;
  fs::path file_;
};

// A getter hands back the caller's default both for a missing key and for a value stored as
// another type. Neither case is worth a warning.
TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesReadAsDefaults) {
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 7), 7);
  EXPECT_EQ(store.GetFloat("a", 0.8f), 0.8f);
  EXPECT_EQ(store.GetString("a", "Giocatore"), "Giocatore");

  store.SetInt("a", 3);
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 7), 3);
  EXPECT_EQ(store.GetFloat("a", 0.5f), 0.5f);  // an int is not a float
  EXPECT_EQ(store.GetString("a", "d"), "d");

  store.SetString("a", "x");  // a write replaces the type as well
  EXPECT_EQ(store.GetInt("a", 7), 7);
  EXPECT_EQ(store.GetString("a", "d"), "x");

  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 7), 7);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsExactlyAcrossARestart) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"neg", -1}, {"max", std::numeric_limits<int>::max()}, {"min", std::numeric_limits<int>::min()}};
  // JSON has no number for infinity or NaN, and negative zero and the smallest subnormal are
  // easily lost in text, so these entries test the file format as much as the store.
  const std::vector<std::pair<std::string, float>> floats = {
      {"f0.8", 0.8f},
      {"f0.1", 0.1f},
      {"negzero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"fmin", std::numeric_limits<float>::min()},
      {"fmax", std::numeric_limits<float>::max()},
      {"pinf", std::numeric_limits<float>::infinity()},
      {"ninf", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"third", 1.0f / 3.0f}};
  const std::vector<std::pair<std::string, std::string>> texts = {{"empty", ""},
                                                                  {"player_name", "Giocatore"},
                                                                  {"accents", "àèìòù ü 日本 🎉"},
                                                                  {"escapes", "quote \" back \\ nl \n tab \t"},
                                                                  {"nul", std::string("a\0b", 3)},
                                                                  {"", "empty key"},
                                                                  {"chiave \"strana\"", "ok"}};
  LogCapture log;
  {
    SettingsStore store(file_);
    for (const auto& [k, v] : ints) store.SetInt(k, v);
    for (const auto& [k, v] : floats) store.SetFloat(k, v);
    for (const auto& [k, v] : texts) store.SetString(k, v);
    ASSERT_TRUE(store.Flush());
  }
  SettingsStore again(file_);
  // 12345 is not among the stored values, so a key lost on the way shows up as a mismatch instead
  // of passing by accident.
  for (const auto& [k, v] : ints) EXPECT_EQ(again.GetInt(k, 12345), v) << k;
  for (const auto& [k, v] : floats) {
    const float got = again.GetFloat(k, 12345.0f);
    // NaN compares unequal even to itself, so it needs its own check. The others are compared by
    // bits, because == would accept 0.0 where -0.0 was stored.
    if (std::isnan(v))
      EXPECT_TRUE(std::isnan(got)) << k;
    else
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v)) << k << " read " << got;
  }
  for (const auto& [k, v] : texts) EXPECT_EQ(again.GetString(k, "default"), v) << k;
  EXPECT_TRUE(log.Warnings().empty());

  // Changes after a restart reach the file too.
  again.DeleteKey("max");
  again.SetFloat("zero", 2.5f);
  ASSERT_TRUE(again.Flush());
  SettingsStore third(file_);
  EXPECT_FALSE(third.HasKey("max"));
  EXPECT_EQ(third.GetFloat("zero", 0), 2.5f);
  // The key now holds a float, so reading it as an int gives the default 9 and not a rounded 2.
  EXPECT_EQ(third.GetInt("zero", 9), 9);
}

TEST_F(SettingsStoreTest, DeleteAllThenFlushLeavesNothingStored) {
  {
    SettingsStore store(file_);
    store.SetInt("current_episodio", 2);
    store.SetString("player_name", "Ada");
    // The values must reach the disk first. Otherwise the second Flush would have nothing to
    // erase, and the reopened store would be empty in any case.
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("player_name"));
    ASSERT_TRUE(store.Flush());
  }
  LogCapture log;
  SettingsStore again(file_);
  EXPECT_FALSE(again.HasKey("current_episodio"));
  EXPECT_FALSE(again.HasKey("player_name"));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(SettingsStoreTest, DamagedFileGivesDefaultsWarnsAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string content;
  };
  // One bad part discards the whole file: the truncated and duplicate cases both contain a valid
  // "a", yet it must not be kept. 4294967296 is 2^32, which would become 0 if cut to 32 bits.
  // 1e300 fits a double but not a float, whose limit is about 3.4e38. In the UTF-8 case, 0xC3
  // announces a second byte that 0x28 cannot be.
  const std::vector<Case> cases = {
      {"garbage", std::string("\x00\xff garbage \x01", 13)},
      {"empty file", ""},
      {"truncated", R"({"a": {"type": "int", "value": 1}, "b": {"type": "str)"},
      {"not an object", R"([{"type": "int", "value": 1}])"},
      {"entry not an object", R"({"a": 1})"},
      {"missing value", R"({"a": {"type": "int"}})"},
      {"unknown type", R"({"a": {"type": "bool", "value": true}})"},
      {"text tagged int", R"({"a": {"type": "int", "value": "1"}})"},
      {"fraction tagged int", R"({"a": {"type": "int", "value": 1.5}})"},
      {"int out of range", R"({"a": {"type": "int", "value": 4294967296}})"},
      {"number tagged string", R"({"a": {"type": "string", "value": 1}})"},
      {"float out of range", R"({"a": {"type": "float", "value": 1e300}})"},
      {"invalid UTF-8", "{\"a\": {\"type\": \"string\", \"value\": \"\xc3\x28\"}}"},
      {"duplicate key", R"({"a": {"type": "int", "value": 1}, "a": {"type": "int", "value": 2}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file_, c.content);
    LogCapture log;
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 42), 42);
    // One load gives one warning, and that same message has to name both the original path and the
    // place where the file went.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(AnyContains(log.Warnings(), file_.string()));
    const fs::path aside = file_.string() + ".damaged-1";
    EXPECT_TRUE(AnyContains(log.Warnings(), aside.string()));
    EXPECT_EQ(ReadAll(aside), c.content) << "the damaged file must be kept as it was";
    // The file is moved, not copied, which leaves the name free for the next Flush.
    EXPECT_FALSE(fs::exists(file_));

    // The store works on, and writing never touches what was kept aside.
    store.SetInt("a", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore(file_).GetInt("a", 0), 5);
    EXPECT_EQ(ReadAll(aside), c.content);
    // Both files go before the next case, so each one starts without a settings file and gets the
    // suffix "-1" again.
    fs::remove(aside);
    fs::remove(file_);
  }
}

TEST_F(SettingsStoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
  LogCapture log;
  WriteAll(file_, "first");
  // Braces make this a temporary store that loads and goes away at once. With parentheses the
  // statement would declare a new variable called file_. Opening alone is enough to move the
  // damaged file aside, with no Flush involved.
  SettingsStore{file_};
  WriteAll(file_, "second");
  SettingsStore{file_};
  EXPECT_EQ(ReadAll(file_.string() + ".damaged-1"), "first");
  EXPECT_EQ(ReadAll(file_.string() + ".damaged-2"), "second");
  EXPECT_TRUE(AnyContains(log.Warnings(), ".damaged-2"));
}

TEST_F(SettingsStoreTest, UnreadableFileIsKeptAside) {
  fs::create_directory(file_);  // reading a folder fails even for root
  fs::path inside = file_ / "keep";
  WriteAll(inside, "data");
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_TRUE(AnyContains(log.Warnings(), file_.string()));
  // The folder is renamed whole, contents included, and the freed name can then take a regular
  // file.
  EXPECT_EQ(ReadAll(file_.string() + ".damaged-1/keep"), "data");
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(SettingsStore(file_).GetInt("a", 0), 1);
}

// Neither a special file (which could block the start-up or never end) nor an
// oversized one is read; each is kept aside like any damaged file.
TEST_F(SettingsStoreTest, SpecialAndOversizedFilesAreKeptAsideUnread) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "(not a regular file)"},
      {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "(not a regular file)"},
      {"oversized",
       [](const fs::path& f) {
         WriteAll(f, "{}");
         // truncate can lengthen a file but not create one, hence the WriteAll before it. The
         // result is one byte over the limit.
         ASSERT_EQ(::truncate(f.c_str(), SettingsStore::kMaxFileBytes + 1), 0);  // sparse
       },
       "(larger than 4 MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(file_);
    LogCapture log;
    SettingsStore store(file_);
    ASSERT_EQ(log.Warnings().size(), 1u);
    // The path in quotes must be followed directly by the reason, which proves that the file was
    // refused for what it is and not because parsing it failed.
    EXPECT_NE(log.Warnings()[0].find("\"" + file_.string() + "\" " + c.reason), std::string::npos)
        << log.Warnings()[0];
    // symlink_status looks at the entry itself, so for the device case this checks that the link
    // was moved, without following it to /dev/zero.
    EXPECT_TRUE(fs::exists(fs::symlink_status(file_.string() + ".damaged-1")));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore(file_).GetInt("a", 0), 1);
    fs::remove(file_.string() + ".damaged-1");
    // mkfifo and create_symlink fail on a name that is taken, so the next case needs this one
    // free.
    fs::remove(file_);
  }
}

// What a flush writes must read back: a file over the read limit is not written.
TEST_F(SettingsStoreTest, FlushRefusesAFileTooLargeToReadBack) {
  SettingsStore store(file_);
  store.SetString("a", "kept");
  ASSERT_TRUE(store.Flush());
  // This value alone is as long as the limit, so its quotes, its key and the other entry are
  // certain to push the file over it.
  store.SetString("b", std::string(SettingsStore::kMaxFileBytes, 'x'));
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(AnyContains(log.Warnings(), file_.string()));
  EXPECT_EQ(SettingsStore(file_).GetString("a"), "kept") << "the old file stays";
  // The refusal is not permanent: once the oversized value is gone, the same store can flush
  // again.
  store.DeleteKey("b");
  EXPECT_TRUE(store.Flush());
}

// A flush killed before its rename leaves "<file>.tmp-XXXXXX"; opening the
// store removes those, and nothing else.
TEST_F(SettingsStoreTest, OpeningRemovesItsOwnStaleTemporaryFilesOnly) {
  WriteAll(file_, R"({"a": {"type": "int", "value": 7}})");
  const std::vector<std::string> stale = {"settings.json.tmp-AbC123", "settings.json.tmp-000000"};
  const std::vector<std::string> kept = {
      "settings.json.tmp-abc",       // not six characters
      "settings.json.tmp-abc1234",   // nor seven
      "settings.json.tmp-ab.d12",    // not what mkstemp makes
      "other.json.tmp-AbC123",       // another file's
      "settings.json.damaged-1",     // kept aside on purpose
      "xsettings.json.tmp-AbC123",
  };
  for (const auto& name : stale) WriteAll(dir_ / name, "partial");
  for (const auto& name : kept) WriteAll(dir_ / name, "keep");
  // "Dir123" has the six characters of a real suffix, so the name matches and the type alone
  // spares it.
  fs::create_directory(dir_ / "settings.json.tmp-Dir123");  // not a regular file: left alone
  fs::create_directories(dir_ / "sub");
  WriteAll(dir_ / "sub" / "settings.json.tmp-AbC123", "another folder");
  // This name matches too, and following the link would reach a regular file. Neither the link nor
  // its target in the other folder may be removed.
  fs::create_symlink(dir_ / "sub" / "settings.json.tmp-AbC123", dir_ / "settings.json.tmp-Lnk123");

  LogCapture log;
  SettingsStore store(file_);
  // Clearing leftovers is routine and must be silent; the settings file itself loads normally
  // beside it.
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_EQ(store.GetInt("a", 0), 7);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(ReadAll(dir_ / name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.tmp-Dir123"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "settings.json.tmp-Lnk123"));
  EXPECT_EQ(ReadAll(dir_ / "sub" / "settings.json.tmp-AbC123"), "another folder");
}

TEST_F(SettingsStoreTest, UnreadableFileThatCannotBeMovedIsNeverOverwritten) {
  WithoutRoot([&] {
    WriteAll(file_, "precious");
    fs::permissions(file_, fs::perms::none);
    // Renaming an entry needs write permission on its folder, so the unreadable file cannot be
    // moved aside either.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    SettingsStore store(file_);
    EXPECT_TRUE(AnyContains(log.Warnings(), file_.string()));
    // With the folder writable again, a replacing rename would succeed, so the store's own refusal
    // is what protects the file in the Flush below.
    fs::permissions(dir_, fs::perms::owner_all);
    store.SetInt("a", 1);
    // Drops the warning given on opening, which also names the file and would satisfy the next
    // check by itself.
    log.Clear();
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(AnyContains(log.Warnings(), file_.string()));
    fs::permissions(file_, fs::perms::owner_read);
    EXPECT_EQ(ReadAll(file_), "precious");
    EXPECT_EQ(store.GetInt("a", 0), 1);
  });
}

TEST_F(SettingsStoreTest, FailedFlushWarnsKeepsValuesAndRetriesLater) {
  WithoutRoot([&] {
    const fs::path folder = dir_ / "ro";
    fs::create_directory(folder);
    const fs::path file = folder / "settings.json";
    SettingsStore store(file);
    store.SetString("player_name", "Ada");
    ASSERT_TRUE(store.Flush());

    // The file stays readable, but no temporary file can be created beside it and no rename can
    // replace it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    store.SetString("player_name", "Bea");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(AnyContains(log.Warnings(), file.string()));
    EXPECT_EQ(store.GetString("player_name"), "Bea");
    EXPECT_EQ(SettingsStore(file).GetString("player_name"), "Ada") << "the old file stays whole";

    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(store.Flush()) << "still unsaved, so the next flush writes";
    EXPECT_EQ(SettingsStore(file).GetString("player_name"), "Bea");
    // The count covers the failed flush as well as the successful one: settings.json must be the
    // one entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
  });
}

TEST_F(SettingsStoreTest, FlushIntoAMissingFolderFailsUntilItExists) {
  const fs::path folder = dir_ / "gone";
  // A store may be opened on a path whose folder does not exist. Flush does not create the folder,
  // and the value waits in memory until somebody does.
  SettingsStore store(folder / "settings.json");
  store.SetInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(AnyContains(log.Warnings(), (folder / "settings.json").string()));
  fs::create_directory(folder);
  EXPECT_TRUE(store.Flush());
}

TEST_F(SettingsStoreTest, InMemoryStoreKeepsValuesAndWritesNothing) {
  // Without a path there is nothing to write, so Flush reports success, and an empty File() is
  // what marks such a store.
  SettingsStore store;
  store.SetFloat("v", 0.25f);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.GetFloat("v"), 0.25f);
  EXPECT_TRUE(store.File().empty());
}

// A writer killed at any moment of a flush must leave either the old or the new
// file, never a mix: every key of one generation is written together.
TEST_F(SettingsStoreTest, KillDuringFlushLeavesOldOrNewContent) {
  // Each text is 113 bytes for a one-digit generation (12 + 1 + 100), so 200 keys make a file of
  // more than 22 KB. A partial or mixed write then has plenty of keys in which to show.
  constexpr int kKeys = 200;
  auto key = [](int i) { return "k" + std::to_string(i); };
  auto text = [](int gen) { return "generazione " + std::to_string(gen) + std::string(100, '.'); };
  {
    SettingsStore initial(file_);
    for (int i = 0; i < kKeys; ++i) initial.SetString(key(i), text(0));
    initial.SetInt("gen", 0);
    ASSERT_TRUE(initial.Flush());
  }
  // The kill must land inside a loop of flushes however slow a sanitizer makes
  // them: the writer says through a pipe when it has finished its first flush
  // of the round, and only then does the random delay before the kill begin.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 20000);  // a flush with fsync takes a few ms
  int lastGen = 0;
  int strays = 0;
  for (int round = 0; round < 60; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      SettingsStore store(file_);
      // The child takes up the generation on disk and never leaves this loop by itself, so it
      // cannot fall through into the parent's checks.
      for (int gen = store.GetInt("gen", -1) + 1;; ++gen) {
        for (int i = 0; i < kKeys; ++i) store.SetString(key(i), text(gen));
        store.SetInt("gen", gen);
        const bool flushed = store.Flush();
        // The byte is sent once, after the first flush that succeeds; setting the descriptor to -1
        // keeps later passes from writing to a closed pipe.
        if (flushed && ready[1] >= 0) {
          const char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early makes read return 0 here
    // instead of leaving the test waiting forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round << ": the writer never finished a flush";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended by itself";

    // Leftovers are counted before the store is opened, because opening it deletes them.
    for (const auto& entry : fs::directory_iterator(dir_))
      strays += entry.path().filename().string().rfind("settings.json.tmp-", 0) == 0;
    LogCapture log;
    SettingsStore check(file_);
    ASSERT_TRUE(log.Warnings().empty()) << "round " << round << ": " << log.Warnings().front();
    const int gen = check.GetInt("gen", -1);
    // The child starts at lastGen + 1 and has finished at least one flush before the kill, so the
    // stored generation must have grown even if the interrupted flush was lost.
    ASSERT_GT(gen, lastGen) << "round " << round << ": every round completes a flush";
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(check.GetString(key(i)), text(gen)) << "round " << round;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "round " << round << ": opening the store leaves no temporary file behind";
    lastGen = gen;
  }
  // How many kills land between creating the temporary file and renaming it depends on timing, so
  // the number is recorded and not asserted.
  RecordProperty("stray_temporary_files", strays);
}

}  // namespace
}  // namespace eng
