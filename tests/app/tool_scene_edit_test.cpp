// The tool's scene writer and the never-saved marks: whatever a command
// adds or marks so is left out of the written file with all beneath it, and
// an object or component of the file marked so is a change the file loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tool_scene_edit.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "quizshow_run.h"

namespace {

using apptest::TempDir;
using Lines = std::vector<std::string>;

const char* kScene = R"J({"objects": [
  {"name": "Palco", "children": [{"name": "Faro", "components": [{"type": "Light"}]}, {"name": "Vecchio"}]},
  {"name": "Regia", "components": [{"type": "Light"}, {"type": "Camera"}]}
]})J";

nlohmann::json Names(const nlohmann::ordered_json& nodes) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& n : nodes) {
    nlohmann::json entry = {{"name", n["name"].get<std::string>()}};
    if (n.contains("components"))
      for (const auto& c : n["components"]) entry["types"].push_back(c["type"].get<std::string>());
    if (n.contains("children")) entry["children"] = Names(n["children"]);
    out.push_back(entry);
  }
  return out;
}

TEST(EditableScene, NeverSavedObjectsAndComponentsAreNotWritten) {
  TempDir dir;
  const auto file = dir / "scena.json";
  apptest::WriteFile(file, kScene);
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  eng::Scene& scene = edit.scene();

  // A helper a command might make: hidden, never saved, with a plain child.
  eng::Object* helper = scene.CreateRoot("[Aiuto]");
  helper->hiddenInHierarchy = true;
  helper->notSaved = true;
  helper->CreateChild("Figlio")->AddComponent<eng::Light>();
  // A new object with one kept and one never-saved component.
  eng::Object* nuovo = scene.Find("Palco")->CreateChild("Nuovo");
  nuovo->AddComponent<eng::Light>()->notSaved = true;
  nuovo->AddComponent<eng::Camera>();
  // Things of the file marked never saved afterwards leave it.
  scene.Find("Palco/Vecchio")->notSaved = true;
  scene.Find("Regia")->GetComponent<eng::Light>()->notSaved = true;

  const Lines changes = edit.Apply();
  for (const char* line : {"+ Palco/Nuovo", "+ Palco/Nuovo:Camera", "- Palco/Vecchio", "- Regia:Light"})
    EXPECT_NE(std::find(changes.begin(), changes.end(), line), changes.end()) << line;
  for (const std::string& line : changes) EXPECT_EQ(line.find("Aiuto"), std::string::npos) << line;
  EXPECT_EQ(changes.size(), 4u);

  edit.Save();
  const auto written = nlohmann::ordered_json::parse(edit.Text());
  EXPECT_EQ(Names(written["objects"]), nlohmann::json::parse(R"J([
    {"name": "Palco", "children": [{"name": "Faro", "types": ["Light"]}, {"name": "Nuovo", "types": ["Camera"]}]},
    {"name": "Regia", "types": ["Camera"]}
  ])J"));

  // Read back, nothing more changes.
  eng::Engine again(eng::Engine::Mode::Edit);
  app::EditableScene reread(again, file);
  EXPECT_EQ(reread.Apply(), Lines{});
}

TEST(EditableScene, CommandsFindTheirComponentAmongListedObjectsOnly) {
  TempDir dir;
  const auto file = dir / "scena.json";
  apptest::WriteFile(file, kScene);
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  const eng::TypeInfo& light = *eng::Registry::Get().Find("Light");
  eng::Object* palco = edit.scene().Find("Palco");
  eng::Object* faro = edit.scene().Find("Palco/Faro");
  EXPECT_EQ(edit.FirstListed(light), faro->GetComponent<eng::Light>());
  // Hidden: that object and everything beneath it are passed over.
  palco->hiddenInHierarchy = true;
  EXPECT_EQ(edit.FirstListed(light), edit.scene().Find("Regia")->GetComponent<eng::Light>());
  edit.scene().Find("Regia")->hiddenInHierarchy = true;
  EXPECT_EQ(edit.FirstListed(light), nullptr);
}

}  // namespace
