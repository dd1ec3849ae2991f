#pragma once
// Reading a whole file that came from outside the program (scene files, text
// resources, the settings file, input scripts, sound clips). Only regular
// files are read, never more than a size fit for their kind, and opening never
// waits on a FIFO or a device, so a stray special file or a huge file gives a
// clear error instead of a hang or an exhausted memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

inline constexpr std::size_t kMegabyte = std::size_t{1} << 20;

struct FileText {
  enum class Failure { None, Missing, Directory, NotRegular, TooLarge, Outside, Unreadable };

  std::string text;
  Failure failure = Failure::None;
  // What went wrong, without the file's name: "is a directory",
  // "not a regular file", "larger than 4 MB", ...; empty on success.
  std::string reason;
  // The file's name and the reason: "<file>: is a directory".
  std::string error;

  bool ok() const { return failure == Failure::None; }
  explicit operator bool() const { return ok(); }
};

// Reads `file` whole, at most `maxBytes` (a file larger than that is refused,
// not cut). When `within` is not empty the file's real path (symlinks
// resolved) must lie inside that folder's real path.
FileText ReadFileText(const std::filesystem::path& file, std::size_t maxBytes,
                      const std::filesystem::path& within = {});

// True when the real path of `file` lies inside the real path of `folder`.
// False when either cannot be resolved.
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace eng
