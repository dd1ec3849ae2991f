#pragma once
// Text resources bundled with the game, found by name under an engine's
// content folder (Resources::Of(engine)): the name "x" finds <root>/**/x.json
// or <root>/**/x.txt. Names come from data files, so any name that could leave
// the content folder is refused. Each engine has its own root and index.
//
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

class Resources {
 public:
  explicit Resources(Engine& engine);
  static Resources& Of(Engine& engine);

  // Changes the content folder; the tree is indexed again on the next lookup.
  // The default root is QS_CONTENT_DIR.
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }
  // Whose log hears the warnings of lookups.
  Engine& engine() const { return engine_; }

  // The text of the resource `name`; nullopt when there is none or it cannot be
  // read. An empty name, or one holding '/', '\\', ".." or a NUL, is refused with
  // a warning. When two files share a name the first in sorted path order wins
  // (warned once per index). A file larger than `maxBytes`, one that is not a
  // regular file, and one whose real path (through symlinks) leaves the
  // content folder are refused with a warning naming the file.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{4} << 20;
  std::optional<std::string> LoadText(const std::string& name, std::size_t maxBytes = kDefaultMaxBytes);

  // Whether the picture `name` exists: "<root>/images/<name>.png" is a regular
  // file (the front end draws pictures by name from there). A name that could
  // leave that folder, and the empty name, name no picture.
  bool HasPicture(const std::string& name) const;

  // Sorted names of the resources directly inside `subfolder` (a path relative to
  // the root, "" for the root itself); empty when the subfolder is missing or its
  // path would leave the root.
  std::vector<std::string> List(const std::string& subfolder);

 private:
  struct Index {
    bool built = false;
    std::vector<std::filesystem::path> files;             // every resource file, sorted, relative to the root
    std::map<std::string, std::filesystem::path> byName;  // the first file of each name
  };
  const Index& CurrentIndex();
  void Build();
  void Warn(const std::string& message) const;

  Engine& engine_;  // its log hears the warnings
  std::filesystem::path root_ = QS_CONTENT_DIR;
  Index index_;
};

}  // namespace eng
