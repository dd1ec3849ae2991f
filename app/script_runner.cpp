#include "app/script_runner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace app {

eng::Object* FindObjectByPath(eng::Engine& engine, const std::string& path) {
  for (eng::Scene* scene : engine.scenes().Loaded())
    if (eng::Object* o = scene->Find(path)) return o;
  return nullptr;
}

void RunCommand(const ScriptCommand& command, eng::Engine& engine, std::vector<std::string>& screenshots) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Click:
    case Kind::Print:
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
      screenshots.push_back(command.text);
      break;
    case Kind::Quit:
      engine.Quit();
      break;
  }
}

}  // namespace app
