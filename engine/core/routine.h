#pragma once
// Resumable timed routines as C++20 coroutines.
//
//   Routine Blink() {
//     co_await Seconds(0.5f);        // scaled game time
//     co_await RealSeconds(1);       // unscaled time (runs while paused)
//     co_await NextFrame();
//     co_await WaitWhile([&] { return source->IsPlaying(); });
//     co_await OtherRoutine();       // runs it to its end, then goes on
//   }
//   handle = StartRoutine(Blink());  // Component::StartRoutine
//
// The first step runs at once, inside StartRoutine. Every wait resumes on a
// later frame: a wait of 0 seconds or less resumes on the next one.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;
class RoutineScheduler;
struct LifeToken;
struct RoutineState;
struct Time;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;
    Handle parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another runs it as a step of the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Frame, Seconds, RealSeconds, While } kind = Kind::Frame;
  int64_t sinceFrame = 0;
  double seconds = 0;  // as asked; `until` is set on the scheduler's clock when the wait begins
  double until = 0;
  std::function<bool()> condition;  // Kind::While: wait while true
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game seconds; waits while the time scale is 0.
detail::WaitAwaiter Seconds(double seconds);
// Unscaled seconds.
detail::WaitAwaiter RealSeconds(double seconds);
detail::WaitAwaiter NextFrame();
// Resumes on the first later frame on which `condition` is false.
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

// Identifies a started routine; ids are never reused, so a handle to an
// ended routine stays harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  void Reset() { id = 0; }
};

struct RoutineState {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine of the chain, the one suspended
  RoutineWait wait;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
};

// Runs every routine of an engine. Main thread only.
class RoutineScheduler {
 public:
  // `clock` is the engine's time, read when a wait begins.
  explicit RoutineScheduler(const Time& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes the routines whose wait is over. Called once per frame.
  void Tick(int64_t frame, double scaledTime, double unscaledTime);
  size_t Count() const { return routines_.size(); }
  // Pins a wait that begins now to the clock (frame, and the end of a timed wait).
  void Begin(RoutineWait& wait) const;

 private:
  void Resume(RoutineState& state);
  void Finish(RoutineState& state);
  RoutineState* FindLive(uint64_t id) const;
  void Compact();

  const Time& clock_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  uint64_t nextId_ = 1;
  bool ticking_ = false;
  bool anyFinished_ = false;
};

}  // namespace eng
