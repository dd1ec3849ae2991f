// One whole Zuziz Ezuvu game in the real quizshow binary, headless, driven
// by an input script: start after the intro music, answer every question,
// wait for the closing, and read the screen back from the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

constexpr const char* kGame = "Canvas/ZuzizEzuvu";

struct QuizshowRun {
  int status = -1;
  std::string output;
};

QuizshowRun RunQuizshow(const std::string& args) {
  QuizshowRun run;
  const std::string command = std::string(QS_QUIZSHOW_BIN) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  run.status = pclose(pipe);
  return run;
}

// The texts the script printed for `path`, in order, as `"text"` or
// `"text" (inactive)`.
std::vector<std::string> Printed(const std::string& output, const std::string& path) {
  std::vector<std::string> texts;
  std::istringstream lines(output);
  const std::string prefix = "[input] " + path + ": ";
  for (std::string line; std::getline(lines, line);)
    if (auto at = line.find(prefix); at != std::string::npos) texts.push_back(line.substr(at + prefix.size()));
  return texts;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(QuizshowEndToEnd, ZuzizEzuvuDemoPlaysOneWholeGame) {
  std::ifstream sceneFile(std::string(QS_CONTENT_DIR) + "/scenes/ZuzizEzuvuDemo.json");
  ASSERT_TRUE(sceneFile) << "demo scene missing";
  const json scene = json::parse(sceneFile);
  std::set<std::string> questions;
  for (const json& root : scene["objects"])
    if (root["name"] == "Canvas")
      for (const json& child : root["children"])
        if (child["name"] == "ZuzizEzuvu")
          for (const json& c : child["components"])
            if (c["type"] == "ColpoSeccoController")
              for (const json& q : c["questions"]) questions.insert(Quoted(q["question"].get<std::string>()));
  ASSERT_GE(questions.size(), 6u);

  const std::string game = kGame;
  const std::string timer = game + "/Game/TimerBox/Timer";
  const std::string question = game + "/Game/Question";
  json script = json::array();
  script.push_back({{"at", 3.25}, {"click", game + "/Intro/Panel/StartButton"}});  // the intro music lasts 3 s
  script.push_back({{"at", 3.4}, {"print", timer}});
  double at = 3.5;
  for (size_t i = 0; i < questions.size(); ++i, at += 1.5) {
    script.push_back({{"at", at}, {"print", question}});
    script.push_back({{"at", at + 0.1}, {"click", game + "/Game/Answers/Answer" + std::to_string(i % 4)}});
  }
  // The last answer, its 1 s delay, then the 1.4 s closing.
  script.push_back({{"at", at + 0.25}, {"print", timer}});
  script.push_back({{"at", at + 2.0}, {"print", timer}});
  script.push_back({{"at", at + 2.1}, {"quit", true}});

  // The script and the game's settings stay in a folder of this test's own.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "zuziz_e2e";
  std::filesystem::create_directories(dir);
  const std::string scriptPath = (dir / "script.json").string();
  std::ofstream(scriptPath) << script.dump(1);
  const QuizshowRun run = RunQuizshow("--headless --scene ZuzizEzuvuDemo --dt 0.015625 --data-dir '" +
                                      (dir / "data").string() + "' --input '" + scriptPath + "'");
  std::filesystem::remove_all(dir);

  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  const std::vector<std::string> shown = Printed(run.output, question);
  ASSERT_EQ(shown.size(), questions.size()) << run.output;
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), questions) << "every question once";

  const std::vector<std::string> timerTexts = Printed(run.output, timer);
  const std::vector<std::string> expected = {"\"03:00\"", "\"00:00\"", "\"00:00\" (inactive)"};
  EXPECT_EQ(timerTexts, expected) << run.output;
}

}  // namespace
