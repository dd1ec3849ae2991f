#include "characters/cue_file.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "characters/face_rig.h"
#include "engine/core/json_parse.h"
#include "engine/core/text_excerpt.h"

namespace characters {
namespace {

constexpr std::size_t kMaxDepth = 16;  // a cue file is three levels deep

using json = nlohmann::json;

json Parse(const std::string& text, const std::string& file) {
  try {
    return eng::ParseJson(text, kMaxDepth);
  } catch (const eng::JsonError& e) {  // syntax, a key twice, too deep, a number out of range
    throw CueFileError(std::string("JSON malformato: ") + e.what() + " (" + eng::Excerpt(file) + ")");
  }
}

// A number that is not there, not a number or not finite reads as NaN.
float Time(const json& cue, const char* key) {
  auto it = cue.find(key);
  if (it == cue.end() || !it->is_number()) return NAN;
  const double v = it->get<double>();
  return std::isfinite(v) && std::abs(v) <= 3.0e38 ? static_cast<float>(v) : NAN;
}

}  // namespace

std::vector<Cue> ReadCueFile(const std::string& text, const std::string& file) {
  const json root = Parse(text, file);
  const std::string missing = std::string(kCuesMissing) + " (" + eng::Excerpt(file) + ")";
  if (!root.is_object()) throw CueFileError(missing);
  auto list = root.find("mouthCues");
  if (list == root.end() || !list->is_array() || list->empty()) throw CueFileError(missing);
  std::vector<Cue> cues;
  cues.reserve(list->size());
  float last = 0;
  for (const json& j : *list) {
    const auto invalid = [&] {
      return CueFileError(std::string(kCuesInvalid) + " (" + eng::Excerpt(file) + ", mouthCues[" +
                          std::to_string(cues.size()) + "])");
    };
    if (!j.is_object()) throw invalid();
    Cue c;
    c.start = Time(j, "start");
    c.end = Time(j, "end");
    auto value = j.find("value");
    if (value != j.end() && value->is_string()) c.value = value->get<std::string>();
    // NaN fails every comparison, so a missing or non-finite time lands here too.
    if (!(c.start >= last) || !(c.end > c.start) || IsBlank(c.value)) throw invalid();
    last = c.end;
    cues.push_back(std::move(c));
  }
  return cues;
}

std::string FindCue(const std::vector<Cue>& cues, float t) {
  int lo = 0, hi = static_cast<int>(cues.size()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const Cue& c = cues[static_cast<size_t>(mid)];
    if (t < c.start) hi = mid - 1;
    else if (t < c.end) return c.value;
    else lo = mid + 1;
  }
  return "X";
}

}  // namespace characters
