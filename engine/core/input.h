#pragma once
// Input events as the window (or a test) delivers them to the engine.
#include <string>

#include "engine/core/math.h"

namespace eng {

// F1 opens and closes the window's console; the game never sees it.
enum class Key { None, Enter, Backspace, Delete, Left, Right, Home, End, Escape, Tab, F1 };

struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, Text, KeyDown, Wheel } type = Type::PointerDown;
  Vec2 position;     // pointer events, in screen pixels, origin top-left
  std::string text;  // Text: UTF-8 typed text
  Key key = Key::None;
  float wheel = 0;   // Wheel: steps, positive away from the user (to see what is above)

  static InputEvent Down(Vec2 p) { return {Type::PointerDown, p, {}, Key::None}; }
  static InputEvent Up(Vec2 p) { return {Type::PointerUp, p, {}, Key::None}; }
  static InputEvent Move(Vec2 p) { return {Type::PointerMove, p, {}, Key::None}; }
  static InputEvent Typed(std::string t) { return {Type::Text, {}, std::move(t), Key::None}; }
  static InputEvent Pressed(Key k) { return {Type::KeyDown, {}, {}, k}; }
  static InputEvent Wheeled(Vec2 p, float steps) { return {Type::Wheel, p, {}, Key::None, steps}; }
};

}  // namespace eng
