#pragma once
// Label: a UTF-8 text drawn inside the object's rectangle.
//
// Every write of the text (SetText, even with the same text) increments
// TextVersion(), so code that wrote a label (localisation, for one) can
// later tell whether anyone else wrote it since.
//
// TextBounds() is the box of the drawn text in the label's own space (origin
// at the pivot, canvas units, y down), placed by the alignment inside the
// label's rectangle; it may overflow it. An empty text gives a zero size.
// Without a RectTransform the label lays out in its parent's rectangle.
//
// With bestFit the text is drawn at the largest size from minFontSize up to
// fontSize at which it fits its rectangle, wrapped (when wrap is on) without
// breaking a word across lines; the size is found in screen pixels, as the
// front end's measurer measures what it draws. Wrapping breaks lines at
// spaces; only a word wider than the whole line breaks inside itself.
//
// Labels are not raycast targets by default (raycastTarget false), so text
// laid over controls never takes their presses.
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measure.h"
#include "engine/core/enum_range.h"

namespace eng {

// Scene files store the alignment by number: row (top, middle, bottom)
// times 3 plus column (left, centre, right).
enum class TextAlignment : int {
  TopLeft = 0, TopCentre = 1, TopRight = 2,
  MiddleLeft = 3, MiddleCentre = 4, MiddleRight = 5,
  BottomLeft = 6, BottomCentre = 7, BottomRight = 8,
};

class Label : public Graphic {
 public:
  Label();

  float fontSize = 32;  // canvas units; drawn scaled with the canvas
  TextAlignment alignment = TextAlignment::TopLeft;
  bool bold = false;
  bool wrap = true;     // wrap at the rectangle's width
  bool bestFit = false;  // shrink the text until it fits the rectangle
  float minFontSize = 10;  // canvas units: the smallest size best fit goes down to

  const std::string& Text() const { return text_; }
  // What is measured and drawn: the text, cut after kMaxDrawnCodePoints. No
  // box shows more, and a huge text (a damaged file, a pasted book) then
  // costs no more than a full box.
  static constexpr size_t kMaxDrawnCodePoints = 32768;
  std::string_view DrawnText() const;
  void SetText(std::string text);
  uint64_t TextVersion() const { return version_; }

  // The size the text is drawn at, in canvas units: fontSize, or with
  // bestFit the fitted size on the current screen. The second form takes the
  // label's frame when the caller has it (a walk down the canvas).
  float DrawnFontSize() const;
  float DrawnFontSize(const UiFrame& frame) const;

  Rect TextBounds() const;
  // The same box in screen pixels.
  Rect ScreenTextBounds() const;
  // Recomputes the text bounds now (they are otherwise recomputed when the
  // text, font size, wrap width or measurer has changed since).
  void ForceMeshUpdate();

  // Registration (reads the private text from scene files).
  static void Describe(TypeBuilder<Label>& t);

 private:
  // The engine's measurer, found on first use; a copy finds its own.
  struct MeasureHandle {
    const TextMeasure* measure = nullptr;
    MeasureHandle() = default;
    MeasureHandle(const MeasureHandle&) {}
    MeasureHandle& operator=(const MeasureHandle&) { return *this; }
  };
  struct Cache {
    MeasureHandle measurer;
    std::string text;
    TextStyle style;
    uint64_t generation = 0;
    Vec2 size;
    bool valid = false;
  };
  // The last best fit and what it was found for.
  struct FitCache {
    std::string text;
    TextStyle style;  // screen pixels
    Vec2 box;         // screen pixels
    float minSize = 0;
    uint64_t generation = 0;
    float fitted = 0;  // screen pixels
    bool valid = false;
  };
  Rect LayoutRect() const;  // the box the text is laid out in, own space
  TextStyle Style(const Rect& layout, float fontSizeNow) const;
  float FittedFontSize(const Rect& layout, Vec2 scale) const;
  const TextMeasure& Measurer() const;
  Vec2 MeasuredSize(const TextStyle& style) const;

  std::string text_;
  uint64_t version_ = 0;
  mutable Cache cache_;
  mutable FitCache fit_;
};

QS_ENUM_RANGE(TextAlignment, TopLeft, BottomRight)

}  // namespace eng
