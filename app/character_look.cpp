/*
 * Reads a material's colours and keywords into a CharacterLook, then paints that look in layers of
 * flat shapes. The layers rely on order: each pass covers part of the one before, so the hair
 * behind comes first, then the body, the head, and the extras of the face. Positions and sizes are
 * in metres scaled by `px`, so one set of proportions serves a figure at any distance. The look is
 * the only thing the passes share, and they don't change it.
 */
#include "app/character_look.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/property_id.h"

namespace app {
namespace {

// Scales red, green and blue and keeps alpha. The clamp comes before the narrowing to Uint8, so a
// factor above 1 saturates instead of wrapping: 200 at 0.8 gives 160, 200 at 1.5 gives 255.
SDL_Color Shade(SDL_Color c, float k) {
  auto s = [k](Uint8 v) { return static_cast<Uint8>(std::clamp(std::lround(v * k), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// A material colour as drawn, when the material holds it.
void ReadColor(const eng::Material& m, std::string_view name, SDL_Color& out) {
  // A missing property leaves `out` as it was, which is how the defaults set earlier in Of
  // survive.
  if (!m.HasProperty(name)) return;
  const eng::Color c = m.GetColor(eng::PropertyId(std::string(name)));
  // Clamped before scaling, since a material colour may lie outside 0..1: 0.5 becomes 128, 1.7
  // becomes 255.
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  // The material's alpha is dropped: a sketch is painted opaque, or the layers beneath would show
  // through.
  out = {b(c.r), b(c.g), b(c.b), 255};
}

// Pixels about the head: `x` to the right and `y` down, in metres.
struct Around {
  SDL_FPoint head;
  float px;
  // With the head at (400, 300) and 100 pixels to the metre, at(0.1, -0.08) is (410, 292).
  SDL_FPoint operator()(float x, float y) const { return {head.x + x * px, head.y + y * px}; }
};

}  // namespace

// Later sources override earlier ones: the member defaults, then the dancer's, then whatever the
// material holds. The dancer's values must therefore be set before the material is read.
CharacterLook CharacterLook::Of(const eng::Material* material, bool dancer) {
  CharacterLook look;
  if (dancer) {
    look.hair = {225, 190, 110, 255};
    look.clothes = {200, 60, 140, 255};
    look.hairStyle = Hair::Bun;
    look.outfit = Outfit::Dress;
  }
  if (!material) return look;
  const eng::Material& m = *material;
  ReadColor(m, "_Color", look.clothes);
  ReadColor(m, "_SkinColor", look.skin);
  ReadColor(m, "_HairColor", look.hair);
  ReadColor(m, "_AccentColor", look.accent);
  ReadColor(m, "_ShirtColor", look.shirt);
  // The loop doesn't stop at a match, so with several keywords on, the last in this list wins:
  // HAIR_SHORT and HAIR_BUN together give a bun. With none on, the default style stays.
  for (auto [keyword, style] : {std::pair{"HAIR_SHORT", Hair::Short}, std::pair{"HAIR_LONG", Hair::Long},
                                std::pair{"HAIR_BUN", Hair::Bun}, std::pair{"HAIR_CURLY", Hair::Curly}})
    if (m.IsKeywordEnabled(keyword)) look.hairStyle = style;
  for (auto [keyword, cut] : {std::pair{"OUTFIT_SUIT", Outfit::Suit}, std::pair{"OUTFIT_BLOUSE", Outfit::Blouse},
                              std::pair{"OUTFIT_SWEATER", Outfit::Sweater}, std::pair{"OUTFIT_DRESS", Outfit::Dress}})
    if (m.IsKeywordEnabled(keyword)) look.outfit = cut;
  look.beard = m.IsKeywordEnabled("BEARD");
  look.glasses = m.IsKeywordEnabled("GLASSES");
  look.earrings = m.IsKeywordEnabled("EARRINGS");
  return look;
}

// Must run before DrawBody and DrawHead, which cover its middle. Only what reaches past the head's
// 0.2 by 0.24 ellipse is seen: short hair tops out at 0.08 + 0.19 = 0.27 above the centre, a rim
// of 0.03.
void DrawHairBehind(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px) {
  const Around at{head, px};
  const SDL_Color c = look.hair;
  switch (look.hairStyle) {
    case CharacterLook::Hair::Short: pen.Ellipse(at(0, -0.08f), 0.215f * px, 0.19f * px, c); break;
    case CharacterLook::Hair::Long: pen.Ellipse(at(0, 0.06f), 0.26f * px, 0.34f * px, c); break;
    case CharacterLook::Hair::Bun:
      pen.Ellipse(at(0, -0.07f), 0.212f * px, 0.19f * px, c);
      pen.Ellipse(at(0, -0.3f), 0.1f * px, 0.085f * px, c);
      break;
    case CharacterLook::Hair::Curly: pen.Ellipse(at(0, -0.06f), 0.25f * px, 0.24f * px, c); break;
  }
}

// Hips and feet arrive as projected points, so the figure's height follows the camera, while
// widths and the details of the clothes use the scale at the head.
void DrawBody(Pen& pen, const CharacterLook& look, SDL_FPoint head, SDL_FPoint hips, SDL_FPoint feet, float px) {
  const Around at{head, px};
  const bool dress = look.outfit == CharacterLook::Outfit::Dress;
  // Legs and shoes: bare under a dress, else trousers a shade of the clothes
  // (a suit's own colour, jeans under a sweater).
  const SDL_Color legs = dress ? look.skin
                         : look.outfit == CharacterLook::Outfit::Suit    ? Shade(look.clothes, 0.8f)
                         : look.outfit == CharacterLook::Outfit::Sweater ? SDL_Color{50, 70, 120, 255}
                                                                         : SDL_Color{40, 40, 55, 255};
  const float legWidth = (dress ? 0.08f : 0.13f) * px;
  for (float side : {-1.0f, 1.0f}) {
    const SDL_FPoint hip{hips.x + side * 0.08f * px, hips.y};
    // The ankle sits 0.05 above the ground point, leaving room for the shoe, and the feet stand
    // slightly wider apart than the hips.
    const SDL_FPoint foot{feet.x + side * 0.1f * px, feet.y - 0.05f * px};
    pen.Line(hip, foot, legWidth, legs);
    pen.Ellipse({foot.x + side * 0.02f * px, foot.y + 0.02f * px}, 0.07f * px, 0.035f * px,
                dress ? look.accent : SDL_Color{30, 25, 25, 255});
  }
  // The neck, the shoulders and the trunk down to the hips.
  pen.Polygon({at(-0.055f, 0.15f), at(0.055f, 0.15f), at(0.06f, 0.3f), at(-0.06f, 0.3f)}, Shade(look.skin, 0.92f));
  const SDL_Color top = look.clothes;
  // The hips' distance below the head, turned back into metres so that `at` can use it: a gap of
  // 65 pixels at 100 to the metre gives 0.65. `px` must not be zero.
  const float waist = (hips.y - head.y) / px;
  // Starts at 0.27, above the neck's lower end at 0.3, so the two overlap without a gap.
  pen.Polygon({at(-0.23f, 0.27f), at(0.23f, 0.27f), at(0.19f, waist), at(-0.19f, waist)}, top);
  for (float side : {-1.0f, 1.0f}) pen.Ellipse(at(side * 0.17f, 0.3f), 0.08f * px, 0.06f * px, top);
  switch (look.outfit) {
    case CharacterLook::Outfit::Suit: {
      // Shirt, tie, then lapels: the lapels go last because they cover the slanting edges of the
      // shirt.
      pen.Polygon({at(-0.085f, 0.24f), at(0.085f, 0.24f), at(0, 0.5f)}, look.shirt);
      pen.Polygon({at(-0.022f, 0.27f), at(0.022f, 0.27f), at(0.035f, 0.46f), at(0, 0.51f), at(-0.035f, 0.46f)},
                  look.accent);
      const SDL_Color lapel = Shade(top, 0.7f);
      for (float side : {-1.0f, 1.0f}) pen.Line(at(side * 0.1f, 0.25f), at(side * 0.02f, 0.56f), 0.03f * px, lapel);
      pen.Polygon({at(0.11f, 0.36f), at(0.17f, 0.36f), at(0.17f, 0.38f), at(0.11f, 0.38f)}, look.accent);
      break;
    }
    case CharacterLook::Outfit::Blouse:
      pen.Polygon({at(-0.07f, 0.25f), at(0.07f, 0.25f), at(0, 0.36f)}, look.skin);
      pen.Ring(at(0, 0.28f), 0.075f * px, 0.05f * px, 0.012f * px, look.accent);
      break;
    case CharacterLook::Outfit::Sweater:
      // A dark ellipse with a smaller one of skin over it leaves a ring, the collar. The skin uses
      // the neck's shade so that the two blend.
      pen.Ellipse(at(0, 0.27f), 0.09f * px, 0.045f * px, Shade(top, 0.75f));
      pen.Ellipse(at(0, 0.26f), 0.06f * px, 0.03f * px, Shade(look.skin, 0.92f));
      break;
    case CharacterLook::Outfit::Dress: {
      const float hem = waist + 0.45f;
      // The skirt begins 0.05 above the waist to hide the seam with the trunk, then flares to the
      // hem.
      pen.Polygon({at(-0.18f, waist - 0.05f), at(0.18f, waist - 0.05f), at(0.32f, hem), at(-0.32f, hem)}, top);
      for (int i = 0; i < 9; ++i) {  // sequins
        // Nine sequins in steps of 0.05 across, cycling through three heights: i = 4 lands at x =
        // 0, 0.22 below the waist. The lowest row, at 0.34, stays above the hem at 0.45.
        const float x = -0.2f + 0.05f * static_cast<float>(i), y = waist + 0.1f + 0.12f * static_cast<float>(i % 3);
        pen.Ellipse(at(x, y), 0.012f * px, 0.012f * px, look.accent);
      }
      pen.Line(at(-0.2f, 0.3f), at(0.2f, 0.3f), 0.02f * px, look.accent);  // neckline
      break;
    }
  }
}

void DrawHead(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px) {
  const Around at{head, px};
  // The ears go before the face, which hides their inner part and leaves about 0.03 showing on
  // each side.
  for (float side : {-1.0f, 1.0f}) pen.Ellipse(at(side * 0.195f, 0.0f), 0.035f * px, 0.06f * px, Shade(look.skin, 0.9f));
  pen.Ellipse(head, 0.2f * px, 0.24f * px, look.skin);
  const SDL_Color c = look.hair;
  switch (look.hairStyle) {
    case CharacterLook::Hair::Short:
      pen.Ellipse(at(0.03f, -0.2f), 0.17f * px, 0.065f * px, c, -0.02f * px);
      for (float side : {-1.0f, 1.0f}) pen.Ellipse(at(side * 0.19f, -0.13f), 0.028f * px, 0.06f * px, c);
      break;
    case CharacterLook::Hair::Long:
      pen.Ellipse(at(-0.04f, -0.2f), 0.18f * px, 0.07f * px, c, -0.02f * px);
      // These locks hang from -0.16 to 0.24 and cover the ears; earrings still show, as
      // DrawFaceExtras paints them later.
      for (float side : {-1.0f, 1.0f}) pen.Ellipse(at(side * 0.195f, 0.04f), 0.05f * px, 0.2f * px, c);
      break;
    case CharacterLook::Hair::Bun: pen.Ellipse(at(0, -0.2f), 0.19f * px, 0.06f * px, c); break;
    case CharacterLook::Hair::Curly:
      pen.Ellipse(at(0, -0.2f), 0.17f * px, 0.065f * px, c);
      for (int i = 0; i < 8; ++i) {
        // Screen y grows downward, so angles between pi and 2 pi lie above the centre. Dividing by
        // 7 puts the eighth curl exactly on the end of the arc: i = 0 is at 198 degrees, i = 7 at
        // 342.
        const float a = eng::kPi * (1.1f + 0.8f * static_cast<float>(i) / 7);
        pen.Ellipse(at(0.2f * std::cos(a), -0.03f + 0.22f * std::sin(a)), 0.06f * px, 0.06f * px, c);
      }
      break;
  }
}

void DrawFaceExtras(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px) {
  const Around at{head, px};
  pen.Ellipse(at(0, 0.045f), 0.024f * px, 0.03f * px, Shade(look.skin, 0.85f));  // the nose
  if (look.beard) {
    // Reaches from 0.05 to 0.25 below the centre, across the mouth's place at 0.12, so the mouth
    // has to be drawn after this call.
    pen.Ellipse(at(0, 0.15f), 0.16f * px, 0.1f * px, look.hair);
    pen.Ellipse(at(0, 0.088f), 0.075f * px, 0.022f * px, look.hair);  // moustache
  }
  if (look.glasses) {
    const SDL_Color frame{35, 30, 30, 255};
    // The lenses are centred where DrawFace puts the eyes, 0.085 to the side and 0.04 up; move
    // both together.
    for (float side : {-1.0f, 1.0f}) pen.Ring(at(side * 0.085f, -0.04f), 0.06f * px, 0.048f * px, 0.012f * px, frame);
    // The bridge spans the gap between the lenses' inner edges: 0.085 - 0.06 = 0.025.
    pen.Line(at(-0.025f, -0.045f), at(0.025f, -0.045f), 0.01f * px, frame);
  }
  if (look.earrings)
    for (float side : {-1.0f, 1.0f}) pen.Ellipse(at(side * 0.2f, 0.075f), 0.022f * px, 0.022f * px, look.accent);
}

}  // namespace app
