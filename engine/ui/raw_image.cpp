/*
 * Registers RawImage and its three fields on top of those described for Graphic.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/reflection.h"

namespace eng {

QS_COMPONENT(RawImage, "RawImage") {
  t.Base<Graphic>()
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect)
      .Field("repeat", &RawImage::repeat);
}

}  // namespace eng
