#include "characters/cue_file.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "characters/face_rig.h"

namespace characters {
namespace {

constexpr int kMaxDepth = 16;  // a cue file is three levels deep

using json = nlohmann::json;

json Parse(const std::string& text) {
  try {
    return json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) throw CueFileError("JSON troppo annidato");
      return true;
    });
  } catch (const json::parse_error& e) {
    throw CueFileError("JSON malformato al byte " + std::to_string(e.byte));
  } catch (const json::out_of_range&) {
    throw CueFileError("numero fuori intervallo nel JSON");
  } catch (const json::exception& e) {
    throw CueFileError(std::string("JSON non leggibile: ") + e.what());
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

std::vector<Cue> ReadCueFile(const std::string& text) {
  const json root = Parse(text);
  if (!root.is_object()) throw CueFileError(kCuesMissing);
  auto list = root.find("mouthCues");
  if (list == root.end() || !list->is_array() || list->empty()) throw CueFileError(kCuesMissing);
  std::vector<Cue> cues;
  cues.reserve(list->size());
  float last = 0;
  for (const json& j : *list) {
    if (!j.is_object()) throw CueFileError(kCuesInvalid);
    Cue c;
    c.start = Time(j, "start");
    c.end = Time(j, "end");
    auto value = j.find("value");
    if (value != j.end() && value->is_string()) c.value = value->get<std::string>();
    // NaN fails every comparison, so a missing or non-finite time lands here too.
    if (!(c.start >= last) || !(c.end > c.start) || IsBlank(c.value)) throw CueFileError(kCuesInvalid);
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
