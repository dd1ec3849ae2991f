// A whole episode played through the real quizshow binary, headless, with a
// timed input script: from the main menu (typing the name, choosing the
// episode) and straight from the episode scene with a stored episode. Checks
// the end screen's total and the settings the run leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Right answers known in advance: the first button, the word "nuraghe", and
// rows whose every shuffle leaves exactly two in place. Zuziz Ezuvu gives 1
// point per question, Dav Arured 3 on the first clue, Dozod Ededez 2 here.
json Episode(int id, int questions) {
  json e = {{"assetName", "Prova" + std::to_string(id)},
            {"idpuntata", id},
            {"colpoSeccoQuestions", json::array()},
            {"treIndiziEntries", {{{"clue1", "Uno"}, {"clue2", "Due"}, {"clue3", "Tre"},
                                   {"acceptedAnswers", {"nuraghe"}}}}},
            {"lingeaGiustaEntries", {{{"prompt", "Ordina"}, {"correctOrder", {"x", "x", "x", "y"}}}}}};
  for (int i = 0; i < questions; ++i)
    e["colpoSeccoQuestions"].push_back(
        {{"question", "Domanda " + std::to_string(i)}, {"answers", {"Giusta", "No", "No", "No"}},
         {"correctAnswerIndex", 0}});
  return e;
}

// The bundled content with three test episodes in place of the real ones.
class GameRun {
 public:
  GameRun() : dir_(fs::temp_directory_path() / ("episode-e2e-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter_++))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(QS_CONTENT_DIR, content(), fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(content() / "episodes")) fs::remove(entry.path());
    for (int id = 1; id <= 3; ++id)
      std::ofstream(content() / "episodes" / ("puntata_" + std::to_string(id) + ".json")) << Episode(id, id).dump();
    std::ofstream(content() / "episodes" / "index.json") << R"({"episodes": ["puntata_1", "puntata_2", "puntata_3"]})";
    fs::create_directories(data());
  }
  ~GameRun() { fs::remove_all(dir_); }
  GameRun(const GameRun&) = delete;

  fs::path content() const { return dir_ / "content"; }
  fs::path data() const { return dir_ / "data"; }
  fs::path settings() const { return data() / "settings.json"; }

  // Runs quizshow headless at 1/64-s steps with `script`; returns its stderr.
  std::string Play(const std::vector<std::string>& args, const json& script, int* exitCode) {
    std::ofstream(dir_ / "script.json") << script.dump();
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(QS_QUIZSHOW_BIN) +
                      "' --headless --dt 0.015625 --content '" + content().string() + "' --data-dir '" +
                      data().string() + "' --input '" + (dir_ / "script.json").string() + "'";
    for (const std::string& a : args) cmd += " " + a;
    cmd += " >/dev/null 2>'" + (dir_ / "stderr.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

// A timed input script: each command at a time in game seconds.
struct Script {
  json commands = json::array();
  void At(double t, json command) {
    command["at"] = t;
    commands.push_back(std::move(command));
  }
};

// From the main menu's name field already typed in: the play button, the
// intro pages, then the episode's button (pressed at 4.0 s).
void ChooseEpisodeFromTheMenu(Script& script, const std::string& button) {
  script.At(1.6, {{"click", "Canvas/Main/Column/Play"}});
  const std::string pages = "Canvas/Intro/Card/Inner/Pages/";
  script.At(3.0, {{"click", pages + "Benvenuto/Next"}});
  script.At(3.5, {{"click", pages + "Regole/Next"}});
  script.At(4.0, {{"click", pages + "Puntate/Scroll/Buttons/" + button}});
}

// The episode scene played from `t0`, the time it was loaded (give or take
// a tenth of a second): each game started once its intro music has ended and
// answered right, then the end screen read out.
void PlayEpisode(Script& script, double t0, int questions) {
  const auto at = [&](double t, json command) { script.At(t0 + t, std::move(command)); };
  const std::string zuziz = "Canvas/ZuzizEzuvu/", tre = "Canvas/TreIndizi/", linea = "Canvas/LineaGiusta/";
  at(6, {{"click", zuziz + "Intro/Panel/StartButton"}});
  for (int i = 0; i < questions; ++i) at(6.5 + 1.5 * i, {{"click", zuziz + "Game/Answers/Answer0"}});
  const double t1 = 1.5 * (questions - 2);  // each question beyond two adds 1.5 s
  at(t1 + 27, {{"click", tre + "Intro/Panel/StartButton"}});
  at(t1 + 27.5, {{"click", tre + "Game/Answer"}});
  at(t1 + 28, {{"text", "nuraghe"}});
  at(t1 + 28.5, {{"key", "Enter"}});
  at(t1 + 49, {{"click", linea + "Intro/Panel/StartButton"}});
  at(t1 + 50, {{"click", linea + "Game/Confirm"}});
  at(t1 + 70, {{"print", "Canvas/Fine/Box/Total"}});
  at(t1 + 70, {{"print", "Canvas/TopBar/Player"}});
  at(t1 + 71, {{"quit", true}});
}

TEST(EpisodeEndToEnd, FromTheMainMenuToTheEndScreen) {
  GameRun run;
  Script script;
  script.At(1.2, {{"click", "Canvas/Main/Column/NameField"}});
  script.At(1.3, {{"text", "Màriux"}});
  script.At(1.4, {{"key", "Backspace"}});
  script.At(1.5, {{"key", "Enter"}});
  ChooseEpisodeFromTheMenu(script, "Button_Prova2");
  PlayEpisode(script, 4.5, 2);  // 0.4 s of fade after the press

  int exitCode = 0;
  const std::string err = run.Play({"--scene", "MainMenu"}, script.commands, &exitCode);
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_NE(err.find("Canvas/Fine/Box/Total: \"punteggio finale: 7\"\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Canvas/TopBar/Player: \"Màriu\"\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;

  const eng::SettingsStore stored(run.settings());
  EXPECT_EQ(stored.GetInt("current_episodio", -1), 2);
  EXPECT_EQ(stored.GetString("player_name", "?"), "Màriu");
}

// No script quit: the run ends only through the menu's Quit button, and what
// was typed and chosen (never flushed by its writers) is on disk afterwards.
TEST(EpisodeEndToEnd, TheMenusQuitButtonKeepsTheTypedNameAndTheChosenEpisode) {
  GameRun run;
  Script script;
  script.At(1.2, {{"click", "Canvas/Main/Column/NameField"}});
  script.At(1.3, {{"text", "Bore"}});
  ChooseEpisodeFromTheMenu(script, "Button_Prova3");
  // In the episode scene: pause, abandon, and back in the menu, quit.
  script.At(6.5, {{"click", "Canvas/TopBar/Pause"}});
  script.At(7.0, {{"click", "Canvas/PauseModal/Box/Abandon"}});
  script.At(9.0, {{"click", "Canvas/Main/Column/Quit"}});
  script.At(20, {{"print", "Canvas/Main/Column/NameLabel"}});  // never reached once the game has quit

  int exitCode = 0;
  const std::string err = run.Play({"--scene", "MainMenu"}, script.commands, &exitCode);
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_EQ(err.find("NameLabel"), std::string::npos) << err;
  EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;

  const eng::SettingsStore stored(run.settings());
  EXPECT_EQ(stored.GetString("player_name", "?"), "Bore");
  EXPECT_EQ(stored.GetInt("current_episodio", -1), 3);
}

TEST(EpisodeEndToEnd, StraightFromTheEpisodeSceneWithAStoredEpisode) {
  GameRun run;
  {
    eng::SettingsStore stored(run.settings());
    stored.SetInt("current_episodio", 3);
    stored.SetString("player_name", "Bainzu");
    stored.SetString("language", "it");
    ASSERT_TRUE(stored.Flush());
  }
  Script script;
  PlayEpisode(script, 0, 3);
  int exitCode = 0;
  const std::string err = run.Play({"--scene", "Puntata"}, script.commands, &exitCode);
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_NE(err.find("Canvas/Fine/Box/Total: \"punteggio finale: 8\"\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Canvas/TopBar/Player: \"Bainzu\"\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("[warning]"), std::string::npos) << err;

  const eng::SettingsStore stored(run.settings());
  EXPECT_EQ(stored.GetInt("current_episodio", -1), 3);
  EXPECT_EQ(stored.GetString("player_name", "?"), "Bainzu");
  EXPECT_EQ(stored.GetString("language", "?"), "it");
}

}  // namespace
