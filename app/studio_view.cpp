#include "app/studio_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/ui_producer.h"

namespace app {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

SDL_Color Sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A kind's proxies in scene order (the pools keep none), into `out`.
template <class P>
const std::vector<const P*>& InOrder(std::span<const P> items, std::vector<const P*>& out) {
  out.clear();
  for (const P& p : items) out.push_back(&p);
  std::sort(out.begin(), out.end(), [](const P* a, const P* b) { return a->order < b->order; });
  return out;
}

// The glyph a letter object stands for: "L03_P_Colore" shows "P", a name
// holding "Esclamativo" a "!".
std::string Glyph(const std::string& name) {
  if (name.find("Esclamativo") != std::string::npos) return "!";
  const size_t a = name.find('_');
  const size_t b = name.rfind('_');
  return a != std::string::npos && b > a + 1 ? name.substr(a + 1, b - a - 1) : std::string();
}

}  // namespace

Color StudioView::ToneMap(Color e) {
  auto t = [](float v) { return 1 - std::exp(-std::max(0.0f, v)); };
  return {t(e.r), t(e.g), t(e.b), 1};
}

void StudioView::Quad(Vec3 centre, Vec2 size, float degrees, Color color) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const SDL_Color col = Sdl(color);
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i].x * size.x, y = corners[i].y * size.y;
    v[i] = {view_.ToScreen({centre.x + x * c - y * s, centre.y + x * s + y * c, 0}), col, {0, 0}};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void StudioView::Disc(Vec3 centre, float radius, Color color) {
  constexpr int kSides = 28;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  const SDL_Color col = Sdl(color);
  v.push_back({view_.ToScreen(centre), col, {0, 0}});
  for (int i = 0; i <= kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    v.push_back({view_.ToScreen({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0}), col, {0, 0}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void StudioView::Beam(Vec3 top, float width, float length, Color color) {
  SDL_Color bright = Sdl(color), clear = bright;
  clear.a = 0;
  SDL_Vertex v[3] = {{view_.ToScreen(top), bright, {0, 0}},
                     {view_.ToScreen({top.x - width, top.y - length, 0}), clear, {0, 0}},
                     {view_.ToScreen({top.x + width, top.y - length, 0}), clear, {0, 0}}};
  SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
}

// A monitor's screen shows its texture: what the world-space canvases of
// the cameras aimed at it show. It is drawn again only when that changed or
// a camera rendered into the texture again, as with a real render texture.
void StudioView::Monitor(const eng::RenderWorld& world, const eng::RenderTextureProxy& texture,
                         double unscaledTime) {
  const Vec3 p = texture.position;
  const Vec3 s = texture.scale;
  Quad(p, {s.x + 0.12f, s.y + 0.12f}, 0, {0.08f, 0.08f, 0.1f, 1});
  Target& target = targets_[texture.id];
  target.used = true;
  if (!target.texture) {
    target.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(1, texture.width), std::max(1, texture.height)));
    if (!target.texture) return;
  }
  const eng::UiProducer* ui = world.Producer<eng::UiProducer>();
  std::vector<eng::CameraProxy> cameras(world.Items<eng::CameraProxy>().begin(), world.Items<eng::CameraProxy>().end());
  std::sort(cameras.begin(), cameras.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  versions_.clear();
  for (const eng::CameraProxy& cam : cameras)
    if (cam.target == texture.id && ui)
      for (const eng::WorldCanvasItems& canvas : ui->WorldCanvases())
        if (canvas.camera == cam.id) versions_.push_back(canvas.version);
  if (texture.renders != target.renders || versions_ != target.shown) {
    target.renders = texture.renders;
    target.shown = versions_;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target.texture.get());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const eng::CameraProxy& cam : cameras)
      if (cam.target == texture.id && ui)
        for (const eng::WorldCanvasItems& canvas : ui->WorldCanvases())
          if (canvas.camera == cam.id) ui_.DrawItems(canvas.items, world.strings(), unscaledTime);
    SDL_SetRenderTarget(renderer_, previous);
  }
  const SDL_FPoint a = view_.ToScreen({p.x - s.x / 2, p.y + s.y / 2, 0});
  const SDL_FRect dst{a.x, a.y, s.x * view_.scale, s.y * view_.scale};
  SDL_RenderCopyF(renderer_, target.texture.get(), nullptr, &dst);
}

bool StudioView::Draw(const eng::FramePacket& packet, double unscaledTime) {
  if (!packet.world) return false;
  const eng::RenderWorld& world = *packet.world;
  const eng::StringTable& strings = world.strings();
  const auto renderers = world.Items<eng::RendererProxy>();
  const auto lights = world.Items<eng::LightProxy>();
  const auto textures = world.Items<eng::RenderTextureProxy>();
  if (renderers.empty() && lights.empty() && textures.empty()) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  view_ = FrontView::Fit(w, h);

  // Back wall and floor.
  Quad({0, 0.4f, 0}, {FrontView::kWidth, 9.2f}, 0, {0.07f, 0.06f, 0.12f, 1});
  Quad({0, -4, 0}, {FrontView::kWidth, 2.2f}, 0, {0.12f, 0.1f, 0.14f, 1});

  std::vector<const eng::RendererProxy*> sorted;
  InOrder(renderers, sorted);
  auto tagged = [&](const eng::RendererProxy& r, std::string_view tag) { return strings.Get(r.tag) == tag; };
  // Plain renderers: podiums, props, monitor bodies.
  for (const eng::RendererProxy* r : sorted) {
    if (tagged(*r, "Lamp") || tagged(*r, "Letter")) continue;
    Quad(r->position, {r->scale.x, r->scale.y}, r->eulerAngles.z, r->hasBase ? r->base : Color{0.3f, 0.3f, 0.35f, 1});
  }
  std::vector<const eng::RenderTextureProxy*> monitors(textures.size());
  std::transform(textures.begin(), textures.end(), monitors.begin(), [](const auto& t) { return &t; });
  std::sort(monitors.begin(), monitors.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  for (auto& [id, target] : targets_) target.used = false;
  for (const eng::RenderTextureProxy* tex : monitors) Monitor(world, *tex, unscaledTime);
  std::erase_if(targets_, [](const auto& entry) { return !entry.second.used; });  // monitors gone

  // Lamps: a beam below, then the lamp in its emission.
  for (const eng::RendererProxy* r : sorted) {
    if (!tagged(*r, "Lamp")) continue;
    const Color e = r->hasEmission ? r->emission : Color{0, 0, 0, 1};
    Color c = ToneMap(e);
    const float glow = std::clamp(std::max({e.r, e.g, e.b}) / 4, 0.0f, 0.6f);
    Beam(r->position, 0.9f, 6.5f, {c.r, c.g, c.b, glow});
    Disc(r->position, 0.48f, {0.15f, 0.15f, 0.18f, 1});
    Disc(r->position, 0.4f, c);
  }
  // Sign letters: lit boxes with their glyph.
  std::vector<eng::DrawItem> glyphs;
  for (const eng::RendererProxy* r : sorted) {
    if (!tagged(*r, "Letter")) continue;
    const Vec3 s = r->scale;
    const Color c = ToneMap(r->hasEmission ? r->emission : Color{0, 0, 0, 1});
    Quad(r->position, {s.x + 0.08f, s.y + 0.08f}, 0, {0.05f, 0.05f, 0.07f, 1});
    Quad(r->position, {s.x, s.y}, 0, c);
    eng::DrawItem glyph;
    glyph.kind = eng::DrawKind::Text;
    const SDL_FPoint a = view_.ToScreen({r->position.x - s.x / 2, r->position.y + s.y / 2, 0});
    glyph.rect = {a.x, a.y, s.x * view_.scale, s.y * view_.scale};
    glyph.text = Glyph(strings.Get(r->name));
    glyph.fontSize = s.y * view_.scale * 0.8f;
    glyph.bold = true;
    glyph.alignment = eng::TextAlignment::MiddleCentre;
    glyph.color = {0.04f, 0.04f, 0.08f, 0.85f};
    glyphs.push_back(glyph);
  }
  // Scene lights (the strobes): a flash while enabled.
  std::vector<const eng::LightProxy*> sortedLights;
  for (const eng::LightProxy* l : InOrder(lights, sortedLights)) {
    if (!l->active) continue;
    const Vec3 p = l->position;
    Disc(p, 0.3f, {0.2f, 0.2f, 0.22f, 1});
    if (!l->enabled || l->intensity <= 0) continue;
    const float k = std::clamp(l->intensity / 8, 0.2f, 1.0f);
    Disc(p, 0.75f * k, {l->color.r, l->color.g, l->color.b, 0.35f});
    Disc(p, 0.26f, {l->color.r * k + (1 - k), l->color.g * k + (1 - k), l->color.b * k + (1 - k), 1});
  }
  ui_.DrawItems(glyphs, unscaledTime);
  // Labels outside any canvas (podium names and scores), at their place.
  std::vector<eng::UiItem> texts;
  if (const eng::UiProducer* ui = world.Producer<eng::UiProducer>())
    for (const eng::WorldLabelItem& label : ui->WorldLabels()) {
      eng::UiItem item;
      item.kind = eng::UiItemKind::Text;
      const SDL_FPoint a = view_.ToScreen(label.position);
      // A label's box is in hundredths of a world unit, as its font size; without one, 4 x 0.8 units.
      const Vec2 box = label.box.x > 0 && label.box.y > 0 ? label.box * 0.01f : Vec2{4, 0.8f};
      item.rect = {a.x - box.x / 2 * view_.scale, a.y - box.y / 2 * view_.scale, box.x * view_.scale,
                   box.y * view_.scale};
      item.wrap = label.wrap;
      item.name = label.text;
      item.fontSize = label.fontSize * view_.scale / 100;
      item.bold = label.bold;
      item.alignment = eng::TextAlignment::MiddleCentre;
      item.color = label.color;
      texts.push_back(item);
    }
  ui_.DrawItems(texts, strings, unscaledTime);
  return true;
}

}  // namespace app
