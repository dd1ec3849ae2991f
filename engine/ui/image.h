#pragma once
// Image: a coloured rectangle, optionally showing a sprite (a PNG under
// content/images/ that the front end loads by name) and optionally filled
// only in part. Scene files store the enumerations by number.
#include "engine/ui/ui_kind.h"
#include <string>

#include "engine/ui/graphic.h"
#include "engine/core/enum_range.h"

namespace eng {

enum class ImageType : int { Simple = 0, Filled = 1 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// fillOrigin by method:
//   Horizontal  0 left, 1 right
//   Vertical    0 bottom, 1 top
//   Radial360   0 bottom, 1 right, 2 top, 3 left
class Image : public Graphic {
 public:
  Image() { AddKindBits(ui_kind::kImage); }
  std::string sprite;  // empty: a plain rectangle
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  float fillAmount = 1;       // 0..1; Filled only

  // fillAmount clamped to 0..1 (1 for Simple images).
  float EffectiveFill() const;
};

QS_ENUM_RANGE(ImageType, Simple, Filled)
QS_ENUM_RANGE(FillMethod, Horizontal, Radial360)

}  // namespace eng
