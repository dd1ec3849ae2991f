#pragma once
// The command console: a line of text that calls a public operation of a
// component through the reflection registry, for a person trying commands
// by hand (the window opens it with a key; input scripts can type into it).
//
//   Type.Operation [argument]                 the first Type in the loaded
//                                             scenes (active and enabled ones
//                                             first, then any)
//   Path/To/Object:Type.Operation [argument]  the Type on that object
//
// Type and Operation are registry names (letters, digits, '_'). The argument
// is the rest of the line, trimmed; a text in double quotes keeps its
// spaces. It is read as the operation takes it: bool (true/false), int,
// float, an object path, or text; where operations of one name take
// different kinds, the first of bool, int, float, object, text that the
// argument reads as is chosen. Without an argument an operation that has a
// default argument runs with it.
//
// A few words of the console's own come first on a line:
//   help                                the types that have operations
//   help Type                           what the designer view shows of Type:
//                                       fields, operations, menu commands
//   set [Path:]Type.field VALUE         sets a designer field (VALUE is JSON,
//                                       or a bare text for a text field),
//                                       clamped to the field's bounds
//   menu [Path:]Type "Caption"          runs a menu command (edit mode only)
//
// Every command that runs or fails says so: RunConsoleCommand returns the
// message and also logs it (information on success, a warning on failure),
// prefixed "console: ", so headless runs and tests see it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/input.h"

namespace eng {

class Engine;

struct ConsoleCommand {
  std::string path;  // empty: the first component of the type
  std::string type;
  std::string operation;
  std::optional<std::string> arg;
  bool operator==(const ConsoleCommand&) const = default;
};

struct ConsoleParse {
  std::optional<ConsoleCommand> command;
  std::string error;  // when there is no command; empty for a blank line
};

// Lines longer than this are refused (a pasted file is not a command).
inline constexpr size_t kMaxConsoleLine = 4096;

ConsoleParse ParseConsoleCommand(std::string_view line);

struct ConsoleResult {
  bool ok = false;
  std::string message;  // empty for a blank line (nothing run, nothing logged)
};

ConsoleResult RunConsoleCommand(Engine& engine, std::string_view line);

// What a front end shows of the console: open or not, the line being typed
// and the last lines printed. version() changes whenever any of it does.
class Console {
 public:
  static constexpr size_t kMaxOutputLines = 100;

  bool IsOpen() const { return open_; }
  void SetOpen(bool open);
  void Toggle() { SetOpen(!open_); }

  // Input meant for the console: F1 opens and closes it; while it is open
  // typed text and keys go to it. True when the event was taken (the game
  // must not see it); pointer events always pass.
  bool Handle(const InputEvent& event, Engine& engine);

  // Typed text joins the line (control characters are dropped).
  void Type(std::string_view utf8);
  // Enter runs the line on `engine`; Backspace removes the last character;
  // Escape closes the console. Other keys do nothing.
  void Press(Key key, Engine& engine);

  const std::string& Line() const { return line_; }
  const std::deque<std::string>& Output() const { return output_; }
  uint64_t version() const { return version_; }

 private:
  void Print(std::string text);

  bool open_ = false;
  std::string line_;
  std::deque<std::string> output_;
  uint64_t version_ = 0;
};

}  // namespace eng
