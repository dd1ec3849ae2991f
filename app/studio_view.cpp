#include "app/studio_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/front_view.h"
#include "app/projected_shapes.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_producer.h"

namespace app {

using eng::Color;
using eng::Mat4;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

namespace {

// Among pieces at one depth (a front view's flat set): the order the set is
// painted in, back to front.
enum Rank : uint8_t { kBackdrop, kPlain, kMonitorFrame, kMonitorScreen, kBeam, kLampHousing, kLetter, kLight, kLabel };

constexpr Color kPlainGrey{0.3f, 0.3f, 0.35f, 1};
constexpr float kFrontBeamLength = 6.5f;  // without a floor to end on

// The glyph a letter object stands for: "L03_P_Colore" shows "P", a name
// holding "Esclamativo" a "!".
std::string Glyph(const std::string& name) {
  if (name.find("Esclamativo") != std::string::npos) return "!";
  const size_t a = name.find('_');
  const size_t b = name.rfind('_');
  return a != std::string::npos && b > a + 1 ? name.substr(a + 1, b - a - 1) : std::string();
}

Mat4 Pose(const eng::RendererProxy& r) { return Mat4::TRS(r.position, Quat::Euler(r.eulerAngles), r.scale); }

// A level box far wider and deeper than high (a floor, a riser, a rug)
// lies on the ground: it is drawn before what stands on it.
bool LiesFlat(const eng::RendererProxy& r) {
  const Vec3 up = Quat::Euler(r.eulerAngles) * Vec3::Up();
  return up.y > 0.99f && r.scale.y * 4 <= std::min(r.scale.x, r.scale.z);
}

// The stage floor: tagged so, or a flat box a stage wide and deep. Its top
// is where the lamps' pools lie, and it is drawn in boards.
bool IsFloor(const eng::RendererProxy& r, const std::string& tag) {
  return tag == "Floor" || (tag.empty() && LiesFlat(r) && std::min(r.scale.x, r.scale.z) >= 4);
}

// A face's brightness by where it faces: the audience side full, the top a
// little less, the sides and the underside darker (light from above, in front).
float Shade(Vec3 normal) { return std::clamp(0.75f - 0.25f * normal.z + 0.15f * normal.y, 0.35f, 1.0f); }

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The camera's position and forward in the world (its view inverted).
struct Eye {
  Vec3 position;
  Vec3 forward;
  bool orthographic;
};
Eye EyeOf(const eng::Projection& p) {
  const Mat4 toWorld = p.view().Inverse();
  return {toWorld.Translation(), toWorld.MultiplyVector({0, 0, 1}).Normalized(), p.projection().At(3, 3) == 1};
}

}  // namespace

Color StudioView::ToneMap(Color e) {
  auto t = [](float v) { return 1 - std::exp(-std::max(0.0f, v)); };
  return {t(e.r), t(e.g), t(e.b), 1};
}

bool StudioView::HasSet(const eng::RenderWorld& world) {
  return !world.Items<eng::RendererProxy>().empty() || !world.Items<eng::LightProxy>().empty() ||
         !world.Items<eng::RenderTextureProxy>().empty();
}

StudioView::Piece& StudioView::Begin(DepthList& list, DepthItem::Pass pass, uint8_t rank, uint64_t order,
                                     float depth, float height) {
  list.Add({depth, pass, height, rank, order, this, static_cast<uint32_t>(pieces_.size())});
  pieces_.push_back({static_cast<uint32_t>(vertices_.size()), 0, nullptr, -1, -1});
  return pieces_.back();
}

void StudioView::End() { pieces_.back().count = static_cast<uint32_t>(vertices_.size()) - pieces_.back().first; }

void StudioView::DrawPiece(uint32_t index) {
  const Piece& piece = pieces_[index];
  if (piece.count)
    SDL_RenderGeometry(renderer_, piece.texture, vertices_.data() + piece.first, static_cast<int>(piece.count),
                       nullptr, 0);
  if (piece.glyph >= 0) {
    one_.assign(1, glyphs_[static_cast<size_t>(piece.glyph)]);
    ui_.DrawItems(one_, time_);
  }
  if (piece.label >= 0)
    ui_.DrawItems(std::span<const eng::UiItem>(&labels_[static_cast<size_t>(piece.label)], 1), *strings_, time_);
}

// The six faces of the unit cube `shape` maps, the ones turned away left
// out; `tile` > 0 cuts each face in squares of about that many world units
// (a floor's boards), every other one a shade darker when `checker`.
void StudioView::Box(const eng::Projection& p, const Mat4& shape, Color color, float tile, bool checker) {
  struct Face {
    Vec3 normal, up;
  };
  static constexpr Face kFaces[] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                                    {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
  for (const Face& f : kFaces) {
    // Seen from outside, `right` and `up` run as on a screen: the corners go clockwise.
    const Vec3 right = Vec3::Cross(f.normal, f.up);
    const Vec3 centre = f.normal * 0.5f;
    const float shade = Shade(shape.MultiplyVector(f.normal).Normalized());
    auto cuts = [&](Vec3 axis) {
      const float length = shape.MultiplyVector(axis).Length();
      return tile > 0 ? std::clamp(static_cast<int>(std::ceil(length / tile)), 1, 24) : 1;
    };
    const int nu = cuts(right), nv = cuts(f.up);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        const float u0 = -0.5f + static_cast<float>(i) / nu, u1 = -0.5f + static_cast<float>(i + 1) / nu;
        const float v0 = -0.5f + static_cast<float>(j) / nv, v1 = -0.5f + static_cast<float>(j + 1) / nv;
        const Vec3 corners[4] = {shape.MultiplyPoint(centre + right * u0 + f.up * v0),
                                 shape.MultiplyPoint(centre + right * u0 + f.up * v1),
                                 shape.MultiplyPoint(centre + right * u1 + f.up * v1),
                                 shape.MultiplyPoint(centre + right * u1 + f.up * v0)};
        const float k = checker && (i + j) % 2 ? shade * 0.9f : shade;
        AppendPolygon(p, corners, {}, ToSdl(Scaled(color, k)), true, vertices_);
      }
  }
}

// A rectangle of `size` in the x-y plane of `plane`, centred on its origin,
// seen from either side; with a texture its top-left corner shows the texture's.
void StudioView::Quad(const eng::Projection& p, const Mat4& plane, Vec2 size, Color color, SDL_Texture* texture) {
  const float x = size.x / 2, y = size.y / 2;
  const Vec3 corners[4] = {plane.MultiplyPoint({-x, -y, 0}), plane.MultiplyPoint({-x, y, 0}),
                           plane.MultiplyPoint({x, y, 0}), plane.MultiplyPoint({x, -y, 0})};
  static constexpr Vec2 kUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  AppendPolygon(p, corners, texture ? std::span<const Vec2>(kUv) : std::span<const Vec2>(), ToSdl(color), false,
                vertices_);
}

// The floor, and whatever lies flat on it, under everything standing: the
// floor tagged "Floor" in boards that show it recede.
void StudioView::Ground(const eng::Projection& p, const eng::RendererProxy& r, bool floor, DepthList& list) {
  Begin(list, DepthItem::kGround, kPlain, r.order, p.Project(r.position).depth, r.position.y + r.scale.y / 2);
  Box(p, Pose(r), r.hasBase ? r.base : kPlainGrey, floor ? 1.0f : 0.0f, floor);
  End();
}

// A lamp hangs from the truss and shines along its object's forward (+z):
// a beam to the floor, fading as it goes, and the pool it lights there.
void StudioView::Lamp(const eng::Projection& p, const eng::RendererProxy& lamp, float floorY, DepthList& list) {
  const Color e = lamp.hasEmission ? lamp.emission : Color{0, 0, 0, 1};
  const Color c = ToneMap(e);
  const float glow = std::clamp(std::max({e.r, e.g, e.b}) / 4, 0.0f, 0.6f);
  const Vec3 from = lamp.position;
  const Vec3 down = Quat::Euler(lamp.eulerAngles) * Vec3::Forward();
  const bool hits = down.y < -0.05f && floorY < from.y;
  const float length = hits ? std::min((floorY - from.y) / down.y, 40.0f) : kFrontBeamLength;
  const Vec3 to = from + down * length;
  const float spread = 0.14f * length + 0.1f;
  if (glow > 0.01f) {
    const Eye eye = EyeOf(p);
    const Vec3 toEye = eye.orthographic ? -eye.forward : eye.position - (from + to) * 0.5f;
    const Vec3 side = Vec3::Cross(to - from, toEye).Normalized();
    // Fading in bands of one colour each: a software renderer blends a
    // single-coloured triangle several times faster than a shaded one.
    constexpr int kBands = 5;
    Begin(list, DepthItem::kStanding, kBeam, lamp.order, p.Project((from + to) * 0.5f).depth);
    for (int i = 0; i < kBands; ++i) {
      const float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
      const Vec3 a = Vec3::Lerp(from, to, t0), b = Vec3::Lerp(from, to, t1);
      const float w0 = eng::Lerp(0.12f, spread, t0), w1 = eng::Lerp(0.12f, spread, t1);
      const Vec3 band[4] = {a - side * w0, b - side * w1, b + side * w1, a + side * w0};
      const float alpha = glow * (1 - 0.9f * (t0 + t1) / 2);
      AppendPolygon(p, band, {}, ToSdl(WithAlpha(c, alpha)), false, vertices_);
    }
    End();
    if (hits) {
      constexpr int kSides = 32;
      Vec3 pool[kSides];
      for (int i = 0; i < kSides; ++i) {
        const float a = 2 * eng::kPi * static_cast<float>(i) / kSides;
        pool[i] = {to.x + spread * std::cos(a), floorY + 0.01f, to.z - spread * std::sin(a)};
      }
      Begin(list, DepthItem::kGround, kBeam, lamp.order, p.Project(to).depth, floorY + 0.01f);
      AppendPolygon(p, pool, {}, ToSdl(WithAlpha(c, std::min(0.6f, glow * 1.2f))), false, vertices_);
      End();
    }
  }
  const float size = lamp.scale.x > 0 ? lamp.scale.x : 1;
  Begin(list, DepthItem::kStanding, kLampHousing, lamp.order, p.Project(from).depth);
  AppendFacingDisc(p, from, 0.48f * size, ToSdl({0.15f, 0.15f, 0.18f, 1}), vertices_);
  AppendFacingDisc(p, from, 0.4f * size, ToSdl(c), vertices_);
  End();
}

// A sign letter: a lit box glowing in its emission, its glyph on it.
void StudioView::Letter(const eng::Projection& p, const eng::RendererProxy& letter, const eng::StringTable& strings,
                        DepthList& list) {
  const Vec3 s = letter.scale;
  const Color e = letter.hasEmission ? letter.emission : Color{0, 0, 0, 1};
  const Color c = ToneMap(e);
  const eng::ProjectedPoint at = p.Project(letter.position);
  Piece& piece = Begin(list, DepthItem::kStanding, kLetter, letter.order, at.depth);
  const Mat4 plane = Mat4::TRS(letter.position, Quat::Euler(letter.eulerAngles), {1, 1, 1}) *
                     Mat4::TRS({0, 0, -s.z / 2}, {}, {1, 1, 1});
  if (const float glow = std::clamp(std::max({e.r, e.g, e.b}) / 6, 0.0f, 0.45f); glow > 0.02f)
    Quad(p, plane, {s.x * 1.5f + 0.25f, s.y * 1.3f + 0.25f}, WithAlpha(c, glow));
  Quad(p, plane, {s.x + 0.08f, s.y + 0.08f}, {0.05f, 0.05f, 0.07f, 1});
  Quad(p, plane, {s.x, s.y}, c);
  End();
  if (!at.drawn) return;
  const float w = s.x * at.pixelsPerUnit, h = s.y * at.pixelsPerUnit;
  eng::DrawItem glyph;
  glyph.kind = eng::DrawKind::Text;
  glyph.rect = {at.pixel.x - w / 2, at.pixel.y - h / 2, w, h};
  glyph.text = Glyph(strings.Get(letter.name));
  glyph.fontSize = h * 0.8f;
  glyph.bold = true;
  glyph.alignment = eng::TextAlignment::MiddleCentre;
  glyph.color = {0.04f, 0.04f, 0.08f, 0.85f};
  piece.glyph = static_cast<int32_t>(glyphs_.size());
  glyphs_.push_back(std::move(glyph));
}

// A monitor's screen on the front of its body, showing its camera's feed.
void StudioView::Monitor(const eng::Projection& p, const eng::RenderTextureProxy& texture, const Feeds& feeds,
                         DepthList& list) {
  const Vec3 s = texture.scale;
  const float depth = p.Project(texture.position).depth;
  const Mat4 plane = Mat4::TRS(texture.position, texture.rotation, {1, 1, 1}) *
                     Mat4::TRS({0, 0, -s.z / 2 - 0.02f}, {}, {1, 1, 1});
  Begin(list, DepthItem::kStanding, kMonitorFrame, texture.id, depth);
  Quad(p, plane, {s.x + 0.12f, s.y + 0.12f}, {0.08f, 0.08f, 0.1f, 1});
  End();
  SDL_Texture* feed = feeds ? feeds(texture.id) : nullptr;
  if (!feed) return;
  Piece& screen = Begin(list, DepthItem::kStanding, kMonitorScreen, texture.id, depth);
  screen.texture = feed;
  Quad(p, plane, {s.x, s.y}, {1, 1, 1, 1}, feed);
  End();
}

// A strobe: its housing, and a flash while it is on.
void StudioView::Strobe(const eng::Projection& p, const eng::LightProxy& light, DepthList& list) {
  const Vec3 at = light.position;
  Begin(list, DepthItem::kStanding, kLight, light.order, p.Project(at).depth);
  AppendFacingDisc(p, at, 0.3f, ToSdl({0.2f, 0.2f, 0.22f, 1}), vertices_);
  if (light.enabled && light.intensity > 0) {
    const float k = std::clamp(light.intensity / 8, 0.2f, 1.0f);
    const Color col = light.color;
    AppendFacingDisc(p, at, 0.75f * k, ToSdl({col.r, col.g, col.b, 0.35f}), vertices_);
    AppendFacingDisc(p, at, 0.26f, ToSdl({col.r * k + (1 - k), col.g * k + (1 - k), col.b * k + (1 - k), 1}),
                     vertices_);
  }
  End();
}

// Labels outside any canvas (podium names and scores) at their place, just
// in front of what they are written on.
void StudioView::Labels(const eng::Projection& p, const eng::RenderWorld& world, DepthList& list) {
  const eng::UiProducer* ui = world.Producer<eng::UiProducer>();
  if (!ui) return;
  for (const eng::WorldLabelItem& label : ui->WorldLabels()) {
    const eng::ProjectedPoint at = p.Project(label.position);
    if (!at.drawn) continue;
    const float ppu = at.pixelsPerUnit;
    eng::UiItem item;
    item.kind = eng::UiItemKind::Text;
    // A label's box is in hundredths of a world unit, as its font size; without one, 4 x 0.8 units.
    const Vec2 box = label.box.x > 0 && label.box.y > 0 ? label.box * 0.01f : Vec2{4, 0.8f};
    item.rect = {at.pixel.x - box.x / 2 * ppu, at.pixel.y - box.y / 2 * ppu, box.x * ppu, box.y * ppu};
    item.wrap = label.wrap;
    item.name = label.text;
    item.fontSize = label.fontSize * ppu / 100;
    item.bold = label.bold;
    item.alignment = eng::TextAlignment::MiddleCentre;
    item.color = label.color;
    Begin(list, DepthItem::kStanding, kLabel, label.order, at.depth - 0.05f).label =
        static_cast<int32_t>(labels_.size());
    End();
    labels_.push_back(item);
  }
}

void StudioView::Gather(const eng::RenderWorld& world, const eng::Projection& projection, const Feeds& feeds,
                        uint64_t hiddenMonitor, bool backdrop, double unscaledTime, DepthList& list) {
  vertices_.clear();
  pieces_.clear();
  glyphs_.clear();
  labels_.clear();
  strings_ = &world.strings();
  time_ = unscaledTime;
  if (!HasSet(world)) return;
  const eng::StringTable& strings = world.strings();
  if (backdrop) {  // the front view's painted back wall and floor, behind everything
    Begin(list, DepthItem::kGround, kBackdrop, 0, projection.farPlane(), -1e9f);
    const Mat4 far = Mat4::TRS({0, 0, 50}, {}, {1, 1, 1});
    Quad(projection, far * Mat4::TRS({0, 0.4f, 0}, {}, {1, 1, 1}), {kFrontWidth, 9.2f}, {0.07f, 0.06f, 0.12f, 1});
    Quad(projection, far * Mat4::TRS({0, -4, 0}, {}, {1, 1, 1}), {kFrontWidth, 2.2f}, {0.12f, 0.1f, 0.14f, 1});
    End();
  }
  const auto renderers = world.Items<eng::RendererProxy>();
  // Where the pools lie: the top of the floor, else the world's ground plane.
  float floorY = 0;
  bool floored = false;
  for (const eng::RendererProxy& r : renderers)
    if (IsFloor(r, strings.Get(r.tag))) {
      const float top = r.position.y + r.scale.y / 2;
      floorY = floored ? std::max(floorY, top) : top;
      floored = true;
    }
  for (const eng::RendererProxy& r : renderers) {
    const std::string& tag = strings.Get(r.tag);
    if (tag == "Floor" || (tag.empty() && LiesFlat(r))) {
      Ground(projection, r, IsFloor(r, tag), list);
    } else if (tag == "Lamp") {
      Lamp(projection, r, floorY, list);
    } else if (tag == "Letter") {
      Letter(projection, r, strings, list);
    } else {
      Begin(list, DepthItem::kStanding, kPlain, r.order, projection.Project(r.position).depth);
      Box(projection, Pose(r), r.hasBase ? r.base : kPlainGrey, 0, false);
      End();
    }
  }
  for (const eng::RenderTextureProxy& t : world.Items<eng::RenderTextureProxy>())
    if (t.id != hiddenMonitor) Monitor(projection, t, feeds, list);
  for (const eng::LightProxy& l : world.Items<eng::LightProxy>())
    if (l.active) Strobe(projection, l, list);
  Labels(projection, world, list);
}

}  // namespace app
