// The systems the engine modules run each frame, declared once. Every engine
// gets them when it is built, each in its phase (see engine/core/engine.h),
// so no module attaches itself on first use. RenderExtract has its slot in
// the frame; its module adds its system here.
#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/timeline/timeline_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"

namespace eng {

void InstallModuleSystems(Engine& engine) {
  EventSystem& input = EventSystem::Of(engine);
  engine.AddSystem(Phase::Input, "ui input", [&input] { input.DispatchQueued(); });
  TimelineSystem& timeline = TimelineSystem::Of(engine);
  engine.AddSystem(Phase::Timeline, "timeline", [&timeline, &engine] { timeline.Tick(engine.time().deltaTime); });
  AnimationSystem& animation = AnimationSystem::Of(engine);
  engine.AddSystem(Phase::Animation, "animation", [&animation, &engine] { animation.Run(engine.time().deltaTime); });
  TweenManager& tweens = TweenManager::Of(engine);
  engine.AddSystem(Phase::Tweens, "tweens", [&tweens, &engine] { tweens.Tick(engine.time()); });
  engine.AddSystem(Phase::AudioParams, "audio", [&engine] { Audio::Update(engine.time().unscaledDeltaTime); });
}

}  // namespace eng
