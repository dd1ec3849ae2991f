#include <gtest/gtest.h>

#include <string>

#include "characters/cue_file.h"

using characters::CueFileError;
using characters::FindCue;
using characters::ReadCueFile;

TEST(CueFile, ReadsValidFilesAndIgnoresOtherMembers) {
  const auto cues = ReadCueFile(R"({"metadata": {"soundFile": "a.wav", "duration": 1.0},
    "mouthCues": [{"start": 0.0, "end": 0.5, "value": "X"}, {"start": 0.5, "end": 0.7, "value": "D"},
                  {"start": 0.8, "end": 1.0, "value": "B", "extra": [1, 2]}]})");
  ASSERT_EQ(cues.size(), 3u);
  const struct {
    float t;
    const char* cue;
  } cases[] = {{-0.1f, "X"}, {0.0f, "X"}, {0.6f, "D"}, {0.7f, "X"}, {0.75f, "X"}, {0.8f, "B"}, {0.99f, "B"}, {1.2f, "X"}};
  for (auto& c : cases) EXPECT_EQ(FindCue(cues, c.t), c.cue) << "t=" << c.t;
  EXPECT_EQ(FindCue({}, 0.3f), "X");
}

TEST(CueFile, RejectsBadFilesWithTheirReason) {
  const std::string invalid = "Intervalli mouthCues non validi o sovrapposti";
  const std::string missing = "mouthCues assente o vuoto";
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"overlap", R"({"mouthCues": [{"start": 0, "end": 0.5, "value": "A"}, {"start": 0.4, "end": 0.6, "value": "B"}]})", invalid},
      {"negative start", R"({"mouthCues": [{"start": -0.1, "end": 0.5, "value": "A"}]})", invalid},
      {"zero length", R"({"mouthCues": [{"start": 0.2, "end": 0.2, "value": "A"}]})", invalid},
      {"blank value", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": "  "}]})", invalid},
      {"no value", R"({"mouthCues": [{"start": 0, "end": 0.2}]})", invalid},
      {"huge time", R"({"mouthCues": [{"start": 0, "end": 1e999, "value": "A"}]})", "numero fuori intervallo nel JSON"},
      {"time beyond float", R"({"mouthCues": [{"start": 0, "end": 1e300, "value": "A"}]})", invalid},
      {"time as text", R"({"mouthCues": [{"start": "0", "end": 0.2, "value": "A"}]})", invalid},
      {"value as number", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": 4}]})", invalid},
      {"null cue", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": "A"}, null]})", invalid},
      {"empty array", R"({"mouthCues": []})", missing},
      {"no array", R"({"metadata": {}})", missing},
      {"array of wrong type", R"({"mouthCues": {"start": 0}})", missing},
      {"root not an object", R"([1, 2])", missing},
      {"malformed", R"({"mouthCues": [{"start": 0,)", "JSON malformato al byte 28"},
      {"empty text", "", "JSON malformato al byte 1"},
      {"too deep", std::string(200, '[') + std::string(200, ']'), "JSON troppo annidato"},
  };
  for (auto& c : cases) {
    try {
      ReadCueFile(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CueFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.reason) << c.name;
    }
  }
}
