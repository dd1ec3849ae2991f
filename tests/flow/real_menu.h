/*
 * Drives the real menu by object path, the way a player would by pointer. The constructor prepares
 * a folder of its own and loads the menu from text; later scene loads by name look in that folder,
 * and the destructor deletes it. A click becomes a press and a release at one point followed by
 * one frame, so both are handled before the call returns.
 */
#pragma once
// The shipped MainMenu scene file loaded into a test engine at 1280x720,
// with a scene folder holding an empty "Puntata" for the episode buttons,
// and clicks delivered through the real UI input.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/hit_test.h"
#include "engine/core/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "flow_test_support.h"

namespace flowtest {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RealMenu : public World {
 public:
  // The process id keeps test programs running at the same time out of each other's folder.
  RealMenu() : folder(std::filesystem::temp_directory_path() / ("flow_real_menu_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Puntata.json") << R"({"objects": [{"name": "Episodio"}]})";
    engine.screenSize = {1280, 720};
    scene = &engine.scenes().LoadSceneFromText(
        "MainMenu", ReadFile(std::filesystem::path(QS_CONTENT_DIR) / "scenes" / "MainMenu.json"), "MainMenu.json");
    // Set after the menu is loaded; from here on the name Puntata resolves to the file written
    // above.
    engine.scenes().SetSceneFolder(folder);
  }
  ~RealMenu() { std::filesystem::remove_all(folder); }

  void Click(const std::string& path) {
    const eng::Vec2 at = eng::CentreOf(Find(path));
    engine.PushInput(eng::InputEvent::Down(at));
    engine.PushInput(eng::InputEvent::Up(at));
    Step();
  }
  void ClickAt(eng::Vec2 at) {
    engine.PushInput(eng::InputEvent::Down(at));
    engine.PushInput(eng::InputEvent::Up(at));
    Step();
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponentInChildren<eng::Label>()->Text(); }
  bool Shown(const std::string& path) { return Find(path)->ActiveInHierarchy(); }

  static constexpr const char* kColumn = "Canvas/Main/Column";
  static constexpr const char* kCard = "Canvas/Intro/Card/Inner";
  static constexpr const char* kOptions = "Canvas/Options/Card/Inner";
  std::filesystem::path folder;
};

}  // namespace flowtest
