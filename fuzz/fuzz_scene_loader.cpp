// Input: the bytes of a scene file. The loader must turn anything it cannot
// read into a SceneError; whatever it builds must survive a frame and the
// teardown that follows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Warnings from bad files and from the components they build are expected.
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry&) {});
    return true;
  }();
  (void)quiet;

  eng::Engine engine;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine.scenes().LoadSceneFromText("fuzz", text, "fuzz.json");
  } catch (const eng::SceneError&) {
  }
  engine.Step(1.0f / 64);
  return 0;
}
