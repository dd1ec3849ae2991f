#pragma once
// Measuring text. The engine has no fonts: the front end, which has real
// ones, installs a TextMeasurer. Until then (headless runs, tests) a simple
// approximation measures: each code point 0.55 x fontSize wide, each line
// 1.2 x fontSize high, greedy word wrapping at wrapWidth.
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

// Process-wide; an empty function restores the approximation.
void SetTextMeasurer(TextMeasurer measurer);
Vec2 MeasureText(std::string_view utf8, const TextStyle& style);
Vec2 ApproximateTextSize(std::string_view utf8, const TextStyle& style);
// Changes whenever a measurer is installed, so cached sizes can tell they are stale.
uint64_t TextMeasurerGeneration();

}  // namespace eng
