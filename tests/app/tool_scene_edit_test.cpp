// The tool's scene writer and the never-saved marks: whatever a command
// adds or marks so is left out of the written file with all beneath it, and
// an object or component of the file marked so is a change the file loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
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
#include "engine/render/render_texture.h"
#include "quizshow_run.h"

namespace {

using apptest::TempDir;
using Lines = std::vector<std::string>;

// Two lights at different depths, one beside a camera, plus a bare object to remove. In scene
// order the light under Palco comes before the one on Regia.
const char* kScene = R"J({"objects": [
  {"name": "Palco", "children": [{"name": "Faro", "components": [{"type": "Light"}]}, {"name": "Vecchio"}]},
  {"name": "Regia", "components": [{"type": "Light"}, {"type": "Camera"}]}
]})J";

// Reduces a written tree to names, component types and children, so that the comparison does not
// depend on field values. It calls itself for the children, and leaves out the types of an object
// without components.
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
  // The child carries no mark of its own; it must stay out of the file because its parent does.
  helper->CreateChild("Figlio")->AddComponent<eng::Light>();
  // A new object with one kept and one never-saved component.
  eng::Object* nuovo = scene.Find("Palco")->CreateChild("Nuovo");
  // The object itself is kept, so only this component may be missing from what is written.
  nuovo->AddComponent<eng::Light>()->notSaved = true;
  nuovo->AddComponent<eng::Camera>();
  // Things of the file marked never saved afterwards leave it.
  scene.Find("Palco/Vecchio")->notSaved = true;
  scene.Find("Regia")->GetComponent<eng::Light>()->notSaved = true;

  // Each change is a sign and an object path, with a colon and the type when it concerns a
  // component.
  const Lines changes = edit.Apply();
  for (const char* line : {"+ Palco/Nuovo", "+ Palco/Nuovo:Camera", "- Palco/Vecchio", "- Regia:Light"})
    EXPECT_NE(std::find(changes.begin(), changes.end(), line), changes.end()) << line;
  for (const std::string& line : changes) EXPECT_EQ(line.find("Aiuto"), std::string::npos) << line;
  // The exact count catches what the searches above would miss, such as a line for the unsaved
  // light on Nuovo.
  EXPECT_EQ(changes.size(), 4u);

  edit.Save();
  const auto written = nlohmann::ordered_json::parse(edit.Text());
  EXPECT_EQ(Names(written["objects"]), nlohmann::json::parse(R"J([
    {"name": "Palco", "children": [{"name": "Faro", "types": ["Light"]}, {"name": "Nuovo", "types": ["Camera"]}]},
    {"name": "Regia", "types": ["Camera"]}
  ])J"));

  // Read back, nothing more changes.
  eng::Engine again(eng::Engine::Mode::Edit);
  // A second engine loads the saved file. An empty change list without any edit shows that what
  // was written reads back as the same scene.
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
  // Faro's light comes before Regia's in scene order, and the result is the component itself, not
  // a copy.
  EXPECT_EQ(edit.FirstListed(light), faro->GetComponent<eng::Light>());
  // Hidden: that object and everything beneath it are passed over.
  palco->hiddenInHierarchy = true;
  // Only Palco is marked, yet Faro's light is skipped with it, so the search moves on to Regia.
  EXPECT_EQ(edit.FirstListed(light), edit.scene().Find("Regia")->GetComponent<eng::Light>());
  edit.scene().Find("Regia")->hiddenInHierarchy = true;
  // With both lights under hidden objects the search gives null, which a command has to handle.
  EXPECT_EQ(edit.FirstListed(light), nullptr);
}

}  // namespace

namespace {

// The file as written by hand or by a script: two-space indentation, keys in
// no particular order, a number spelled "32.50", an escape, compact lists.
const char* kStyled = R"J({
  "objects": [
    {
      "name": "Palco",
      "position": [32.50, 0, 1e1],
      "children": [
        {
          "name": "Faro \u00e0",
          "components": [
            {
              "type": "Light",
              "range": 12.0,
              "intensity": 1
            }
          ]
        }
      ]
    },
    {"name": "Regia", "components": [{"type": "Camera"}]}
  ]
}
)J";

// Makes an expected text by swapping the first match of a passage. The text is taken by value, so
// the caller's original stays intact for the next case.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A passage that is not found has already failed the test; the text is returned as it was,
  // because replacing at npos would throw.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(EditableScene, WhatDidNotChangeStaysAsWritten) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*edit)(eng::Scene&);
    std::string expected;
  };
  const std::string styled = kStyled;
  const Case cases[] = {
      {"one field",
       [](eng::Scene& s) { s.Find("Palco/Faro \xc3\xa0")->GetComponent<eng::Light>()->intensity = 2.5f; },
       Replaced(styled, "\"intensity\": 1\n", "\"intensity\": 2.5\n")},
      {"one field on a one-line object",
       [](eng::Scene& s) { s.Find("Regia")->tag = "Camere"; },
       Replaced(styled, R"([{"type": "Camera"}]})", R"([{"type": "Camera"}], "tag": "Camere"})")},
      {"a new component, in the file's layout",
       [](eng::Scene& s) { s.Find("Palco")->AddComponent<eng::Light>()->range = 3; },
       Replaced(styled, "      ]\n    },\n", R"(      ],
      "components": [
        {
          "type": "Light",
          "color": [
            1.0,
            1.0,
            1.0,
            1.0
          ],
          "intensity": 1.0,
          "range": 3.0
        }
      ]
    },
)")},
  };
  // Each case gets its own folder, file and engine, so one edit cannot show up in the next
  // expected text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "scena.json";
    apptest::WriteFile(file, styled);
    eng::Engine engine(eng::Engine::Mode::Edit);
    app::EditableScene edit(engine, file);
    c.edit(edit.scene());
    // Apply brings the scene's edits into the text, so it comes before the comparison; an empty
    // list would mean that the edit was not noticed.
    ASSERT_FALSE(edit.Apply().empty());
    EXPECT_EQ(edit.Text(), c.expected);
    EXPECT_NO_THROW(edit.Check());
  }
}

TEST(EditableScene, AnEditThatWouldNotLoadIsRefusedAndTheFileKept) {
  TempDir dir;
  const auto file = dir / "scena.json";
  const std::string text = R"J({"objects": [{"name": "Regia", "components": [{"type": "Camera"}]}]})J";
  apptest::WriteFile(file, text);
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  // The camera comes to film into a texture on a helper that is never saved.
  eng::Object* helper = edit.scene().CreateRoot("Aiuto");
  helper->notSaved = true;
  // The reference would be written as the path of an object that is itself left out of the file,
  // so the result could not be loaded again.
  edit.scene().Find("Regia")->GetComponent<eng::Camera>()->targetTexture = helper->AddComponent<eng::RenderTexture>();

  // Both modes run on the same edit: a dry run must report the refusal just as a real write does,
  // and must not use it up.
  for (bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "write");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(app::WriteBack(edit, dryRun, out, err), 1);
    // The stream stands at its end after the message is written, so it must be rewound before it
    // can be read.
    std::rewind(err);
    char buf[512] = {};
    // The read fills the buffer before the string is built from it, and its return value gives the
    // length.
    const std::string message(buf, std::fread(buf, 1, sizeof buf - 1, err));
    EXPECT_NE(message.find("no object at path 'Aiuto'"), std::string::npos) << message;
    EXPECT_NE(message.find("would not load; nothing written"), std::string::npos) << message;
    std::fclose(out);
    std::fclose(err);
    std::ifstream in(file);
    // The file must match its first text byte for byte, after the real write as well as after the
    // dry run.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
}

}  // namespace
