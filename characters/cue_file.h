#pragma once
// Lip-sync cue files: {"mouthCues": [{"start": 0.0, "end": 0.5, "value": "X"}, ...]}
// (other members are ignored). Accepted only when the array is non-empty and
// every cue is an object with finite "start" and "end", starts no earlier
// than the previous one ended (the first at 0 or later), ends after it
// starts, and has a "value" that is not blank.
#include <stdexcept>
#include <string>
#include <vector>

namespace characters {

struct Cue {
  float start = 0;
  float end = 0;
  std::string value;
};

// The message is the reason, ready to follow "CharacterLipSync: JSON Rhubarb non valido: ".
class CueFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kCuesMissing = "mouthCues assente o vuoto";
inline constexpr const char* kCuesInvalid = "Intervalli mouthCues non validi o sovrapposti";

// Throws CueFileError, whose reason ends by naming `file` (and the cue, for a
// bad one: "(cues.json, mouthCues[3])"); malformed JSON, a key twice in one
// object and too deep a nesting are refused too.
std::vector<Cue> ReadCueFile(const std::string& text, const std::string& file);

// The cue letter at time `t` (start included, end excluded); "X" in gaps,
// outside the cues and for no cues.
std::string FindCue(const std::vector<Cue>& cues, float t);

}  // namespace characters
