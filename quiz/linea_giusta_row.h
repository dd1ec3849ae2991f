#pragma once
// One row of the Dozod Ededez column, top row first: the label that shows a
// text, optional background, border and arrow buttons, and which of its
// parts show the verdict.
#include <tuple>

#include "engine/core/entity.h"
#include "engine/core/enum_range.h"
#include "engine/core/scene_record.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace quiz {

struct LineaGiustaRow {
  // Scene files store it by number.
  enum class FeedbackType : int {
    Background = 0,  // the background, when present
    Label = 1,       // the label's text and the border, each when present
  };

  FeedbackType type = FeedbackType::Background;
  eng::Ref<eng::Image> background;  // optional
  eng::Ref<eng::Label> label;       // required
  eng::Ref<eng::Image> border;      // optional
  eng::Ref<eng::Button> upButton;   // optional; moves the row's text up by one
  eng::Ref<eng::Button> downButton;  // optional; moves it down by one

  static constexpr auto SceneFields() {
    return std::tuple{eng::SceneField("type", &LineaGiustaRow::type), eng::SceneField("background", &LineaGiustaRow::background),
                      eng::SceneField("label", &LineaGiustaRow::label), eng::SceneField("border", &LineaGiustaRow::border),
                      eng::SceneField("upButton", &LineaGiustaRow::upButton),
                      eng::SceneField("downButton", &LineaGiustaRow::downButton)};
  }
};

QS_ENUM_RANGE(LineaGiustaRow::FeedbackType, Background, Label)

}  // namespace quiz

template <>
struct eng::Codec<quiz::LineaGiustaRow> : eng::SceneRecordCodec<quiz::LineaGiustaRow> {};
