#pragma once
// A key-value store of typed settings (int, float, text) backed by one JSON file.
//
// Writes land in memory at once and reach the file on Flush(). The file is
// replaced atomically (temporary file, fsync, rename, fsync of the folder), so a
// crash leaves either the old or the new content, never a mix. A damaged or
// unreadable file gives the defaults and a warning, and is kept aside as
// "<name>.damaged-<n>" so nothing the player had is destroyed. Temporary
// files of flushes that never finished ("<name>.tmp-XXXXXX" beside the file)
// are removed when the store opens.
//
// File layout: one JSON object, one member per key, each tagged with its type so
// every value reads back exactly as it was written:
//   {"volume": {"type": "float", "value": 0.8}, "name": {"type": "string", "value": "Ada"}}
// Floats that JSON cannot hold (NaN, infinities) are stored as "nan", "inf", "-inf".
//
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// Replaces `file` with `text` so that a crash at any point leaves either the
// old file or the new one (temporary file beside it, fsync, rename, fsync of
// the folder); a replaced file keeps its permissions. Returns an empty string
// on success, else what failed.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

// A temporary file of an earlier write that could not be removed, and why.
struct StaleTemporary {
  std::filesystem::path file;
  std::string error;
};

// A write killed before its rename leaves its temporary file beside `file`
// ("<name>.tmp-XXXXXX"); nothing else ever reads one. Removes them: only
// regular files named after `file`, only in its folder. Returns those that
// could not be removed.
std::vector<StaleTemporary> RemoveStaleTemporaries(const std::filesystem::path& file);

class SettingsStore {
 public:
  // A larger file is not read: it is kept aside as damaged.
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

  // In memory only: nothing is read or written; Flush() succeeds at once.
  SettingsStore();
  // Backed by `file`; loads it when it exists. The folder must already exist.
  explicit SettingsStore(std::filesystem::path file);

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  SettingsStore(SettingsStore&&) = default;
  SettingsStore& operator=(SettingsStore&&) = default;

  // Each getter returns `def` when the key is missing or holds another type
  // (an int is not read as a float, nor a float as an int).
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;

  // A setter replaces the key's value whatever type it had before.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the values to the file; skips the write when nothing changed since the
  // last successful flush or load. On failure logs a warning, keeps every value in
  // memory (a later flush retries) and returns false.
  bool Flush();

  // The backing file; empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  void KeepAside(const std::string& reason);
  void Set(const std::string& key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  // Set when an unreadable file could not be moved aside: overwriting it would
  // destroy data we never read, so flushes are refused.
  bool protectExisting_ = false;
};

}  // namespace eng
