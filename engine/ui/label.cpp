/*
 * Holds a label's text and works out its size and position. LayoutRect supplies the box in layout
 * units, and best-fit sizing converts it to screen pixels and back. Measuring and fitting each
 * keep one cached result, checked against the text, the style and the measurer's generation.
 * TextBounds ties these steps together, and ScreenTextBounds maps its result onto the screen.
 */
#include "engine/ui/ui_kind.h"
#include "engine/ui/label.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace eng {

Label::Label() {
  // Graphic turns this on by default. With it off, the hit test passes over the label to whatever
  // lies beneath, such as the button it captions.
  raycastTarget = false;
  AddKindBits(ui_kind::kLabel);
}

void Label::SetText(std::string text) {
  text_ = std::move(text);
  ++version_;
}

std::string_view Label::DrawnText() const {
  const std::string_view text = text_;
  if (text.size() <= kMaxDrawnCodePoints) return text;  // no more code points than bytes
  return text.substr(0, utf8::PrefixBytes(text, kMaxDrawnCodePoints));
}

Rect Label::LayoutRect() const {
  if (RectTransform* rt = rectTransform()) return rt->LocalRect();
  if (!object()) return {};
  // No rectangle of its own: the parent's, with the origin at its top-left.
  const UiFrame f = FrameOf(*object());
  // Dividing by the scale returns screen pixels to layout units: a parent 300 pixels wide at scale
  // 2 gives 150.
  return {0, 0, f.rect.w / f.scale.x, f.rect.h / f.scale.y};
}

TextStyle Label::Style(const Rect& layout, float fontSizeNow) const {
  return {fontSizeNow, bold, wrap ? layout.w : 0};
}

const TextMeasure& Label::Measurer() const {
  if (!cache_.measurer.measure) {  // first use, or a copy: its sizes may be another engine's
    cache_.measurer.measure = &TextMeasure::Of(engine());
    cache_.valid = false;
    fit_.valid = false;
  }
  return *cache_.measurer.measure;
}

float Label::DrawnFontSize() const {
  if (!bestFit) return fontSize;
  return FittedFontSize(LayoutRect(), object() ? FrameOf(*object()).scale : Vec2{1, 1});
}

float Label::DrawnFontSize(const UiFrame& frame) const {
  return bestFit ? FittedFontSize(LayoutRect(), frame.scale) : fontSize;
}

float Label::FittedFontSize(const Rect& layout, Vec2 scale) const {
  // The negated comparison catches NaN as well as zero and negative scales, any of which would
  // spoil the division by scale.y below.
  if (!(scale.x > 0) || !(scale.y > 0)) return fontSize;
  const TextMeasure& measure = Measurer();
  // Fitting runs in screen pixels: fontSize 20 at scale 1.5 goes in as 30, and a fitted 24 comes
  // back as 24 / 1.5 = 16.
  const TextStyle style{fontSize * scale.y, bold, wrap ? layout.w * scale.x : 0};
  const Vec2 box{layout.w * scale.x, layout.h * scale.y};
  const float minSize = minFontSize * scale.y;
  const std::string_view drawn = DrawnText();
  // Every input of the fit has to match, box and minimum size included; an input left out of this
  // test would let a size fitted for other conditions through.
  const bool fresh = fit_.valid && fit_.generation == measure.Generation() && fit_.text == drawn &&
                     fit_.style.fontSize == style.fontSize && fit_.style.bold == style.bold &&
                     fit_.style.wrapWidth == style.wrapWidth && fit_.box == box && fit_.minSize == minSize;
  if (!fresh) {
    fit_.fitted = measure.FitFontSize(drawn, style, box, minSize);
    fit_.text = drawn;
    fit_.style = style;
    fit_.box = box;
    fit_.minSize = minSize;
    fit_.generation = measure.Generation();
    fit_.valid = true;
  }
  return fit_.fitted / scale.y;
}

Vec2 Label::MeasuredSize(const TextStyle& style) const {
  const TextMeasure& measure = Measurer();
  const uint64_t generation = measure.Generation();
  const std::string_view drawn = DrawnText();
  // Only the last measurement is kept, so callers that alternate between two styles measure again
  // each time.
  const bool fresh = cache_.valid && cache_.generation == generation && cache_.text == drawn &&
                     cache_.style.fontSize == style.fontSize && cache_.style.bold == style.bold &&
                     cache_.style.wrapWidth == style.wrapWidth;
  if (!fresh) {
    cache_.size = measure.Measure(drawn, style);
    cache_.text = drawn;
    cache_.style = style;
    cache_.generation = generation;
    cache_.valid = true;
  }
  return cache_.size;
}

Rect Label::TextBounds() const {
  const Rect box = LayoutRect();
  const float drawnSize = bestFit ? FittedFontSize(box, object() ? FrameOf(*object()).scale : Vec2{1, 1}) : fontSize;
  const Vec2 size = MeasuredSize(Style(box, drawnSize));
  // The alignment number is read as three columns per row: 5 gives column 2 and row 1. Each index
  // multiplies half the free space, so a 60-wide text in a 100-wide box starts at 0, 20 or 40.
  // Text larger than the box makes that space negative and, when centred, overhangs both sides
  // equally.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const float x = box.x + (box.w - size.x) * 0.5f * static_cast<float>(column);
  const float y = box.y + (box.h - size.y) * 0.5f * static_cast<float>(row);
  return {x, y, size.x, size.y};
}

Rect Label::ScreenTextBounds() const {
  if (!object()) return {};
  const UiFrame f = FrameOf(*object());
  const Rect box = LayoutRect();
  const Rect t = TextBounds();
  // Only the offset from the box's corner is scaled, because f.rect already places that corner on
  // screen. An offset of 10 at scale 2 lands 20 pixels in.
  return {f.rect.x + (t.x - box.x) * f.scale.x, f.rect.y + (t.y - box.y) * f.scale.y, t.w * f.scale.x,
          t.h * f.scale.y};
}

void Label::ForceMeshUpdate() {
  cache_.valid = false;
  fit_.valid = false;
  // Called for its side effect: it refills the measurement cache, and goes through the fit as well
  // when bestFit is on.
  TextBounds();
}

void Label::Describe(TypeBuilder<Label>& t) {
  t.Base<Graphic>()
      .Field("text", &Label::text_)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("bold", &Label::bold)
      .Field("wrap", &Label::wrap)
      .Field("bestFit", &Label::bestFit)
      .Field("minFontSize", &Label::minFontSize);
}

// A label outside any canvas is drawn once enabled, so edit mode enables
// labels too: the set at rest shows its names and scores.
QS_COMPONENT(Label, "Label") {
  Label::Describe(t);
  t.RunsInEditor();
}

}  // namespace eng
