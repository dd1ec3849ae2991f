/*
 * Turns the JSON text of a script into a list of commands sorted by time, then hands them out as
 * the clock advances. Loading reads the file and passes its text to the parser, which gives each
 * array element to an EntryReader. The first fault throws InputScriptError, so a caller gets the
 * whole script or nothing. InputScript then walks the list with a single index, which works only
 * because the parser has sorted it.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/core/text_excerpt.h"

namespace app {

namespace {

using nlohmann::json;
using Kind = ScriptCommand::Kind;

// An entry's field other than "at" must be named here. A new action also needs a case in
// ReadAction and a place in the message for an entry with no action, which lists the names by
// hand.
const std::pair<const char*, Kind> kActions[] = {
    {"click", Kind::Click}, {"down", Kind::Down},   {"up", Kind::Up},
    {"text", Kind::Text},   {"key", Kind::Key},     {"print", Kind::Print},
    {"screenshot", Kind::Screenshot}, {"quit", Kind::Quit},
};

const std::pair<const char*, eng::Key> kKeys[] = {
    {"Enter", eng::Key::Enter}, {"Backspace", eng::Key::Backspace}, {"Delete", eng::Key::Delete},
    {"Left", eng::Key::Left},   {"Right", eng::Key::Right},         {"Home", eng::Key::Home},
    {"End", eng::Key::End},     {"Escape", eng::Key::Escape},       {"Tab", eng::Key::Tab}, {"F1", eng::Key::F1},
};

// Built from kKeys, so the error message follows the table when a key is added.
std::string KeyNames() {
  std::string out;
  for (auto& [name, key] : kKeys) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

// Checks and converts one array element. It keeps a reference to the file name, so it must not
// outlive that string; ParseInputScript uses it as a temporary.
class EntryReader {
 public:
  EntryReader(const std::string& file, size_t index) : file_(file), index_(index) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw InputScriptError(file_ + ": entry [" + std::to_string(index_) + "]: " + what);
  }

  // Any error of the JSON library on this entry becomes the script's own.
  ScriptCommand Read(const json& entry) const {
    try {
      // InputScriptError is not a json::exception, so errors raised by Fail inside ReadEntry pass
      // this handler unchanged.
      return ReadEntry(entry);
    } catch (const json::exception& e) {
      Fail(eng::Excerpt(e.what()));
    }
  }

 private:
  ScriptCommand ReadEntry(const json& entry) const {
    if (!entry.is_object()) Fail("expected an object like {\"at\": 1, \"click\": \"Path\"}");
    ScriptCommand cmd;
    cmd.at = ReadTime(entry);
    // Doubles as the mark that an action was already seen: null until the first one, then its name
    // for the error message.
    const char* action = nullptr;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "at") continue;
      auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                [&](const auto& a) { return it.key() == a.first; });
      if (found == std::end(kActions)) Fail("unknown field \"" + eng::Excerpt(it.key()) + "\"");
      // Tested before kind is overwritten: an entry with both "click" and "quit" fails here and
      // names both.
      if (action) Fail(std::string("more than one action (\"") + action + "\" and \"" + it.key() + "\")");
      action = found->first;
      cmd.kind = found->second;
      // ReadAction switches on cmd.kind, so the kind has to be set first.
      ReadAction(cmd, it.value(), action);
    }
    if (!action) Fail("no action (click, down, up, text, key, print, screenshot or quit)");
    return cmd;
  }

  double ReadTime(const json& entry) const {
    auto at = entry.find("at");
    if (at == entry.end()) Fail("missing \"at\"");
    if (!at->is_number()) Fail("\"at\" must be a number of seconds");
    const double t = at->get<double>();
    // NaN would pass the test t < 0, hence the separate check for finite values. 0 is accepted,
    // -0.5 is not.
    if (!std::isfinite(t) || t < 0) Fail("\"at\" must be 0 or more");
    return t;
  }

  std::string ReadText(const json& v, const char* action) const {
    if (!v.is_string()) Fail(std::string("\"") + action + "\" must be a text");
    std::string s = v.get<std::string>();
    // Covers object paths, typed text, key names and screenshot files alike: none of them may be
    // empty.
    if (s.empty()) Fail(std::string("\"") + action + "\" is empty");
    return s;
  }

  void ReadAction(ScriptCommand& cmd, const json& v, const char* action) const {
    switch (cmd.kind) {
      case Kind::Click:
      case Kind::Print:
      case Kind::Screenshot:
      case Kind::Text:
        cmd.text = ReadText(v, action);
        break;
      case Kind::Down:
      case Kind::Up: {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          Fail(std::string("\"") + action + "\" must be a point [x, y]");
        // Checked as doubles: converting one beyond a float's range is undefined.
        const double x = v[0].get<double>(), y = v[1].get<double>();
        // 1e39 is a finite double but lies beyond the largest float, about 3.4e38, so it is
        // refused.
        constexpr double kMax = std::numeric_limits<float>::max();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMax || std::fabs(y) > kMax)
          Fail(std::string("\"") + action + "\" must be a finite point");
        cmd.point = {static_cast<float>(x), static_cast<float>(y)};
        break;
      }
      case Kind::Key: {
        const std::string name = ReadText(v, action);
        // The match is exact and case-sensitive: "Enter" is found, "enter" is an unknown key.
        auto found = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return name == k.first; });
        if (found == std::end(kKeys)) Fail("unknown key \"" + eng::Excerpt(name) + "\" (known: " + KeyNames() + ")");
        cmd.key = found->second;
        break;
      }
      case Kind::Quit:
        // The JSON type counts as well: 1 and "true" are refused just like false.
        if (v != json(true)) Fail("\"quit\" must be true");
        break;
    }
  }

  const std::string& file_;
  size_t index_;
};

}  // namespace

std::vector<ScriptCommand> ParseInputScript(const std::string& text, const std::string& file) {
  json doc;
  try {
    doc = eng::ParseJson(text);
  } catch (const eng::JsonError& e) {  // syntax, duplicate keys, numbers beyond a double
    throw InputScriptError(file + ": not valid JSON: " + e.what());
  }
  if (!doc.is_array()) throw InputScriptError(file + ": expected an array of timed commands");
  std::vector<ScriptCommand> commands;
  // Entries are numbered from 0 in error messages, in file order, because sorting comes later.
  for (size_t i = 0; i < doc.size(); ++i) commands.push_back(EntryReader(file, i).Read(doc[i]));
  // With times 2, 1, 2 the middle entry moves to the front and the two at 2 keep their order. A
  // plain sort could swap them, for instance an "up" before its "down".
  std::stable_sort(commands.begin(), commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return commands;
}

std::vector<ScriptCommand> LoadInputScript(const std::string& path) {
  const eng::FileText read = eng::ReadFileText(path, kMaxInputScriptBytes);
  // A missing file gets its message here; other read failures carry their own text in read.error.
  if (read.failure == eng::FileText::Failure::Missing) throw InputScriptError(path + ": cannot be read");
  if (!read) throw InputScriptError(read.error);
  return ParseInputScript(read.text, path);
}

// Looks only at whether a quit is present, whatever its time.
bool ScriptQuits(const std::vector<ScriptCommand>& commands) {
  return std::any_of(commands.begin(), commands.end(), [](const ScriptCommand& c) { return c.kind == Kind::Quit; });
}

// With commands at 1, 1.5 and 3, a clock of 1.6 returns the first two and leaves next_ at 2. A
// second call at 1.6 returns nothing, and a long frame loses no command.
std::vector<ScriptCommand> InputScript::TakeDue(double clock) {
  std::vector<ScriptCommand> due;
  while (next_ < commands_.size() && commands_[next_].at <= clock) due.push_back(commands_[next_++]);
  return due;
}

}  // namespace app
