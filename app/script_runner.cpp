/*
 * Carries out one scripted command at a time against the running engine. Pointer, text and key
 * commands become events pushed to the engine's input, Print writes labels to the log, and Quit
 * asks the engine to stop. Paths are resolved when the command runs, so an object must exist by
 * then; a miss logs a warning and does nothing more.
 */
#include "engine/ui/hit_test.h"
#include "app/script_runner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"

namespace app {

// Scenes are searched in the order Loaded gives them, so when two hold the same path the first
// wins.
eng::Object* FindObjectByPath(eng::Engine& engine, const std::string& path) {
  for (eng::Scene* scene : engine.scenes().Loaded())
    if (eng::Object* o = scene->Find(path)) return o;
  return nullptr;
}

namespace {

void Click(const std::string& path, eng::Engine& engine) {
  eng::Object* target = FindObjectByPath(engine, path);
  if (!target) {
    eng::Log::Warning("[input] click: no object at \"" + path + "\"");
    return;
  }
  // Only the centre point is pushed, as a press and a release; the target itself is not passed on.
  const eng::Vec2 at = eng::CentreOf(target);
  engine.PushInput(eng::InputEvent::Down(at));
  engine.PushInput(eng::InputEvent::Up(at));
}

// Logs the label on the object, or every label under it (inactive ones marked),
// so a test can read what the screen says.
void Print(const std::string& path, eng::Engine& engine) {
  eng::Object* target = FindObjectByPath(engine, path);
  if (!target) {
    eng::Log::Warning("[input] print: no object at \"" + path + "\"");
    return;
  }
  std::vector<eng::Label*> labels;
  // A label on the object itself hides those below it: the children are searched only when it has
  // none.
  if (auto* own = target->GetComponent<eng::Label>())
    labels.push_back(own);
  else
    labels = target->GetComponentsInChildren<eng::Label>(true);
  if (labels.empty()) eng::Log::Warning("[input] print: no label at or under \"" + path + "\"");
  for (eng::Label* label : labels) {
    const bool shown = label->IsActiveAndEnabled();
    eng::Log::Info("[input] " + label->object()->Path() + ": \"" + label->Text() + "\"" + (shown ? "" : " (inactive)"));
  }
}

}  // namespace

void RunCommand(const ScriptCommand& command, eng::Engine& engine, std::vector<std::string>& screenshots) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Click:
      Click(command.text, engine);
      break;
    case Kind::Print:
      Print(command.text, engine);
      break;
    case Kind::Down:
      engine.PushInput(eng::InputEvent::Down(command.point));
      break;
    case Kind::Up:
      engine.PushInput(eng::InputEvent::Up(command.point));
      break;
    case Kind::Text:
      engine.PushInput(eng::InputEvent::Typed(command.text));
      break;
    case Kind::Key:
      engine.PushInput(eng::InputEvent::Pressed(command.key));
      break;
    case Kind::Screenshot:
      // Only the file name is handed back; nothing is saved here.
      screenshots.push_back(command.text);
      break;
    case Kind::Quit:
      engine.Quit();
      break;
  }
}

}  // namespace app
