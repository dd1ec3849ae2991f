#pragma once
// Carries out input-script commands on a running engine.
#include <string>
#include <vector>

#include "app/input_script.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace app {

// The object at `path` ("Root/Child/...") in the first loaded scene that has one.
eng::Object* FindObjectByPath(eng::Engine& engine, const std::string& path);

// Pointer, text and key commands become engine input for the next step;
// "click" and "print" find their object by path (a missing one is warned
// about and skipped); "print" logs label texts; "quit" asks the engine to quit; "screenshot" adds
// its file to `screenshots`, taken once the frame is drawn.
void RunCommand(const ScriptCommand& command, eng::Engine& engine, std::vector<std::string>& screenshots);

}  // namespace app
