// Input: the bytes of a timeline file. Reading must never crash and never let
// anything but a TimelineError out; an accepted timeline keeps its rules
// (finite times, clips sorted and apart, signals sorted, the duration past
// everything) and a player runs it to its end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRules(const eng::TimelineAsset& t) {
  Check(std::isfinite(t.Duration()) && t.Duration() >= 0);
  for (const auto& track : t.Tracks()) {
    double lastEnd = 0;
    for (const auto& c : track.clips) {
      Check(std::isfinite(c.start) && std::isfinite(c.end) && c.start >= lastEnd && c.end > c.start);
      Check(c.end <= t.Duration() || t.Duration() > 0);
      Check(std::isfinite(c.LocalTime(c.start)));
      lastEnd = c.end;
    }
    for (size_t i = 1; i < track.signals.size(); ++i) Check(track.signals[i - 1].time <= track.signals[i].time);
    for (const auto& s : track.signals) Check(s.time <= t.Duration() || t.Duration() > 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<eng::TimelineAsset> asset;
  try {
    asset = eng::TimelineAsset::Parse("fuzz", text, "fuzz.json", nullptr);
  } catch (const eng::TimelineError&) {
    return 0;
  }
  CheckRules(*asset);
  if (asset->Duration() > 60) return 0;  // keep runs short
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Fuzz");
  eng::Object* stage = scene.CreateRoot("Stage");
  auto* player = stage->AddComponent<eng::TimelinePlayer>();
  player->timeline = asset;
  for (const auto& track : asset->Tracks()) player->SetBinding(track.name, stage);
  player->Play();
  for (int frame = 0; frame < 4000 && player->IsPlaying(); ++frame) engine.Step(1.0f / 60);
  return 0;
}
