#include "app/ui_renderer.h"

#include "engine/core/engine.h"

namespace app {

UiRenderer::UiRenderer(SDL_Renderer* renderer, std::filesystem::path imagesDir)
    : renderer_(renderer), imagesDir_(std::move(imagesDir)), text_(renderer) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(eng::Engine&) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

}  // namespace app
