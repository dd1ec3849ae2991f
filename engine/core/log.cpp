/*
 * Routes each log entry to whoever listens and falls back to stderr. The public calls end in
 * LogRouter::Write, which offers an entry to the engine's own channel, then to the global capture,
 * then to the global sink, and prints it only if none took it. Captures nest: a new one replaces
 * the current one in its slot, and its destructor puts the former back. One mutex guards slots,
 * sinks and delivery.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {
namespace {

std::mutex g_mutex;  // the log may be written from tools' worker threads
Log::Sink g_sink;
LogCapture* g_capture = nullptr;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Print(LogLevel level, const LogEntry& entry) {
  std::string line = "[";
  line += LevelName(level);
  line += "] ";
  // Escaped only for printing; captures and sinks are handed the raw text.
  line += EscapeForLog(entry.message);
  if (!entry.context.empty()) line += " (" + EscapeForLog(entry.context) + ")";
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

struct LogRouter {
  static void Write(LogLevel level, const std::string& message, const Object* context, Engine* engine) {
    LogEntry entry{level, message, context ? context->name : std::string()};
    LogChannel* channel = engine ? &engine->log() : nullptr;
    // Held through delivery, so a sink must not log or set a sink itself: one thread cannot lock a
    // std::mutex twice.
    std::lock_guard lock(g_mutex);
    bool taken = false;
    // The channel's capture hides its sink, but neither hides the global capture: with both
    // captures set, both record the entry and g_sink gets nothing.
    if (channel && channel->capture_) {
      channel->capture_->Record(entry);
      taken = true;
    } else if (channel && channel->sink_) {
      channel->sink_(entry);
      taken = true;
    }
    if (g_capture) {
      g_capture->Record(std::move(entry));
      return;
    }
    if (taken) return;
    if (g_sink) {
      g_sink(entry);
      return;
    }
    Print(level, entry);
  }
};

namespace {

void Write(LogLevel level, const std::string& message, const Object* context) {
  // Without a context, or with one in no engine, only the global route is left.
  LogRouter::Write(level, message, context, context ? context->EngineIfAny() : nullptr);
}

}  // namespace

std::string EscapeForLog(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so bytes from 0x80 up do not turn negative and pass for control characters.
  for (unsigned char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);  // UTF-8 bytes pass through
        }
    }
  }
  return out;
}

namespace Log {
void Info(const std::string& m, const Object* c) { Write(LogLevel::Info, m, c); }
void Warning(const std::string& m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Error(const std::string& m, const Object* c) { Write(LogLevel::Error, m, c); }
void Info(const std::string& m, Engine& e) { LogRouter::Write(LogLevel::Info, m, nullptr, &e); }
void Warning(const std::string& m, Engine& e) { LogRouter::Write(LogLevel::Warning, m, nullptr, &e); }
void Error(const std::string& m, Engine& e) { LogRouter::Write(LogLevel::Error, m, nullptr, &e); }
void SetSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}
}  // namespace Log

void LogChannel::SetSink(Log::Sink sink) {
  std::lock_guard lock(g_mutex);
  sink_ = std::move(sink);
}

LogCapture::LogCapture() : top_(&g_capture) {
  std::lock_guard lock(g_mutex);
  previous_ = *top_;
  *top_ = this;
}

LogCapture::LogCapture(LogChannel& channel) : top_(&channel.capture_) {
  std::lock_guard lock(g_mutex);
  previous_ = *top_;
  *top_ = this;
}

LogCapture::LogCapture(Engine& engine) : LogCapture(engine.log()) {}

LogCapture::~LogCapture() {
  // Captures on one slot must end in reverse order of creation, or a finished one is put back.
  std::lock_guard lock(g_mutex);
  *top_ = previous_;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(const std::string& message) const { return Count(message) > 0; }

// Whole messages are compared, so a matching part does not count.
int LogCapture::Count(const std::string& message) const {
  int n = 0;
  for (const auto& e : entries_) n += e.message == message;
  return n;
}

}  // namespace eng
