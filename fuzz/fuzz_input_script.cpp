// Input: the text of an input script. The parser either refuses it with its
// own error or gives commands in time order, each with a finite time and,
// for pointer events, a finite point; nothing else may escape it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto commands = app::ParseInputScript(text, "fuzz.json");
    double last = 0;
    for (const auto& c : commands) {
      if (!std::isfinite(c.at) || c.at < last) std::abort();
      last = c.at;
      if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) std::abort();
    }
  } catch (const app::InputScriptError&) {
  }
  return 0;
}
