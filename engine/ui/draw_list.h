#pragma once
// The draw list: everything the UI shows, in drawing order, as plain values.
// A front end renders this list and reads no component.
//
// Order: canvases of all loaded scenes by sortingOrder (ties in scene
// order), each tree depth first (an object before its children, children in
// order): later items are drawn on top. Only objects active in the
// hierarchy and enabled components draw.
//
// Colours already carry the combined CanvasGroup alpha and, for a control's
// target graphic, the control's state tint. Rectangles and font sizes are in
// screen pixels.
//
// Items by kind:
//   Image         rect in `color`; `sprite` (empty: solid); imageType, fill*
//   RawImage      `texture` through `uvRect` (texture units); `repeat`
//   Text          `text` laid out in rect with fontSize, alignment, bold, wrap
//   Caret         the focused input field's caret: a thin rect at the end of
//                 its text, in the text's colour (the front end blinks it)
//   SliderTrack,  a slider's default parts, for those the designer gave no
//   SliderFill,   graphic: the track (the slider's rect), the fill (from the
//   SliderHandle  left to the value) and the handle; fillAmount holds the
//                 slider's normalised value
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect.h"

namespace eng {

class Object;

enum class DrawKind { Image, RawImage, Text, Caret, SliderTrack, SliderFill, SliderHandle };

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
};

// Over all loaded scenes of the current engine (screen canvases only).
std::vector<DrawItem> BuildDrawList();
// One canvas tree (a world-space one, say), in its own surface's pixels.
class Canvas;
std::vector<DrawItem> BuildCanvasDrawList(const Canvas& canvas);

// The topmost raycast target under a screen point (a graphic with
// raycastTarget whose rect holds the point and no CanvasGroup above it stops
// blocking raycasts), returned as its object; null when none.
Object* HitTest(Vec2 screen);

// The centre of an object's screen rectangle (to aim a scripted press at it).
Vec2 CentreOf(const Object* object);

}  // namespace eng
