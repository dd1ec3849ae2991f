#include "engine/ui/ui_kind.h"
#include "engine/ui/label.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace eng {

Label::Label() {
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
  return {0, 0, f.rect.w / f.scale.x, f.rect.h / f.scale.y};
}

TextStyle Label::Style(const Rect& layout) const {
  return {fontSize, bold, wrap ? layout.w : 0};
}

Vec2 Label::MeasuredSize(const TextStyle& style) const {
  if (!cache_.measurer.measure) {  // first use, or a copy: its sizes may be another engine's
    cache_.measurer.measure = &TextMeasure::Of(engine());
    cache_.valid = false;
  }
  const TextMeasure& measure = *cache_.measurer.measure;
  const uint64_t generation = measure.Generation();
  const std::string_view drawn = DrawnText();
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
  const Vec2 size = MeasuredSize(Style(box));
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
  return {f.rect.x + (t.x - box.x) * f.scale.x, f.rect.y + (t.y - box.y) * f.scale.y, t.w * f.scale.x,
          t.h * f.scale.y};
}

void Label::ForceMeshUpdate() {
  cache_.valid = false;
  const Rect box = LayoutRect();
  MeasuredSize(Style(box));
}

void Label::Describe(TypeBuilder<Label>& t) {
  t.Base<Graphic>()
      .Field("text", &Label::text_)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("bold", &Label::bold)
      .Field("wrap", &Label::wrap);
}

QS_COMPONENT(Label, "Label") { Label::Describe(t); }

}  // namespace eng
