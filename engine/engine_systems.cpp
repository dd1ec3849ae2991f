// The systems the engine modules run each frame, declared once. Every engine
// gets them when it is built, each in its phase (see engine/core/engine.h),
// so no module attaches itself on first use.
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/render/editor_draw.h"
#include "engine/timeline/timeline_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_producer.h"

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
  AudioSystem& audio = AudioSystem::Of(engine);
  engine.AddSystem(Phase::AudioParams, "audio", [&audio, &engine] { audio.Update(engine.time().unscaledDeltaTime); });
  // The UI is the render world's first producer; extraction runs only while
  // something draws every frame (RenderWorld::autoExtract).
  engine.render().AddProducer<UiProducer>(engine);
  engine.render().AddProducer<EditorDrawProducer>(engine);  // edit mode only
  engine.AddSystem(Phase::RenderExtract, "render extract", [&engine] {
    if (engine.render().autoExtract) engine.render().Extract(engine.time().frameCount, engine.screenSize);
  });
}

}  // namespace eng
