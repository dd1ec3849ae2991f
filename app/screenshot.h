#pragma once
// PNG screenshots of what the front end drew, for --screenshot and input
// scripts: the renderer's whole output, read back as 32-bit ARGB pixels and
// written as a PNG file (replacing one already there). Main thread, between
// drawing a frame and presenting it.
#include <SDL2/SDL.h>

#include <string>

namespace app {

// Saves what `renderer` has drawn so far this frame as a PNG. Call before
// SDL_RenderPresent: after it the back buffer's content is undefined.
// Logs a warning and returns false on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file);

}  // namespace app
