/*
 * Runs the file reader against real files made in a fresh temporary folder, and the JSON parser
 * and the excerpt helper against literal texts. A read hands back one result that carries either
 * the text or a failure kind, a short reason and an error that puts the path before the reason.
 * The parser reports by throwing, so its cases are driven through try blocks that count a normal
 * return as a failure. Most tests loop over a table and name the running case with a scoped trace.
 * The folder lives for a single test, so no test sees another's files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/core/text_excerpt.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Failure = FileText::Failure;

class FileReadTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the name must be a writable string, and it holds
    // the real path only after the call.
    std::string name = (fs::temp_directory_path() / "file-read-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
    fs::create_directories(dir_ / "content");
  }
  // remove_all deletes a symlink itself and does not follow it, so the targets of links left in
  // the folder stay untouched.
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // caller goes on. Binary mode keeps the size equal to the text's length, which the limit cases
  // count on. The parent folder must already exist.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path dir_;
};

// Every kind of file a reader may meet where it expects a regular file. None
// may block (a FIFO without a writer) or read without end (/dev/zero).
TEST_F(FileReadTest, OnlyRegularFilesWithinTheLimitAreRead) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // gets the test folder, gives the path to read
    Failure failure;
    const char* reason;
  };
  // The sizes here go with the limit of 16 passed in the loop: 16 bytes are accepted and 17
  // refused, so the limit itself is still allowed.
  const Case cases[] = {
      {"regular file", [](const fs::path& d) { Write(d / "a.json", "1234"); return d / "a.json"; }, Failure::None, ""},
      {"exactly at the limit",
       [](const fs::path& d) { Write(d / "a.json", std::string(16, 'x')); return d / "a.json"; }, Failure::None, ""},
      {"missing", [](const fs::path& d) { return d / "none.json"; }, Failure::Missing, "not found"},
      {"directory", [](const fs::path& d) { fs::create_directory(d / "x.json"); return d / "x.json"; },
       Failure::Directory, "is a directory"},
      {"FIFO", [](const fs::path& d) { EXPECT_EQ(::mkfifo((d / "f.json").c_str(), 0600), 0); return d / "f.json"; },
       Failure::NotRegular, "not a regular file"},
      {"symlink to a device",
       [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "z.json"); return d / "z.json"; },
       Failure::NotRegular, "not a regular file"},
      {"over the limit", [](const fs::path& d) { Write(d / "b.json", std::string(17, 'x')); return d / "b.json"; },
       Failure::TooLarge, "larger than 16 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = c.make(dir_);
    const FileText read = ReadFileText(file, 16);
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_EQ(read.reason, c.reason);
    if (c.failure == Failure::None) {
      EXPECT_TRUE(read.error.empty());
    } else {
      // The error is the path, a colon and the reason: the missing case gives the path of
      // none.json followed by ": not found".
      EXPECT_EQ(read.error, file.string() + ": " + c.reason);
      EXPECT_TRUE(read.text.empty());
    }
    std::error_code ec;
    if (file.parent_path() == dir_) fs::remove(file, ec);  // a symlink goes, never what it points to
  }
}

TEST_F(FileReadTest, LimitsAreShownInMegabytes) {
  // The file has to exist before truncate can stretch it, since truncate does not create one.
  Write(dir_ / "big.json", "x");
  ::truncate((dir_ / "big.json").c_str(), (4 << 20) + 1);  // sparse: costs no disk
  // The limit is 4 << 20 = 4194304 bytes and the file has 4194305, so one byte too many is enough.
  // A limit of whole megabytes is worded in MB, while the 16 of the test above is worded in bytes.
  EXPECT_EQ(ReadFileText(dir_ / "big.json", 4 << 20).error, (dir_ / "big.json").string() + ": larger than 4 MB");
  EXPECT_TRUE(ReadFileText(dir_ / "big.json", 5 << 20)) << "a file under the limit is read whole";
  // The stretched part reads back as zero bytes, so the text has the full length and not just the
  // one byte written.
  EXPECT_EQ(ReadFileText(dir_ / "big.json", 5 << 20).text.size(), (4u << 20) + 1);
}

TEST_F(FileReadTest, FilesWhoseRealPathLeavesTheFolderAreRefused) {
  const fs::path content = dir_ / "content";
  Write(dir_ / "secret.json", "outside");
  Write(content / "inside.json", "inside");
  // The folder's path begins with the whole path of "content", so a check that compared plain
  // string prefixes would take old.json for an inside file.
  fs::create_directories(dir_ / "content-old");
  Write(dir_ / "content-old" / "old.json", "a sibling folder sharing the name's start");
  fs::create_symlink(dir_ / "secret.json", content / "link_out.json");
  // A relative target is resolved from the link's own folder, so this link stays inside and must
  // be readable.
  fs::create_symlink("inside.json", content / "link_in.json");
  fs::create_symlink(dir_ / "content-old" / "old.json", content / "link_sibling.json");

  EXPECT_EQ(ReadFileText(content / "inside.json", 100, content).text, "inside");
  EXPECT_EQ(ReadFileText(content / "link_in.json", 100, content).text, "inside");
  // The path as written begins with the content folder, but its ".." steps out of it, with no link
  // involved.
  EXPECT_EQ(ReadFileText(content / "../secret.json", 100, content).failure, Failure::Outside);
  for (const char* name : {"link_out.json", "link_sibling.json"}) {
    SCOPED_TRACE(name);
    const FileText read = ReadFileText(content / name, 100, content);
    EXPECT_EQ(read.failure, Failure::Outside);
    EXPECT_TRUE(read.text.empty()) << "nothing of the outside file is read";
    // rfind with position 0 matches at the start or not at all, so this is a "starts with" check;
    // the rest of the message is left open.
    EXPECT_EQ(read.error.rfind((content / name).string() + ": outside the folder ", 0), 0u) << read.error;
  }
  EXPECT_EQ(ReadFileText(content / "link_out.json", 100).text, "outside") << "no folder given, no check";
}

// The place is written as a path: keys joined by dots, array positions in brackets from 0. In the
// fifth case the repeated "d" sits in the second element of array "c" under "b", hence b.c[1].
// There both values are 1, so equal values do not excuse a duplicate.
TEST(JsonParseTest, DuplicateKeysAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"a": 1, "b": 2})", ""},
      {R"({"a": {"x": 1}, "b": {"x": 2}})", ""},  // the same key in two objects
      {R"([{"a": 1}, {"a": 2}])", ""},
      {R"({"a": 1, "a": 2})", R"(duplicate key "a" at top level)"},
      {R"({"a": 1, "b": {"c": [0, {"d": 1, "d": 1}]}})", R"(duplicate key "d" in b.c[1])"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Label", "text": "x", "text": "y"}]}]})",
       R"(duplicate key "text" in objects[1].components[0])"},
      {R"([[{"k": 1, "k": 2}]])", R"(duplicate key "k" in [0][0])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (*c.error == '\0') {
      EXPECT_EQ(ParseJson(c.text), nlohmann::json::parse(c.text)) << "the same document as the library reads";
      continue;
    }
    try {
      ParseJson(c.text);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(JsonParseTest, LibraryErrorsBecomeJsonErrorsAndQuoteOnlyAnExcerpt) {
  struct Case {
    std::string text;
    std::string start;  // of the message
  };
  const std::string longText(1 << 20, 'x');
  // In "[1] [2]" the first document ends at column 3 and the space is column 4, so the error falls
  // on the second bracket at column 5. The last two texts put over a million bytes into the token
  // or key that a message might quote.
  const Case cases[] = {
      {"", "[json.exception.parse_error.101] parse error at line 1, column 1"},
      {R"({"a": 1e400})", "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"[1] [2]", "[json.exception.parse_error.101] parse error at line 1, column 5"},
      {"[\"" + longText, "[json.exception.parse_error.101] parse error at line 1, column "},  // unterminated
      {"{\"" + longText + "\": 1, \"" + longText + "\": 2}", "duplicate key \"xxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    try {
      ParseJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      const std::string message = e.what();
      // The start alone is compared, as what follows is the library's own wording or the cut
      // excerpt.
      EXPECT_EQ(message.rfind(c.start, 0), 0u) << Excerpt(message);
      EXPECT_LT(message.size(), 600u) << "a long text is never quoted whole";
    }
  }
}

// The limit counts the bytes kept, not the added suffix, so 10 bytes pass unchanged and 11 are
// cut. In the last case the text is 9 + 2 + 1 = 12 bytes and the tenth is the first half of the
// two-byte character, so 9 are kept.
TEST(TextExcerptTest, CutsLongTextsAtACodePointAndSaysHowLongTheyWere) {
  EXPECT_EQ(Excerpt("short", 10), "short");
  EXPECT_EQ(Excerpt("0123456789", 10), "0123456789");
  EXPECT_EQ(Excerpt("0123456789A", 10), "0123456789... (11 bytes)");
  // "è" is two bytes; a cut through it keeps the whole character out.
  EXPECT_EQ(Excerpt("abcdefghi\xC3\xA8z", 10), "abcdefghi... (12 bytes)");
}

}  // namespace
}  // namespace eng
