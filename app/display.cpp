/*
 * Creates an SDL renderer over either a window or a memory surface and reports its size. Both
 * factories return a Display with a renderer or throw, so the other methods use it without a
 * check. Whether `window_` is set is what tells the two kinds apart afterwards.
 */
#include "app/display.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"

namespace app {

namespace {
// Pictures drawn larger or smaller than their files are filtered, not blocky.
void SmoothScaling() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); }
}  // namespace

// SDL's video must be started first: until then the current driver is null and the check for a
// display is passed over.
Display Display::Window(const std::string& title, int width, int height) {
  // With no display SDL falls back to a driver that shows nothing, and the
  // window would run for ever unseen; one asked for by name is let be.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An empty variable counts as unset. With the driver "dummy" and nothing asked for this throws;
  // with SDL_VIDEODRIVER=dummy it goes on.
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked))
    throw std::runtime_error("no display: run under xvfb-run, or use --headless");
  Display d;
  // SDL reads this hint as each texture is created, so it has to be set before any are loaded.
  SmoothScaling();
  d.window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE));
  if (!d.window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  d.renderer_.reset(SDL_CreateRenderer(d.window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!d.renderer_) {
    // The error text is read before the second attempt, which could replace it.
    eng::Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    d.renderer_.reset(SDL_CreateRenderer(d.window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!d.renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
  // Lets fills and lines with alpha blend; textures carry a blend mode of their own.
  SDL_SetRenderDrawBlendMode(d.renderer_.get(), SDL_BLENDMODE_BLEND);
  return d;
}

Display Display::Offscreen(int width, int height) {
  Display d;
  SmoothScaling();
  d.surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!d.surface_) throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
  // Draws straight into the surface's memory, so the pixels can be read from there.
  d.renderer_.reset(SDL_CreateSoftwareRenderer(d.surface_.get()));
  if (!d.renderer_) throw std::runtime_error(std::string("cannot create a software renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(d.renderer_.get(), SDL_BLENDMODE_BLEND);
  return d;
}

eng::Vec2 Display::PixelSize() const {
  int w = 0, h = 0;
  // The zeros stand if the query fails, giving an empty size.
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

eng::Vec2 Display::WindowSize() const {
  if (!window_) return PixelSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Display::Present() { SDL_RenderPresent(renderer_.get()); }

}  // namespace app
