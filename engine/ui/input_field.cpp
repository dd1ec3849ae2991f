#include "engine/ui/input_field.h"

namespace eng {
void InputField::SetText(std::string t) { text_ = std::move(t); }
void InputField::SetTextWithoutNotify(std::string t) { text_ = std::move(t); }
void InputField::ActivateInputField() {}
void InputField::DeactivateInputField() {}
bool InputField::IsFocused() const { return false; }
int InputField::CaretPosition() const { return 0; }
void InputField::OnText(const std::string&) {}
void InputField::OnKey(Key) {}
void InputField::OnPointerDown(Vec2 s) { Selectable::OnPointerDown(s); }
void InputField::Awake() { Selectable::Awake(); }
void InputField::OnDisable() { Selectable::OnDisable(); }
void InputField::Replace(std::string t, bool) { text_ = std::move(t); }
void InputField::SyncLabels() {}
void InputField::FocusLost() {}
void InputField::Describe(TypeBuilder<InputField>& t) {
  t.Base<Selectable>()
      .Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSubmit", &InputField::onSubmit);
}
QS_COMPONENT(InputField, "InputField") { InputField::Describe(t); }
}  // namespace eng
