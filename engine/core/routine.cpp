/*
 * Drives chains of coroutines from a per-frame tick. Start takes over a routine's frame, gives its
 * promise the shared RoutineState and runs the first step. Each co_await then either stores a wait
 * in that state or moves its leaf to a child routine, and Tick resumes the leaf once the wait is
 * over. Stops and exceptions set flags in the same state, which Resume checks after the step so
 * that Finish destroys the chain from its root.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  auto& p = handle_.promise();
  p.parent = caller;
  // Start sets the state on the root only, so each child copies it from its caller; moving leaf
  // then makes the next Resume continue the child and not the suspended caller.
  p.state = caller.promise().state;
  if (p.state) p.state->leaf = handle_;
  return handle_;  // run the child's first step now
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // After a stop request the caller is not resumed. Control returns through the noop coroutine to
  // Resume, which then destroys the chain.
  if (p.parent && !(p.state && p.state->stopRequested)) {
    if (p.state) p.state->leaf = p.parent;
    return p.parent;  // the caller goes on in the same frame
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

namespace {
// Call inside a catch block.
void LogRoutineException() {
  try {
    // Rethrows the current exception to learn its type; with none active, this would call
    // std::terminate.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}
}  // namespace

// An exception in a child ends its callers too: it is logged here, and a try block around their
// co_await never sees it.
void Routine::promise_type::unhandled_exception() {
  LogRoutineException();
  // The frame is now at its final suspend point; end the whole chain.
  if (state) state->stopRequested = true;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  if (RoutineState* s = h.promise().state) {
    // Tick reads the wait from the state, so it has to be moved out of the awaiter before Begin
    // stamps it.
    s->wait = std::move(wait);
    s->scheduler->Begin(s->wait);
  }
}
}  // namespace detail

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds) {
  RoutineWait w;
  w.kind = kind;
  w.seconds = seconds;
  return w;
}
}  // namespace

detail::WaitAwaiter Seconds(double s) { return {MakeWait(RoutineWait::Kind::Seconds, s)}; }
detail::WaitAwaiter RealSeconds(double s) { return {MakeWait(RoutineWait::Kind::RealSeconds, s)}; }
detail::WaitAwaiter NextFrame() { return {MakeWait(RoutineWait::Kind::Frame, 0)}; }
detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  auto w = MakeWait(RoutineWait::Kind::While, 0);
  w.condition = std::move(condition);
  return {std::move(w)};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return WaitWhile([c = std::move(condition)] { return !c(); });
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->scheduler = this;
  state->owner = owner;
  if (owner) state->ownerToken = owner->Token();
  // Release empties the parameter, whose destructor would otherwise destroy the frame now owned by
  // the state.
  state->root = routine.Release();
  state->leaf = state->root;
  state->root.promise().state = state.get();
  RoutineState& s = *state;
  routines_.push_back(std::move(state));
  Resume(s);
  // Must be read before Compact, which may free s. A routine that ended in its first step yields
  // the empty handle, id 0.
  const RoutineHandle handle = s.done ? RoutineHandle{} : RoutineHandle{s.id};
  if (!ticking_) Compact();
  return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.done || s.stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.running) {  // stopped from inside its own step: end it after the step
    s.stopRequested = true;
    return;
  }
  // Destroying the root is enough for a child awaited as a temporary: its Routine lives in the
  // caller's frame and destroys its own frame in turn.
  if (s.root) s.root.destroy();
  s.root = nullptr;
  s.leaf = nullptr;
  s.done = true;
  anyFinished_ = true;
}

RoutineState* RoutineScheduler::FindLive(uint64_t id) const {
  if (id == 0) return nullptr;
  for (auto& r : routines_)
    if (r->id == id) return r->done ? nullptr : r.get();
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineState* s = FindLive(handle.id)) Finish(*s);
  if (!ticking_) Compact();
}

// A null owner matches the routines started without one.
void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (s.owner == owner && !s.done) Finish(s);
  }
  if (!ticking_) Compact();
}

void RoutineScheduler::Begin(RoutineWait& w) const {
  w.sinceFrame = clock_.frameCount;
  // Seconds(0.5) begun at time 12.0 is due once scaled time reaches 12.5.
  if (w.kind == RoutineWait::Kind::Seconds) w.until = clock_.time + w.seconds;
  if (w.kind == RoutineWait::Kind::RealSeconds) w.until = clock_.unscaledTime + w.seconds;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return FindLive(handle.id) != nullptr; }

namespace {
bool IsDue(const RoutineWait& w, double scaledTime, double unscaledTime) {
  switch (w.kind) {
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::Seconds: return scaledTime >= w.until;
    case RoutineWait::Kind::RealSeconds: return unscaledTime >= w.until;
    case RoutineWait::Kind::While: return !w.condition || !w.condition();
  }
  return true;
}
}  // namespace

void RoutineScheduler::Tick(int64_t frame, double scaledTime, double unscaledTime) {
  ticking_ = true;
  const size_t n = routines_.size();  // routines started during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.done) continue;
    // The shared token outlives the component, so this check never touches the owner pointer.
    if (s.ownerToken && !s.ownerToken->alive) {
      Finish(s);
      continue;
    }
    // A wait begun in frame 10 is first tested in frame 11, even when its time is already up.
    if (frame <= s.wait.sinceFrame) continue;
    bool due = true;
    try {
      due = IsDue(s.wait, scaledTime, unscaledTime);
    } catch (...) {
      // A throwing wait condition is part of the routine: it ends like one
      // that threw from its own body.
      LogRoutineException();
      Finish(s);
      continue;
    }
    if (due) Resume(s);
  }
  ticking_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  if (!anyFinished_) return;  // most frames end nothing: skip the scan
  anyFinished_ = false;
  // Kept out of the pass because erasing shifts the indexes Tick walks; the remaining routines
  // keep their start order.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->done && !r->running; });
}

}  // namespace eng
