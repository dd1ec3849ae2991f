#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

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
  line += EscapeForLog(entry.message);
  if (!entry.context.empty()) line += " (" + EscapeForLog(entry.context) + ")";
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Write(LogLevel level, const std::string& message, const Object* context) {
  LogEntry entry{level, message, context ? context->name : std::string()};
  std::lock_guard lock(g_mutex);
  if (g_capture) {
    g_capture->Record(std::move(entry));
    return;
  }
  if (g_sink) {
    g_sink(entry);
    return;
  }
  Print(level, entry);
}

}  // namespace

std::string EscapeForLog(const std::string& text) {
  std::string out;
  out.reserve(text.size());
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
void SetSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}
}  // namespace Log

LogCapture::LogCapture() {
  std::lock_guard lock(g_mutex);
  previous_ = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_mutex);
  g_capture = previous_;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(const std::string& message) const { return Count(message) > 0; }

int LogCapture::Count(const std::string& message) const {
  int n = 0;
  for (const auto& e : entries_) n += e.message == message;
  return n;
}

}  // namespace eng
