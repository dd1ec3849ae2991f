#pragma once
// InputField: a one-line text the player types into.
//
// Focus: ActivateInputField() or a press on the field focuses it (only one
// field holds the focus; focusing another ends the first one's edit).
// Typing goes to the focused field while it is interactable; the caret sits
// at the end of the text.
//   Text events   insert their UTF-8 text. A text that is not valid UTF-8 is
//                 rejected whole; control characters are dropped; code
//                 points beyond characterLimit (counted in code points,
//                 0 = no limit) are dropped.
//   Backspace     removes the last code point.
//   Enter         leaves focus, then raises onSubmit and onEndEdit with the
//                 text (a listener may focus the field again).
// Pressing elsewhere, deactivating the field or DeactivateInputField()
// leaves focus and raises onEndEdit only.
//
// Every change of the text raises onValueChanged and is mirrored into
// textComponent; placeholder is shown (enabled) only while the text is empty.
#include "engine/ui/ui_kind.h"
#include <string>

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"

namespace eng {

class InputField : public Selectable {
 public:
  InputField() { AddKindBits(ui_kind::kInputField); }
  int characterLimit = 0;
  Ref<Label> textComponent;
  Ref<Label> placeholder;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Event<std::string> onSubmit;

  const std::string& Text() const { return text_; }
  // Sets the text (cut to characterLimit); raises onValueChanged on a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  void ActivateInputField();
  void DeactivateInputField();
  bool IsFocused() const;
  // The caret, in code points from the start: always the end of the text.
  int CaretPosition() const;

  // Input from the event system while focused.
  void OnText(const std::string& utf8);
  void OnKey(Key key);

  void OnPointerDown(Vec2 screen) override;

  static void Describe(TypeBuilder<InputField>& t);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void Replace(std::string text, bool notify);
  void SyncLabels();
  void FocusLost();  // the event system took the focus away

  std::string text_;
};

}  // namespace eng
