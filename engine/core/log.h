#pragma once
// The engine log. Messages the system writes for people (most of them Italian)
// are kept verbatim; tests capture the log and compare texts exactly.
//
// Where an entry goes. Each engine has a log of its own (Engine::log()), and
// the process has one. An entry names its origin: a context object, whose
// engine it belongs to, or an engine itself (its services: resources, audio,
// scene loading); with neither it is the process's alone.
//   1. An entry of an engine goes to that engine's log: its innermost
//      capture if one is alive, else its sink if one is set.
//   2. Every entry then reaches the process log: its innermost capture if
//      one is alive (so `LogCapture capture;` still hears every engine).
//   3. An entry nobody captured or took goes to the process sink, by
//      default stderr.
// Components pass their object as the context whenever they log.
// Thread-safe: tools log from worker threads, filters from the mixer.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class LogCapture;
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
// An entry of `engine` without an object to name.
void Info(const std::string& message, Engine& engine);
void Warning(const std::string& message, Engine& engine);
void Error(const std::string& message, Engine& engine);

// The process sink receives what nobody captured or took; the default
// prints to stderr.
using Sink = std::function<void(const LogEntry&)>;
void SetSink(Sink sink);  // empty sink restores stderr
}  // namespace Log

// One engine's log: its capture stack and its sink. It must outlive its
// captures (the engine's is its first member, so it goes last).
class LogChannel {
 public:
  LogChannel() = default;
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;
  // Receives the engine's entries no capture of it took (empty: none).
  void SetSink(Log::Sink sink);

 private:
  friend class LogCapture;
  friend struct LogRouter;
  Log::Sink sink_;
  LogCapture* capture_ = nullptr;
};

// `text` fit for one line of a terminal or log file: control characters
// (a NUL or line break from a data file among them) are written as escapes,
// so a line never ends early or forges a second entry.
std::string EscapeForLog(const std::string& text);

// Collects log entries while alive (and keeps them from stderr). Nests.
// `LogCapture capture;` collects every entry of the process, whatever engine
// it came from; `LogCapture capture(engine);` only that engine's.
class LogCapture {
 public:
  LogCapture();
  explicit LogCapture(Engine& engine);
  explicit LogCapture(LogChannel& channel);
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
  LogCapture** top_;  // the stack this capture sits on
  LogCapture* previous_;
};

}  // namespace eng
