// Scene files: a good file builds objects, components, fields, references and
// bound calls; every broken file gives one clear error naming the file and the
// place, leaves the current scene alone and never crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

using namespace eng;
using core_test::kDt;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

int g_awakes = 0;  // Awake calls of every Thing, to prove broken files create nothing

// Registered under its own name and used as the type of Thing::base, to test a reference against a
// subclass: the path that kGood gives for "base" leads to Button, which holds a DerivedThing and
// no plain BaseThing.
class BaseThing : public Component {
 public:
  int baseValue = 0;
};
// Takes a key from each level of the class chain in a scene file: kGood sets baseValue to 3
// through the base and extra to 1.5 on the class itself.
class DerivedThing : public BaseThing {
 public:
  float extra = 0;
};
// Not registered: references to it still resolve to registered subclasses.
class PlainBase : public Component {};
// Sits alone on the object "Plain" in kGood, so Thing::plain can be filled there only by matching
// this class against its unregistered base.
class PlainChild : public PlainBase {};
// The pure virtual method means that no instance can be built, yet the class is registered below.
// The AbstractType row relies on both: the name is known, so the error must be "cannot be created"
// and not "unknown component type".
class AbstractThing : public Component {
 public:
  virtual void Must() = 0;
};
// Registers no fields, so the "enabled" key that kGood gives it has to be handled by the loader
// for components in general, not through a field of the class.
class Marker : public Component {};

// Has a registered field for each kind of value the tests write from a file: numbers, text, bool,
// vector, colour, lists, references and events. The members after onValue are not registered, so a
// file cannot set them; they record what Awake and the bound calls did.
class Thing : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string title;
  bool flag = false;
  Vec3 offset;
  Color tint;
  std::vector<std::string> words;
  Ref<Object> target;
  Ref<Thing> peer;
  Ref<BaseThing> base;
  Ref<PlainBase> plain;
  std::vector<Ref<Object>> list;
  Event<> onFire;
  Event<int> onValue;

  // A count rather than a flag, so that a call bound once but run twice would show.
  int fired = 0;
  int lastValue = 0;
  // Starts at -1, which is neither the default count of 0 nor the 5 in kGood. A test can so tell
  // "Awake has not run" from "Awake ran before the fields were written" (0) and from the right
  // order (5).
  int countAtAwake = -1;
  // Set by Point alone. It is a plain pointer, so it may be used only while the scene that holds
  // the object is loaded.
  Object* pointed = nullptr;
  void Fire() { ++fired; }
  void Take(int v) { lastValue = v; }
  void SetTitle(const std::string& t) { title = t; }
  void Point(Object* o) { pointed = o; }

 protected:
  // The counter is shared by all tests in the process, so a test has to compare it before and
  // after a step and not with a fixed number. Copying count here freezes the value that the field
  // had when Awake ran.
  void Awake() override {
    ++g_awakes;
    countAtAwake = count;
  }
};

// Moves its object under another on Awake, as popups do to reach a canvas.
class Mover : public Component {
 public:
  Ref<Object> into;

 protected:
  // Runs while the loader is still activating the new scene, so the list of roots changes in the
  // middle of that work. The reference must be resolved by then: with a null parent the object
  // would just be a root.
  void Awake() override { object()->SetParent(into.get()); }
};
QS_COMPONENT(Mover, "TestCoreMover") { t.Field("into", &Mover::into); }

// The strings are what a scene file must use: Field names are the keys of the component, Op names
// are the values of "op" in a bound call. Renaming one breaks kGood and the rows of kBroken that
// quote it in their expected message.
QS_COMPONENT(Thing, "TestCoreThing") {
  t.Field("count", &Thing::count)
      .Field("speed", &Thing::speed)
      .Field("title", &Thing::title)
      .Field("flag", &Thing::flag)
      .Field("offset", &Thing::offset)
      .Field("tint", &Thing::tint)
      .Field("words", &Thing::words)
      .Field("target", &Thing::target)
      .Field("peer", &Thing::peer)
      .Field("base", &Thing::base)
      .Field("plain", &Thing::plain)
      .Field("list", &Thing::list)
      .Field("onFire", &Thing::onFire)
      .Field("onValue", &Thing::onValue)
      .Op("Fire", &Thing::Fire)
      .Op("Take", &Thing::Take)
      .Op("SetTitle", &Thing::SetTitle)
      .Op("Point", &Thing::Point);
}
QS_COMPONENT(BaseThing, "TestCoreBaseThing") { t.Field("baseValue", &BaseThing::baseValue); }
// Base<BaseThing>() ties this registration to that of the base, which is where the "baseValue" key
// comes from; here only "extra" is added.
QS_COMPONENT(DerivedThing, "TestCoreDerivedThing") { t.Base<BaseThing>().Field("extra", &DerivedThing::extra); }
// Names no base, as PlainBase has no registration to point to. The reference of type PlainBase in
// kGood must therefore find this component by its C++ type.
QS_COMPONENT(PlainChild, "TestCorePlainChild") {}
// Has no fields: the row that uses it must fail at creation, before any field would matter.
QS_COMPONENT(AbstractThing, "TestCoreAbstractThing") {}
QS_COMPONENT(Marker, "TestCoreMarker") {}

// Root refers to Other and Plain, which come later, and Other refers back to Root. With such a
// cycle no order of the objects would let references be resolved while reading, so all objects
// must exist first. An "arg" is read by the kind the operation takes: "Ciao" stays text for
// SetTitle, while "Root" becomes an object for Point.
const char* kGood = R"({"objects": [
  {"name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
     {"type": "TestCoreThing", "count": 5, "speed": 2.5, "title": "Salude", "flag": true,
      "offset": [1, 2, 3], "tint": [1, 0, 0, 0.5], "words": ["unu", "duos"],
      "target": "Root/Panel/Button", "peer": "Other", "list": ["Other", null, "Root/Panel"],
      "base": "Root/Panel/Button", "plain": "Plain",
      "onFire": [{"target": "Other", "type": "TestCoreThing", "op": "Fire"},
                 {"target": "Other", "type": "TestCoreThing", "op": "Take", "arg": 7},
                 {"target": "Other", "type": "TestCoreThing", "op": "SetTitle", "arg": "Ciao"},
                 {"target": "Other", "type": "TestCoreThing", "op": "Point", "arg": "Root"}],
      "onValue": [{"target": "Other", "type": "TestCoreThing", "op": "Take", "dynamic": true}]},
     {"type": "TestCoreMarker", "enabled": false}],
   "children": [
     {"name": "Panel", "active": false, "children": [
       {"name": "Button", "components": [{"type": "TestCoreDerivedThing", "baseValue": 3, "extra": 1.5}]}]}]},
  {"name": "Other", "components": [{"type": "TestCoreThing", "peer": "Root", "target": null}]},
  {"name": "Plain", "components": [{"type": "TestCorePlainChild"}]}
]})";

TEST(CoreSceneFile, GoodFileBuildsEverything) {
  World w;
  // Loading from text takes effect at once, unlike LoadScene, which waits for the end of the
  // frame. The last argument is the name that error messages give for the file.
  Scene& s = w.engine.scenes().LoadSceneFromText("Good", kGood, "good.json");
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "Good");
  auto roots = s.Roots();
  // Must stop the test on failure, because roots[0] to roots[2] are indexed below.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name, "Root");
  EXPECT_EQ(roots[1]->name, "Other");
  Object* root = roots[0];
  Object* other = roots[1];
  Object* button = s.Find("Root/Panel/Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->transform.localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(root->transform.localEulerAngles(), (Vec3{0, 90, 0}));
  EXPECT_EQ(root->transform.localScale(), (Vec3{2, 2, 2}));
  // Other gives no "scale", so this checks the default of one on each axis, not zero.
  EXPECT_EQ(other->transform.localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(s.Find("Root/Panel")->ActiveSelf());
  // Button has no "active" key and so is active itself; it is Panel above it that switches it off.
  // The two questions must give different answers here.
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_TRUE(button->ActiveSelf());

  Thing* t = root->GetComponent<Thing>();
  Thing* o = other->GetComponent<Thing>();
  ASSERT_TRUE(t && o);
  EXPECT_EQ(t->count, 5);
  EXPECT_EQ(t->countAtAwake, 5) << "fields are written before Awake";
  // 2.5, like the 1.5 and 0.5 in this file, has an exact binary form, so comparing with == is
  // sound after the trip through text.
  EXPECT_EQ(t->speed, 2.5f);
  EXPECT_EQ(t->title, "Salude");
  EXPECT_TRUE(t->flag);
  EXPECT_EQ(t->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(t->tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(t->words, (Lines{"unu", "duos"}));
  // A path that leads through the inactive Panel still resolves: being inactive does not hide an
  // object from references.
  EXPECT_EQ(t->target.get(), button);
  EXPECT_EQ(t->peer.get(), o) << "a reference may name a later object";
  EXPECT_EQ(o->peer.get(), t);
  EXPECT_EQ(t->base.get(), button->GetComponent<DerivedThing>()) << "a base-type reference takes a subclass";
  EXPECT_EQ(t->plain.get(), roots[2]->GetComponent<PlainChild>());
  ASSERT_EQ(t->list.size(), 3u);
  EXPECT_EQ(t->list[0].get(), other);
  // A null in a list keeps its place as an empty reference. Dropping it would shift "Root/Panel"
  // from index 2 to 1.
  EXPECT_FALSE(t->list[1]);
  EXPECT_EQ(t->list[2].get(), s.Find("Root/Panel"));
  EXPECT_FALSE(o->target);
  EXPECT_FALSE(root->GetComponent<Marker>()->enabled());
  auto* d = button->GetComponent<DerivedThing>();
  EXPECT_EQ(d->baseValue, 3);
  EXPECT_EQ(d->extra, 1.5f);
  // Objects under an inactive parent are built and their fields filled, as the two lines above
  // show, but their Awake is held back.
  EXPECT_FALSE(d->Awoken()) << "inactive in the hierarchy";
  EXPECT_TRUE(t->Awoken());

  // Runs the four calls bound in the file, each on the Thing of Other: one without an argument,
  // then an int, a text and an object argument.
  t->onFire.Invoke();
  EXPECT_EQ(o->fired, 1);
  EXPECT_EQ(o->lastValue, 7);
  EXPECT_EQ(o->title, "Ciao");
  EXPECT_EQ(o->pointed, root);
  // The call is bound with "dynamic" and no "arg", so it passes on the value of the event itself:
  // lastValue goes from the fixed 7 to 11.
  t->onValue.Invoke(11);
  EXPECT_EQ(o->lastValue, 11);
  // Loading awakens the components but does not start them; Start comes with the first Step after
  // it.
  EXPECT_FALSE(t->Started());
  w.engine.Step(kDt);
  EXPECT_TRUE(t->Started());
}

TEST(CoreSceneFile, StartEventCallsOnTheFirstFrame) {
  World w;
  Scene& s = w.engine.scenes().LoadSceneFromText("Start", R"({"objects": [
    {"name": "T", "components": [{"type": "TestCoreThing"}]},
    {"name": "Go", "components": [{"type": "StartEvent",
       "onStart": [{"target": "T", "type": "TestCoreThing", "op": "Take", "arg": 3}]}]}]})", "start.json");
  Thing* t = s.Find("T")->GetComponent<Thing>();
  // Still zero after the load, which shows that StartEvent waits for a frame and does not fire
  // while the scene is being built.
  EXPECT_EQ(t->lastValue, 0);
  w.engine.Step(kDt);
  EXPECT_EQ(t->lastValue, 3);
  // Cleared so that a second firing would be seen: it would put the 3 back.
  t->lastValue = 0;
  w.engine.Step(kDt);
  EXPECT_EQ(t->lastValue, 0) << "once";
}

TEST(CoreSceneFile, RootMovedInAwakeLeavesTheOtherRootsActivated) {
  World w;
  // The order of the three objects matters. When M moves under Box, the roots shrink from [M, X,
  // Box] to [X, Box], so a loop that went on to index 1 of the live list would reach Box and pass
  // over X. X must come after M for that to show.
  Scene& s = w.engine.scenes().LoadSceneFromText("Move", R"({"objects": [
    {"name": "M", "components": [{"type": "TestCoreMover", "into": "Box"}, {"type": "TestCoreThing"}]},
    {"name": "X", "components": [{"type": "TestCoreThing"}]},
    {"name": "Box"}]})", "move.json");
  Object* box = s.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(s.Find("Box/M")->Parent(), box);
  Thing* x = s.Find("X")->GetComponent<Thing>();
  EXPECT_TRUE(x->Awoken());
  EXPECT_TRUE(x->IsActiveAndEnabled());
  // This Thing stands after Mover on the same object, so it is activated when its object has
  // already changed parent.
  EXPECT_TRUE(s.Find("Box/M")->GetComponent<Thing>()->IsActiveAndEnabled());
  EXPECT_TRUE(box->ActiveInHierarchy());
}

TEST(CoreSceneFile, EmptyFileMakesAnEmptyScene) {
  World w;
  // "objects" may be left out, which means no roots. An empty text is another matter: the
  // EmptyText row expects it to be refused as invalid JSON.
  EXPECT_TRUE(w.engine.scenes().LoadSceneFromText("Empty", "{}", "empty.json").Roots().empty());
}

// Exact is the default for a row. Prefix is for messages that end in the JSON library's own
// wording, and Suffix for the nesting error, whose place is a very long chain of children.
enum class Match { Exact, Prefix, Suffix };

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits. The match stands last with a default, so that a row can leave it out.
struct BrokenCase {
  const char* name;
  std::string text;
  std::string error;
  Match match = Match::Exact;
};
// GoogleTest finds this overload by the argument's type, so it must stay in the same namespace as
// the struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// One object "A" holding a Thing with the given extra members, and an object "B" with none.
std::string WithThing(const std::string& members) {
  // The members are put right after a comma, so they must not be empty and must not end in a
  // comma, or the text would fail as JSON before it reaches the check under test. A is objects[0]
  // and its Thing components[0], as kThing expects.
  return R"({"objects": [{"name": "A", "components": [{"type": "TestCoreThing", )" + members +
         R"(}]}, {"name": "B"}]})";
}
// Adds no name by itself, so that rows can test a name that is missing, empty or of the wrong
// kind.
std::string WithObject(const std::string& members) { return R"({"objects": [{)" + members + "}]}"; }
// Wraps from the inside out, so the result has depth + 1 levels of objects: Nested(0) is one
// object, Nested(2) is three. Nested(70) therefore gives 71 levels, beyond the 64 that its row
// quotes.
std::string Nested(int depth) {
  std::string s = R"({"name": "n"})";
  for (int i = 0; i < depth; ++i) s = R"({"name": "n", "children": [)" + s + "]}";
  return R"({"objects": [)" + s + "]}";
}

// The place shared by the rows built with WithThing. It must be defined before kBroken, whose rows
// read it: globals of one source file are initialised in the order in which they stand.
const std::string kThing = "broken.json: objects[0] \"A\".components[0] (TestCoreThing)";

// Places get longer as more is known: a bad name leaves objects[0], a bad type stops at
// components[0], and later errors add the type and the field. Numbers fail at different stages.
// 3000000000 is a valid JSON integer but above the int limit of 2147483647; 1e300 fits a double
// but not a float; 1e400 fits neither, so the parser itself refuses it. Columns count from 1: the
// 13 characters of {"objects": [ put the end of input at column 14.
const BrokenCase kBroken[] = {
    {"UnknownType", WithObject(R"("name": "A", "components": [{"type": "TestCoreNope"}])"),
     "broken.json: objects[0] \"A\".components[0]: unknown component type 'TestCoreNope'"},
    {"AbstractType", WithObject(R"("name": "A", "components": [{"type": "TestCoreAbstractThing"}])"),
     "broken.json: objects[0] \"A\".components[0]: component type 'TestCoreAbstractThing' cannot be created"},
    {"ComponentWithoutType", WithObject(R"("name": "A", "components": [{"count": 1}])"),
     "broken.json: objects[0] \"A\".components[0]: a component needs a \"type\" text"},
    {"ComponentNotAnObject", WithObject(R"("name": "A", "components": [3])"),
     "broken.json: objects[0] \"A\".components[0]: a component needs a \"type\" text"},
    {"ComponentsNotAnArray", WithObject(R"("name": "A", "components": {"type": "TestCoreThing"})"),
     "broken.json: objects[0] \"A\": expected an array of components, found an object"},
    {"EnabledNotBool", WithObject(R"("name": "A", "components": [{"type": "TestCoreThing", "enabled": "no"}])"),
     "broken.json: objects[0] \"A\".components[0].enabled: expected a bool, found a text"},
    {"UnknownField", WithThing(R"("nope": 1)"), kThing + ": unknown field 'nope' of TestCoreThing"},
    {"TextForInt", WithThing(R"("count": "three")"), kThing + ".count: expected an integer, found a text"},
    {"FractionForInt", WithThing(R"("count": 1.5)"), kThing + ".count: expected an integer, found a number"},
    {"IntOutOfRange", WithThing(R"("count": 3000000000)"), kThing + ".count: integer 3000000000 out of range"},
    {"NegativeOutOfRange", WithThing(R"("count": -3000000000)"),
     kThing + ".count: integer -3000000000 out of range"},
    {"FloatOutOfRange", WithThing(R"("speed": 1e300)"), kThing + ".speed: number 1e+300 out of range"},
    {"BoolForFloat", WithThing(R"("speed": true)"), kThing + ".speed: expected a number, found a bool"},
    {"NullForText", WithThing(R"("title": null)"), kThing + ".title: expected a text, found null"},
    {"ShortVector", WithThing(R"("offset": [1, 2])"), kThing + ".offset: expected [x, y, z]"},
    {"TextInColour", WithThing(R"("tint": [1, 0, "red", 1])"),
     kThing + ".tint: expected [r, g, b, a], found a text"},
    {"WrongArrayElement", WithThing(R"("words": ["a", 3])"), kThing + ".words[1]: expected a text, found an integer"},
    {"ArrayForText", WithThing(R"("title": ["a"])"), kThing + ".title: expected a text, found an array"},
    {"MissingObject", WithThing(R"("target": "Nowhere")"), kThing + ".target: no object at path 'Nowhere'"},
    {"MissingChild", WithThing(R"("target": "A/Nowhere")"), kThing + ".target: no object at path 'A/Nowhere'"},
    {"ReferenceNotAPath", WithThing(R"("target": 5)"), kThing + ".target: expected an object path, found an integer"},
    {"LacksTheComponent", WithThing(R"("peer": "B")"), kThing + ".peer: object 'B' has no TestCoreThing"},
    {"LacksTheBaseComponent", WithThing(R"("base": "A")"), kThing + ".base: object 'A' has no TestCoreBaseThing"},
    {"MissingInList", WithThing(R"("list": ["B", "C"])"), kThing + ".list[1]: no object at path 'C'"},
    {"UnknownOperation", WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Nope"}])"),
     kThing + ".onFire[0]: unknown operation 'Nope' of TestCoreThing"},
    {"WrongArgumentKind",
     WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Take", "arg": "x"}])"),
     kThing + ".onFire[0]: expected an int argument, found a text"},
    {"MissingArgument", WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "SetTitle"}])"),
     kThing + ".onFire[0]: expected a text argument, found null"},
    {"ArgumentForNone", WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Fire", "arg": 1}])"),
     kThing + ".onFire[0]: the operation takes no argument"},
    {"ArgumentPathMissing",
     WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Point", "arg": "Nowhere"}])"),
     kThing + ".onFire[0]: no object at path 'Nowhere'"},
    {"DynamicKindMismatch",
     WithThing(R"("onValue": [{"target": "A", "type": "TestCoreThing", "op": "SetTitle", "dynamic": true}])"),
     kThing + ".onValue[0]: SetTitle takes text but the event passes int"},
    {"DynamicNotBool",
     WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Fire", "dynamic": "yes"}])"),
     kThing + ".onFire[0].dynamic: expected a bool, found a text"},
    {"CallTargetMissing", WithThing(R"("onFire": [{"target": "Nowhere", "type": "TestCoreThing", "op": "Fire"}])"),
     kThing + ".onFire[0]: no object at path 'Nowhere'"},
    {"CallTargetNull", WithThing(R"("onFire": [{"target": null, "type": "TestCoreThing", "op": "Fire"}])"),
     kThing + ".onFire[0]: a call needs a target object"},
    {"CallTargetLacksType", WithThing(R"("onFire": [{"target": "B", "type": "TestCoreThing", "op": "Fire"}])"),
     kThing + ".onFire[0]: object 'B' has no TestCoreThing"},
    {"CallUnknownType", WithThing(R"("onFire": [{"target": "A", "type": "TestCoreNope", "op": "Fire"}])"),
     kThing + ".onFire[0]: unknown component type 'TestCoreNope'"},
    {"CallUnknownKey",
     WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing", "op": "Fire", "when": 1}])"),
     kThing + ".onFire[0]: unknown key 'when' in a call"},
    {"CallWithoutOp", WithThing(R"("onFire": [{"target": "A", "type": "TestCoreThing"}])"),
     kThing + ".onFire[0]: a call needs \"target\", \"type\" and \"op\""},
    {"CallsNotAnArray", WithThing(R"("onFire": {"target": "A"})"),
     kThing + ".onFire: expected an array of calls, found an object"},
    {"MissingName", WithObject(R"("components": [])"), "broken.json: objects[0]: an object needs a \"name\" text"},
    {"NameNotText", WithObject(R"("name": 3)"), "broken.json: objects[0]: an object needs a \"name\" text"},
    {"EmptyName", WithObject(R"("name": "")"), "broken.json: objects[0]: object names are not empty and hold no '/'"},
    {"NameWithSlash", WithObject(R"("name": "A/B")"),
     "broken.json: objects[0]: object names are not empty and hold no '/'"},
    {"UnknownObjectKey", WithObject(R"("name": "A", "colour": 1)"), "broken.json: objects[0]: unknown key 'colour'"},
    {"ActiveNotBool", WithObject(R"("name": "A", "active": 1)"),
     "broken.json: objects[0] \"A\".active: expected a bool, found an integer"},
    {"TagNotText", WithObject(R"("name": "A", "tag": 1)"),
     "broken.json: objects[0] \"A\".tag: expected a text, found an integer"},
    {"PositionNotAVector", WithObject(R"("name": "A", "position": "here")"),
     "broken.json: objects[0] \"A\".position: expected [x, y, z]"},
    {"ScaleWithNull", WithObject(R"("name": "A", "scale": [1, null, 1])"),
     "broken.json: objects[0] \"A\".scale: expected [x, y, z], found null"},
    {"BothRotations", WithObject(R"("name": "A", "rotation": [0, 90, 0], "localRotation": [0, 0, 0, 1])"),
     "broken.json: objects[0] \"A\": give \"rotation\" or \"localRotation\", not both"},
    {"ZeroQuaternion", WithObject(R"("name": "A", "localRotation": [0, 0, 0, 0])"),
     "broken.json: objects[0] \"A\".localRotation: a quaternion of length zero is no rotation"},
    {"ShortRotation", WithObject(R"("name": "A", "localRotation": [0, 1])"),
     "broken.json: objects[0] \"A\".localRotation: expected a quaternion [x, y, z, w] or Euler angles [x, y, z]"},
    {"ChildrenNotAnArray", WithObject(R"("name": "A", "children": 3)"),
     "broken.json: objects[0] \"A\": expected an array of objects, found an integer"},
    {"ChildNotAnObject", WithObject(R"("name": "A", "children": [[]])"),
     "broken.json: objects[0] \"A\".children[0]: expected an object, found an array"},
    {"NestedTooDeep", Nested(70), ": objects nested deeper than 64", Match::Suffix},
    {"ObjectsNotAnArray", R"({"objects": {}})", "broken.json: top level: expected an array of objects, found an object"},
    {"TopLevelArray", "[]", "broken.json: top level: a scene file holds one JSON object"},
    {"TopLevelText", "\"scene\"", "broken.json: top level: a scene file holds one JSON object"},
    {"UnknownTopKey", R"({"things": []})", "broken.json: top level: unknown key 'things'"},
    {"MalformedJson", R"({"objects": [)",
     "broken.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 14: syntax error "
     "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"MalformedOnLaterLine", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "broken.json: not valid JSON: "
     "[json.exception.parse_error.101] parse error at line 2, column 16: syntax error while parsing object key - "
     "unexpected '}'; expected string literal"},
    {"EmptyText", "", "broken.json: not valid JSON: ", Match::Prefix},
    {"BadUtf8", "{\"objects\": [{\"name\": \"\xff\"}]}", "broken.json: not valid JSON: ", Match::Prefix},
    {"EnumAboveItsRange", WithObject(R"("name": "A", "components": [{"type": "Label", "alignment": 9}])"),
     "broken.json: objects[0] \"A\".components[0] (Label).alignment: enumeration value 9 out of range (0 to 8)"},
    {"EnumBelowItsRange", WithObject(R"("name": "A", "components": [{"type": "Image", "fillMethod": -1}])"),
     "broken.json: objects[0] \"A\".components[0] (Image).fillMethod: enumeration value -1 out of range (0 to 2)"},
    {"DuplicateObjectKey", WithObject(R"("name": "A", "name": "B")"),
     "broken.json: not valid JSON: duplicate key \"name\" in objects[0]"},
    {"DuplicateField", WithThing(R"("count": 1, "count": 2)"),
     "broken.json: not valid JSON: duplicate key \"count\" in objects[0].components[0]"},
    {"NumberTooBig", WithThing(R"("speed": 1e400)"),
     "broken.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
};

class CoreBrokenSceneFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(CoreBrokenSceneFile, ClearErrorAndTheCurrentSceneStays) {
  const BrokenCase& c = GetParam();
  World w;
  SceneManager& scenes = w.engine.scenes();
  // Gives the failed load something to damage: an active scene with a live component.
  scenes.LoadSceneFromText("Keep", R"({"objects": [{"name": "Stay", "components": [{"type": "TestCoreThing"}]}]})",
                           "keep.json");
  // A Ref turns empty when its component is destroyed, so it can be asked about later, where a
  // plain pointer could not.
  Ref<Thing> kept(scenes.Active()->Find("Stay")->GetComponent<Thing>());
  // Taken after Keep is loaded, as the Thing in that scene has already counted itself.
  const int awakes = g_awakes;
  // Stays in place if nothing is thrown. It matches no row, so a broken file that loads without
  // complaint fails the comparison.
  std::string error = "(no error)";
  // Catches SceneError alone; an exception of another type, such as one of the JSON library,
  // escapes and fails the test.
  try {
    scenes.LoadSceneFromText("Broken", c.text, "broken.json");
  } catch (const SceneError& e) {
    error = e.what();
  }
  switch (c.match) {
    case Match::Exact: EXPECT_EQ(error, c.error); break;
    // substr cuts at the end of a shorter string, so a message that is too short compares unequal
    // and does not throw.
    case Match::Prefix: EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error; break;
    case Match::Suffix:
      // The length must be checked first: the sizes are unsigned, so for a shorter message the
      // subtraction would wrap to a huge offset and substr would throw.
      EXPECT_TRUE(error.size() >= c.error.size() && error.substr(error.size() - c.error.size()) == c.error) << error;
      // Searching backwards from position 0 can match at the start only, so this means "begins
      // with". Together with the suffix it checks both ends of the place and leaves out the long
      // middle.
      EXPECT_EQ(error.rfind("broken.json: objects[0] \"n\".children[0] \"n\"", 0), 0u) << error;
      break;
  }
  EXPECT_EQ(scenes.ActiveSceneName(), "Keep");
  // Keep has replaced the scene that World creates, so one is the full count. Two would mean that
  // a half-built Broken was left beside it.
  EXPECT_EQ(scenes.Loaded().size(), 1u);
  EXPECT_EQ(g_awakes, awakes) << "nothing of the broken file was created";
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->IsActiveAndEnabled());
  // Kept was awake but not started before the failed load. Reaching Start now shows that the
  // engine still runs the old scene and not just holds it.
  w.engine.Step(kDt);
  EXPECT_TRUE(kept->Started());
}

// Names each test by its row instead of its index, so a failure reads as .../UnknownField and a
// single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Core, CoreBrokenSceneFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene files on disk, loaded by name at the end of the frame.
class CoreSceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: test runs of other checkouts share the temporary folder.
    // A parameterised test's name holds a '/': one folder per test, not two.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    folder_ = std::filesystem::path(::testing::TempDir()) / ("core_scenes_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::create_directories(folder_);
    Write("first", R"({"objects": [{"name": "One", "components": [{"type": "TestCoreThing", "count": 1}]}]})");
    Write("second", R"({"objects": [{"name": "Two", "components": [{"type": "TestCoreThing", "count": 2}]}]})");
    // Differs from "second" in that its count is text, so it is valid JSON and fails at the field,
    // after objects and components have been read.
    Write("broken", R"({"objects": [{"name": "Two", "components": [{"type": "TestCoreThing", "count": "2"}]}]})");
    w_.engine.scenes().SetSceneFolder(folder_);
    // Files a scene folder should not hold; reading none of them may block or
    // eat memory.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.json").c_str(), 0600), 0);
    // A directory that carries the name of a scene file, so that asking for the scene "folder"
    // finds something that exists but cannot be read as one.
    std::filesystem::create_directory(folder_ / "folder.json");
    // The text is a valid empty scene, so only the check of the size can refuse this file once it
    // has been stretched to one byte over the limit.
    Write("huge", "{}");
    ASSERT_EQ(::truncate(PathOf("huge").c_str(), SceneManager::kMaxSceneFileBytes + 1), 0);  // sparse
    // Lies beside the scene folder, not in it, and starts with that folder's name so that tests
    // running at the same time do not share it.
    std::ofstream(folder_.parent_path() / (folder_.filename().string() + "_secret.json")) << R"({"secret": 1})";
    // "outside" is a proper scene name and its path lies in the folder. Only following the link
    // shows that the content is somewhere else.
    std::filesystem::create_symlink(folder_.parent_path() / (folder_.filename().string() + "_secret.json"),
                                    folder_ / "outside.json");
  }
  // The file beside the folder needs its own removal: remove_all deletes the symbolic link but
  // does not follow it.
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    std::filesystem::remove(folder_.parent_path() / (folder_.filename().string() + "_secret.json"));
  }
  // Replaces the whole file if it exists. The stream is a temporary, so it is flushed and closed
  // at the end of the statement, and a load on the next line reads the full text.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / (name + ".json"), std::ios::binary) << text;
  }
  // Must build the same text as the loader does for its messages, since the expected errors put it
  // in place of {path}.
  std::string PathOf(const std::string& name) const { return (folder_ / (name + ".json")).string(); }

  std::filesystem::path folder_;
  World w_;
};

TEST_F(CoreSceneLoading, LoadsByNameAtTheEndOfTheFrame) {
  SceneManager& scenes = w_.engine.scenes();
  scenes.LoadSceneNow("first");
  EXPECT_EQ(scenes.ActiveSceneName(), "first");
  Thing* one = scenes.Active()->Find("One")->GetComponent<Thing>();
  Ref<Thing> oneRef(one);
  bool sawSecondDuringTheFrame = false;
  auto listening = one->onFire.Connect([&] { sawSecondDuringTheFrame = scenes.ActiveSceneName() == "second"; });
  // Only queues the request. The scene that asked for it goes on running until the frame ends, so
  // code after this call can still use its objects.
  scenes.LoadScene("second");
  EXPECT_TRUE(scenes.HasPending());
  one->onFire.Invoke();
  EXPECT_FALSE(sawSecondDuringTheFrame);
  EXPECT_EQ(scenes.ActiveSceneName(), "first");
  // The swap comes at the end of this Step. From here on the pointer "one" is dangling and only
  // oneRef may be asked.
  w_.engine.Step(kDt);
  EXPECT_EQ(scenes.ActiveSceneName(), "second");
  EXPECT_FALSE(oneRef) << "the old scene is gone";
  Thing* two = scenes.Active()->Find("Two")->GetComponent<Thing>();
  EXPECT_TRUE(two->Awoken());
  // The new scene arrives after the frame has done its starts, so it is awake but must wait for
  // the next Step.
  EXPECT_FALSE(two->Started()) << "starts on the next frame";
  w_.engine.Step(kDt);
  EXPECT_TRUE(two->Started());
}

// A scene loaded again builds afresh each time and follows its file: an edit
// between two loads (a tool saving it, a broken save) is what the next load sees.
TEST_F(CoreSceneLoading, LoadingAgainFollowsTheFileOnDisk) {
  SceneManager& scenes = w_.engine.scenes();
  // Looks the object up on each call, because a load replaces the objects and a pointer kept from
  // before would dangle.
  auto count = [&] { return scenes.Active()->Find("One")->GetComponent<Thing>()->count; };
  scenes.LoadSceneNow("first");
  Ref<Thing> before(scenes.Active()->Find("One")->GetComponent<Thing>());
  scenes.LoadSceneNow("first");
  EXPECT_FALSE(before) << "a new scene, not the old one kept";
  EXPECT_EQ(count(), 1);
  Write("first", R"({"objects": [{"name": "One", "components": [{"type": "TestCoreThing", "count": 7}]}]})");
  scenes.LoadSceneNow("first");
  EXPECT_EQ(count(), 7);
  // Leaves "first" before its file is edited, so the next load of it comes from a scene that is
  // not active; the edit must still be seen.
  scenes.LoadSceneNow("second");
  Write("first", R"({"objects": [{"name": "One", "components": [{"type": "TestCoreThing", "count": 8}]}]})");
  scenes.LoadSceneNow("first");
  EXPECT_EQ(count(), 8) << "changed while another scene was loaded";
  // The same text without its last two characters, the "]}" that close the list and the file.
  Write("first", R"({"objects": [{"name": "One", "components": [{"type": "TestCoreThing", "count": 8}]})");
  EXPECT_THROW(scenes.LoadSceneNow("first"), SceneError) << "a broken save is not hidden by the last good one";
  // The failed load leaves the scene from the load before it in place, still with its 8.
  EXPECT_EQ(count(), 8);
}

// The scene is the name handed to LoadScene. The error may hold {folder} as well as {path}; both
// are known only when a test runs, so the test fills them in.
struct FailedLoad {
  const char* name;
  std::string scene;
  std::string error;  // with {path} for the scene's file
};
void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, since the latter brings in ::testing::Test a
// second time beside the one from CoreSceneLoading.
class CoreFailedSceneLoad : public CoreSceneLoading, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(CoreFailedSceneLoad, KeepsTheCurrentSceneAndLogs) {
  const FailedLoad& c = GetParam();
  SceneManager& scenes = w_.engine.scenes();
  scenes.LoadSceneNow("first");
  Ref<Thing> one(scenes.Active()->Find("One")->GetComponent<Thing>());
  // Created after the good load, so that it holds just what the failing load writes.
  LogCapture log;
  Lines failed;
  auto listening = scenes.onLoadFailed.Connect([&](const std::string& name) { failed.push_back(name); });
  // The load happens later, inside Step, where the caller cannot catch an exception. The failure
  // is therefore reported through onLoadFailed and the log.
  scenes.LoadScene(c.scene);
  w_.engine.Step(kDt);
  EXPECT_EQ(failed, (Lines{c.scene}));
  std::string expected = c.error;
  // 6 is the length of "{path}", as 8 is that of "{folder}" below. Rows without a placeholder are
  // left as they are.
  if (auto at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, PathOf(c.scene));
  if (auto at = expected.find("{folder}"); at != std::string::npos) expected.replace(at, 8, folder_.string());
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{expected}));
  EXPECT_EQ(scenes.ActiveSceneName(), "first");
  EXPECT_TRUE(one);
  EXPECT_TRUE(one->IsActiveAndEnabled());
  // The failed request must be dropped. If it stayed queued, the next frame would try it again and
  // log a second entry, which the last check would catch.
  EXPECT_FALSE(scenes.HasPending());
  w_.engine.Step(kDt);
  EXPECT_EQ(log.Entries().size(), 1u) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreFailedSceneLoad,
    ::testing::Values(
        FailedLoad{"Broken", "broken",
                   "{path}: objects[0] \"Two\".components[0] (TestCoreThing).count: expected an integer, found a text"},
        FailedLoad{"Missing", "missing", "No scene named 'missing' ({path} not found)"},
        FailedLoad{"Fifo", "fifo", "{path}: not a regular file"},
        FailedLoad{"Directory", "folder", "{path}: is a directory"},
        FailedLoad{"TooLarge", "huge", "{path}: larger than 64 MB"},
        FailedLoad{"SymlinkOutOfTheFolder", "outside", "{path}: outside the folder {folder}"},
        FailedLoad{"PathInName", "../first", "Not a scene name: '../first'"},
        FailedLoad{"EmptyName", "", "Not a scene name: ''"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
