/*
 * Reads a whole file into memory within a size limit, turning each refusal into a FileText that
 * carries a failure kind and its wording. ReadFileText opens the file first, then judges kind,
 * size and folder before it reads a byte, so a file refused there costs no text buffer. The
 * descriptor sits in an Fd, which closes it on each return path. A failure during reading drops
 * the text gathered so far, since Fail starts from a fresh result.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText Fail(const fs::path& file, FileText::Failure failure, std::string reason) {
  FileText out;
  out.failure = failure;
  out.reason = std::move(reason);
  out.error = file.string() + ": " + out.reason;
  return out;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Megabytes(std::size_t bytes) {
  // Only exact multiples are shortened: 4194304 gives "4 MB", while 1500 gives "1500 bytes".
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool IsInsideFolder(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return false;
  // Compared part by part, so "/content-old/x" is not inside "/content".
  auto r = root.begin();
  auto f = real.begin();
  // The folder itself passes too, as its parts run out together with the file's.
  for (; r != root.end(); ++r, ++f)
    if (f == real.end() || *f != *r) return false;
  return true;
}

FileText ReadFileText(const fs::path& file, std::size_t maxBytes, const fs::path& within) {
  using Failure = FileText::Failure;
  // Non-blocking, so a FIFO without a writer cannot hold the open; the kind
  // of file is checked on the descriptor, so it is the one that was opened.
  const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    // Saved at once, since later calls may change errno.
    const int error = errno;
    if (error == ENOENT) return Fail(file, Failure::Missing, "not found");
    return Fail(file, Failure::Unreadable, "cannot be read (" + ErrnoText(error) + ")");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Fail(file, Failure::Unreadable, "cannot be read (" + ErrnoText(errno) + ")");
  if (S_ISDIR(st.st_mode)) return Fail(file, Failure::Directory, "is a directory");
  if (!S_ISREG(st.st_mode)) return Fail(file, Failure::NotRegular, "not a regular file");
  const std::string tooLarge = "larger than " + Megabytes(maxBytes);
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return Fail(file, Failure::TooLarge, tooLarge);
  if (!within.empty() && !IsInsideFolder(file, within))
    return Fail(file, Failure::Outside, "outside the folder " + within.string());

  FileText out;
  out.text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    // One byte past the limit tells a file that grew meanwhile.
    const std::size_t room = std::min(sizeof buffer, maxBytes + 1 - out.text.size());
    // With a limit of 10 and 10 bytes held, room is 1; it never reaches 0, so a read of 0 means
    // the end.
    const ssize_t n = ::read(fd.get(), buffer, room);
    if (n == 0) break;
    if (n < 0) {
      // A signal came before any data, so nothing is lost by asking again.
      if (errno == EINTR) continue;
      return Fail(file, Failure::Unreadable, "cannot be read (" + ErrnoText(errno) + ")");
    }
    out.text.append(buffer, static_cast<std::size_t>(n));
    if (out.text.size() > maxBytes) return Fail(file, Failure::TooLarge, tooLarge);
  }
  return out;
}

}  // namespace eng
