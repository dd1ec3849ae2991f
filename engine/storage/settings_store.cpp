/*
 * Holds typed settings in a map and mirrors them to a JSON file. The file constructor runs Load,
 * which clears leftover temporaries, then parses into a separate map and adopts it only when every
 * entry is valid; otherwise KeepAside moves the file away or sets protectExisting_. Setters and
 * deletions only change the map and dirty_, which Flush consults before serialising everything
 * through WriteFileAtomically. Bad content travels as exceptions inside the reading helpers, while
 * the writing helpers hand back error texts.
 */
#include "engine/storage/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Temporary files of a flush are "<file>.tmp-" and six characters from mkstemp.
constexpr const char* kTemporarySuffix = ".tmp-";
constexpr std::size_t kTemporaryRandomChars = 6;

// For "settings.json" this accepts "settings.json.tmp-a1B2c3": a prefix of 18 characters and
// exactly 6 letters or digits. The length is checked first, so longer names that share the prefix
// are left alone.
bool IsTemporaryOf(const std::string& name, const std::string& fileName) {
  const std::string prefix = fileName + kTemporarySuffix;
  if (name.size() != prefix.size() + kTemporaryRandomChars || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Thrown while reading a file whose content is not a settings object.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ErrnoText(const std::string& step, int error) {
  return step + ": " + std::error_code(error, std::generic_category()).message();
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// JSON has no NaN or infinity, so these become texts that FloatFromJson must spell the same way.
json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);  // exact; dumped as a double that reads back bit for bit
}

float FloatFromJson(const std::string& key, const json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
  } else if (value.is_number()) {
    const double d = value.get<double>();
    // The range is checked before the cast, because converting a double beyond float's range is
    // undefined. Whole numbers pass too: 1 reads as 1.0f, while 1e39 is damage.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  }
  throw Damaged("la voce \"" + key + "\" non contiene un numero decimale valido");
}

int IntFromJson(const std::string& key, const json& value) {
  // The library's is_number_integer is true for unsigned values as well, so they are taken first
  // and compared as unsigned. 2147483647 is accepted, 2147483648 is not, and 3.0 fails both tests
  // because it is stored as a float.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return static_cast<int>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  throw Damaged("la voce \"" + key + "\" non contiene un numero intero valido");
}

using Values = std::map<std::string, std::variant<int, float, std::string>>;

// One bad entry rejects the whole document by throwing, so the caller never gets a partial set.
// Members other than "type" and "value" are ignored.
Values ReadEntries(const json& doc) {
  if (!doc.is_object()) throw Damaged("il contenuto non è un oggetto JSON");
  Values out;
  for (const auto& [key, entry] : doc.items()) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry.at("type").is_string())
      throw Damaged("la voce \"" + key + "\" non ha \"type\" e \"value\"");
    const auto& tag = entry.at("type").get_ref<const std::string&>();
    const json& value = entry.at("value");
    if (tag == "int") {
      out[key] = IntFromJson(key, value);
    } else if (tag == "float") {
      out[key] = FloatFromJson(key, value);
    } else if (tag == "string" && value.is_string()) {
      out[key] = value.get<std::string>();
    } else {
      // Reached for an unknown tag and also for "string" with a value that is not text.
      throw Damaged("la voce \"" + key + "\" ha un tipo non valido");
    }
  }
  return out;
}

// The tags must stay the ones ReadEntries compares against. A variant holds one alternative, so
// exactly one of the three tests matches for each entry.
json WriteEntries(const Values& values) {
  json doc = json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) doc[key] = {{"type", "int"}, {"value", *i}};
    if (const float* f = std::get_if<float>(&value)) doc[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
    if (const auto* s = std::get_if<std::string>(&value)) doc[key] = {{"type", "string"}, {"value", *s}};
  }
  return doc;
}

// write may take fewer bytes than asked: if 4 of 10 go through, the next call starts at offset 4
// with 6 left. A call interrupted by a signal is repeated; on any other error errno is left for
// the caller.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder
// (EINVAL); the rename has happened there all the same.
std::string SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoText("apertura della cartella", errno);
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  return ok ? std::string() : ErrnoText("fsync della cartella", error);
}

}  // namespace

// Replaces `file` with `text` so that a crash at any point leaves either the old
// file or the new one. Returns an empty string on success, else what failed.
std::string WriteFileAtomically(const fs::path& file, const std::string& text) {
  // mkostemp replaces the six X's in place, so `name` then holds the real path. Keeping the
  // temporary beside the target keeps both on one file system, which rename needs.
  std::string name = file.string() + kTemporarySuffix + "XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoText("creazione del file temporaneo", errno);
  // A replaced file keeps its permissions; a new one gets the temporary's.
  struct stat existing;
  const bool keepMode = ::stat(file.c_str(), &existing) == 0;
  // The errno argument is evaluated before the body runs, so the close and unlink here cannot
  // disturb it. `open` is false once close has been called, even if it failed: a second close
  // could hit a descriptor number already reused.
  auto fail = [&](const std::string& step, int error, bool open) {
    if (open) ::close(fd);
    ::unlink(name.c_str());
    return ErrnoText(step, error);
  };
  // The mask drops the file type bits of st_mode and keeps only permissions and the set-id and
  // sticky bits.
  if (keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail("permessi", errno, true);
  if (!WriteAll(fd, text)) return fail("scrittura", errno, true);
  // Must come before the rename; otherwise a crash could leave the new name pointing at data that
  // never reached the disk.
  if (::fsync(fd) != 0) return fail("fsync", errno, true);
  if (::close(fd) != 0) return fail("chiusura", errno, false);
  if (::rename(name.c_str(), file.c_str()) != 0) return fail("rinomina", errno, false);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // An error here comes after the rename, so the new content is already in place; Flush still
  // reports failure and stays dirty, and a later call writes again.
  return SyncFolder(folder);
}

std::vector<StaleTemporary> RemoveStaleTemporaries(const fs::path& file) {
  // A bare file name has an empty parent path, which cannot be opened as a folder.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string fileName = file.filename().string();
  std::vector<StaleTemporary> kept;
  std::error_code ec;
  // A folder that cannot be opened sets ec and ends the loop at once, giving an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryOf(it->path().filename().string(), fileName)) continue;
    std::error_code kind;
    // symlink_status does not follow links, so a link with a matching name is not taken for a
    // regular file.
    if (!fs::is_regular_file(it->symlink_status(kind)) || kind) continue;
    std::error_code removed;
    fs::remove(it->path(), removed);
    if (removed) kept.push_back({it->path(), removed.message()});
  }
  return kept;
}

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::Load() {
  for (const StaleTemporary& stale : RemoveStaleTemporaries(file_))
    Log::Warning("[SettingsStore] Impossibile rimuovere il file temporaneo " + Quoted(stale.file) + " (" + stale.error +
                 ").");
  const FileText read = ReadFileText(file_, kMaxFileBytes);
  if (read.failure == FileText::Failure::Missing) return;  // first run: nothing stored yet
  if (!read) {
    KeepAside(read.reason);
    return;
  }
  // Filled apart from values_, so a failure halfway leaves the store empty and the getters on
  // their defaults.
  Values loaded;
  try {
    loaded = ReadEntries(ParseJson(read.text));
  } catch (const JsonError& e) {
    KeepAside(e.what());
    return;
  } catch (const json::exception& e) {
    KeepAside(e.what());
    return;
  } catch (const Damaged& e) {
    KeepAside(e.what());
    return;
  }
  values_ = std::move(loaded);
}

void SettingsStore::KeepAside(const std::string& reason) {
  const std::string head = "[SettingsStore] File delle impostazioni danneggiato o illeggibile: " + Quoted(file_) +
                           " (" + reason + "). Uso i valori predefiniti; ";
  std::error_code ec;
  fs::path aside;
  // Takes the first free number: with ".damaged-1" present the file becomes ".damaged-2".
  // symlink_status counts a dangling link as taken, which the rename would otherwise replace.
  for (int n = 1;; ++n) {
    aside = file_.string() + ".damaged-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    protectExisting_ = true;
    Log::Warning(head + "non è stato possibile spostarlo (" + ec.message() + "), quindi non verrà sovrascritto.");
    return;
  }
  Log::Warning(head + "il file è stato spostato in " + Quoted(aside) + ".");
}

int SettingsStore::GetInt(const std::string& key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  // get_if gives null for another type, so a key stored as float yields `def` here, without
  // conversion.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  // Set even when the new value equals the old one, so the next Flush writes anyway.
  dirty_ = true;
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void SettingsStore::DeleteAll() {
  // Tested before the clear; clearing an empty store leaves nothing to write.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool SettingsStore::Flush() {
  if (file_.empty() || !dirty_) return true;
  if (protectExisting_) {
    std::error_code ec;
    // Looks again at each flush, so saving resumes by itself once the unread file is gone.
    if (fs::exists(fs::symlink_status(file_, ec))) {
      Log::Warning("[SettingsStore] Impostazioni non salvate in " + Quoted(file_) +
                   ": il file esistente non è stato letto e non verrà sovrascritto.");
      return false;
    }
    protectExisting_ = false;  // someone moved it away meanwhile
  }
  // Invalid UTF-8 in a key or text cannot go into JSON; it is written as U+FFFD
  // rather than failing every flush and losing all the other values.
  const std::string text = WriteEntries(values_).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  // The size includes the final newline; exactly kMaxFileBytes still passes.
  if (text.size() > kMaxFileBytes) {
    // It could not be read back: keep the old file rather than lose it all next start.
    Log::Warning("[SettingsStore] Impostazioni non salvate in " + Quoted(file_) + ": il file sarebbe di " +
                 std::to_string(text.size()) + " byte, oltre il limite di " + std::to_string(kMaxFileBytes) +
                 ".");
    return false;
  }
  const std::string error = WriteFileAtomically(file_, text);
  if (!error.empty()) {
    Log::Warning("[SettingsStore] Impossibile salvare le impostazioni in " + Quoted(file_) + " (" + error + ").");
    return false;
  }
  // Cleared only after a complete write; the failing returns above leave it set so that a later
  // flush tries again.
  dirty_ = false;
  return true;
}

}  // namespace eng
