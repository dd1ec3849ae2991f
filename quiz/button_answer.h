#pragma once
// ButtonAnswer: one answer button of the Zuziz Ezuvu game. It sits on the
// object of an engine Button, forwards its click as Clicked (carrying this
// answer button), shows an answer text on its label and colours its parts
// at once, without tweens, to show a verdict.
//
// `type` picks the parts a verdict colours: Background the background
// image; Label the label's text and the border image. ResetState brings all
// three back to neutralColor whatever the type. Scene files set it as
// "feedbackType" (by number), since "type" there names the component.
//
// A part or the Button that is missing is skipped by every step that needs
// it, with one warning per part.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/enum_range.h"

namespace eng {
class Button;
class Graphic;
class Image;
class Label;
}  // namespace eng

namespace Talvorin::UI {

class ButtonAnswer : public eng::Component {
 public:
  enum class FeedbackType : int { Background = 0, Label = 1 };

  eng::Ref<eng::Label> label;        // required: shows the answer text
  eng::Ref<eng::Image> background;   // required
  eng::Ref<eng::Image> border;       // required
  FeedbackType type = FeedbackType::Background;
  eng::Color neutralColor{1, 1, 1, 1};
  eng::Color correctColor{0.3f, 0.8f, 0.3f, 1};
  eng::Color wrongColor{0.85f, 0.3f, 0.3f, 1};

  // Raised with this answer button when the engine button is clicked.
  eng::Signal<ButtonAnswer*> Clicked;

  // The answer text on the label (the write-only Text of the design).
  void SetText(const std::string& text);
  void SetInteractable(bool interactable);
  // Neutral colour on all three parts; interactable again.
  void ResetState();
  void ShowCorrect();
  void ShowWrong();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleClick();
  void ShowVerdict(eng::Color color);
  void Paint(eng::Graphic* part, const char* name, eng::Color color);
  void WarnMissingOnce(const std::string& part);

  eng::Ref<eng::Button> button;
  eng::Connection clickListener_;
  std::vector<std::string> warned_;
};

QS_ENUM_RANGE(ButtonAnswer::FeedbackType, Background, Label)

}  // namespace Talvorin::UI
