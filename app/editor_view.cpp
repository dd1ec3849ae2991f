#include "app/editor_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/editor_draw.h"

namespace app {

namespace {

void SetColor(SDL_Renderer* renderer, eng::Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  SDL_SetRenderDrawBlendMode(renderer, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

void EditorView::Circle(const FrontView& view, eng::Vec3 centre, float radius) {
  constexpr int kSides = 32;
  SDL_FPoint points[kSides + 1];
  for (int i = 0; i <= kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    points[i] = view.ToScreen({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0});
  }
  SDL_RenderDrawLinesF(renderer_, points, kSides + 1);
}

bool EditorView::Draw(const eng::FramePacket& packet) {
  const auto* producer = packet.world ? packet.world->Producer<eng::EditorDrawProducer>() : nullptr;
  if (!producer || producer->Shapes().Empty()) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const FrontView view = FrontView::Fit(w, h);
  for (const eng::EditorWireSphere& s : producer->Shapes().Spheres()) {
    SetColor(renderer_, s.color);
    Circle(view, s.centre, s.radius);
  }
  for (const eng::EditorLine& l : producer->Shapes().Lines()) {
    SetColor(renderer_, l.color);
    const SDL_FPoint a = view.ToScreen(l.from), b = view.ToScreen(l.to);
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
  }
  return true;
}

}  // namespace app
