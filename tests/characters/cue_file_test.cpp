/*
 * Checks the reading of mouth cue files and the lookup of a cue by time. ReadCueFile turns JSON
 * text into a list of cues, and FindCue takes that list and a time and gives the cue's value. The
 * first test passes a good file through both; the second feeds bad texts to the reader alone and
 * compares the message of the CueFileError it throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/cue_file.h"

using characters::CueFileError;
using characters::FindCue;
using characters::ReadCueFile;

TEST(CueFile, ReadsValidFilesAndIgnoresOtherMembers) {
  const auto cues = ReadCueFile(R"({"metadata": {"soundFile": "a.wav", "duration": 1.0},
    "mouthCues": [{"start": 0.0, "end": 0.5, "value": "X"}, {"start": 0.5, "end": 0.7, "value": "D"},
                  {"start": 0.8, "end": 1.0, "value": "B", "extra": [1, 2]}]})",
                                "c.json");
  ASSERT_EQ(cues.size(), 3u);
  const struct {
    float t;
    const char* cue;
  } cases[] = {{-0.1f, "X"}, {0.0f, "X"}, {0.6f, "D"}, {0.7f, "X"}, {0.75f, "X"}, {0.8f, "B"}, {0.99f, "B"}, {1.2f, "X"}};
  // A cue holds from its start up to but not including its end: 0.7 ends D and gives X, while 0.8
  // starts B and gives B. Before the first cue, in a gap and after the last one the answer is X.
  for (auto& c : cases) EXPECT_EQ(FindCue(cues, c.t), c.cue) << "t=" << c.t;
  EXPECT_EQ(FindCue({}, 0.3f), "X");
}

// The reason names the file, and the cue for a bad one.
TEST(CueFile, RejectsBadFilesWithTheirReason) {
  const std::string invalid = "Intervalli mouthCues non validi o sovrapposti (c.json, mouthCues[";
  const std::string missing = "mouthCues assente o vuoto (c.json)";
  const std::string malformed = "JSON malformato: [json.exception.";
  // 1e999 overflows while the JSON is parsed, but 1e300 parses and is refused only as a cue time,
  // so the two carry different reasons. In the cut-off text 27 characters are read, hence the
  // error at column 28.
  const struct {
    const char* name;
    std::string text;
    std::string reason;  // the start of it
  } cases[] = {
      {"overlap", R"({"mouthCues": [{"start": 0, "end": 0.5, "value": "A"}, {"start": 0.4, "end": 0.6, "value": "B"}]})", invalid + "1])"},
      {"negative start", R"({"mouthCues": [{"start": -0.1, "end": 0.5, "value": "A"}]})", invalid + "0])"},
      {"zero length", R"({"mouthCues": [{"start": 0.2, "end": 0.2, "value": "A"}]})", invalid + "0])"},
      {"blank value", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": "  "}]})", invalid + "0])"},
      {"no value", R"({"mouthCues": [{"start": 0, "end": 0.2}]})", invalid + "0])"},
      {"huge time", R"({"mouthCues": [{"start": 0, "end": 1e999, "value": "A"}]})", malformed + "out_of_range.406] number overflow"},
      {"time beyond float", R"({"mouthCues": [{"start": 0, "end": 1e300, "value": "A"}]})", invalid + "0])"},
      {"time as text", R"({"mouthCues": [{"start": "0", "end": 0.2, "value": "A"}]})", invalid + "0])"},
      {"value as number", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": 4}]})", invalid + "0])"},
      {"null cue", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": "A"}, null]})", invalid + "1])"},
      {"empty array", R"({"mouthCues": []})", missing},
      {"no array", R"({"metadata": {}})", missing},
      {"array of wrong type", R"({"mouthCues": {"start": 0}})", missing},
      {"root not an object", R"([1, 2])", missing},
      {"malformed", R"({"mouthCues": [{"start": 0,)", malformed + "parse_error.101] parse error at line 1, column 28"},
      {"empty text", "", malformed + "parse_error.101] parse error at line 1, column 1"},
      {"too deep", std::string(200, '[') + std::string(200, ']'), "JSON malformato: nesting deeper than 16 levels (c.json)"},
      {"a key twice", R"({"mouthCues": [{"start": 0, "end": 0.2, "value": "A", "end": 0.3}]})",
       "JSON malformato: duplicate key \"end\" in mouthCues[0] (c.json)"},
      {"a list twice", R"({"mouthCues": [], "mouthCues": [{"start": 0, "end": 0.2, "value": "A"}]})",
       "JSON malformato: duplicate key \"mouthCues\" at top level (c.json)"},
  };
  for (auto& c : cases) {
    try {
      ReadCueFile(c.text, "c.json");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CueFileError& e) {
      const std::string reason = e.what();
      // Only the start is compared, since parser messages go on with more text after the expected
      // part.
      EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.name;
      // No closing bracket in the search: cue errors put the index after the file name, as in
      // "(c.json, mouthCues[1])".
      EXPECT_NE(reason.find("(c.json"), std::string::npos) << c.name;
    }
  }
}
