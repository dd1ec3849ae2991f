#pragma once
// Window events as the engine's input events.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/input.h"

namespace app {

// The input event for an SDL event, or nullopt for events that are not input
// (or that SDL synthesised from another event already mapped, such as the
// mouse events it makes from touches). `windowSize` scales touch positions,
// which SDL gives in 0..1, to window pixels.
std::optional<eng::InputEvent> MapInput(const SDL_Event& event, eng::Vec2 windowSize);

}  // namespace app
