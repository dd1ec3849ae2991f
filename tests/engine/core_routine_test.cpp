// Routines, scheduled calls and frame time, driven frame by frame at 1/64 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

using namespace eng;
using core_test::kDt;
using core_test::Note;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

// "what@frame": when something happened.
std::string At(const std::string& what) {
  // Reads the frame counter of the current World, so a World must be alive when this runs. Between
  // frames the counter still holds the last finished frame, which is why notes made before the
  // first Step end in "@0".
  return what + "@" + std::to_string(core_test::CurrentWorld()->engine.time().frameCount);
}

// A component with no behaviour of its own: each case plugs in what it needs and uses it as the
// owner of routines and scheduled calls.
class Host : public Component {
 public:
  std::function<void(Host&)> onUpdate;
  // Lets a routine reach its own handle. The handle exists only once StartRoutine has returned, so
  // a routine may read this after its first wait but not in its first step.
  RoutineHandle held;
  void Ping() { Note(At("ping")); }
  void Pong() { Note(At("pong")); }

 protected:
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};
// The strings "Ping" and "Pong" are the names Invoke looks up, and the type name given here is the
// one that appears in the log when a lookup fails.
QS_COMPONENT(Host, "TestCoreRoutineHost") { t.Op("Ping", &Host::Ping).Op("Pong", &Host::Pong); }

// The name is taken by value in all these routines because a coroutine keeps its parameters in its
// own frame. A reference to the caller's temporary string would dangle after the first wait.
Routine Talk(std::string name) {
  Note(At(name + " begins"));
  co_await NextFrame();
  Note(At(name + " ends"));
}

// Has no end of its own, so it stops leaving lines only when something else ends it. That makes it
// the probe for stopping, deactivation and destruction.
Routine Ticker(std::string name) {
  for (;;) {
    Note(At(name));
    co_await NextFrame();
  }
}

Routine Child(std::string name) {
  Note(At(name + " 1"));
  co_await NextFrame();
  Note(At(name + " 2"));
}

Routine Inline(std::string name) {
  Note(At(name));
  // Makes this function a coroutine although it has no wait, so awaiting it finishes within the
  // same frame.
  co_return;
}

// Awaiting a routine costs no frame by itself; only the NextFrame waits inside do. So "child 2",
// "parent 2", "inline" and "grandchild 1" all fall in frame 1, and the grandchild's single wait
// moves the rest to frame 2.
Routine Parent() {
  Note(At("parent 1"));
  co_await Child("child");
  Note(At("parent 2"));
  co_await Inline("inline");
  co_await [](std::string n) -> Routine {
    co_await Child(n);  // a grandchild
    Note(At(n + " done"));
  }("grandchild");
  Note(At("parent 3"));
}

Routine StopsItself(Host* host) {
  Note(At("a"));
  co_await NextFrame();
  // Stopping the routine that is running does not cut its current step short: "b" is still noted,
  // and the routine ends at the wait after it, so "c" is not reached.
  host->StopRoutine(host->held);
  Note(At("b"));
  co_await NextFrame();
  Note(At("c"));
}

Routine StopsAllFromInside(Host* host) {
  co_await NextFrame();
  host->StopAllRoutines();
  Note(At("stopped all"));
  co_await NextFrame();
  Note(At("never"));
}

Routine Throws(std::string name) {
  Note(At(name));
  co_await NextFrame();
  // Thrown after a wait, so it surfaces during a frame and not inside StartRoutine. It passes
  // through the co_await in AwaitsThrower and ends that routine too.
  throw std::runtime_error("boom");
}

Routine AwaitsThrower() {
  co_await Throws("thrower");
  Note(At("after the thrower"));
}

Routine AwaitsTween(TweenHandle tween) {
  Note(At("waits"));
  co_await tween;
  Note(At("tween over"));
}

// One scenario: run drives the World, and expected is the whole journal in order. The "frame N"
// lines come from World::Step and follow the notes made during that frame.
struct RoutineCase {
  const char* name;
  std::function<void(World&, Host&)> run;
  Lines expected;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// in place of the raw bytes of the struct.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

Host& MakeHost(World& w) { return *w.scene.CreateRoot("Host")->AddComponent<Host>(); }

const RoutineCase kRoutineCases[] = {
    {"FirstStepRunsInsideStartRoutine",
     [](World& w, Host& h) {
       Note("before");
       h.StartRoutine(Talk("r"));
       Note("after");
       w.Step(2);
     },
     {"before", "r begins@0", "after", "r ends@1", "frame 1", "frame 2"}},

    {"StartedDuringAFrameWaitsForTheNext",
     [](World& w, Host& h) {
       // Starts the routine from within frame 2. Its first step runs at once, but it is not
       // advanced again in that frame, so it ends in frame 3.
       h.onUpdate = [](Host& self) {
         if (core_test::CurrentWorld()->engine.time().frameCount == 2) self.StartRoutine(Talk("r"));
       };
       w.Step(3);
     },
     {"frame 1", "r begins@2", "frame 2", "r ends@3", "frame 3"}},

    {"AwaitingRoutinesRunsThemAsSteps",
     [](World& w, Host& h) {
       h.StartRoutine(Parent());
       w.Step(3);
     },
     {"parent 1@0", "child 1@0", "child 2@1", "parent 2@1", "inline@1", "grandchild 1@1", "frame 1",
      "grandchild 2@2", "grandchild done@2", "parent 3@2", "frame 2", "frame 3"}},

    {"StopByHandle",
     [](World& w, Host& h) {
       RoutineHandle t = h.StartRoutine(Ticker("t"));
       w.Step();
       // StopRoutine also empties the handle variable passed to it, which the next note checks.
       h.StopRoutine(t);
       Note(t ? "handle kept" : "handle cleared");
       w.Step(2);
     },
     {"t@0", "t@1", "frame 1", "handle cleared", "frame 2", "frame 3"}},

    {"StoppingAnEndedRoutineDoesNothing",
     [](World& w, Host& h) {
       RoutineHandle done = h.StartRoutine(Talk("short"));
       w.Step(2);
       // Started between frames 2 and 3, so its first line is "t@2", after "frame 2". The ticker
       // must survive both stops below, which "t@3" shows.
       h.StartRoutine(Ticker("t"));
       RoutineHandle stale = done;
       h.StopRoutine(stale);
       h.StopRoutine(stale);
       w.Step();
     },
     {"short begins@0", "short ends@1", "frame 1", "frame 2", "t@2", "t@3", "frame 3"}},

    {"StopFromInsideEndsAtTheNextWait",
     [](World& w, Host& h) {
       // The first step, "a", runs before held is assigned. This works because StopsItself reads
       // held only after its first wait.
       h.held = h.StartRoutine(StopsItself(&h));
       w.Step(3);
       Note(core_test::CurrentWorld()->engine.routines().Count() == 0 ? "none left" : "some left");
     },
     {"a@0", "b@1", "frame 1", "frame 2", "frame 3", "none left"}},

    {"StopAllFromInside",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       // Routines advance in the order they were started, so the ticker still gets its line in
       // frame 1 before this one stops them all.
       h.StartRoutine(StopsAllFromInside(&h));
       w.Step(3);
     },
     {"t@0", "t@1", "stopped all@1", "frame 1", "frame 2", "frame 3"}},

    {"DeactivatingTheOwnerEndsThem",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       h.StartRoutine(Parent());
       w.Step();
       // Deactivation ends the routines for good rather than pausing them: after reactivation,
       // frame 3 has no lines from either one.
       h.object()->SetActive(false);
       w.Step();
       h.object()->SetActive(true);
       w.Step();
     },
     {"t@0", "parent 1@0", "child 1@0", "t@1", "child 2@1", "parent 2@1", "inline@1", "grandchild 1@1", "frame 1",
      "frame 2", "frame 3"}},

    {"DeactivatingAnAncestorEndsThem",
     [](World& w, Host& h) {
       Object* root = w.scene.CreateRoot("Root");
       h.object()->SetParent(root);
       h.StartRoutine(Ticker("t"));
       // Switched off and on with no frame in between. The ticker is gone all the same, so
       // routines end at the moment of deactivation and not at a check made in the next frame.
       root->SetActive(false);
       root->SetActive(true);
       w.Step();
     },
     {"t@0", "frame 1"}},

    {"DisablingTheOwnerDoesNot",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       // Only the active state of the object matters to routines; a disabled component keeps its
       // own running.
       h.SetEnabled(false);
       w.Step(2);
     },
     {"t@0", "t@1", "frame 1", "t@2", "frame 2"}},

    {"StartingOnAnInactiveObjectStartsNothing",
     [](World& w, Host& h) {
       h.object()->SetActive(false);
       // Not even the first step runs here: the journal has no "r begins", and the handle returned
       // is empty.
       RoutineHandle r = h.StartRoutine(Talk("r"));
       Note(r ? "handle" : "no handle");
       w.Step(2);
     },
     {"no handle", "frame 1", "frame 2"}},

    {"DestroyingTheOwnerEndsThemAtTheEndOfTheFrame",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       // Destruction takes effect at the end of the coming frame, so the ticker still runs in
       // frame 1 and is gone by frame 2.
       Destroy(&h);
       w.Step(2);
     },
     {"t@0", "t@1", "frame 1", "frame 2"}},

    {"DestroyingTheOwnersObjectEndsThem",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       w.Step();
       Destroy(h.object());
       w.Step(2);
     },
     {"t@0", "t@1", "frame 1", "t@2", "frame 2", "frame 3"}},

    {"AnExceptionEndsOnlyItsOwnChain",
     [](World& w, Host& h) {
       h.StartRoutine(Ticker("t"));
       h.StartRoutine(AwaitsThrower());
       w.Step(2);
     },
     {"t@0", "thrower@0", "t@1", "frame 1", "t@2", "frame 2"}},

    {"RoutineStartedByARoutineTakesItsFirstStepAtOnce",
     [](World& w, Host& h) {
       // The lambda takes the host as a parameter and captures nothing. Captures live in the
       // closure object, a temporary that dies at the end of this statement while the routine
       // still has steps to run.
       h.StartRoutine([](Host* host) -> Routine {
         co_await NextFrame();
         // The inner routine's first step runs inside this call, so "inner begins" comes before
         // "outer goes on". Its second step waits for frame 2.
         host->StartRoutine(Talk("inner"));
         Note(At("outer goes on"));
       }(&h));
       w.Step(3);
     },
     {"inner begins@1", "outer goes on@1", "frame 1", "inner ends@2", "frame 2", "frame 3"}},

    {"AwaitingATweenResumesTheFrameAfterItCompletes",
     [](World& w, Host& h) {
       // Four frames of kDt complete the tween in frame 4, where onComplete leaves its note. The
       // waiting routine goes on one frame later, in frame 5.
       h.StartRoutine(AwaitsTween(TweenManager::Of(w.engine).Float(nullptr, 0, 1, 4 * kDt, {}, {.onComplete = [] {
                                                  Note(At("completed"));
                                                }})));
       w.Step(6);
     },
     {"waits@0", "frame 1", "frame 2", "frame 3", "completed@4", "frame 4", "tween over@5", "frame 5", "frame 6"}},

    {"AwaitingAKilledTweenResumesTheFrameAfterTheKill",
     [](World& w, Host& h) {
       // At 1/64 s a frame, 100 seconds would take 6400 frames, so only the kill can end this
       // wait.
       TweenHandle t = TweenManager::Of(w.engine).Float(nullptr, 0, 1, 100, {});
       h.StartRoutine(AwaitsTween(t));
       w.Step(2);
       Tweens::Kill(t);
       w.Step(2);
     },
     {"waits@0", "frame 1", "frame 2", "tween over@3", "frame 3", "frame 4"}},

    {"AwaitingATweenOfADestroyedTargetResumes",
     [](World& w, Host& h) {
       Object* target = w.scene.CreateRoot("Target");
       h.StartRoutine(AwaitsTween(Tweens::Float(target, 0, 1, 100, {})));
       w.Step();
       // Requested after frame 1, the destruction is carried out at the end of frame 2, so the
       // wait ends in frame 3 and not in frame 2.
       Destroy(target);
       w.Step(3);
     },
     {"waits@0", "frame 1", "frame 2", "tween over@3", "frame 3", "frame 4"}},

    {"IsRoutineRunningUntilItEndsOrStops",
     [](World& w, Host& h) {
       auto say = [&h](const char* what, RoutineHandle r) {
         Note(std::string(what) + (h.IsRoutineRunning(r) ? " running" : " not running"));
       };
       RoutineHandle talk = h.StartRoutine(Talk("r"));
       RoutineHandle tick = h.StartRoutine(Ticker("t"));
       say("talk", talk);
       w.Step();
       say("talk", talk);
       say("tick", tick);
       h.StopRoutine(tick);
       say("tick", tick);
       RoutineHandle again = h.StartRoutine(Ticker("u"));
       // The handle in "again" was not passed to StopRoutine and so was not emptied; the "not
       // running" answer comes from the routine having ended.
       h.object()->SetActive(false);
       say("after deactivation", again);
       say("empty", RoutineHandle{});
     },
     {"r begins@0", "t@0", "talk running", "r ends@1", "t@1", "frame 1", "talk not running", "tick running",
      "tick not running", "u@1", "after deactivation not running", "empty not running"}},
};

class RoutineRules : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineRules, JournalMatches) {
  // Declared before the World so that it is destroyed after it.
  LogCapture log;
  World w;
  Host& h = MakeHost(w);
  GetParam().run(w, h);
  EXPECT_EQ(w.journal.lines, GetParam().expected);
}

// Case names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Core, RoutineRules, ::testing::ValuesIn(kRoutineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits: the frame on which a routine started at frame `startAfter` (between
// frames) resumes; -1 when it does not within 200 frames.
struct WaitCase {
  const char* name;
  // A factory and not a ready-made awaiter: the table is built before any World exists, and the
  // wait must be created inside the running routine.
  std::function<detail::WaitAwaiter()> wait;
  float timeScale;
  int startAfter;
  int resumeFrame;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// At 1/64 s a frame, 0.25 s is 16 frames: 32 at half speed, 8 at double speed, and 21 when started
// after frame 5. A part of a frame rounds up, so 1.5 frames resume on frame 2. Zero and negative
// waits still take one frame, even with time frozen. 1/64 is exact in binary, so the sums reach
// 0.25 without rounding error.
const WaitCase kWaits[] = {
    {"SecondsQuarter", [] { return Seconds(0.25); }, 1, 0, 16},
    {"SecondsQuarterLater", [] { return Seconds(0.25); }, 1, 5, 21},
    {"SecondsOneFrame", [] { return Seconds(1.0 / 64); }, 1, 0, 1},
    {"SecondsFrameAndAHalf", [] { return Seconds(1.5 / 64); }, 1, 0, 2},
    {"SecondsHalfSpeed", [] { return Seconds(0.25); }, 0.5f, 0, 32},
    {"SecondsDoubleSpeed", [] { return Seconds(0.25); }, 2, 0, 8},
    {"SecondsFrozen", [] { return Seconds(0.25); }, 0, 0, -1},
    {"SecondsZero", [] { return Seconds(0); }, 1, 3, 4},
    {"SecondsNegative", [] { return Seconds(-2); }, 1, 0, 1},
    {"SecondsZeroWhileFrozen", [] { return Seconds(0); }, 0, 0, 1},
    {"RealSecondsQuarter", [] { return RealSeconds(0.25); }, 1, 0, 16},
    {"RealSecondsWhileFrozen", [] { return RealSeconds(0.25); }, 0, 0, 16},
    {"RealSecondsIgnoresSpeed", [] { return RealSeconds(0.25); }, 2, 0, 16},
    {"RealSecondsZero", [] { return RealSeconds(0); }, 1, 0, 1},
    {"RealSecondsNegative", [] { return RealSeconds(-1); }, 0, 0, 1},
    {"NextFrame", [] { return NextFrame(); }, 1, 2, 3},
    {"NextFrameWhileFrozen", [] { return NextFrame(); }, 0, 0, 1},
    {"WaitWhileAlreadyFalse", [] { return WaitWhile([] { return false; }); }, 1, 0, 1},
    {"WaitWhileUntilFrame7",
     [] { return WaitWhile([] { return core_test::CurrentWorld()->engine.time().frameCount < 7; }); }, 1, 0, 7},
    {"WaitUntilFrame5", [] { return WaitUntil([] { return core_test::CurrentWorld()->engine.time().frameCount >= 5; }); }, 0, 0, 5},
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  World w;
  Host& h = MakeHost(w);
  w.engine.time().timeScale = c.timeScale;
  // Advances the frame count before the routine starts, so that resumeFrame is an absolute frame
  // number and not a distance from the start.
  for (int i = 0; i < c.startAfter; ++i) w.engine.Step(kDt);
  int resumed = -1;
  h.StartRoutine([](const WaitCase* wc, int* out) -> Routine {
    co_await wc->wait();
    *out = static_cast<int>(core_test::CurrentWorld()->engine.time().frameCount);
  }(&c, &resumed));
  EXPECT_EQ(resumed, -1) << "never within the start call";
  // The limit ends the loop for waits that do not finish, such as SecondsFrozen, and leaves
  // resumed at -1.
  for (int i = 0; i < 200 && resumed < 0; ++i) w.engine.Step(kDt);
  EXPECT_EQ(resumed, c.resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(Core, RoutineWaits, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreRoutines, ExceptionIsLoggedAndTheHandleEnds) {
  LogCapture log;
  World w;
  Host& h = MakeHost(w);
  RoutineHandle r = h.StartRoutine(AwaitsThrower());
  EXPECT_TRUE(w.engine.routines().IsRunning(r));
  w.Step();
  EXPECT_FALSE(w.engine.routines().IsRunning(r));
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Routine ended by an exception: boom"}));
  // Guards the next check, which would also pass on an empty journal.
  EXPECT_FALSE(w.journal.lines.empty());
  EXPECT_EQ(std::count(w.journal.lines.begin(), w.journal.lines.end(), "after the thrower@1"), 0);
}

TEST(CoreRoutines, ExceptionInTheFirstStepGivesNoHandle) {
  LogCapture log;
  World w;
  Host& h = MakeHost(w);
  RoutineHandle r = h.StartRoutine([]() -> Routine {
    throw std::logic_error("at once");
    // Not reached, but its presence makes the lambda a coroutine. Without it the exception would
    // be thrown while the argument is evaluated, before StartRoutine is entered.
    co_return;
  }());
  EXPECT_FALSE(r);
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Routine ended by an exception: at once"}));
  EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST(CoreRoutines, ThrowingWaitConditionEndsTheRoutine) {
  LogCapture log;
  World w;
  Host& h = MakeHost(w);
  h.StartRoutine(Ticker("t"));
  RoutineHandle r = h.StartRoutine([]() -> Routine {
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // which cannot serve as a condition.
    co_await WaitWhile([]() -> bool { throw std::runtime_error("bad condition"); });
    Note("never");
  }());
  w.Step(2);
  EXPECT_FALSE(w.engine.routines().IsRunning(r));
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Routine ended by an exception: bad condition"}));
  // The ticker keeps its line in every frame, so a throwing condition ends only the routine that
  // waits on it.
  EXPECT_EQ(w.journal.lines, (Lines{"t@0", "t@1", "frame 1", "t@2", "frame 2"}));
}

TEST(CoreRoutines, HandlesOfEndedRoutinesNeverMatchNewOnes) {
  World w;
  Host& h = MakeHost(w);
  RoutineHandle first = h.StartRoutine(Talk("a"));
  w.Step(2);
  // Several starts in a row give a recycled id the chance to show up; every new id must be greater
  // than that of the ended routine.
  for (int i = 0; i < 8; ++i) {
    RoutineHandle next = h.StartRoutine(Talk("b"));
    EXPECT_GT(next.id, first.id);
    EXPECT_FALSE(w.engine.routines().IsRunning(first));
  }
}

// Scheduled calls by operation name.
struct InvokeCase {
  const char* name;
  std::function<void(World&, Host&)> run;
  Lines expected;
};
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

// Steps without frame lines, so the journal shows only the calls.
void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.engine.Step(kDt);
}

const InvokeCase kInvokes[] = {
    {"FiresAfterScaledSeconds",
     [](World& w, Host& h) {
       h.Invoke("Ping", 0.25f);
       Frames(w, 40);
     },
     {"ping@16"}},
    {"FrozenByTimeScaleZero",
     [](World& w, Host& h) {
       h.Invoke("Ping", 0.25f);
       Frames(w, 8);
       // The call has used up 8 of its 16 frames here. The 100 frozen frames add nothing, and the
       // other 8 follow, so it fires in frame 8 + 100 + 8 = 116.
       w.engine.time().timeScale = 0;
       Frames(w, 100);
       w.engine.time().timeScale = 1;
       Frames(w, 20);
     },
     {"ping@116"}},
    {"FasterAtDoubleSpeed",
     [](World& w, Host& h) {
       w.engine.time().timeScale = 2;
       h.Invoke("Ping", 0.25f);
       Frames(w, 20);
     },
     {"ping@8"}},
    {"FireInDueOrderTiesInCallOrder",
     [](World& w, Host& h) {
       // Scheduled first but due last: calls fire by due time (frame 32 here), and the two that
       // share frame 16 keep the order in which they were made.
       h.Invoke("Pong", 0.5f);
       h.Invoke("Ping", 0.25f);
       h.Invoke("Pong", 0.25f);
       Frames(w, 40);
     },
     {"ping@16", "pong@16", "pong@32"}},
    {"CancelledWhenTheComponentIsDestroyed",
     [](World& w, Host& h) {
       h.Invoke("Ping", 0.25f);
       Frames(w, 4);
       Destroy(&h);
       Frames(w, 40);
     },
     {}},
    {"CancelledWhenItsObjectIsDestroyed",
     [](World& w, Host& h) {
       h.Invoke("Ping", 0.25f);
       Destroy(h.object());
       Frames(w, 40);
     },
     {}},
    {"CancelInvoke",
     [](World& w, Host& h) {
       h.Invoke("Ping", 0.25f);
       // Drops only what is pending at this moment; the Pong scheduled afterwards still fires.
       h.CancelInvoke();
       h.Invoke("Pong", 0.5f);
       Frames(w, 40);
     },
     {"pong@32"}},
};

class InvokeRules : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(InvokeRules, JournalMatches) {
  World w;
  Host& h = MakeHost(w);
  GetParam().run(w, h);
  EXPECT_EQ(w.journal.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Core, InvokeRules, ::testing::ValuesIn(kInvokes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreInvoke, UnknownOperationWarnsWhenDue) {
  LogCapture log;
  World w;
  Host& h = MakeHost(w);
  // A zero delay is due in the very next Step, so one frame is enough to bring out the warning.
  h.Invoke("Nope", 0);
  w.engine.Step(kDt);
  EXPECT_EQ(log.Warnings(), (Lines{"Operation 'Nope' not found on TestCoreRoutineHost"}));
}

// Time: Step(dt) is exactly one frame; the scale applies to scaled time only.
struct TimeCase {
  const char* name;
  float timeScale;
  float dt;
  int frames;
  double time;
  double unscaledTime;
  float deltaTime;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// In "Half", 16 frames of 1/32 s give 0.5 s unscaled and 0.25 s scaled. A negative scale counts as
// 0, so only unscaled time moves. A negative step counts as an empty frame: both clocks stay at 0,
// yet frameCount still rises to 4.
const TimeCase kTimes[] = {
    {"Normal", 1, kDt, 64, 1.0, 1.0, kDt},
    {"Frozen", 0, kDt, 64, 0.0, 1.0, 0},
    {"Double", 2, kDt, 32, 1.0, 0.5, 2 * kDt},
    {"Half", 0.5f, 1.0f / 32, 16, 0.25, 0.5, 1.0f / 64},
    {"NegativeScaleFreezes", -1, kDt, 8, 0.0, 0.125, 0},
    {"NegativeStepIsEmpty", 1, -kDt, 4, 0.0, 0.0, 0},
};

class FrameTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FrameTime, ClocksAdvance) {
  const TimeCase& c = GetParam();
  Engine engine;
  engine.time().timeScale = c.timeScale;
  for (int i = 0; i < c.frames; ++i) engine.Step(c.dt);
  const Time& t = engine.time();
  EXPECT_EQ(t.frameCount, c.frames);
  EXPECT_DOUBLE_EQ(t.time, c.time);
  EXPECT_DOUBLE_EQ(t.unscaledTime, c.unscaledTime);
  EXPECT_FLOAT_EQ(t.deltaTime, c.deltaTime);
  // The unscaled delta ignores timeScale but is held at 0 for a negative step.
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, std::max(0.0f, c.dt));
}

INSTANTIATE_TEST_SUITE_P(Core, FrameTime, ::testing::ValuesIn(kTimes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
