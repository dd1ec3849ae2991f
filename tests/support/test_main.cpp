// Every test process works in a temporary folder of its own, removed when it
// ends: the temporary folder of the process and of the programs its tests run
// (TMPDIR, and the test library's TEST_TMPDIR) points there. HOME and
// XDG_DATA_HOME point at an empty folder inside it. Both must be empty again
// at the end: a test that reaches for a user's home or data folder, or leaves
// a temporary file behind, fails the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class ProcessFolder {
 public:
  ProcessFolder() {
    std::string name = (fs::temp_directory_path() / "quizshow-tests-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      std::perror("quizshow tests: no temporary folder");
      std::exit(1);
    }
    root_ = name;
    home_ = root_ / "home";
    tmp_ = root_ / "tmp";
    fs::create_directories(home_);
    fs::create_directories(tmp_);
    fs::create_directories(root_ / "cache");
    // Open to every user as the system's own temporary folder is, for tests
    // that drop root's privileges.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(tmp_, fs::perms::all | fs::perms::sticky_bit);
    ::setenv("TMPDIR", tmp_.c_str(), 1);
    ::setenv("TEST_TMPDIR", tmp_.c_str(), 1);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
    // Caches that system libraries keep (fonts, shaders) are not the tests' writing.
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  ~ProcessFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  // Names what the tests left in the home or the temporary folder; true when
  // they left nothing.
  bool LeftNothing() const {
    const bool home = Empty(home_, "written into the home folder");
    const bool tmp = Empty(tmp_, "left behind");
    return home && tmp;
  }

 private:
  static bool Empty(const fs::path& folder, const char* what) {
    bool empty = true;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::fprintf(stderr, "quizshow tests: %s: %s\n", what, it->path().c_str());
      empty = false;
    }
    return empty;
  }

  fs::path root_, home_, tmp_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const ProcessFolder folder;
  const int result = RUN_ALL_TESTS();
  return folder.LeftNothing() ? result : 1;
}
