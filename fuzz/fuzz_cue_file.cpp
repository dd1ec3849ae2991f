// Input: the bytes of a lip-sync cue file. Reading must never crash and never
// let anything but a CueFileError out; accepted cues are sorted, apart, of
// finite positive length and never blank, and looking a time up in them
// finds the cue that covers it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "characters/cue_file.h"
#include "characters/face_rig.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto cues = characters::ReadCueFile(text, "fuzz.json");
    Check(!cues.empty());
    float last = 0;
    for (const auto& c : cues) {
      Check(std::isfinite(c.start) && std::isfinite(c.end) && c.start >= last && c.end > c.start);
      Check(!characters::IsBlank(c.value));
      Check(characters::FindCue(cues, c.start) == c.value);
      last = c.end;
    }
    Check(characters::FindCue(cues, last) == "X");
  } catch (const characters::CueFileError&) {
  }
  return 0;
}
