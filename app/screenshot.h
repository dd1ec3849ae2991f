#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace app {

// Saves what `renderer` has drawn so far this frame as a PNG. Call before
// SDL_RenderPresent: after it the back buffer's content is undefined.
// Logs a warning and returns false on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file);

}  // namespace app
