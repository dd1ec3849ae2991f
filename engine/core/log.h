#pragma once
// The engine log. Messages the system writes for people (most of them Italian)
// are kept verbatim; tests capture the log and compare texts exactly.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none
};

namespace Log {
void Info(const std::string& message, const Object* context = nullptr);
void Warning(const std::string& message, const Object* context = nullptr);
void Error(const std::string& message, const Object* context = nullptr);

// A sink receives every entry; the default sink prints to stderr.
using Sink = std::function<void(const LogEntry&)>;
void SetSink(Sink sink);  // empty sink restores stderr
}  // namespace Log

// `text` fit for one line of a terminal or log file: control characters
// (a NUL or line break from a data file among them) are written as escapes,
// so a line never ends early or forges a second entry.
std::string EscapeForLog(const std::string& text);

// Collects log entries while alive (and keeps them from stderr). Nests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::vector<std::string> Messages(LogLevel level) const;
  std::vector<std::string> Warnings() const { return Messages(LogLevel::Warning); }
  bool Contains(const std::string& message) const;
  int Count(const std::string& message) const;
  void Clear() { entries_.clear(); }
  void Record(LogEntry entry) { entries_.push_back(std::move(entry)); }

 private:
  std::vector<LogEntry> entries_;
  LogCapture* previous_;
};

}  // namespace eng
