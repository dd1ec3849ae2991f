#pragma once
// The frame loop. Engine::Step(dt) advances exactly one frame through the
// phases below, declared once, in this order; each runs its systems in the
// order they were added:
//   Time           scaled and unscaled clocks advance (scaled by timeScale)
//   Start          Start for components that became active and enabled
//   Input          queued pointer/text/key events are delivered (UI)
//   Update         Update by execution order
//   Routines       routines whose wait is over resume; scheduled calls fire
//   Timeline       timeline playback writes what it drives
//   Animation      animation writes what it drives; then OnAnimationApplied
//                  for every component marked with MarkAnimated this frame
//   Late           LateUpdate by execution order
//   Tweens         tweens advance
//   AudioParams    audio parameters are applied and the audio clock advances
//   RenderExtract  what is drawn is gathered for the front end
//   EndOfFrame     its systems, then deferred destruction, then a requested
//                  scene load
// The engine's own passes are installed first, then the engine modules'
// systems from one declared list (engine/engine_systems.cpp), when the
// engine is built: nothing attaches itself on first use, so the order never
// depends on which module a scene happens to use first.
// Nothing in the engine reads the wall clock; the real-time front end
// measures frames and passes their length in.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/pass_list.h"
#include "engine/core/scene.h"
#include "engine/core/singletons.h"
#include "engine/core/routine.h"

namespace eng {

class Component;
class Object;
class RenderWorld;
struct OperationInfo;

struct Time {
  float timeScale = 1;
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled clock
  double unscaledTime = 0;
  int64_t frameCount = 0;
};

enum class Phase {
  Time,
  Start,
  Input,
  Update,
  Routines,
  Timeline,
  Animation,
  Late,
  Tweens,
  AudioParams,
  RenderExtract,
  EndOfFrame,
};
inline constexpr size_t kPhaseCount = static_cast<size_t>(Phase::EndOfFrame) + 1;
const char* PhaseName(Phase phase);

class Engine {
 public:
  // Play runs the game; Edit loads scenes at rest for tools (see component.h).
  enum class Mode { Play, Edit };

  explicit Engine(Mode mode = Mode::Play);
  ~Engine();
  Engine(const Engine&) = delete;

  // The engine's own log (engine/core/log.h says where entries go).
  LogChannel& log() { return log_; }

  Mode mode() const { return mode_; }
  bool IsPlaying() const { return mode_ == Mode::Play; }
  // Applies to what is loaded and started afterwards.
  void SetMode(Mode mode) { mode_ = mode; }

  void Step(float dt);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  // The per-world single instances (engine/core/singletons.h).
  Singletons& singletons() { return singletons_; }
  const Singletons& singletons() const { return singletons_; }
  // What the engine shows; the front end reads render().packet()
  // (engine/render/render_world.h).
  RenderWorld& render() { return *render_; }
  const RenderWorld& render() const { return *render_; }

  // Input from the window or a test, delivered in the next frame's input phase.
  void PushInput(const InputEvent& event) { inputQueue_.push_back(event); }
  std::vector<InputEvent> TakeInput();
  // Size of the screen the UI lays out on, in pixels.
  Vec2 screenSize{1280, 720};

  // Adds a system that runs every frame in `phase`, after the ones already
  // there. Engine modules add theirs when the engine is built; tests and
  // tools may add more.
  void AddSystem(Phase phase, std::string name, std::function<void()> run);
  // Runs one phase's systems alone, outside Step (benchmarks of one pass).
  void RunPhase(Phase p);
  // The names of a phase's systems, in the order they run.
  std::vector<std::string> SystemNames(Phase phase) const;
  // An animation or timeline system wrote `c`'s fields this frame: its
  // OnAnimationApplied runs once at the end of the animation phase.
  void MarkAnimated(Component& c);

  // Per-engine services (tweens, UI input, audio, ...), made on first use and
  // destroyed with the engine after the scenes, the latest made first. A
  // service constructible from Engine& is given its engine.
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      std::shared_ptr<T> holder;
      if constexpr (std::is_constructible_v<T, Engine&>)
        holder = std::make_shared<T>(*this);
      else
        holder = std::make_shared<T>();
      T& ref = *holder;
      services_.emplace(typeid(T), holder);
      serviceOrder_.push_back(holder);
      return ref;
    }
    return *static_cast<T*>(it->second.get());
  }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Lifecycle plumbing used by Component and Object.
  void RegisterLive(Component* c);
  void UnregisterLive(Component* c);
  void MarkStarted(Component* c);  // just before its Start runs
  void QueueDestroy(Object* o);
  void QueueDestroy(Component* c);
  void ScheduleInvoke(Component* c, std::string_view operation, float seconds);
  void CancelInvokes(const Component* c);
  // Runs deferred destruction now (end of frame, and before a scene unload).
  void FlushDestroyed();
  uint64_t NextComponentSeq() { return nextSeq_++; }
  // Awake in progress on an object: destroying it then takes effect at once.
  void BeginCreating(Object* o) { creating_.push_back(o); }
  void EndCreating(Object*) { creating_.pop_back(); }

 private:
  struct System {
    std::string name;
    std::function<void()> run;
  };
  void InstallCoreSystems();
  void AdvanceClocks();
  void RaiseAnimationApplied();
  void StartPass();
  void UpdatePass(bool late);
  void JoinPasses(Component* c);
  void InvokePass();

  LogChannel log_;  // first: whatever is torn down after may still log
  Time time_;
  // A member, not a service: it must outlive the scene manager (a member
  // torn down after the destructor's body, where the services go), since
  // drawn components free their proxies as they are destroyed.
  std::unique_ptr<RenderWorld> render_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::vector<InputEvent> inputQueue_;
  std::array<std::vector<System>, kPhaseCount> phases_;
  float frameDt_ = 0;                 // the length of the frame being stepped
  std::vector<Ref<Component>> animated_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;

  PassList update_{[](Component& c) -> PassList::Slot& { return c.updateSlot_; }};
  PassList late_{[](Component& c) -> PassList::Slot& { return c.lateSlot_; }};
  std::vector<Component*> starting_;  // awaiting Start; null: left
  std::vector<Ref<Object>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Object*> immediate_;
  // Resolved when scheduled, so firing looks nothing up and copies no name.
  struct PendingInvoke {
    Ref<Component> target;
    const OperationInfo* op;  // null: not callable without an argument
    std::string missing;      // then the name asked for, for the warning
    double due;
    uint64_t seq;             // ties fire in the order they were scheduled
  };
  std::vector<PendingInvoke> invokes_;
  std::vector<PendingInvoke> dueInvokes_;  // reused by every pass
  uint64_t nextInvokeSeq_ = 0;
  uint64_t nextSeq_ = 1;
  std::vector<Object*> creating_;
  bool quitRequested_ = false;
  Mode mode_ = Mode::Play;
  Singletons singletons_;
};

// Adds the engine modules' systems to a new engine (engine/engine_systems.cpp).
void InstallModuleSystems(Engine& engine);

template <class T>
std::vector<T*> FindObjectsOfType(Engine& engine, bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : engine.scenes().Loaded())
    for (Object* root : s->Roots())
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(Engine& engine, bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(engine, includeInactive);
  return all.empty() ? nullptr : all.front();
}


}  // namespace eng
