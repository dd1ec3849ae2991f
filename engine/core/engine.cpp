#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/render_world.h"

namespace eng {
Engine::Engine(Mode mode)
    : render_(std::make_unique<RenderWorld>()), scenes_(*this), routines_(time_), mode_(mode) {
  InstallCoreSystems();
  InstallModuleSystems(*this);
}

Engine::~Engine() {
  FlushDestroyed();
  scenes_.UnloadAll();
  invokes_.clear();
  // Services go in reverse order of creation: later ones may use earlier ones.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
}

std::vector<InputEvent> Engine::TakeInput() {
  std::vector<InputEvent> out;
  out.swap(inputQueue_);
  return out;
}

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Time: return "Time";
    case Phase::Start: return "Start";
    case Phase::Input: return "Input";
    case Phase::Update: return "Update";
    case Phase::Routines: return "Routines";
    case Phase::Timeline: return "Timeline";
    case Phase::Animation: return "Animation";
    case Phase::Late: return "Late";
    case Phase::Tweens: return "Tweens";
    case Phase::AudioParams: return "AudioParams";
    case Phase::RenderExtract: return "RenderExtract";
    case Phase::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

void Engine::InstallCoreSystems() {
  AddSystem(Phase::Time, "clocks", [this] { AdvanceClocks(); });
  AddSystem(Phase::Start, "start", [this] { StartPass(); });
  AddSystem(Phase::Update, "update", [this] { UpdatePass(false); });
  AddSystem(Phase::Routines, "routines", [this] { routines_.Tick(time_.frameCount, time_.time, time_.unscaledTime); });
  AddSystem(Phase::Routines, "scheduled calls", [this] { InvokePass(); });
  AddSystem(Phase::Late, "late update", [this] { UpdatePass(true); });
}

void Engine::AddSystem(Phase phase, std::string name, std::function<void()> run) {
  phases_[static_cast<size_t>(phase)].push_back({std::move(name), std::move(run)});
}

std::vector<std::string> Engine::SystemNames(Phase phase) const {
  std::vector<std::string> out;
  for (const System& s : phases_[static_cast<size_t>(phase)]) out.push_back(s.name);
  return out;
}

void Engine::Step(float dt) {
  frameDt_ = dt < 0 ? 0 : dt;
  for (size_t p = 0; p < kPhaseCount; ++p) RunPhase(static_cast<Phase>(p));
}

void Engine::RunPhase(Phase p) {
  auto& systems = phases_[static_cast<size_t>(p)];
  for (size_t i = 0; i < systems.size(); ++i) systems[i].run();  // by index: a system may add one
  // What closes a phase comes after every system in it, however late added.
  if (p == Phase::Animation) RaiseAnimationApplied();
  if (p == Phase::EndOfFrame) {
    FlushDestroyed();
    scenes_.ProcessPending();
  }
}

void Engine::AdvanceClocks() {
  time_.frameCount++;
  time_.unscaledDeltaTime = frameDt_;
  time_.unscaledTime += frameDt_;
  time_.deltaTime = frameDt_ * std::max(0.0f, time_.timeScale);
  time_.time += time_.deltaTime;
}

void Engine::MarkAnimated(Component& c) {
  if (c.animatedFrame_ == time_.frameCount) return;
  c.animatedFrame_ = time_.frameCount;
  animated_.push_back(Ref<Component>(&c));
}

void Engine::RaiseAnimationApplied() {
  if (animated_.empty()) return;
  auto marked = std::move(animated_);
  animated_.clear();
  for (auto& ref : marked)
    if (Component* c = ref.get()) NotifyAnimationApplied(*c);
}


// The pass lists hold only started components, so a walk makes no check
// per component; an unstarted one waits in `starting_` and joins them as it
// starts.
void Engine::RegisterLive(Component* c) {
  if (c->Started()) {
    JoinPasses(c);
    return;
  }
  c->startSlot_ = starting_.size();
  starting_.push_back(c);
}

void Engine::JoinPasses(Component* c) {
  if (c->updates_) update_.Add(c);
  if (c->lateUpdates_) late_.Add(c);
}

void Engine::MarkStarted(Component* c) {
  c->started_ = true;
  JoinPasses(c);
}

void Engine::UnregisterLive(Component* c) {
  if (c->updates_) update_.Remove(c);
  if (c->lateUpdates_) late_.Remove(c);
  if (c->startSlot_ < starting_.size() && starting_[c->startSlot_] == c) starting_[c->startSlot_] = nullptr;
  c->startSlot_ = SIZE_MAX;
}

void Engine::StartPass() {
  std::stable_sort(starting_.begin(), starting_.end(), PassList::Before);
  for (size_t i = 0; i < starting_.size(); ++i)
    if (starting_[i]) starting_[i]->startSlot_ = i;
  // Components enabled by a Start start in this same pass.
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    if (!c || !c->live_ || c->started_) continue;
    // In edit mode nothing starts; the editor's components are only marked
    // started, so that their late pass runs.
    if (IsPlaying()) c->RunStart();
    else MarkStarted(c);
  }
  for (Component* c : starting_)
    if (c) c->startSlot_ = SIZE_MAX;
  starting_.clear();
}

void Engine::UpdatePass(bool late) {
  if (!late && !IsPlaying()) return;  // edit mode: no updates, only the editor's late pass
  // Components enabled during the pass wait for their Start: they are not
  // in the lists yet.
  if (late) late_.Walk([](Component* c) { c->RunLateUpdate(); });
  else update_.Walk([](Component* c) { c->RunUpdate(); });
}

void Engine::ScheduleInvoke(Component* c, std::string_view operation, float seconds) {
  const OperationInfo* op = c->Type() ? c->Type()->FindOperation(operation, ArgKind::None) : nullptr;
  invokes_.push_back({Ref<Component>(c), op, op ? std::string() : std::string(operation), time_.time + seconds,
                      nextInvokeSeq_++});
}

void Engine::CancelInvokes(const Component* c) {
  std::erase_if(invokes_, [c](const PendingInvoke& p) { return !p.target || p.target.get() == c; });
}

void Engine::InvokePass() {
  if (invokes_.empty()) return;
  dueInvokes_.clear();
  std::erase_if(invokes_, [&](PendingInvoke& p) {
    if (!p.target) return true;
    if (p.due > time_.time) return false;
    dueInvokes_.push_back(std::move(p));
    return true;
  });
  std::sort(dueInvokes_.begin(), dueInvokes_.end(),
            [](const PendingInvoke& a, const PendingInvoke& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : dueInvokes_) {
    Component* c = p.target.get();
    if (!c) continue;
    if (p.op) p.op->call(*c, Arg{});
    else CallOperation(*c, p.missing);  // warns what is wrong with the name
  }
  dueInvokes_.clear();
}

void Engine::QueueDestroy(Object* o) {
  if (std::find(creating_.begin(), creating_.end(), o) != creating_.end()) {
    // At once: no start, no update, references read as missing. The memory
    // goes at the end of the frame, since we are inside one of its callbacks.
    o->DestroyTree();
    immediate_.push_back(o);
    return;
  }
  destroyObjects_.push_back(Ref<Object>(o));
}

void Engine::QueueDestroy(Component* c) { destroyComponents_.push_back(Ref<Component>(c)); }

void Engine::FlushDestroyed() {
  // Loop: OnDestroy may destroy more.
  while (!destroyObjects_.empty() || !destroyComponents_.empty() || !immediate_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      c->Teardown();
      Object* o = c->object();
      std::erase_if(o->components_, [c](auto& p) { return p.get() == c; });
      o->RefreshKinds();
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    std::vector<Object*> doomed = std::move(immediate_);
    immediate_.clear();
    for (auto& ref : objects)
      if (Object* o = ref.get()) {
        o->DestroyTree();
        doomed.push_back(o);
      }
    for (Object* o : doomed) o->Detach().reset();
  }
}

}  // namespace eng
