#include "engine/ui/text_measure.h"

namespace eng {
namespace {
TextMeasurer& Installed() {
  static TextMeasurer m;
  return m;
}
uint64_t g_generation = 1;
}  // namespace

void SetTextMeasurer(TextMeasurer measurer) {
  Installed() = std::move(measurer);
  ++g_generation;
}
uint64_t TextMeasurerGeneration() { return g_generation; }
Vec2 MeasureText(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return {0, 0};
  return Installed() ? Installed()(utf8, style) : ApproximateTextSize(utf8, style);
}
Vec2 ApproximateTextSize(std::string_view, const TextStyle&) { return {0, 0}; }
}  // namespace eng
