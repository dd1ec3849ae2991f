#pragma once
// Text resources bundled with the game, found by name under a content folder:
// the name "x" finds <root>/**/x.json or <root>/**/x.txt. Names come from data
// files, so any name that could leave the content folder is refused.
//
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Resources {
 public:
  // Changes the content folder; the tree is indexed again on the next lookup.
  // The default root is QS_CONTENT_DIR.
  static void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path Root();

  // The text of the resource `name`; nullopt when there is none or it cannot be
  // read. An empty name, or one holding '/', '\\', ".." or a NUL, is refused with
  // a warning. When two files share a name the first in sorted path order wins
  // (warned once per index). A file larger than `maxBytes`, one that is not a
  // regular file, and one whose real path (through symlinks) leaves the
  // content folder are refused with a warning naming the file.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{4} << 20;
  static std::optional<std::string> LoadText(const std::string& name, std::size_t maxBytes = kDefaultMaxBytes);

  // Sorted names of the resources directly inside `subfolder` (a path relative to
  // the root, "" for the root itself); empty when the subfolder is missing or its
  // path would leave the root.
  static std::vector<std::string> List(const std::string& subfolder);
};

}  // namespace eng
