/*
 * Turns one SDL event into at most one engine event and keeps no state between calls. Mouse and
 * finger events meet in the same Down, Up and Move events, with positions in window pixels.
 * Characters come only from SDL's text input events, while key presses yield just the editing and
 * control keys that MapKey knows.
 */
#include "app/input_mapping.h"

namespace app {

namespace {

// A key that types a character ends in nullopt, since its text arrives as SDL_TEXTINPUT; mapping
// it here too would report it twice. Both Enter keys give the same result.
std::optional<eng::Key> MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return eng::Key::Enter;
    case SDLK_BACKSPACE:
      return eng::Key::Backspace;
    case SDLK_DELETE:
      return eng::Key::Delete;
    case SDLK_LEFT:
      return eng::Key::Left;
    case SDLK_RIGHT:
      return eng::Key::Right;
    case SDLK_HOME:
      return eng::Key::Home;
    case SDLK_END:
      return eng::Key::End;
    case SDLK_ESCAPE:
      return eng::Key::Escape;
    case SDLK_TAB:
      return eng::Key::Tab;
    case SDLK_F1:
      return eng::Key::F1;
    default:
      return std::nullopt;
  }
}

eng::Vec2 Mouse(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// A touch at (0.5, 0.25) in a 1280 by 720 window lands at (640, 180).
eng::Vec2 Finger(const SDL_TouchFingerEvent& f, eng::Vec2 windowSize) {
  return {f.x * windowSize.x, f.y * windowSize.y};
}

}  // namespace

std::optional<eng::InputEvent> MapInput(const SDL_Event& event, eng::Vec2 windowSize) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also sends a mouse event for a touch; letting it through would press twice, as the
      // finger event is mapped below.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return event.type == SDL_MOUSEBUTTONDOWN ? eng::InputEvent::Down(Mouse(event.button.x, event.button.y))
                                               : eng::InputEvent::Up(Mouse(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return eng::InputEvent::Move(Mouse(event.motion.x, event.motion.y));
    case SDL_FINGERDOWN:
      return eng::InputEvent::Down(Finger(event.tfinger, windowSize));
    case SDL_FINGERUP:
      return eng::InputEvent::Up(Finger(event.tfinger, windowSize));
    case SDL_FINGERMOTION:
      return eng::InputEvent::Move(Finger(event.tfinger, windowSize));
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A flipped wheel reports its movement with the opposite sign, so 0.5 becomes -0.5 here.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return eng::InputEvent::Wheeled(Mouse(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY * flip);
    }
    case SDL_TEXTINPUT:
      return eng::InputEvent::Typed(event.text.text);
    case SDL_KEYDOWN:
      // The repeat flag is not looked at, so a held key yields a Pressed for each repeat SDL
      // sends.
      if (auto key = MapKey(event.key.keysym.sym)) return eng::InputEvent::Pressed(*key);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace app
