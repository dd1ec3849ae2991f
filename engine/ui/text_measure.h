#pragma once
// Measuring text. The engine has no fonts: the front end, which has real
// ones, installs a TextMeasurer into the engine it shows
// (TextMeasure::Of(engine).Install). Until then (headless runs, tests, a
// second engine of a tool) a simple approximation measures: each code point
// 0.55 x fontSize wide, each line 1.2 x fontSize high, greedy word wrapping at
// wrapWidth.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

struct TextStyle {
  float fontSize = 32;
  bool bold = false;
  float wrapWidth = 0;  // 0 or less: no wrapping; lines break only at '\n'
};

// Returns the width and height of the drawn text in the units of fontSize.
// An empty text measures (0, 0).
using TextMeasurer = std::function<Vec2(std::string_view utf8, const TextStyle& style)>;

Vec2 ApproximateTextSize(std::string_view utf8, const TextStyle& style);

class Engine;

// An engine's measurer.
class TextMeasure {
 public:
  static TextMeasure& Of(Engine& engine);

  // An empty function restores the approximation.
  void Install(TextMeasurer measurer);
  Vec2 Measure(std::string_view utf8, const TextStyle& style) const;
  // Best fit: the largest whole font size from `minSize` up to style.fontSize
  // at which the text fits `box`, wrapped at style.wrapWidth without breaking
  // a word across lines; style.fontSize itself when it fits, and `minSize`
  // when no size does (a word may then break).
  float FitFontSize(std::string_view utf8, const TextStyle& style, Vec2 box, float minSize) const;
  // Changes whenever a measurer is installed, so cached sizes can tell they are stale.
  uint64_t Generation() const { return generation_; }

 private:
  // Whether the text at `style` fits `box` with no word broken across lines.
  bool Fits(std::string_view utf8, const TextStyle& style, Vec2 box) const;

  TextMeasurer measurer_;
  uint64_t generation_ = 1;
};

}  // namespace eng
