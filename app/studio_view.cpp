#include "app/studio_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/property_id.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "studio/logo_led_letter.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"

namespace app {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

SDL_Color Sdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool Shown(const eng::Component& c) { return c.IsActiveAndEnabled(); }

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

SDL_FPoint StudioView::ToScreen(Vec3 w) const { return {origin_.x + w.x * scale_, origin_.y - w.y * scale_}; }

void StudioView::Quad(Vec3 centre, Vec2 size, float degrees, Color color) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const SDL_Color col = Sdl(color);
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i].x * size.x, y = corners[i].y * size.y;
    v[i] = {ToScreen({centre.x + x * c - y * s, centre.y + x * s + y * c, 0}), col, {0, 0}};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void StudioView::Disc(Vec3 centre, float radius, Color color) {
  constexpr int kSides = 28;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  const SDL_Color col = Sdl(color);
  v.push_back({ToScreen(centre), col, {0, 0}});
  for (int i = 0; i <= kSides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSides;
    v.push_back({ToScreen({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0}), col, {0, 0}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void StudioView::Beam(Vec3 top, float width, float length, Color color) {
  SDL_Color bright = Sdl(color), clear = bright;
  clear.a = 0;
  SDL_Vertex v[3] = {{ToScreen(top), bright, {0, 0}},
                     {ToScreen({top.x - width, top.y - length, 0}), clear, {0, 0}},
                     {ToScreen({top.x + width, top.y - length, 0}), clear, {0, 0}}};
  SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
}

// A monitor's screen shows its texture: what the world-space canvas of the
// camera aimed at it rendered. Outside play that is redrawn only when a
// camera rendered into the texture again, as with a real render texture.
void StudioView::Monitor(eng::Engine& engine, const eng::RenderTexture& texture) {
  const eng::Object& o = *texture.object();
  const Vec3 p = o.transform.position();
  const Vec3 s = o.transform.lossyScale();
  Quad(p, {s.x + 0.12f, s.y + 0.12f}, 0, {0.08f, 0.08f, 0.1f, 1});
  Target& target = targets_[texture.Id()];
  if (!target.texture) {
    target.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(1, texture.width), std::max(1, texture.height)));
    if (!target.texture) return;
  }
  const bool fresh = engine.IsPlaying() || texture.RenderCount() != target.renders;
  if (fresh) {
    target.renders = texture.RenderCount();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target.texture.get());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (eng::Camera* cam : eng::FindObjectsOfType<eng::Camera>(engine))
      if (cam->targetTexture.get() == &texture)
        for (eng::Canvas* canvas : eng::FindObjectsOfType<eng::Canvas>(engine))
          if (canvas->worldCamera.get() == cam) ui_.DrawItems(eng::BuildCanvasDrawList(*canvas), engine.time().unscaledTime);
    SDL_SetRenderTarget(renderer_, previous);
  }
  const SDL_FPoint a = ToScreen({p.x - s.x / 2, p.y + s.y / 2, 0});
  const SDL_FRect dst{a.x, a.y, s.x * scale_, s.y * scale_};
  SDL_RenderCopyF(renderer_, target.texture.get(), nullptr, &dst);
}

bool StudioView::Draw(eng::Engine& engine) {
  if (!studio::TvStudioController::Instance(engine)) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  scale_ = std::min(static_cast<float>(w) / 17, static_cast<float>(h) / 10);
  origin_ = {static_cast<float>(w) / 2, static_cast<float>(h) / 2};

  // Back wall and floor.
  Quad({0, 0.4f, 0}, {17, 9.2f}, 0, {0.07f, 0.06f, 0.12f, 1});
  Quad({0, -4, 0}, {17, 2.2f}, 0, {0.12f, 0.1f, 0.14f, 1});

  const int emission = studio::TvStudioLight::EmissionColorId();
  const int base = eng::PropertyId("_Color");
  // Plain renderers: podiums, props, monitor bodies.
  for (eng::Renderer* r : eng::FindObjectsOfType<eng::Renderer>(engine)) {
    if (!Shown(*r) || r->GetComponent<studio::TvStudioLight>() || r->GetComponent<studio::LogoLedLetter>()) continue;
    const eng::Transform& t = r->object()->transform;
    const Vec3 s = t.lossyScale();
    Quad(t.position(), {s.x, s.y}, t.eulerAngles().z, r->EffectiveColor(base, {0.3f, 0.3f, 0.35f, 1}));
  }
  for (eng::RenderTexture* tex : eng::FindObjectsOfType<eng::RenderTexture>(engine))
    if (Shown(*tex)) Monitor(engine, *tex);

  // Spotlights: a beam below, then the lamp in its emission.
  std::vector<eng::DrawItem> texts;
  for (studio::TvStudioLight* light : eng::FindObjectsOfType<studio::TvStudioLight>(engine)) {
    auto* r = light->GetComponent<eng::Renderer>();
    if (!r || !Shown(*light)) continue;
    const Color e = r->EffectiveColor(emission, {0, 0, 0, 1});
    Color c = ToneMap(e);
    const float glow = std::clamp(std::max({e.r, e.g, e.b}) / 4, 0.0f, 0.6f);
    Beam(light->object()->transform.position(), 0.9f, 6.5f, {c.r, c.g, c.b, glow});
    Disc(light->object()->transform.position(), 0.48f, {0.15f, 0.15f, 0.18f, 1});
    Disc(light->object()->transform.position(), 0.4f, c);
  }
  // Sign letters: lit boxes with their glyph.
  for (studio::LogoLedLetter* letter : eng::FindObjectsOfType<studio::LogoLedLetter>(engine)) {
    auto* r = letter->GetComponent<eng::Renderer>();
    if (!r || !Shown(*letter)) continue;
    const eng::Transform& t = letter->object()->transform;
    const Vec3 s = t.lossyScale();
    const Color c = ToneMap(r->EffectiveColor(emission, {0, 0, 0, 1}));
    Quad(t.position(), {s.x + 0.08f, s.y + 0.08f}, 0, {0.05f, 0.05f, 0.07f, 1});
    Quad(t.position(), {s.x, s.y}, 0, c);
    eng::DrawItem glyph;
    glyph.kind = eng::DrawKind::Text;
    const SDL_FPoint a = ToScreen({t.position().x - s.x / 2, t.position().y + s.y / 2, 0});
    glyph.rect = {a.x, a.y, s.x * scale_, s.y * scale_};
    glyph.text = Glyph(letter->object()->name);
    glyph.fontSize = s.y * scale_ * 0.8f;
    glyph.bold = true;
    glyph.alignment = eng::TextAlignment::MiddleCentre;
    glyph.color = {0.04f, 0.04f, 0.08f, 0.85f};
    texts.push_back(glyph);
  }
  // Scene lights (the strobes): a flash while enabled.
  for (eng::Light* l : eng::FindObjectsOfType<eng::Light>(engine, true)) {
    if (!l->object()->ActiveInHierarchy()) continue;
    const Vec3 p = l->object()->transform.position();
    Disc(p, 0.3f, {0.2f, 0.2f, 0.22f, 1});
    if (!l->enabled() || l->intensity <= 0) continue;
    const float k = std::clamp(l->intensity / 8, 0.2f, 1.0f);
    Disc(p, 0.75f * k, {l->color.r, l->color.g, l->color.b, 0.35f});
    Disc(p, 0.26f, {l->color.r * k + (1 - k), l->color.g * k + (1 - k), l->color.b * k + (1 - k), 1});
  }
  // Labels outside any canvas (podium names and scores), at their place.
  for (eng::Label* label : eng::FindObjectsOfType<eng::Label>(engine)) {
    if (!Shown(*label) || eng::Canvas::RootOf(*label->object())) continue;
    const Vec3 p = label->object()->transform.position();
    eng::DrawItem item;
    item.kind = eng::DrawKind::Text;
    const SDL_FPoint a = ToScreen(p);
    item.rect = {a.x - 2 * scale_, a.y - 0.4f * scale_, 4 * scale_, 0.8f * scale_};
    item.text = label->Text();
    item.fontSize = label->fontSize * scale_ / 100;
    item.bold = label->bold;
    item.alignment = eng::TextAlignment::MiddleCentre;
    item.color = label->color;
    texts.push_back(item);
  }
  ui_.DrawItems(texts, engine.time().unscaledTime);
  return true;
}

}  // namespace app
