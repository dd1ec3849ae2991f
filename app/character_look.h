#pragma once
// How a character sketch is dressed: skin, hair (colour and style), clothes
// (colour and cut) and a few extras, read from the material of its mesh:
//   colours   "_Color" the clothes, "_SkinColor", "_HairColor",
//             "_AccentColor" (tie, trim, necklace), "_ShirtColor"
//   keywords  one of HAIR_SHORT, HAIR_LONG, HAIR_BUN, HAIR_CURLY; one of
//             OUTFIT_SUIT, OUTFIT_BLOUSE, OUTFIT_SWEATER, OUTFIT_DRESS;
//             any of BEARD, GLASSES, EARRINGS
// What the material leaves out keeps the look of a rig without one.
//
// The drawing functions work in pixels about the head's centre `head`, with
// `px` pixels to the metre there; the face itself is drawn by the caller
// between DrawHead and DrawFaceExtras.
#include <SDL2/SDL.h>

#include "app/pen.h"

namespace eng {
class Material;
}

namespace app {

struct CharacterLook {
  enum class Hair { Short, Long, Bun, Curly };
  enum class Outfit { Suit, Blouse, Sweater, Dress };

  SDL_Color skin{240, 204, 170, 255};
  SDL_Color hair{92, 60, 40, 255};
  SDL_Color clothes{60, 90, 170, 255};
  SDL_Color accent{230, 200, 90, 255};
  SDL_Color shirt{245, 245, 240, 255};
  Hair hairStyle = Hair::Short;
  Outfit outfit = Outfit::Sweater;
  bool beard = false;
  bool glasses = false;
  bool earrings = false;

  // `dancer`: the default of a rig with no face bones (a dancer in a dress).
  static CharacterLook Of(const eng::Material* material, bool dancer);
};

// Hair that shows behind the head (long hair down to the shoulders, a bun).
void DrawHairBehind(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px);
// The legs from the hips down to the feet, then the body to the shoulders.
void DrawBody(Pen& pen, const CharacterLook& look, SDL_FPoint head, SDL_FPoint hips, SDL_FPoint feet, float px);
// The head, its ears and the hair over the forehead.
void DrawHead(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px);
// Over the drawn eyes and under the mouth: a beard, glasses, earrings.
void DrawFaceExtras(Pen& pen, const CharacterLook& look, SDL_FPoint head, float px);

}  // namespace app
