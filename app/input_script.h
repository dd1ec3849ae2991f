#pragma once
// Timed input commands read from a JSON file (--input), run when the game's
// unscaled clock reaches them. The file is an array of entries, each with "at"
// (seconds from start) and exactly one action:
//   {"at": 1.5, "click": "Canvas/Intro/StartButton"}  pointer down + up at the object's centre
//   {"at": 2, "down": [x, y]}   {"at": 2.1, "up": [x, y]}  pointer events in screen pixels
//   {"at": 3, "text": "Nùgoro"}  typed text
//   {"at": 3.5, "key": "Enter"}  a key (Enter, Backspace, Delete, Left, Right, Home, End, Escape, Tab,
//                                F1: opens or closes the console, which then takes text and keys)
//   {"at": 4, "print": "Canvas/Game/Timer"}  logs the label text(s) at or under the object
//   {"at": 9, "screenshot": "file.png"}  PNG of the frame drawn at that time
//   {"at": 10, "quit": true}
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace app {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCommand {
  enum class Kind { Click, Down, Up, Text, Key, Print, Screenshot, Quit };
  double at = 0;
  Kind kind = Kind::Quit;
  std::string text;  // Click/Print: object path; Text: the text; Screenshot: file
  eng::Vec2 point;   // Down/Up
  eng::Key key = eng::Key::None;
};

// Parses the script text; `file` names it in errors. Commands come back in
// time order (entries with equal times keep their file order). Throws
// InputScriptError naming the file and the entry.
std::vector<ScriptCommand> ParseInputScript(const std::string& json, const std::string& file);
// Script files larger than this are not read.
inline constexpr std::size_t kMaxInputScriptBytes = std::size_t{16} << 20;
// Reads and parses a script file; throws InputScriptError (also for a file
// that is not a regular file or is too large).
std::vector<ScriptCommand> LoadInputScript(const std::string& path);

// True when the script ends the run by itself.
bool ScriptQuits(const std::vector<ScriptCommand>& commands);

// Hands out the commands whose time has come, in order.
class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

  // Commands due at `clock` not handed out before.
  std::vector<ScriptCommand> TakeDue(double clock);
  bool Finished() const { return next_ >= commands_.size(); }

 private:
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
};

}  // namespace app
