/*
 * Types into a focused input field through the engine's event queue and checks the text, the caret
 * and the events it raises. The fixture logs the three signals as strings in one list, so a test
 * can compare both what fired and in which order. Keys and text go through Send, and each test
 * begins with the field focused by SetUp. Tests that count events clear the log after typing,
 * since each edit adds a "changed" entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

class UiInputField : public uitest::UiTest {
 protected:
  Object* box = Element(canvas, "Answer", {100, 100}, {400, 60});
  Label* text = Element(box, "Text", {0, 0}, {400, 60})->AddComponent<Label>();
  Label* hint = Element(box, "Placeholder", {0, 0}, {400, 60})->AddComponent<Label>();
  // Must stay below box, text and hint: MakeField uses all three, and members are initialised in
  // declaration order.
  InputField* field = MakeField();
  std::vector<std::string> events;
  std::vector<Connection> listening;

  InputField* MakeField() {
    box->AddComponent<Image>();
    auto* f = box->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = hint;
    hint->SetText("Scrivi qui...");
    return f;
  }

  void SetUp() override {
    listening.push_back(field->onValueChanged.Connect([this](std::string s) { events.push_back("changed " + s); }));
    listening.push_back(field->onSubmit.Connect([this](std::string s) { events.push_back("submit " + s); }));
    listening.push_back(field->onEndEdit.Connect([this](std::string s) { events.push_back("end " + s); }));
    // Focus comes last, once the listeners are connected, so nothing raised from here on is
    // missed.
    field->ActivateInputField();
  }

  void Type(const std::string& utf8) { Send(InputEvent::Typed(utf8)); }
  // The method hides the type of the same name inside the class, hence eng::Key for the parameter.
  // In Key(Key::Enter) the part before :: is looked up as a type, so the calls still compile.
  void Key(eng::Key k) { Send(InputEvent::Pressed(k)); }
};

}  // namespace

TEST_F(UiInputField, TypingAccentedLettersAndBackspaceByCodePoint) {
  ASSERT_TRUE(field->IsFocused());
  Type("Perché ");
  Type("così");
  EXPECT_EQ(field->Text(), "Perché così");
  // Counted in code points: the text has 11 of them but 13 bytes, as é and ì take two bytes each.
  EXPECT_EQ(field->CaretPosition(), 11);
  Key(Key::Backspace);
  EXPECT_EQ(field->Text(), "Perché cos") << "one code point (two bytes) removed";
  for (int i = 0; i < 4; ++i) Key(Key::Backspace);
  EXPECT_EQ(field->Text(), "Perché");
  Key(Key::Backspace);
  EXPECT_EQ(field->Text(), "Perch") << "the accented letter goes whole";
  EXPECT_EQ(text->Text(), "Perch") << "the text label mirrors the field";
  EXPECT_EQ(events.front(), "changed Perché ");
  EXPECT_EQ(events.back(), "changed Perch");
}

TEST_F(UiInputField, LimitCountsCodePoints) {
  field->characterLimit = 5;
  Type("àèìòùé");
  // Input that is too long is cut, not refused: the first five of six letters stay.
  EXPECT_EQ(field->Text(), "àèìòù");
  Type("x");
  EXPECT_EQ(field->Text(), "àèìòù");
  field->SetText("abcdefg");
  EXPECT_EQ(field->Text(), "abcde") << "code writes are cut to the limit too";
  // Frees one place, from "abcde" to "abcd", so the emoji can become the fifth character.
  Key(Key::Backspace);
  Type("😀");
  EXPECT_EQ(field->Text(), "abcd😀") << "a four-byte code point is one character";
}

TEST_F(UiInputField, BadInputIsRejected) {
  Type("ok");
  const std::vector<std::string> broken = {
      "\xC3",              // truncated sequence
      "ab\xFF",            // byte that never appears in UTF-8
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // surrogate half
      "\xF4\x90\x80\x80",  // past U+10FFFF
  };
  // Each text is checked as a whole: the valid "ab" in front of the bad byte is refused with it.
  for (const std::string& b : broken) Type(b);
  EXPECT_EQ(field->Text(), "ok") << "no byte of a broken text gets in";
  // The literal is split because a hex escape takes all hex digits that follow, so the d and the e
  // would be read as part of it. This text is valid UTF-8, so only its control characters go and
  // the letters stay.
  Type("a\tb\nc\x7F" "d\xC2\x85" "e");
  EXPECT_EQ(field->Text(), "okabcde") << "control characters (C0, DEL, C1) are dropped";
}

TEST_F(UiInputField, EnterSubmitsOnceThenEndsTheEdit) {
  Type("Nuraghe");
  events.clear();
  Key(Key::Enter);
  // Submit comes before end, both with the same text, and the clear above has removed the
  // "changed" entry.
  EXPECT_EQ(events, (std::vector<std::string>{"submit Nuraghe", "end Nuraghe"}));
  EXPECT_FALSE(field->IsFocused());
  Key(Key::Enter);
  Type("x");
  EXPECT_EQ(events.size(), 2u) << "an unfocused field takes no keys or text";
  EXPECT_EQ(field->Text(), "Nuraghe");
}

TEST_F(UiInputField, SubmitListenerMayTakeTheFocusBack) {
  // Runs while Enter is still being handled. Ending the edit after submit must not undo the focus
  // taken here, or "giusto" would be lost.
  auto listening = field->onSubmit.Connect([this](std::string) {
    field->SetText("");
    field->ActivateInputField();
  });
  Type("sbagliato");
  Key(Key::Enter);
  EXPECT_TRUE(field->IsFocused());
  Type("giusto");
  EXPECT_EQ(field->Text(), "giusto");
}

TEST_F(UiInputField, LeavingTheFieldEndsTheEditOnly) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"press elsewhere", [this] { Click(Vec2{1000, 600}); }},
      {"deactivated", [this] { box->SetActive(false); }},
      {"disabled", [this] { field->SetEnabled(false); }},
      {"DeactivateInputField", [this] { field->DeactivateInputField(); }},
      {"another field focused",
       [this] {
         Object* o = Element(canvas, "Other", {100, 300}, {400, 60});
         o->AddComponent<Image>();
         Click(o->AddComponent<InputField>()->object());
       }},
  };
  for (const Case& c : cases) {
    // Earlier rows leave the box inactive or the field disabled, so both are restored before the
    // focus is asked for again.
    box->SetActive(true);
    field->SetEnabled(true);
    field->ActivateInputField();
    Type("x");
    events.clear();
    c.leave();
    // Some rows only flip a flag and send no input. Stepping before the check accepts an end
    // raised at once or during the next step, but exactly one, and no submit.
    engine.Step(kDt);
    // Each row types another x into the same field, so the expected text is read from the field,
    // not written out.
    EXPECT_EQ(events, (std::vector<std::string>{"end " + field->Text()})) << c.name;
    EXPECT_FALSE(field->IsFocused()) << c.name;
  }
}

TEST_F(UiInputField, PressOnTheFieldFocusesIt) {
  field->DeactivateInputField();
  Click(box);
  EXPECT_TRUE(field->IsFocused());
  Click(Vec2{300, 130});  // again, on its label area: still the same field
  EXPECT_TRUE(field->IsFocused());
  // The one entry comes from the explicit deactivation while the text was empty. Pressing a field
  // that already has the focus must not end its edit.
  EXPECT_EQ(events, (std::vector<std::string>{"end "}));
}

TEST_F(UiInputField, NonInteractableFieldTakesNoTyping) {
  field->interactable = false;
  Type("a");
  Key(Key::Enter);
  field->interactable = true;
  // The field's own flag is on again here, so the refusal of "b" comes from the group above it.
  // That group stays off to the end and also blocks the activation below.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Type("b");
  EXPECT_EQ(field->Text(), "");
  EXPECT_TRUE(events.empty());

  field->DeactivateInputField();
  events.clear();
  field->ActivateInputField();
  EXPECT_FALSE(field->IsFocused()) << "a field that cannot be used cannot take the focus";
}

TEST_F(UiInputField, PlaceholderShowsOnlyWhenEmpty) {
  EXPECT_TRUE(hint->enabled());
  Type("a");
  EXPECT_FALSE(hint->enabled());
  Key(Key::Backspace);
  EXPECT_TRUE(hint->enabled());
  field->SetTextWithoutNotify("b");
  // Skipping the notification silences listeners only; the placeholder and the text label are
  // still brought up to date.
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(text->Text(), "b");
}

TEST_F(UiInputField, DrawListShowsTheCaretAfterTheText) {
  Type("abcd");
  text->fontSize = 20;
  text->alignment = TextAlignment::MiddleLeft;
  auto caret = [&]() -> const DrawItem* {
    // Static so that the returned pointer outlives the call. Each call replaces the list, so a
    // pointer from an earlier call must not be used after the next one.
    static std::vector<DrawItem> items;
    items = BuildDrawList(engine);
    for (const DrawItem& item : items)
      if (item.kind == DrawKind::Caret) return &item;
    return nullptr;
  };
  const DrawItem* c = caret();
  ASSERT_NE(c, nullptr);
  // At font size 20 each character counts as 11 wide, so the caret stands at 100 + 44 = 144. It is
  // 24 high and centred in the 60 high box, which puts its top at 118.
  EXPECT_FLOAT_EQ(c->rect.x, 100 + 4 * 11) << "after four approximated characters";
  EXPECT_FLOAT_EQ(c->rect.h, 24);
  EXPECT_FLOAT_EQ(c->rect.y, 100 + 30 - 12);
  field->DeactivateInputField();
  EXPECT_EQ(caret(), nullptr);
}
