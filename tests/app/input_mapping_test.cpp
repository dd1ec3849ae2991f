/*
 * Checks how SDL events become engine input events: left clicks, touches, typed text and a set of
 * keys map to one event each, while the other events tried here must give an empty result. The
 * helpers build zeroed SDL events with just the fields under test filled in, and each test passes
 * them to MapInput with the same 800 by 600 window.
 */
#include "app/input_mapping.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Type = eng::InputEvent::Type;
const eng::Vec2 kWindow{800, 600};

// The defaults describe a left click of an ordinary mouse; the tests override the last two to get
// events that must be ignored.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, so (0.5, 0.25) must come out as pixel
// (400, 150).
SDL_Event FingerEvent(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(InputMapping, PointerEventsInWindowPixels) {
  struct Case {
    SDL_Event event;
    Type type;
    eng::Vec2 at;
  } cases[] = {
      {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Type::PointerDown, {10, 20}},
      {MouseButton(SDL_MOUSEBUTTONUP, 30, 40), Type::PointerUp, {30, 40}},
      {FingerEvent(SDL_FINGERDOWN, 0.5f, 0.25f), Type::PointerDown, {400, 150}},
      {FingerEvent(SDL_FINGERUP, 1.0f, 1.0f), Type::PointerUp, {800, 600}},
      {FingerEvent(SDL_FINGERMOTION, 0.0f, 0.5f), Type::PointerMove, {0, 300}},
  };
  for (const Case& c : cases) {
    auto got = app::MapInput(c.event, kWindow);
    // The result is dereferenced below, so an event that maps to nothing has to end the test here.
    ASSERT_TRUE(got) << c.event.type;
    EXPECT_EQ(got->type, c.type);
    EXPECT_FLOAT_EQ(got->position.x, c.at.x);
    EXPECT_FLOAT_EQ(got->position.y, c.at.y);
  }
}

TEST(InputMapping, IgnoresOtherButtonsAndMouseEventsMadeFromTouches) {
  // SDL also reports a touch as a mouse click; mapping both would tap twice.
  EXPECT_FALSE(app::MapInput(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWindow));
  EXPECT_FALSE(app::MapInput(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kWindow));
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(app::MapInput(other, kWindow));
}

TEST(InputMapping, TextAndKeys) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL delivers typed text as UTF-8, so this accented letter takes more than one byte and must
  // arrive whole.
  std::strcpy(text.text.text, "ù");
  auto typed = app::MapInput(text, kWindow);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->type, Type::Text);
  EXPECT_EQ(typed->text, "ù");

  // Return and the keypad's Enter must both give Key::Enter.
  struct Case {
    SDL_Keycode sdl;
    eng::Key key;
  } keys[] = {{SDLK_RETURN, eng::Key::Enter},   {SDLK_KP_ENTER, eng::Key::Enter},  {SDLK_BACKSPACE, eng::Key::Backspace},
              {SDLK_DELETE, eng::Key::Delete},  {SDLK_LEFT, eng::Key::Left},       {SDLK_RIGHT, eng::Key::Right},
              {SDLK_HOME, eng::Key::Home},      {SDLK_END, eng::Key::End},         {SDLK_ESCAPE, eng::Key::Escape},
              {SDLK_TAB, eng::Key::Tab}};
  for (const Case& c : keys) {
    auto got = app::MapInput(KeyEvent(c.sdl), kWindow);
    ASSERT_TRUE(got) << c.sdl;
    EXPECT_EQ(got->type, Type::KeyDown);
    EXPECT_EQ(got->key, c.key);
  }
  // Letters arrive as text, not as keys.
  EXPECT_FALSE(app::MapInput(KeyEvent(SDLK_a), kWindow));
}

}  // namespace
