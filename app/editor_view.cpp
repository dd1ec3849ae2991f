/*
 * Outlines the editor shapes in a frame packet over the picture already drawn. Each shape sets its
 * colour, goes through a projection built from the same world and output size as the picture, and
 * is drawn as plain lines. Nothing is kept between calls but the renderer.
 */
#include "app/editor_view.h"

#include <algorithm>
#include <cmath>

#include "app/front_view.h"
#include "engine/render/editor_draw.h"

namespace app {

namespace {

void SetColor(SDL_Renderer* renderer, eng::Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  // The mode stays on the renderer after Draw returns, so later drawing that needs blending must
  // set it again.
  SDL_SetRenderDrawBlendMode(renderer, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

void EditorView::Circle(const eng::Projection& view, eng::Vec3 centre, float radius) {
  const eng::ProjectedPoint c = view.Project(centre);
  if (!c.drawn) return;
  constexpr int kSides = 32;
  // World radius to pixels at the centre's depth: 0.5 at 120 pixels to the unit is 60.
  const float r = radius * c.pixelsPerUnit;
  // One point more than the sides: SDL joins the points in turn but doesn't close the loop, so the
  // last repeats the first.
  SDL_FPoint points[kSides + 1];
  for (int i = 0; i <= kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    points[i] = {c.pixel.x + r * std::cos(a), c.pixel.y + r * std::sin(a)};
  }
  SDL_RenderDrawLinesF(renderer_, points, kSides + 1);
}

bool EditorView::Draw(const eng::FramePacket& packet) {
  const auto* producer = packet.world ? packet.world->Producer<eng::EditorDrawProducer>() : nullptr;
  if (!producer || producer->Shapes().Empty()) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const eng::Projection view = PictureProjection(*packet.world, {static_cast<float>(w), static_cast<float>(h)});
  for (const eng::EditorWireSphere& s : producer->Shapes().Spheres()) {
    SetColor(renderer_, s.color);
    Circle(view, s.centre, s.radius);
  }
  for (const eng::EditorLine& l : producer->Shapes().Lines()) {
    SetColor(renderer_, l.color);
    const eng::ProjectedPoint a = view.Project(l.from), b = view.Project(l.to);
    // A line with either end out of view is left out whole, not cut at the edge.
    if (a.drawn && b.drawn) SDL_RenderDrawLineF(renderer_, a.pixel.x, a.pixel.y, b.pixel.x, b.pixel.y);
  }
  // True means the packet held shapes, even if none of them fell in view.
  return true;
}

}  // namespace app
