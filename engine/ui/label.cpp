#include "engine/ui/label.h"

namespace eng {
Label::Label() { raycastTarget = false; }
void Label::SetText(std::string text) {
  text_ = std::move(text);
  ++version_;
}
Rect Label::TextBounds() const { return {}; }
void Label::ForceMeshUpdate() { cache_.valid = false; }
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
