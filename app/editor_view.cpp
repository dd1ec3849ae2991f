#include "app/editor_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/editor_draw.h"

namespace app {

namespace {

float Scale(int w, int h) { return std::min(static_cast<float>(w) / 17, static_cast<float>(h) / 10); }

void SetColor(SDL_Renderer* renderer, eng::Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  SDL_SetRenderDrawBlendMode(renderer, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

SDL_FPoint EditorView::ToScreen(eng::Vec3 w, int width, int height) {
  const float s = Scale(width, height);
  return {static_cast<float>(width) / 2 + w.x * s, static_cast<float>(height) / 2 - w.y * s};
}

void EditorView::Circle(eng::Vec3 centre, float radius, int w, int h) {
  constexpr int kSides = 32;
  SDL_FPoint points[kSides + 1];
  for (int i = 0; i <= kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    points[i] = ToScreen({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0}, w, h);
  }
  SDL_RenderDrawLinesF(renderer_, points, kSides + 1);
}

bool EditorView::Draw(const eng::FramePacket& packet) {
  const auto* producer = packet.world ? packet.world->Producer<eng::EditorDrawProducer>() : nullptr;
  if (!producer || producer->Shapes().Empty()) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  for (const eng::EditorWireSphere& s : producer->Shapes().Spheres()) {
    SetColor(renderer_, s.color);
    Circle(s.centre, s.radius, w, h);
  }
  for (const eng::EditorLine& l : producer->Shapes().Lines()) {
    SetColor(renderer_, l.color);
    const SDL_FPoint a = ToScreen(l.from, w, h), b = ToScreen(l.to, w, h);
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
  }
  return true;
}

}  // namespace app
