/*
 * Copies the renderer's output into a surface of the same size and saves that as a PNG, logging
 * the reason and returning false at the first step that fails.
 */
#include "app/screenshot.h"

#include <SDL2/SDL_image.h>

#include "app/sdl_handle.h"
#include "engine/core/log.h"

namespace app {

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    eng::Log::Warning("screenshot " + file + ": no output to read: " + SDL_GetError());
    return false;
  }
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  // Reading in the surface's own pixel format, with its pitch, puts each row where the surface
  // expects it.
  if (!shot || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    eng::Log::Warning("screenshot " + file + ": cannot read pixels: " + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(shot.get(), file.c_str()) != 0) {
    eng::Log::Warning("screenshot " + file + ": cannot save: " + IMG_GetError());
    return false;
  }
  eng::Log::Info("screenshot saved: " + file);
  return true;
}

}  // namespace app
