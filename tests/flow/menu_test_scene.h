/*
 * Builds a main-menu scene as JSON and loads it into a test world. MenuScene turns a MenuOptions
 * into a node tree; MenuWorld hands that tree to Load and then looks the controllers up by path.
 * The node names, the paths stored in the controllers' fields and the paths in MenuWorld have to
 * agree, so renaming a node means changing it in all three places. No frame is stepped here, which
 * lets a test change settings or add objects between construction and its first Step.
 */
#pragma once
// A small main menu as a scene file, for the menu, intro and options tests.
//
//   Canvas
//     Main                 the main panel (CanvasGroup)
//     Intro                IntroController; Pages/Page<i>, Buttons/B<i>/Text
//     Template             an inactive episode button (only with a template)
//     Options              OptionPanelController; Music, Fx, Sc, It, Delete, Confirm
//     Credits              PanelController
//     Fade                 the fade panel
//   Menu                   MainmenuController
//   Theme, Music           the two audio sources
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "flow/episodio.h"
#include "flow/intro_controller.h"
#include "flow/mainmenu_controller.h"
#include "flow/option_panel_controller.h"
#include "flow_test_support.h"

namespace flowtest {

// The flags decide which references the controllers receive; confirmPanel and buttonTemplate also
// decide whether the node referred to exists.
struct MenuOptions {
  int pages = 3;
  int sceneButtons = 3;
  bool buttonsRoot = true;
  bool buttonTemplate = false;
  bool confirmPanel = true;
  bool mixer = true;
  // Merged last into the OptionPanelController fields, so a key given here replaces the one
  // MenuScene wrote.
  json optionFields = json::object();
};

// An empty text leaves the Text child out altogether instead of adding a blank label.
inline json Button(const std::string& name, bool active = true, const std::string& text = "Puntata") {
  json children = json::array();
  if (!text.empty()) children.push_back(Node("Text", {Component("Label", {{"text", text}})}));
  return Node(name, {Component("Image"), Component("Button")}, children, active);
}

inline json MenuScene(const MenuOptions& o) {
  json pages = json::array();
  for (int i = 0; i < o.pages; ++i)
    pages.push_back(Node("Page" + std::to_string(i), {Component("CanvasGroup")},
                         {Node("Text", {Component("Label", {{"text", "Pagina " + std::to_string(i)}})})}));
  json buttons = json::array();
  for (int i = 0; i < o.sceneButtons; ++i) buttons.push_back(Button("B" + std::to_string(i)));

  json intro = {{"panelsRoot", "Canvas/Intro/Pages"}};
  // The Buttons node is built either way; with buttonsRoot false only the reference to it is
  // missing.
  if (o.buttonsRoot) intro["puntateButtonsRoot"] = "Canvas/Intro/Buttons";
  if (o.buttonTemplate) intro["puntataButtonPrefab"] = "Canvas/Template";

  json options = {{"musicSlider", "Canvas/Options/Music"}, {"fxSlider", "Canvas/Options/Fx"},
                  {"sardinianButton", "Canvas/Options/Sc"}, {"italianButton", "Canvas/Options/It"},
                  {"deleteDataButton", "Canvas/Options/Delete"}};
  if (o.mixer) options["audioMixer"] = "Mixer";
  if (o.confirmPanel) options["confirmDeletePanel"] = "Canvas/Options/Confirm";
  // update replaces keys that already exist. Placed before the two conditional assignments, it
  // would lose to them.
  options.update(o.optionFields);

  // The elements are objects, so nlohmann's braces make an array, which the push_back below relies
  // on. A brace list made only of pairs that start with a string, like options above, becomes an
  // object instead.
  json optionChildren = {Node("Music", {Component("Slider")}), Node("Fx", {Component("Slider")}),
                         Button("Sc", true, "Sardu"), Button("It", true, "Italiano"),
                         Button("Delete", true, "Cancella")};
  if (o.confirmPanel)
    optionChildren.push_back(Node("Confirm", {Component("CanvasGroup"), Component("PanelController")}));

  json canvas = {
      Node("Main", {Component("CanvasGroup")}, {Button("Start", true, "Gioca")}),
      Node("Intro", {Component("CanvasGroup"), Component("IntroController", intro)},
           {Node("Pages", {}, pages), Node("Buttons", {}, buttons)}),
      Node("Options", {Component("CanvasGroup"), Component("OptionPanelController", options)}, optionChildren),
      Node("Credits", {Component("CanvasGroup"), Component("PanelController")}),
      Node("Fade", {Component("CanvasGroup"), Component("Image")}),
  };
  // Index 2 puts the template after Intro and before Options, as in the tree at the top.
  if (o.buttonTemplate) canvas.insert(canvas.begin() + 2, Button("Template", false, "Modello"));

  return {Node("Canvas", {Component("Canvas")}, canvas),
          Node("Menu", {Component("MainmenuController", {{"mainPanel", "Canvas/Main"},
                                                         {"introPanel", "Canvas/Intro"},
                                                         {"creditsPanel", "Canvas/Credits"},
                                                         {"optionsPanel", "Canvas/Options"},
                                                         {"fadePanel", "Canvas/Fade"},
                                                         {"siglaInizialeSource", "Theme"},
                                                         {"musicaSottofondoSource", "Music"}})}),
          Node("Theme", {Component("AudioSource", {{"clip", "opening_theme"}})}),
          Node("Music", {Component("AudioSource", {{"clip", "background_music"}, {"playOnAwake", false}, {"loop", true}})})};
}

// The asset name doubles as the resource name; fields not set here keep Episodio's defaults.
inline flow::EpisodioRef Episode(int id, const std::string& asset, const std::string& scene = "Puntata") {
  auto e = std::make_shared<flow::Episodio>();
  e->idpuntata = id;
  e->assetName = asset;
  e->resourceName = asset;
  e->puntataSceneName = scene;
  return e;
}

class MenuWorld : public World {
 public:
  explicit MenuWorld(const MenuOptions& options = {}, std::vector<flow::EpisodioRef> puntate = {}) {
    Load("MainMenu", MenuScene(options));
    menu = Get<flow::MainmenuController>("Menu");
    intro = Get<flow::IntroController>("Canvas/Intro");
    options_ = Get<flow::OptionPanelController>("Canvas/Options");
    fade = Get<eng::CanvasGroup>("Canvas/Fade");
    // Assigned after Load, so code that runs during loading does not see these episodes, while
    // code that runs from the first Step on does.
    intro->puntate = std::move(puntate);
  }

  eng::Object* Main() { return Find("Canvas/Main"); }
  eng::Button* ButtonAt(const std::string& path) { return Get<eng::Button>(path); }

  // Borrowed pointers into the loaded scene: this class does not free them, and they must not be
  // used once that scene is gone.
  flow::MainmenuController* menu = nullptr;
  flow::IntroController* intro = nullptr;
  flow::OptionPanelController* options_ = nullptr;
  eng::CanvasGroup* fade = nullptr;
};

}  // namespace flowtest
