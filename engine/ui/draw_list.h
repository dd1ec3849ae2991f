#pragma once
// The draw list: the UI's render-world items (ui_producer.h) expanded into
// plain values with their strings, for code that reads what the UI shows
// without the frame packet (tests, tools, a view that draws a world-space
// canvas onto its camera's texture). The window reads the packet instead.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_producer.h"

namespace eng {

class Canvas;

using DrawKind = UiItemKind;

struct DrawItem {
  DrawKind kind = DrawKind::Image;
  Rect rect;
  Color color;
  // Image
  std::string sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  // RawImage
  std::string texture;
  Rect uvRect{0, 0, 1, 1};
  bool repeat = false;
  // Text
  std::string text;
  float fontSize = 0;
  TextAlignment alignment = TextAlignment::TopLeft;
  bool bold = false;
  bool wrap = false;
  // Below a RectMask: drawn only inside `clip`.
  bool clipped = false;
  Rect clip;
};

// Extracts `engine`'s UI now and returns its items in drawing order (screen
// canvases only).
std::vector<DrawItem> BuildDrawList(Engine& engine);

// The items of one canvas (a world-space one, for the view that shows its
// camera's texture); empty when the canvas does not draw.
std::vector<DrawItem> BuildCanvasDrawList(const Canvas& canvas);

}  // namespace eng
