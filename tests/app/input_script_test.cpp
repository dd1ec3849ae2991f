/*
 * Checks the timed input script: JSON is parsed into commands sorted by time, and a running script
 * then hands them out as time passes. Most parsing tests feed literal JSON under the invented file
 * name s.json, which has to lead each error message. The last test covers the part with state,
 * where TakeDue is called with growing times and a command may come out only once.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using app::InputScriptError;
using app::ParseInputScript;
using app::ScriptCommand;
using Kind = ScriptCommand::Kind;

// The quit at 10 is written first and the key at 0 last, so these indexes hold only if the parser
// sorts by time instead of keeping the order of the file.
TEST(InputScript, ReadsEveryActionInTimeOrder) {
  const auto cmds = ParseInputScript(R"([
    {"at": 10, "quit": true},
    {"at": 1.5, "click": "Canvas/Intro/StartButton"},
    {"at": 2, "down": [100, 200.5]},
    {"at": 2.1, "up": [101, 201]},
    {"at": 3, "text": "Nùgoro"},
    {"at": 3.5, "key": "Enter"},
    {"at": 4, "print": "Canvas/Game/Timer"},
    {"at": 9, "screenshot": "file.png"},
    {"at": 0, "key": "Backspace"}
  ])",
                                     "s.json");
  ASSERT_EQ(cmds.size(), 9u);
  EXPECT_EQ(cmds[0].kind, Kind::Key);
  EXPECT_EQ(cmds[0].key, eng::Key::Backspace);
  EXPECT_EQ(cmds[1].kind, Kind::Click);
  EXPECT_EQ(cmds[1].text, "Canvas/Intro/StartButton");
  // 1.5 here and 200.5 below are exact in binary, so plain equality works for float and double
  // alike.
  EXPECT_EQ(cmds[1].at, 1.5);
  EXPECT_EQ(cmds[2].kind, Kind::Down);
  EXPECT_EQ(cmds[2].point.x, 100);
  EXPECT_EQ(cmds[2].point.y, 200.5);
  EXPECT_EQ(cmds[3].kind, Kind::Up);
  EXPECT_EQ(cmds[4].kind, Kind::Text);
  EXPECT_EQ(cmds[4].text, "Nùgoro");
  EXPECT_EQ(cmds[5].key, eng::Key::Enter);
  EXPECT_EQ(cmds[6].kind, Kind::Print);
  EXPECT_EQ(cmds[6].text, "Canvas/Game/Timer");
  EXPECT_EQ(cmds[7].kind, Kind::Screenshot);
  EXPECT_EQ(cmds[7].text, "file.png");
  EXPECT_EQ(cmds[8].kind, Kind::Quit);
  EXPECT_TRUE(app::ScriptQuits(cmds));
}

// The sort has to be stable: b at 0.5 moves to the front, while the three commands at 1 stay as
// written. Otherwise Enter could be pressed before the text that should precede it.
TEST(InputScript, EqualTimesKeepFileOrder) {
  const auto cmds = ParseInputScript(R"([{"at": 1, "text": "a"}, {"at": 0.5, "text": "b"}, {"at": 1, "text": "c"},
                                         {"at": 1, "key": "Enter"}])",
                                     "s.json");
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].text, "b");
  EXPECT_EQ(cmds[1].text, "a");
  EXPECT_EQ(cmds[2].text, "c");
  EXPECT_EQ(cmds[3].kind, Kind::Key);
  EXPECT_FALSE(app::ScriptQuits(cmds));
}

TEST(InputScript, EmptyScriptIsFine) { EXPECT_TRUE(ParseInputScript("[]", "s.json").empty()); }

TEST(InputScript, BrokenEntriesNameTheFileAndTheEntry) {
  // Each message is only the start of the expected text. The byte 0xff never occurs in UTF-8, so
  // that entry fails as JSON. Among the numbers, 3.5e38 fits a double but exceeds the largest
  // float, about 3.4e38, and is refused as a point, while 1e400 overflows even a double and is
  // refused by the JSON parser, before any entry is looked at.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"", "s.json: not valid JSON"},
      {"[{\"at\": 1, \"text\": \"a\"}", "s.json: not valid JSON"},
      {"[{\"at\": 1, \"text\": \"\xff\"}]", "s.json: not valid JSON"},
      {"{\"at\": 1, \"quit\": true}", "s.json: expected an array of timed commands"},
      {"[42]", "s.json: entry [0]: expected an object"},
      {"[{\"quit\": true}]", "s.json: entry [0]: missing \"at\""},
      {"[{\"at\": \"1\", \"quit\": true}]", "s.json: entry [0]: \"at\" must be a number of seconds"},
      {"[{\"at\": -1, \"quit\": true}]", "s.json: entry [0]: \"at\" must be 0 or more"},
      {"[{\"at\": 1}]", "s.json: entry [0]: no action"},
      {"[{\"at\": 0, \"quit\": true}, {\"at\": 1, \"jump\": 3}]", "s.json: entry [1]: unknown field \"jump\""},
      {"[{\"at\": 1, \"text\": \"a\", \"key\": \"Enter\"}]", "s.json: entry [0]: more than one action"},
      {"[{\"at\": 1, \"click\": 3}]", "s.json: entry [0]: \"click\" must be a text"},
      {"[{\"at\": 1, \"click\": \"\"}]", "s.json: entry [0]: \"click\" is empty"},
      {"[{\"at\": 1, \"print\": null}]", "s.json: entry [0]: \"print\" must be a text"},
      {"[{\"at\": 1, \"screenshot\": \"\"}]", "s.json: entry [0]: \"screenshot\" is empty"},
      {"[{\"at\": 1, \"down\": [1]}]", "s.json: entry [0]: \"down\" must be a point [x, y]"},
      {"[{\"at\": 1, \"up\": [1, \"2\"]}]", "s.json: entry [0]: \"up\" must be a point [x, y]"},
      {"[{\"at\": 1, \"up\": {\"x\": 1, \"y\": 2}}]", "s.json: entry [0]: \"up\" must be a point [x, y]"},
      {"[{\"at\": 1, \"down\": [1e300, 2]}]", "s.json: entry [0]: \"down\" must be a finite point"},
      {"[{\"at\": 1, \"down\": [3.5e38, 2]}]", "s.json: entry [0]: \"down\" must be a finite point"},
      {"[{\"at\": 1, \"up\": [0, -1e39]}]", "s.json: entry [0]: \"up\" must be a finite point"},
      {"[{\"at\": 1e400, \"quit\": true}]",
       "s.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"[{\"at\": 1, \"down\": [1e400, 2]}]", "s.json: not valid JSON: [json.exception.out_of_range.406]"},
      {"[{\"at\": 1, \"at\": 2, \"quit\": true}]", "s.json: not valid JSON: duplicate key \"at\" in [0]"},
      {"[{\"at\": 1, \"key\": \"Space\"}]", "s.json: entry [0]: unknown key \"Space\" (known: Enter, Backspace"},
      {"[{\"at\": 1, \"key\": \"enter\"}]", "s.json: entry [0]: unknown key \"enter\""},
      {"[{\"at\": 1, \"quit\": false}]", "s.json: entry [0]: \"quit\" must be true"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.json, "s.json");
      // Reached only when nothing was thrown, so a broken script that gets accepted fails the test
      // instead of passing unnoticed.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const InputScriptError& e) {
      // rfind from position 0 can match only at the very start, which makes this a prefix test;
      // the message may go on, for instance with the rest of the known keys.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.json << "\n-> " << e.what();
    }
  }
}

TEST(InputScript, MissingFileIsAnErrorNamingIt) {
  const std::string path = (std::filesystem::temp_directory_path() / "qs-no-such-script.json").string();
  try {
    app::LoadInputScript(path);
    ADD_FAILURE() << "a missing file was read";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": cannot be read");
  }
}

TEST(InputScript, HandsOutEachCommandOnceWhenItsTimeComes) {
  app::InputScript script(ParseInputScript(
      R"([{"at": 0, "text": "a"}, {"at": 0.5, "text": "b"}, {"at": 0.5, "text": "c"}, {"at": 2, "quit": true}])",
      "s.json"));
  // Joins the commands handed out into one string, with Q for a quit, so a single comparison shows
  // both which ones came and in what order.
  auto texts = [](const std::vector<ScriptCommand>& cmds) {
    std::string out;
    for (auto& c : cmds) out += c.kind == Kind::Quit ? "Q" : c.text;
    return out;
  };
  EXPECT_EQ(texts(script.TakeDue(0)), "a");
  EXPECT_EQ(texts(script.TakeDue(0.25)), "");
  // A command is due at its exact time, not just after it, and both commands at 0.5 come out in
  // the same call.
  EXPECT_EQ(texts(script.TakeDue(0.5)), "bc");
  EXPECT_EQ(texts(script.TakeDue(0.75)), "");
  EXPECT_FALSE(script.Finished());
  // A long jump past the quit's time of 2 must still deliver it: a late command is handed out, not
  // dropped.
  EXPECT_EQ(texts(script.TakeDue(100)), "Q");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(texts(script.TakeDue(200)), "");
}

}  // namespace
