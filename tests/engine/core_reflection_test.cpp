// The reflection registry, events, cloning, the random generator and the log.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

using namespace eng;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

// Carries a field of each kind the tests look at and an operation for each kind of argument. The
// initial values matter: they are the expected defaults, and the refused calls are checked against
// them.
class Gadget : public Component {
 public:
  int count = 3;
  float speed = 1.5f;
  std::string title = "Ciao";
  bool flag = true;
  Vec3 offset{1, 2, 3};
  Color tint{0.5f, 0.25f, 1, 1};
  std::vector<int> steps{1, 2};
  Ref<Object> target;
  Ref<Gadget> peer;
  Event<> onFire;
  Event<int> onValue;

  // Not registered as a field, so it appears neither in the defaults nor in the field count, and
  // only shows that Fire ran.
  int fired = 0;
  void Fire() { ++fired; }
  void SetCount(int v) { count = v; }
  void SetSpeed(float v) { speed = v; }
  void SetTitle(const std::string& v) { title = v; }
  void SetFlag(bool v) { flag = v; }
  void Point(Object* o) { target = o; }
};

class BaseGadget : public Component {
 public:
  int baseValue = 7;
  // Left out of the registration as well, which is why the derived defaults hold just baseValue
  // and extra.
  int pings = 0;
  void Ping() { ++pings; }
};

class DerivedGadget : public BaseGadget {
 public:
  float extra = 2;
  void Pong() {}
};

// The order of registration is the order in which AllFields lists the fields, so moving a line
// here changes what FieldsKnowTheirKinds expects.
QS_COMPONENT(Gadget, "TestCoreGadget") {
  t.Order(5)
      .Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("title", &Gadget::title)
      .Field("flag", &Gadget::flag)
      .Field("offset", &Gadget::offset)
      .Field("tint", &Gadget::tint)
      .Field("steps", &Gadget::steps)
      .Field("target", &Gadget::target)
      .Field("peer", &Gadget::peer)
      .Field("onFire", &Gadget::onFire)
      .Field("onValue", &Gadget::onValue)
      .Op("Fire", &Gadget::Fire)
      .Op("SetCount", &Gadget::SetCount)
      .Op("SetSpeed", &Gadget::SetSpeed)
      .Op("SetTitle", &Gadget::SetTitle)
      .Op("SetFlag", &Gadget::SetFlag)
      .Op("Point", &Gadget::Point);
}
QS_COMPONENT(BaseGadget, "TestCoreBaseGadget") { t.Order(-3).Field("baseValue", &BaseGadget::baseValue).Op("Ping", &BaseGadget::Ping); }
// Sets no order and does not repeat the base's members; order, field and operation must be reached
// through Base.
QS_COMPONENT(DerivedGadget, "TestCoreDerivedGadget") {
  t.Base<BaseGadget>().Field("extra", &DerivedGadget::extra).Op("Pong", &DerivedGadget::Pong);
}

const TypeInfo& TypeNamed(const std::string& name) {
  const TypeInfo* t = Registry::Get().Find(name);
  EXPECT_NE(t, nullptr) << name;
  return *t;
}

TEST(CoreReflection, DefaultsComeFromAFreshInstance) {
  const json expected = json::parse(R"({
    "count": 3, "speed": 1.5, "title": "Ciao", "flag": true, "offset": [1, 2, 3],
    "tint": [0.5, 0.25, 1, 1], "steps": [1, 2], "target": null, "peer": null,
    "onFire": [], "onValue": []})");
  // The float defaults are exact binary fractions such as 1.5 and 0.25, so they compare equal to
  // the parsed doubles without a tolerance.
  EXPECT_EQ(TypeNamed("TestCoreGadget").Defaults(), expected);
  EXPECT_EQ(TypeNamed("TestCoreDerivedGadget").Defaults(), json::parse(R"({"baseValue": 7, "extra": 2})"));
}

TEST(CoreReflection, FieldsKnowTheirKinds) {
  const TypeInfo& t = TypeNamed("TestCoreGadget");
  Lines kinds;
  for (const FieldInfo* f : t.AllFields()) kinds.push_back(f->name + ":" + f->typeName);
  EXPECT_EQ(kinds, (Lines{"count:int", "speed:float", "title:text", "flag:bool", "offset:vec3", "tint:colour",
                          "steps:array", "target:reference", "peer:reference", "onFire:event", "onValue:event"}));
}

TEST(CoreReflection, LookupsReachTheBaseType) {
  const TypeInfo& base = TypeNamed("TestCoreBaseGadget");
  const TypeInfo& derived = TypeNamed("TestCoreDerivedGadget");
  EXPECT_EQ(derived.Base(), &base);
  EXPECT_TRUE(derived.IsA(base));
  EXPECT_FALSE(base.IsA(derived));
  // Compares addresses: the derived type hands out the base's own field record, not a copy of it.
  EXPECT_EQ(derived.FindField("baseValue"), base.FindField("baseValue"));
  EXPECT_NE(derived.FindOperation("Ping"), nullptr);
  EXPECT_EQ(base.FindOperation("Pong"), nullptr);
  EXPECT_EQ(base.FindField("extra"), nullptr);
  EXPECT_EQ(derived.Order(), -3) << "the order is inherited";
  Lines fields;
  for (const FieldInfo* f : derived.AllFields()) fields.push_back(f->name);
  EXPECT_EQ(fields, (Lines{"baseValue", "extra"})) << "bases first";

  World w;
  Object* o = w.scene.CreateRoot("A");
  auto* d = o->AddComponent<DerivedGadget>();
  EXPECT_EQ(d->Type(), &derived);
  // Searching by the base type must also find a component of a derived type.
  EXPECT_EQ(FindComponent(*o, base), d);
  EXPECT_TRUE(CallOperation(*d, "Ping"));
  EXPECT_EQ(d->pings, 1);
}

TEST(CoreReflection, RegisteringANameTwiceKeepsTheFirstIntact) {
  // Has to be open before the second registration, which reports its error by logging.
  LogCapture log;
  // Its "count" points at a double in another class. If it replaced or joined the first
  // registration, Gadget's integer would be reached through the wrong member.
  struct Impostor : public Component {
    double other = 0;
  };
  RegisterComponent<Impostor>("TestCoreGadget", [](TypeBuilder<Impostor>& t) {
    t.Field("count", &Impostor::other).Field("intruder", &Impostor::other);
  });
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Component type registered twice: TestCoreGadget"}));
  const TypeInfo& t = TypeNamed("TestCoreGadget");
  EXPECT_EQ(t.type, std::type_index(typeid(Gadget)));
  EXPECT_EQ(t.FindField("intruder"), nullptr);
  // The eleven fields Gadget registered; the impostor must neither add one nor replace one.
  EXPECT_EQ(t.AllFields().size(), 11u);
}

// One call by name. With an empty warning it must succeed silently; otherwise it must be refused
// with exactly that text.
struct CallCase {
  const char* name;
  const char* op;
  Arg arg;
  bool ok;
  const char* warning;  // empty when none
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

// Arguments are matched by exact kind and never converted: the int 2 is refused for a float
// parameter, although C++ itself would accept it. Empty braces mean no argument, which is a kind
// of its own in the messages.
const CallCase kCalls[] = {
    {"NoArgument", "Fire", {}, true, ""},
    {"Int", "SetCount", 9, true, ""},
    {"Float", "SetSpeed", 2.5f, true, ""},
    {"Text", "SetTitle", std::string("Salude"), true, ""},
    {"Bool", "SetFlag", false, true, ""},
    {"Object", "Point", Ref<Object>(), true, ""},
    {"TextForInt", "SetCount", std::string("9"), false, "Operation 'SetCount' of TestCoreGadget takes int, not text"},
    {"NothingForInt", "SetCount", {}, false, "Operation 'SetCount' of TestCoreGadget takes int, not no argument"},
    {"IntForFloat", "SetSpeed", 2, false, "Operation 'SetSpeed' of TestCoreGadget takes float, not int"},
    {"ArgumentForNone", "Fire", true, false, "Operation 'Fire' of TestCoreGadget takes no argument, not bool"},
    {"Unknown", "Explode", {}, false, "Operation 'Explode' not found on TestCoreGadget"},
};

class CoreCallOperation : public ::testing::TestWithParam<CallCase> {};

TEST_P(CoreCallOperation, CallsOrWarns) {
  const CallCase& c = GetParam();
  LogCapture log;
  World w;
  auto* g = w.scene.CreateRoot("Gadget")->AddComponent<Gadget>();
  EXPECT_EQ(CallOperation(*g, c.op, c.arg), c.ok);
  if (*c.warning) {
    // Stops here if the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message, c.warning);
    // The warning carries the name of the component's object, which leads back to the scene.
    EXPECT_EQ(log.Entries()[0].context, "Gadget");
    // A refused call must leave the component as it was, so these are still the initial values.
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->speed, 1.5f);
    EXPECT_EQ(g->fired, 0);
  } else {
    EXPECT_TRUE(log.Entries().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Core, CoreCallOperation, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above only checks that calls are accepted; this one reads the members back to show
// that each value reaches its operation intact.
TEST(CoreCallOperation, EachKindArrives) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  auto* g = o->AddComponent<Gadget>();
  CallOperation(*g, "SetCount", 9);
  CallOperation(*g, "SetSpeed", 0.25f);
  CallOperation(*g, "SetTitle", std::string("Salude"));
  CallOperation(*g, "SetFlag", false);
  CallOperation(*g, "Point", Ref<Object>(o));
  CallOperation(*g, "Fire");
  EXPECT_EQ(g->count, 9);
  EXPECT_EQ(g->speed, 0.25f);
  EXPECT_EQ(g->title, "Salude");
  EXPECT_FALSE(g->flag);
  EXPECT_EQ(g->target.get(), o);
  EXPECT_EQ(g->fired, 1);
}

TEST(CoreEvents, SceneCallsStayWhenCodeListenersGo) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  auto* g = o->AddComponent<Gadget>();
  Event<int> e;
  // A call as a scene file would store it: target, component type, operation, fixed argument and a
  // dynamic flag. With the flag set, the value given to Invoke is passed on, so Invoke(4) sets
  // count to 4.
  e.persistent.push_back({Ref<Object>(o), "TestCoreGadget", "SetCount", {}, true});
  int heard = 0;
  // The connection has to be kept in a variable, because the listener is removed when the
  // connection object goes.
  Connection listening = e.Connect([&](int v) { heard += v; });
  e.Invoke(4);
  EXPECT_EQ(g->count, 4);
  EXPECT_EQ(heard, 4);
  listening.Disconnect();
  e.Invoke(6);
  EXPECT_EQ(g->count, 6) << "the scene's call remains";
  EXPECT_EQ(heard, 4);
  Destroy(o);
  w.Step();
  // There is nothing to compare: the gadget no longer exists, and the test passes if the call does
  // not reach it.
  e.Invoke(8);  // a call whose target went away is skipped
}

TEST(CoreEvents, ListenerMayRemoveItselfWhileCalled) {
  Signal<> s;
  int calls = 0;
  // Declared ahead of the listener so that the lambda can capture it and disconnect through it
  // later.
  Connection self;
  self = s.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  Connection other = s.Connect([&] { ++calls; });
  s.Invoke();
  s.Invoke();
  // The first raise calls both listeners and the second only the remaining one: 2 + 1 = 3.
  EXPECT_EQ(calls, 3);
}

// Two operations of one name, told apart by their argument.
// Named apart from the tween test's Starter (see lifecycle_test.cpp).
class OverloadStarter : public Component {
 public:
  Lines calls;
  void StartQuizGame() { calls.push_back("next game"); }
  void StartQuizGame(int index) { calls.push_back("game " + std::to_string(index)); }
  void Label(const std::string& text) { calls.push_back("text " + text); }
  void Label(Object* o) { calls.push_back(std::string("object ") + (o ? o->name : "none")); }
};
QS_COMPONENT(OverloadStarter, "TestOverloadStarter") {
  // The signature in angle brackets selects the overload; the bare member name would be ambiguous
  // to the compiler.
  t.Op<void()>("StartQuizGame", &OverloadStarter::StartQuizGame)
      .Op<void(int)>("StartQuizGame", &OverloadStarter::StartQuizGame)
      .Op<void(const std::string&)>("Label", &OverloadStarter::Label)
      .Op<void(Object*)>("Label", &OverloadStarter::Label);
}

TEST(CoreOverloads, TheArgumentGivenPicksTheOperation) {
  World w;
  // The three onFire entries share one target and differ in their argument: none, the number 2 and
  // a text, each leading to its own overload. The onValue entry is dynamic, so its overload is
  // picked by the int that Invoke passes.
  Scene& s = w.engine.scenes().LoadSceneFromText("Overloads", R"({"objects": [
    {"name": "S", "components": [{"type": "TestOverloadStarter"}]},
    {"name": "G", "components": [{"type": "TestCoreGadget",
      "onFire": [{"target": "S", "type": "TestOverloadStarter", "op": "StartQuizGame"},
                 {"target": "S", "type": "TestOverloadStarter", "op": "StartQuizGame", "arg": 2},
                 {"target": "S", "type": "TestOverloadStarter", "op": "Label", "arg": "ciao"}],
      "onValue": [{"target": "S", "type": "TestOverloadStarter", "op": "StartQuizGame", "dynamic": true}]}]}
  ]})", "overloads.json");
  auto* starter = s.Find("S")->GetComponent<OverloadStarter>();
  auto* g = s.Find("G")->GetComponent<Gadget>();
  g->onFire.Invoke();
  g->onValue.Invoke(7);
  // As a timeline signal or the console calls it.
  EXPECT_TRUE(CallOperation(*starter, "StartQuizGame", Arg(3)));
  EXPECT_TRUE(CallOperation(*starter, "StartQuizGame"));
  // An object reference picks the Object* form of Label, where the scene's text picked the string
  // form.
  EXPECT_TRUE(CallOperation(*starter, "Label", Arg(Ref<Object>(s.Find("G")))));
  EXPECT_EQ(starter->calls, (Lines{"next game", "game 2", "text ciao", "game 7", "game 3", "next game", "object G"}));
  LogCapture log;
  // No overload takes a float and no conversion is tried. The warning then describes the form
  // without an argument, which was registered first.
  EXPECT_FALSE(CallOperation(*starter, "StartQuizGame", Arg(1.5f)));
  EXPECT_EQ(log.Warnings(), (Lines{"Operation 'StartQuizGame' of TestOverloadStarter takes no argument, not float"}));
}

TEST(CoreOverloads, AnOperationRegisteredTwiceWithTheSameArgumentKeepsTheFirst) {
  LogCapture log;
  // A type record of its own, outside the registry, so the deliberate duplicate leaves the real
  // registration of OverloadStarter alone.
  TypeInfo info;
  info.name = "TestOverloadTwice";
  TypeBuilder<OverloadStarter> t(info);
  // The name may repeat, but not together with the same argument kind; the second entry is dropped
  // and reported.
  t.Op<void(int)>("StartQuizGame", &OverloadStarter::StartQuizGame).Op<void(int)>("StartQuizGame", &OverloadStarter::StartQuizGame);
  EXPECT_EQ(info.operations.size(), 1u);
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Operation 'StartQuizGame' of TestOverloadTwice taking int registered twice; the first stays"}));
}

// A component that listens to another object's event through a connection
// it keeps as a member.
class Listener : public Component {
 public:
  int heard = 0;
  // Being a member ties the listener's life to the component: when the component is destroyed the
  // connection goes too, and takes the listener out of the event.
  Connection fire;
  void Listen(Gadget& g) {
    // The lambda holds a bare "this", which is sound only because the connection is stored in the
    // same object and cannot outlast it.
    fire = g.onFire.Connect([this] { ++heard; });
  }
};

TEST(CoreConnections, AListenerGoesWithTheComponentThatHoldsIt) {
  World w;
  auto* g = w.scene.CreateRoot("Source")->AddComponent<Gadget>();
  Object* lo = w.scene.CreateRoot("Listener");
  auto* l = lo->AddComponent<Listener>();
  l->Listen(*g);
  g->onFire.Invoke();
  EXPECT_EQ(l->heard, 1);
  EXPECT_EQ(g->onFire.ListenerCount(), 1u);
  // Takes effect when the next frame ends, so the count is checked after the step.
  Destroy(lo);
  w.Step();
  EXPECT_EQ(g->onFire.ListenerCount(), 0u) << "the destroyed listener's connection removed it";
  g->onFire.Invoke();  // would call into freed memory if the listener stayed
}

TEST(CoreConnections, OneDisconnectedDuringARaiseIsNotCalledByIt) {
  Signal<> s;
  Lines calls;
  // Declared before the first listener, which captures it by reference; it is connected only
  // afterwards, to come second in the call order.
  Connection second;
  Connection first = s.Connect([&] {
    calls.push_back("first");
    second.Disconnect();
  });
  second = s.Connect([&] { calls.push_back("second"); });
  Connection late;
  Connection third = s.Connect([&] {
    calls.push_back("third");
    // The check keeps it to one connection, since this listener runs again in the second raise.
    if (!late.Connected()) late = s.Connect([&] { calls.push_back("late"); });
  });
  s.Invoke();
  EXPECT_EQ(calls, (Lines{"first", "third"}));
  // First, third and late: the disconnected one is gone, and the new one is counted although it
  // has not been called yet.
  EXPECT_EQ(s.ListenerCount(), 3u);
  calls.clear();
  s.Invoke();
  EXPECT_EQ(calls, (Lines{"first", "third", "late"})) << "one connected during a raise hears the next";
}

TEST(CoreConnections, MovingCopyingAndOutlivingTheEvent) {
  int heard = 0;
  // Lives outside the block so that it outlasts the event it is connected to.
  Connection kept;
  {
    Event<int> e;
    Connection a = e.Connect([&](int v) { heard += v; });
    Connection moved = std::move(a);
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(moved.Connected());
    Connection copy = moved;  // a copy holds nothing: it cannot drop the original's listener
    EXPECT_FALSE(copy.Connected());
    copy.Disconnect();
    // Still heard after the copy was disconnected, so the copy had no hold on the listener.
    e.Invoke(2);
    EXPECT_EQ(heard, 2);
    moved = e.Connect([&](int v) { heard += 10 * v; });  // assigning over drops the old listener
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Invoke(1);
    // The earlier 2 plus 10 times 1. Had the old listener survived the assignment, the sum would
    // be 13.
    EXPECT_EQ(heard, 12);
    kept = std::move(moved);
  }
  EXPECT_FALSE(kept.Connected()) << "the event went first";
  // Must do nothing: the event it pointed into has already been destroyed.
  kept.Disconnect();
}

// Cloning: fields copied, references into the clone re-pointed, references
// out of it kept, code listeners left with the original.
TEST(CoreInstantiate, ClonesASubtree) {
  World w;
  Object* outside = w.scene.CreateRoot("Outside");
  auto* outsideGadget = outside->AddComponent<Gadget>();
  Object* prefab = w.scene.CreateRoot("Prefab");
  prefab->tag = "Prop";
  prefab->transform.SetLocalPosition({4, 5, 6});
  Object* arm = prefab->CreateChild("Arm");
  Object* hidden = prefab->CreateChild("Hidden");
  hidden->SetActive(false);
  auto* armGadget = arm->AddComponent<Gadget>();
  auto* g = prefab->AddComponent<Gadget>();
  g->count = 42;
  g->title = "Copiami";
  g->steps = {7, 8, 9};
  // This target and the peer below it lie inside the cloned subtree, so the clone must refer to
  // its own copies of them.
  g->target = arm;
  g->peer = armGadget;
  // A stored call also carries a reference, and this one points at the original's arm; it has to
  // be re-pointed like an ordinary field.
  g->onFire.persistent.push_back({Ref<Object>(arm), "TestCoreGadget", "Fire", {}, false});
  int listened = 0;
  auto listening = g->onFire.Connect([&] { ++listened; });
  // The second gadget points out of the subtree instead, and it is disabled to show that this
  // state is copied as well.
  auto* h = prefab->AddComponent<Gadget>();
  h->target = outside;
  h->peer = outsideGadget;
  h->SetEnabled(false);
  Object* holder = w.scene.CreateRoot("Holder");

  Object* copy = Instantiate(*prefab, holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, prefab);
  // The copy is a new object with its own identity, although its name, tag and transform are taken
  // over.
  EXPECT_NE(copy->Id(), prefab->Id());
  EXPECT_EQ(copy->Parent(), holder);
  EXPECT_EQ(copy->name, "Prefab");
  EXPECT_EQ(copy->tag, "Prop");
  EXPECT_EQ(copy->transform.localPosition(), (Vec3{4, 5, 6}));
  ASSERT_EQ(copy->ChildCount(), 2);
  Object* copyArm = copy->Child(0);
  EXPECT_EQ(copyArm->name, "Arm");
  EXPECT_FALSE(copy->Child(1)->ActiveSelf());

  // Components keep their order on the object, so index 0 is the copy of "g" and index 1 that of
  // "h". The arm's gadget is not included, which makes two.
  auto gadgets = copy->GetComponents<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  Gadget* cg = gadgets[0];
  Gadget* ch = gadgets[1];
  Gadget* copyArmGadget = copyArm->GetComponent<Gadget>();
  EXPECT_EQ(cg->count, 42);
  EXPECT_EQ(cg->title, "Copiami");
  EXPECT_EQ(cg->steps, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(cg->target.get(), copyArm) << "inside the clone: re-pointed";
  EXPECT_EQ(cg->peer.get(), copyArmGadget);
  ASSERT_EQ(cg->onFire.persistent.size(), 1u);
  EXPECT_EQ(cg->onFire.persistent[0].target.get(), copyArm);
  EXPECT_EQ(ch->target.get(), outside) << "outside the clone: kept";
  EXPECT_EQ(ch->peer.get(), outsideGadget);
  EXPECT_FALSE(ch->enabled());
  EXPECT_TRUE(cg->Awoken()) << "created on adoption under an active parent";
  // No frame has run since the clone was made, so Start is still to come.
  EXPECT_FALSE(cg->Started());

  cg->onFire.Invoke();
  EXPECT_EQ(listened, 0) << "code listeners belong to the original";
  // Raising the copy's event fires the copied arm only; a reference left as it was would have
  // counted on the original arm instead.
  EXPECT_EQ(copyArmGadget->fired, 1);
  EXPECT_EQ(armGadget->fired, 0);
  g->onFire.Invoke();
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(armGadget->fired, 1);

  Object* beside = Instantiate(*prefab, nullptr);
  EXPECT_EQ(beside->Parent(), nullptr);
  // Without a parent the clone becomes a root, placed after the existing ones.
  EXPECT_EQ(w.scene.Roots().back(), beside);
}

// The generator: seedable, real ranges include both ends, integer ranges
// exclude the upper one.
TEST(CoreRandom, SeedRepeatsTheSequence) {
  auto draw = [] {
    std::vector<double> out;
    // Packs a real and an integer draw into one number, so both kinds are compared: 3.5 and 42
    // give 4203.5.
    for (int i = 0; i < 32; ++i) out.push_back(Random::Range(0.0f, 10.0f) + Random::Range(0, 1000) * 100.0);
    return out;
  };
  Random::Seed(1234);
  const auto a = draw();
  Random::Seed(1234);
  EXPECT_EQ(draw(), a);
  // A neighbouring seed must already lead to a different sequence.
  Random::Seed(1235);
  EXPECT_NE(draw(), a);
}

TEST(CoreRandom, EmptyRangesGiveTheirEnd) {
  Random::Seed(7);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An integer range with its ends reversed counts as empty and gives its first argument.
    EXPECT_EQ(Random::Range(5, 3), 5);
  }
}

TEST(CoreRandom, IntegerRangeExcludesTheUpperEnd) {
  Random::Seed(8);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(Random::Range(-1, 2));
  // With 3000 draws over three values, missing one by chance is practically impossible, so an
  // absent value points to the range itself.
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
}

TEST(CoreRandom, RealRangeIncludesBothEnds) {
  Random::Seed(9);
  // Two adjacent floats: both must come up, and nothing else.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  std::set<float> tiny;
  // With no float between the two ends, each draw has to round to one of them, which shows that
  // the upper end can be reached.
  for (int i = 0; i < 1000; ++i) tiny.insert(Random::Range(lo, hi));
  EXPECT_EQ(tiny, (std::set<float>{lo, hi}));

  // Each starts at the opposite end, so the draws themselves must pull them towards 0 and 1.
  float least = 1, most = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    least = std::min(least, v);
    most = std::max(most, v);
  }
  // About 20 of 200000 even draws fall within 0.0001 of each end, so both bounds are met with a
  // wide margin.
  EXPECT_LT(least, 1e-4f);
  EXPECT_GT(most, 1 - 1e-4f);
}

TEST(CoreRandom, RealRangeStaysInsideWhicheverWayRound) {
  Random::Seed(10);
  for (int i = 0; i < 100000; ++i) {
    // Neither end is an exact binary fraction, so rounding while scaling could push a draw just
    // past an end.
    const float v = Random::Range(-0.1f, 0.3f);
    ASSERT_GE(v, -0.1f);
    ASSERT_LE(v, 0.3f);
    // A reversed real range still spans both ends, unlike the integer one, which collapses to its
    // first argument.
    const float r = Random::Range(3.0f, 1.0f);
    ASSERT_GE(r, 1.0f);
    ASSERT_LE(r, 3.0f);
  }
}

// The log keeps the system's texts byte for byte.
TEST(CoreLog, CaptureKeepsTextsLevelsAndContext) {
  World w;
  Object* host = w.scene.CreateRoot("Presentatore");
  LogCapture log;
  Log::Info("Benvenuti! Perché è così «giusta»? ✓");
  // The object passed along is recorded by its name, which becomes the entry's context; without
  // one the context is empty.
  Log::Warning("[QuizController] Nessuna domanda: salto.", host);
  Log::Error("Errore grave");
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Entries()[0].message, "Benvenuti! Perché è così «giusta»? ✓");
  EXPECT_EQ(log.Entries()[0].context, "");
  EXPECT_EQ(log.Entries()[1].context, "Presentatore");
  EXPECT_EQ(log.Warnings(), (Lines{"[QuizController] Nessuna domanda: salto."}));
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Errore grave"}));
  EXPECT_TRUE(log.Contains("Errore grave"));
  // Contains matches whole messages, so the beginning of a text is not enough.
  EXPECT_FALSE(log.Contains("Errore"));
  EXPECT_EQ(log.Count("Errore grave"), 1);
}

TEST(CoreLog, CapturesNestAndSinksSeeTheRest) {
  std::vector<LogEntry> sunk;
  Log::SetSink([&](const LogEntry& e) { sunk.push_back(e); });
  {
    LogCapture outer;
    {
      LogCapture inner;
      // The innermost capture takes the entry: neither the outer one nor the sink sees it, as the
      // checks on both show.
      Log::Info("dentro");
      EXPECT_EQ(inner.Messages(LogLevel::Info), (Lines{"dentro"}));
    }
    Log::Info("fuori");
    EXPECT_EQ(outer.Messages(LogLevel::Info), (Lines{"fuori"}));
  }
  Log::Warning("al sink");
  // The sink refers to a local vector, so it must be removed before the test returns, or later log
  // lines would write into a destroyed object.
  Log::SetSink(nullptr);
  ASSERT_EQ(sunk.size(), 1u);
  EXPECT_EQ(sunk[0].message, "al sink");
  EXPECT_EQ(sunk[0].level, LogLevel::Warning);
}

TEST(CoreLog, StderrLineEscapesControlCharactersAndKeepsTheRest) {
  // A text read from a file may hold a NUL or a line break: the printed line
  // must carry all of it and stay one line. Captures keep the text verbatim.
  const char raw[] = "prima\0dopo\nriga falsa\x1b[31m Stòria";
  // The length is given explicitly, less the closing terminator. Built from the pointer alone, the
  // string would end at the embedded NUL, after "prima".
  const std::string fromFile(raw, sizeof raw - 1);
  testing::internal::CaptureStderr();
  // Logged with no capture open, because a capture would keep the line from reaching stderr.
  Log::Warning(fromFile);
  const std::string printed = testing::internal::GetCapturedStderr();
  // The NUL, the line break and the escape byte are printed as visible text, while the accented
  // letter passes through. The only real line break is the one that ends the line.
  EXPECT_EQ(printed, "[warning] prima\\x00dopo\\nriga falsa\\x1b[31m Stòria\n");
  LogCapture log;
  Log::Warning(fromFile);
  EXPECT_EQ(log.Warnings(), (Lines{fromFile}));
}

}  // namespace
