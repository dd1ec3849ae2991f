/*
 * Builds a complete game scene as JSON and loads it into a world that tests drive with clicks and
 * read by object path. A test fills in SceneOptions, SceneFile turns them into an object tree
 * whose components refer to each other by path, and ZuzizWorld passes the result to GameWorld and
 * then looks up the controller. The paths written as references and those used by the world's
 * readers have to agree with the node names. Start comes before clicks on answers, because the
 * answers sit on a page that is switched off until the game begins.
 */
#pragma once
// A Zuziz Ezuvu game in a small scene file, stepped at a dyadic frame length
// and clicked through the real UI input, for the quiz game tests.
//
//   Canvas
//     Game            CanvasGroup, ColpoSeccoController
//       Music         intro music (only with introMusic)
//       Intro/Start   the start button, bound to StartGame
//       Page          the game page
//         TimerBox/Timer   the countdown label (or Canvas/Outside/Timer)
//         Question
//         Answers/Answer<i>   Image, Button, ButtonAnswer; children Border, Text
//     Gong
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "quiz/button_answer.h"
#include "tests/quiz/game_world.h"
#include "quiz/colpo_secco_controller.h"

namespace quiztest {

// n questions "Domanda i" with answers "Risposta i.k"; the right one is i % 4.
inline json Questions(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i) {
    json answers = json::array();
    for (int k = 0; k < 4; ++k) answers.push_back("Risposta " + std::to_string(i) + "." + std::to_string(k));
    // The right index repeats after four questions, so "Domanda 5" has its right answer at 1.
    // RightAnswerOf works this out again from the number in the text, so the wording and the rule
    // have to change in both places.
    list.push_back({{"question", "Domanda " + std::to_string(i)}, {"answers", answers}, {"correctAnswerIndex", i % 4}});
  }
  return list;
}

struct SceneOptions {
  json questions = Questions(5);
  // Merged over the defaults in SceneFile, so a name given here replaces the default value.
  json game = json::object();          // more fields of the ColpoSeccoController
  json answerButton = json::object();  // more fields of every ButtonAnswer
  int buttons = 4;
  bool introMusic = false;
  bool canvasGroup = true;
  // When false the label object is still built, but the game gets no reference to it and cannot
  // write to it.
  bool timerLabel = true;
  bool timerInsidePage = true;
};

inline json SceneFile(const SceneOptions& o) {
  const std::string answers = "Canvas/Game/Page/Answers/";
  json buttons = json::array();
  json buttonRefs = json::array();
  for (int i = 0; i < o.buttons; ++i) {
    const std::string name = "Answer" + std::to_string(i);
    json answer = Component("ButtonAnswer", {{"label", answers + name + "/Text"},
                                             {"background", answers + name},
                                             {"border", answers + name + "/Border"}});
    answer.update(o.answerButton);
    // Lays the buttons out in two columns. The integer division gives the row, so button 3 lands
    // at x 0.75 and y 0.75, below button 1 at y 0.55.
    const eng::Vec2 anchor{0.25f + 0.5f * (i % 2), 0.55f + 0.2f * (i / 2)};
    // The border and the text cover the whole button, so they are taken out of hit testing to let
    // clicks reach the button below them.
    buttons.push_back(Node(
        name, json::array({Rect(anchor, {500, 100}), Component("Image"), Component("Button"), answer}),
        json::array({Node("Border", json::array({Stretch(), Component("Image", {{"raycastTarget", false}})})),
                     Node("Text", json::array({Stretch(), Component("Label", {{"raycastTarget", false}})}))})));
    buttonRefs.push_back(answers + name);
  }
  // Built once and then placed either inside the page or under Outside, so the label is the same
  // in both layouts.
  const json timer = Node("Timer", json::array({Rect({0.5f, 0.5f}, {160, 60}), Component("Label")}));
  json pageChildren = json::array();
  if (o.timerInsidePage)
    pageChildren.push_back(Node("TimerBox", json::array({Rect({0.9f, 0.08f}, {200, 80})}), json::array({timer})));
  pageChildren.push_back(Node("Question", json::array({Rect({0.5f, 0.3f}, {1000, 120}), Component("Label")})));
  pageChildren.push_back(Node("Answers", json::array({Stretch()}), buttons));

  json game = Component("ColpoSeccoController", {{"questions", o.questions},
                                                 {"randomOrder", false},
                                                 {"introPanel", "Canvas/Game/Intro"},
                                                 {"gamePanel", "Canvas/Game/Page"},
                                                 {"introStartButton", "Canvas/Game/Intro/Start"},
                                                 {"gongAudioSource", "Canvas/Gong"},
                                                 {"questionText", "Canvas/Game/Page/Question"},
                                                 {"answerButtons", buttonRefs}});
  // Has to follow the place where the timer was put, or the reference would lead to an object that
  // does not exist.
  if (o.timerLabel) game["timerLabel"] = o.timerInsidePage ? "Canvas/Game/Page/TimerBox/Timer" : "Canvas/Outside/Timer";
  if (o.introMusic) game["introMusicSource"] = "Canvas/Game/Music";
  // Has to come after the default fields, or they would overwrite what the test asked for.
  game.update(o.game);

  json gameComponents = json::array({Stretch()});
  if (o.canvasGroup) gameComponents.push_back(Component("CanvasGroup"));
  gameComponents.push_back(game);

  // Pressing the start button calls StartGame on the scene's controller through this entry, so the
  // tests start the game the way a player does.
  const json startCall = {{"target", "Canvas/Game"}, {"type", "ColpoSeccoController"}, {"op", "StartGame"}};
  json gameChildren = json::array();
  if (o.introMusic) gameChildren.push_back(Node("Music", json::array({Component("AudioSource", {{"clip", "intro_music"}})})));
  gameChildren.push_back(Node(
      "Intro", json::array({Stretch()}),
      json::array({Node("Start", json::array({Rect({0.5f, 0.8f}, {300, 90}), Component("Image"),
                                              Component("Button", {{"onClick", json::array({startCall})}})}))})));
  json page = Node("Page", json::array({Stretch()}), pageChildren);
  // Switched off to begin with, so a test can tell that it was the game that opened the page.
  page["active"] = false;
  gameChildren.push_back(page);

  json canvasChildren = json::array();
  canvasChildren.push_back(Node("Game", gameComponents, gameChildren));
  // The gong must not play on load, or GongPlaying could be true without the game having sounded
  // it.
  canvasChildren.push_back(
      Node("Gong", json::array({Component("AudioSource", {{"clip", "gong"}, {"playOnAwake", false}})})));
  if (!o.timerInsidePage) canvasChildren.push_back(Node("Outside", json::array({Stretch()}), json::array({timer})));
  json file = json::object();
  file["objects"] = json::array({Node("Canvas", json::array({Component("Canvas")}), canvasChildren)});
  return file;
}

// The game scene loaded (audio on its null device), with Zuziz Ezuvu's own paths.
class ZuzizWorld : public GameWorld {
 public:
  explicit ZuzizWorld(const SceneOptions& options = {}) : GameWorld("ZuzizTest", SceneFile(options)) {
    game = Find("Canvas/Game")->GetComponent<quiz::ColpoSeccoController>();
  }
  void ClickAnswer(int i) { Click(AnswerPath(i)); }
  // Init, as the flow controllers call it, and the start button.
  void Start() {
    // Init prepares the intro page and a frame passes before the press. With intro music playing
    // the button is still locked, so a test of that case calls Init itself and presses later.
    game->Init();
    Step();
    Click("Canvas/Game/Intro/Start");
  }

  // Reads the place inside the page. A scene with the timer outside has no object at this path and
  // needs Canvas/Outside/Timer instead.
  std::string Timer() const { return Text("Canvas/Game/Page/TimerBox/Timer"); }
  std::string QuestionText() const { return Text("Canvas/Game/Page/Question"); }
  std::string AnswerText(int i) const { return Text("Canvas/Game/Page/Answers/Answer" + std::to_string(i) + "/Text"); }
  eng::Color Background(int i) const { return Answer(i)->object()->GetComponent<eng::Image>()->color; }
  eng::Color Border(int i) const { return Find(AnswerPath(i) + "/Border")->GetComponent<eng::Image>()->color; }
  eng::Color TextColour(int i) const { return Find(AnswerPath(i) + "/Text")->GetComponent<eng::Label>()->color; }
  Talvorin::UI::ButtonAnswer* Answer(int i) const {
    return Find(AnswerPath(i))->GetComponent<Talvorin::UI::ButtonAnswer>();
  }
  bool AnswerInteractable(int i) const { return Find(AnswerPath(i))->GetComponent<eng::Button>()->IsInteractable(); }
  bool GongPlaying() const { return Find("Canvas/Gong")->GetComponent<eng::AudioSource>()->IsPlaying(); }
  // Needs a scene with a CanvasGroup, since the component is used without a check.
  float Alpha() const { return Find("Canvas/Game")->GetComponent<eng::CanvasGroup>()->alpha; }
  bool GameActive() const { return game->IsActive(); }

  // The right answer of the question on screen, from its text "Domanda i".
  static int RightAnswerOf(const std::string& question) { return std::stoi(question.substr(8)) % 4; }

  // Points to the controller inside the loaded scene and is not owned here.
  quiz::ColpoSeccoController* game = nullptr;

 private:
  // Has to give the same names that SceneFile gives the answer buttons.
  static std::string AnswerPath(int i) { return "Canvas/Game/Page/Answers/Answer" + std::to_string(i); }
};

}  // namespace quiztest
