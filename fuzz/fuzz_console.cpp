// Input: one console line. The parser must never crash; what it accepts must
// name a type and an operation made of identifier characters, and running the
// line against a small scene must end in a message either way, without
// touching anything but the scene's own probe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace {

class FuzzProbe : public eng::Component {
 public:
  int calls = 0;
  void Ping() { ++calls; }
  void Level(int) { ++calls; }
  void Gain(float) { ++calls; }
  void Say(std::string) { ++calls; }
  void Aim(eng::Object*) { ++calls; }
};

bool Identifier(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

struct World {
  eng::LogCapture log;  // keeps the run quiet
  eng::Engine engine;
  World() {
    eng::Scene& scene = engine.scenes().CreateScene("Fuzz");
    scene.CreateRoot("Rig")->CreateChild("Lamp")->AddComponent<FuzzProbe>();
  }
};

}  // namespace

QS_COMPONENT(FuzzProbe, "FuzzProbe") {
  t.Op("Ping", &FuzzProbe::Ping)
      .Op("Level", &FuzzProbe::Level)
      .Op("Gain", &FuzzProbe::Gain)
      .Op("Say", &FuzzProbe::Say)
      .Op("Aim", &FuzzProbe::Aim);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const eng::ConsoleParse parsed = eng::ParseConsoleCommand(line);
  if (parsed.command) {
    if (!Identifier(parsed.command->type) || !Identifier(parsed.command->operation)) __builtin_trap();
    if (!parsed.error.empty()) __builtin_trap();
  }
  const eng::ConsoleResult result = eng::RunConsoleCommand(world->engine, line);
  if (result.message.empty() != (!parsed.command && parsed.error.empty())) __builtin_trap();  // blank lines only are silent
  world->log.Clear();
  return 0;
}
