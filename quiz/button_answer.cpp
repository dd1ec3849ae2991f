/*
 * Wraps an engine button as a quiz answer. Awake finds the Button on the same object and listens
 * to it, and a click goes out again through Clicked with this component as its argument, so a
 * listener can tell which answer was tapped. Colour changes pass through Paint, and absent parts
 * end in WarnMissingOnce, so one missing reference does not stop the steps that use the others.
 */
#include "quiz/button_answer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Talvorin::UI {

QS_COMPONENT(ButtonAnswer, "ButtonAnswer") {
  t.Field("label", &ButtonAnswer::label)
      .Field("background", &ButtonAnswer::background)
      .Field("border", &ButtonAnswer::border)
      // "type" names the component itself in scene files.
      .Field("feedbackType", &ButtonAnswer::type)
      .Field("neutralColor", &ButtonAnswer::neutralColor)
      .Field("correctColor", &ButtonAnswer::correctColor)
      .Field("wrongColor", &ButtonAnswer::wrongColor)
      .Op("SetText", &ButtonAnswer::SetText)
      .Op("SetInteractable", &ButtonAnswer::SetInteractable)
      .Op("ResetState", &ButtonAnswer::ResetState)
      .Op("ShowCorrect", &ButtonAnswer::ShowCorrect)
      .Op("ShowWrong", &ButtonAnswer::ShowWrong);
}

void ButtonAnswer::Awake() {
  // Not a scene field: the reference is filled only here, so SetInteractable and ResetState need
  // Awake to have run.
  button = GetComponent<eng::Button>();
  if (!button) {
    WarnMissingOnce("Button");
    return;
  }
  clickListener_ = button->onClick.Connect([this] { HandleClick(); });
}

void ButtonAnswer::OnDestroy() {
  // The engine button may outlive this component.
  clickListener_.Disconnect();
}

void ButtonAnswer::HandleClick() { Clicked.Invoke(this); }

void ButtonAnswer::SetText(const std::string& text) {
  if (eng::Label* l = label.get())
    l->SetText(text);
  else
    WarnMissingOnce("label");
}

void ButtonAnswer::SetInteractable(bool interactable) {
  if (eng::Button* b = button.get())
    b->SetInteractable(interactable);
  else
    WarnMissingOnce("Button");
}

void ButtonAnswer::ResetState() {
  Paint(label.get(), "label", neutralColor);
  Paint(background.get(), "background", neutralColor);
  Paint(border.get(), "border", neutralColor);
  SetInteractable(true);
}

void ButtonAnswer::ShowCorrect() { ShowVerdict(correctColor); }
void ButtonAnswer::ShowWrong() { ShowVerdict(wrongColor); }

void ButtonAnswer::ShowVerdict(eng::Color color) {
  // Parts outside the chosen type keep their colour, and a verdict stays until ResetState clears
  // it.
  switch (type) {
    case FeedbackType::Label:
      Paint(label.get(), "label", color);
      Paint(border.get(), "border", color);
      break;
    case FeedbackType::Background:
      Paint(background.get(), "background", color);
      break;
  }
}

void ButtonAnswer::Paint(eng::Graphic* part, const char* name, eng::Color color) {
  if (part)
    part->color = color;
  else
    WarnMissingOnce(name);
}

void ButtonAnswer::WarnMissingOnce(const std::string& part) {
  // The key is the part's name, whichever step missed it: a missing label reported by SetText is
  // not reported again by Paint.
  if (std::find(warned_.begin(), warned_.end(), part) != warned_.end()) return;
  warned_.push_back(part);
  const std::string what = part == "Button" ? std::string("nessun Button sullo stesso oggetto")
                                            : "riferimento \"" + part + "\" non assegnato";
  eng::Log::Warning("[ButtonAnswer] " + what + ": il passo che lo usa viene saltato.", object());
}

}  // namespace Talvorin::UI
