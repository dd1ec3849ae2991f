/*
 * Edits one line of text and keeps labels and events in step with it. Typing, Backspace and the
 * setters meet in Replace, which cuts the text, stores it, updates the labels and then notifies.
 * The focus itself is held by the EventSystem: the field requests it there and learns of its loss
 * through FocusLost. Enter drops it quietly instead, so that onEndEdit is raised once.
 */
#include "engine/ui/input_field.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/utf8.h"

namespace eng {

namespace {
EventSystem* Events(const InputField& field) {
  Engine* e = field.EngineIfAny();
  return e ? &EventSystem::Of(*e) : nullptr;
}

std::string CutToLimit(std::string text, int limit) {
  // The limit counts code points while resize takes bytes: a limit of 2 on "aéb" keeps 3 bytes, so
  // no character is split.
  if (limit > 0) text.resize(utf8::PrefixBytes(text, static_cast<size_t>(limit)));
  return text;
}
}  // namespace

void InputField::Replace(std::string text, bool notify) {
  text = CutToLimit(std::move(text), characterLimit);
  if (text == text_) {
    // Unchanged text raises no event, but the labels are still synced because they may have been
    // altered or assigned since.
    SyncLabels();
    return;
  }
  text_ = std::move(text);
  SyncLabels();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Replace(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Replace(std::move(text), false); }

void InputField::SyncLabels() {
  // Written only on a difference, since Label::SetText raises the label's version even for equal
  // text.
  if (Label* label = textComponent.get(); label && label->Text() != text_) label->SetText(text_);
  if (Label* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* es = Events(*this)) es->SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  if (EventSystem* es = Events(*this)) es->SetFocus(nullptr);
}

bool InputField::IsFocused() const {
  EventSystem* es = Events(*this);
  return es && es->Focused() == this;
}

int InputField::CaretPosition() const { return static_cast<int>(utf8::Count(text_)); }

void InputField::OnText(const std::string& typed) {
  if (!IsInteractable()) return;
  std::vector<char32_t> points;
  if (!utf8::Decode(typed, points)) return;  // a broken sequence is never half-inserted
  size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
  const size_t have = utf8::Count(text_);
  // Guards the unsigned subtraction: limit 5 with 3 code points leaves 2, and with 7 it gives 0
  // instead of wrapping to a huge number.
  room = room > have ? room - have : 0;
  std::string text = text_;
  for (char32_t cp : points) {
    if (room == 0) break;
    if (utf8::IsControl(cp)) continue;
    utf8::Append(text, cp);
    --room;
  }
  Replace(std::move(text), true);
}

void InputField::OnKey(Key key) {
  if (!IsInteractable()) return;
  switch (key) {
    case Key::Backspace:
      // Cuts at the byte where the last code point starts, so a multi-byte character goes as a
      // whole.
      if (!text_.empty()) Replace(text_.substr(0, utf8::LastStart(text_)), true);
      break;
    case Key::Enter: {
      // Copied because an onSubmit listener may change text_; onEndEdit then still reports the
      // submitted text.
      const std::string text = text_;
      // Focus goes first, quietly, so a listener may take it back.
      if (EventSystem* es = Events(*this); es && es->Focused() == this) es->ReleaseFocusQuietly();
      onSubmit.Invoke(text);
      onEndEdit.Invoke(text);
      break;
    }
    default: break;  // the caret stays at the end: no caret movement keys
  }
}

void InputField::OnPointerDown(Vec2 screen) {
  Selectable::OnPointerDown(screen);
  ActivateInputField();
}

void InputField::Awake() {
  // The text field is registered directly on text_, so a value stored that way has bypassed
  // Replace. The limit is applied here without raising onValueChanged.
  text_ = CutToLimit(std::move(text_), characterLimit);
  SyncLabels();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::FocusLost() { onEndEdit.Invoke(text_); }

void InputField::Describe(TypeBuilder<InputField>& t) {
  t.Base<Selectable>()
      .Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSubmit", &InputField::onSubmit)
      .Op("ActivateInputField", &InputField::ActivateInputField);
}

QS_COMPONENT(InputField, "InputField") { InputField::Describe(t); }

}  // namespace eng
