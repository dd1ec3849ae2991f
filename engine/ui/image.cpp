/*
 * Works out an image's visible fill and registers its fields on top of Graphic's.
 */
#include "engine/ui/image.h"

#include "engine/core/reflection.h"

namespace eng {

// A Filled image with fillAmount 1.4 gives 1; a Simple one gives 1 even at 0.3.
float Image::EffectiveFill() const { return imageType == ImageType::Filled ? Clamp01(fillAmount) : 1.0f; }

QS_COMPONENT(Image, "Image") {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount);
}

}  // namespace eng
