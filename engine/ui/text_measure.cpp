#include "engine/ui/text_measure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/utf8.h"

namespace eng {

namespace {

constexpr float kCharWidth = 0.55f;   // of the font size, per code point
constexpr float kLineHeight = 1.2f;   // of the font size, per line

// Lines a paragraph (no '\n') takes when wrapped greedily at `maxChars`
// code points per line; the longest line's length goes to `widest`.
size_t WrapParagraph(std::string_view para, size_t maxChars, size_t& widest) {
  size_t lines = 1, current = 0;
  size_t start = 0;
  while (start <= para.size()) {
    size_t end = para.find(' ', start);
    if (end == std::string_view::npos) end = para.size();
    size_t word = utf8::Count(para.substr(start, end - start));
    if (current > 0 && current + 1 + word > maxChars) {
      widest = std::max(widest, current);
      ++lines;
      current = 0;
    }
    if (current > 0) ++current;  // the space before the word
    current += word;
    // A word longer than a line breaks inside itself.
    while (current > maxChars) {
      widest = std::max(widest, maxChars);
      ++lines;
      current -= maxChars;
    }
    start = end + 1;
  }
  widest = std::max(widest, current);
  return lines;
}

}  // namespace

TextMeasure& TextMeasure::Of(Engine& engine) { return engine.Service<TextMeasure>(); }

void TextMeasure::Install(TextMeasurer measurer) {
  measurer_ = std::move(measurer);
  ++generation_;
}

Vec2 TextMeasure::Measure(std::string_view utf8, const TextStyle& style) const {
  if (utf8.empty()) return {0, 0};
  return measurer_ ? measurer_(utf8, style) : ApproximateTextSize(utf8, style);
}

bool TextMeasure::Fits(std::string_view utf8, const TextStyle& style, Vec2 box) const {
  constexpr float kSlack = 0.5f;  // measurers round to whole pixels
  const Vec2 size = Measure(utf8, style);
  if (size.x > box.x + kSlack || size.y > box.y + kSlack) return false;
  if (style.wrapWidth <= 0) return true;
  // Wrapping keeps whole words on a line only while each word fits one alone.
  const TextStyle unwrapped{style.fontSize, style.bold, 0};
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find_first_of(" \t\n", start);
    if (end == std::string_view::npos) end = utf8.size();
    if (end > start && Measure(utf8.substr(start, end - start), unwrapped).x > style.wrapWidth) return false;
    start = end + 1;
  }
  return true;
}

float TextMeasure::FitFontSize(std::string_view utf8, const TextStyle& style, Vec2 box, float minSize) const {
  // Sizes from a damaged file stay in a range the search can count through.
  constexpr float kLargestSearched = 4096;
  TextStyle at = style;
  if (!std::isfinite(style.fontSize) || !(minSize < style.fontSize) || Fits(utf8, at, box)) return style.fontSize;
  // Binary search over whole sizes: a smaller font never needs more room.
  float fits = std::max(minSize, std::min(1.0f, style.fontSize));
  int low = static_cast<int>(std::ceil(std::max(minSize, 1.0f)));
  int high = static_cast<int>(std::min(std::ceil(style.fontSize) - 1, kLargestSearched));
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    at.fontSize = static_cast<float>(mid);
    if (Fits(utf8, at, box)) {
      fits = at.fontSize;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return fits;
}

Vec2 ApproximateTextSize(std::string_view text, const TextStyle& style) {
  if (text.empty()) return {0, 0};
  const float charWidth = kCharWidth * style.fontSize;
  const size_t maxChars = style.wrapWidth > 0 && charWidth > 0
                              ? std::max<size_t>(1, static_cast<size_t>(std::floor(style.wrapWidth / charWidth)))
                              : SIZE_MAX;
  size_t lines = 0, widest = 0;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (maxChars == SIZE_MAX) {
      widest = std::max(widest, utf8::Count(para));
      ++lines;
    } else {
      lines += WrapParagraph(para, maxChars, widest);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {static_cast<float>(widest) * charWidth, static_cast<float>(lines) * kLineHeight * style.fontSize};
}

}  // namespace eng
