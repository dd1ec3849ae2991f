// The designer's view of a type: bounds that clamp where a designer sets a
// value (and only there), hidden fields, values inside records, default
// arguments, menu commands, and the text that describes it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {

struct Knob {
  float level = 0.5f;
  std::string name = "k";
};
// A key that is absent leaves the member as it was, so a partial record changes just the parts it
// names.
void from_json(const json& j, Knob& k) {
  if (auto it = j.find("level"); it != j.end()) k.level = it->get<float>();
  if (auto it = j.find("name"); it != j.end()) k.name = it->get<std::string>();
}
void to_json(json& j, const Knob& k) { j = {{"level", k.level}, {"name", k.name}}; }

// The initial values below are also the defaults printed in the expected description further down,
// so changing one means changing that text too.
class DesignerProbe : public Component {
 public:
  float speed = 1;
  int count = 3;
  Vec2 span{0, 1};
  float limit = 5;
  float blend = 1;
  std::string title = "t";
  Knob knob;
  std::vector<Knob> knobs{Knob{}, Knob{}};
  int seed = 0;

  // Counts designer edits: one per accepted SetFieldValue, clamped or not, and none for a refused
  // one.
  int changed = 0;
  std::vector<float> aims;
  void OnDesignerChanged() override { ++changed; }
  void Aim(float v) { aims.push_back(v); }
  // The returned text becomes the report of the menu command; Clear returns nothing and so reports
  // an empty string.
  std::string Reseed() {
    seed = 42;
    return "seed 42";
  }
  void Clear() { seed = 0; }
};

}  // namespace

// Order matters in this chain: Min, Range, Slider, Tooltip, Ordered, MaxField and Hidden apply to
// the Field or Member just before them, and Default to the Op before it. The third argument of
// Field opens a group that lasts until the next one, so count and span also fall under Motion. A
// Member after a list field covers its elements, as in knobs[1].level.
QS_COMPONENT(DesignerProbe, "DesignerProbe") {
  t.RunsInEditor()
      .Field("speed", &DesignerProbe::speed, "Motion")
      .Tooltip("How fast.\nTwo lines.")
      .Min(0.01)
      .Field("count", &DesignerProbe::count)
      .Range(0, 10)
      .Field("span", &DesignerProbe::span)
      .Ordered()
      .Field("limit", &DesignerProbe::limit, "Blend")
      .Field("blend", &DesignerProbe::blend)
      .Min(0)
      .MaxField("limit")
      .Field("title", &DesignerProbe::title)
      .Field("knob", &DesignerProbe::knob)
      .Member("level", &Knob::level)
      .Slider(0, 1)
      .Tooltip("Inside the record.")
      .Field("knobs", &DesignerProbe::knobs)
      .Member("level", &Knob::level)
      .Range(0, 1)
      .Field("seed", &DesignerProbe::seed)
      .Hidden()
      .Op("Aim", &DesignerProbe::Aim)
      .Default(2.5f)
      .Menu("Reseed Now", &DesignerProbe::Reseed)
      .Menu("Forget Seed", &DesignerProbe::Clear);
}

namespace {

// The engine is in edit mode because menu commands are refused in play. It is declared first,
// since the members after it are built from it.
class Designer : public ::testing::Test {
 protected:
  Engine engine{Engine::Mode::Edit};
  Scene& scene = engine.scenes().CreateScene("Designer");
  Object* object = scene.CreateRoot("Probe");
  DesignerProbe* probe = object->AddComponent<DesignerProbe>();
};

}  // namespace

TEST_F(Designer, SettingAValueClampsItToItsBoundsAndSaysSo) {
  struct Case {
    std::string field;
    json value;
    json stored;
    std::vector<std::string> clamped;
  };
  // The stored speed is compared with 0.01f and not 0.01, because the field is a float and its
  // nearest value to 0.01 differs from the double's. For span the minimum wins: [2,1] keeps 2 and
  // raises the maximum to [2,2]. The upper bound of blend is read from the probe's limit, still at
  // its initial 5, so 7 becomes 5. A clamp inside a record or list reports the full path of the
  // value, index included.
  const std::vector<Case> cases = {
      {"speed", 0.5, 0.5, {}},
      {"speed", 0.0, 0.01f, {"speed: 0 is below the minimum 0.01, set to 0.01"}},
      {"speed", 0, 0.01f, {"speed: 0 is below the minimum 0.01, set to 0.01"}},  // typed as an integer
      {"count", 12, 10, {"count: 12 is above the maximum 10, set to 10"}},
      {"count", -1, 0, {"count: -1 is below the minimum 0, set to 0"}},
      {"span", json::array({2, 1}), json::array({2, 2}), {"span: max 1 is below min 2, set to 2"}},
      {"blend", 7, 5, {"blend: 7 is above the maximum 5, set to 5"}},  // bound by `limit`
      {"knob.level", 3, 1, {"knob.level: 3 is above the maximum 1, set to 1"}},
      {"knob",
       json{{"level", -2}, {"name", "a"}},
       json{{"level", 0}, {"name", "a"}},
       {"knob.level: -2 is below the minimum 0, set to 0"}},
      {"knobs",
       json::array({json{{"level", 0.25}, {"name", "x"}}, json{{"level", 9}, {"name", "y"}}}),
       json::array({json{{"level", 0.25}, {"name", "x"}}, json{{"level", 1}, {"name", "y"}}}),
       {"knobs[1].level: 9 is above the maximum 1, set to 1"}},
      {"title", "nuovo", "nuovo", {}},
  };
  for (const Case& c : cases) {
    // The probe is shared by the cases, so the count is compared with its value just before the
    // call.
    const int before = probe->changed;
    const FieldSetResult r = SetFieldValue(*probe, c.field, c.value);
    ASSERT_TRUE(r.ok) << c.field << ": " << r.error;
    EXPECT_EQ(r.clamped, c.clamped) << c.field;
    EXPECT_EQ(r.value, c.stored) << c.field;
    EXPECT_EQ(probe->changed, before + 1) << c.field << ": the component hears of the change";
  }
  // Reads the component itself, to show that the clamped values were written and not merely
  // returned.
  EXPECT_FLOAT_EQ(probe->knobs[1].level, 1);
  EXPECT_EQ(probe->span, (Vec2{2, 2}));
}

TEST_F(Designer, HiddenUnknownAndIllTypedValuesAreRefusedAndChangeNothing) {
  struct Case {
    std::string field;
    json value;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"seed", 5, "DesignerProbe.seed is hidden from the designer"},
      {"nope", 5, "DesignerProbe has no field \"nope\""},
      {"knob.nope", 5, "DesignerProbe.knob has no member \"nope\""},
      {"count", "tre", "DesignerProbe.count: top level: expected an integer, found a text"},
  };
  for (const Case& c : cases) {
    const FieldSetResult r = SetFieldValue(*probe, c.field, c.value);
    EXPECT_FALSE(r.ok) << c.field;
    EXPECT_EQ(r.error, c.error) << c.field;
  }
  // The initial values still stand, and no change was announced for the four refusals.
  EXPECT_EQ(probe->seed, 0);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->changed, 0);
}

TEST_F(Designer, LoadingKeepsAStoredValueAsWrittenOutsideItsBounds) {
  // Each number breaks a bound that SetFieldValue would enforce: speed -3 is under 0.01, count 99
  // is over 10 and knob.level 4 is over 1. Loading must keep them, or opening a scene would alter
  // its data.
  Scene& loaded = engine.scenes().LoadSceneFromText(
      "Bounds", R"({"objects": [{"name": "P", "components": [{"type": "DesignerProbe", "speed": -3, "count": 99,
          "knob": {"level": 4, "name": "z"}}]}]})",
      "bounds.json");
  auto* p = loaded.Find("P")->GetComponent<DesignerProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, -3);
  EXPECT_EQ(p->count, 99);
  EXPECT_FLOAT_EQ(p->knob.level, 4);
}

TEST_F(Designer, AnOperationCalledWithoutArgumentTakesItsDefault) {
  ASSERT_TRUE(CallOperation(*probe, "Aim"));
  ASSERT_TRUE(CallOperation(*probe, "Aim", Arg{0.75f}));
  // The first call gets the registered default 2.5, the second its own 0.75. Both are exact in
  // binary, so comparing floats for equality holds.
  EXPECT_EQ(probe->aims, (std::vector<float>{2.5f, 0.75f}));
}

TEST_F(Designer, MenuCommandsRunByCaptionAndReport) {
  const TypeInfo& type = *probe->Type();
  // Stops here on null, because the result of the same lookup is dereferenced below.
  ASSERT_NE(type.FindMenu("Reseed Now"), nullptr);
  EXPECT_EQ(type.FindMenu("reseed now"), nullptr) << "captions match exactly";
  EXPECT_EQ(type.FindMenu("Reseed Now")->run(*probe), "seed 42");
  EXPECT_EQ(probe->seed, 42);
  EXPECT_EQ(type.FindMenu("Forget Seed")->run(*probe), "");
  EXPECT_EQ(probe->seed, 0);
}

TEST_F(Designer, TheDescriptionShowsEveryFieldInOrderWithItsMetadata) {
  // DescribeType sees the type and no component, so the values are the type's defaults. A group
  // heading stands before the first field of its group, members are indented under their record,
  // and later tooltip lines align with the text after the opening quote. The entry knobs.level has
  // no value, since it describes all elements of the list. A bound taken from another field shows
  // that field's name: "0 to limit".
  const std::string expected =
      "DesignerProbe\n"
      "fields:\n"
      "  [Motion]\n"
      "  speed : float = 1  (minimum 0.01)\n"
      "      \"How fast.\n"
      "       Two lines.\"\n"
      "  count : int = 3  (0 to 10)\n"
      "  span : vec2 = [0,1]  (max at least min)\n"
      "  [Blend]\n"
      "  limit : float = 5\n"
      "  blend : float = 1  (0 to limit)\n"
      "  title : text = \"t\"\n"
      "  knob : record = {\"level\":0.5,\"name\":\"k\"}\n"
      "    knob.level : float = 0.5  (slider 0 to 1)\n"
      "        \"Inside the record.\"\n"
      "  knobs : array = [{\"level\":0.5,\"name\":\"k\"},{\"level\":0.5,\"name\":\"k\"}]\n"
      "    knobs.level : float  (0 to 1)\n"
      "  seed : int = 0  hidden from the designer\n"
      "operations:\n"
      "  Aim(float = 2.5)\n"
      "menu:\n"
      "  \"Reseed Now\"\n"
      "  \"Forget Seed\"\n";
  EXPECT_EQ(DescribeType(*probe->Type()), expected);
}

TEST_F(Designer, TheConsoleHelpsSetsAndRunsMenuCommands) {
  LogCapture log;
  struct Case {
    std::string line;
    bool ok;
    std::string message;
  };
  // The lines run in order on one probe, and the checks after the loop rely on it: count goes to 4
  // and then from 40 to 10, and seed goes to 42 and back to 0. A hidden field refuses set, yet a
  // menu command may still change it.
  const std::vector<Case> cases = {
      {"set DesignerProbe.count 4", true, "set DesignerProbe.count = 4 on Probe"},
      {"set Probe:DesignerProbe.count 40", true,
       "set DesignerProbe.count = 10 on Probe\nclamped count: 40 is above the maximum 10, set to 10"},
      {"set DesignerProbe.knob.level 0.25", true, "set DesignerProbe.knob.level = 0.25 on Probe"},
      {"set DesignerProbe.title due parole", true, "set DesignerProbe.title = \"due parole\" on Probe"},
      {"set DesignerProbe.seed 3", false, "DesignerProbe.seed is hidden from the designer"},
      {"set DesignerProbe.count", false, "expected set [Path:]Type.field VALUE"},
      {"menu DesignerProbe \"Reseed Now\"", true, "ran DesignerProbe \"Reseed Now\" on Probe\nseed 42"},
      {"menu Probe:DesignerProbe \"Forget Seed\"", true, "ran DesignerProbe \"Forget Seed\" on Probe"},
      {"menu DesignerProbe \"Nope\"", false,
       "DesignerProbe has no menu command \"Nope\" (it has \"Reseed Now\", \"Forget Seed\")"},
      {"DesignerProbe.Aim", true, "called DesignerProbe.Aim(2.5) on Probe"},
  };
  for (const Case& c : cases) {
    const ConsoleResult r = RunConsoleCommand(engine, c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(r.message, c.message) << c.line;
  }
  EXPECT_EQ(probe->count, 10);
  EXPECT_EQ(probe->title, "due parole");
  EXPECT_EQ(probe->seed, 0);
  EXPECT_EQ(probe->aims, (std::vector<float>{2.5f}));
  // The result message holds two lines, but in the log the clamp notice carries its own "console:
  // " prefix.
  EXPECT_TRUE(log.Contains("console: clamped count: 40 is above the maximum 10, set to 10"));

  const ConsoleResult help = RunConsoleCommand(engine, "help");
  EXPECT_TRUE(help.ok);
  // The list also depends on what other types are registered in the program, so just its heading
  // and this type are looked for.
  EXPECT_NE(help.message.find("types with operations (help Type for one): "), std::string::npos);
  EXPECT_NE(help.message.find("DesignerProbe"), std::string::npos);
  const ConsoleResult one = RunConsoleCommand(engine, "help DesignerProbe");
  EXPECT_TRUE(one.ok);
  // The console's text lacks the final line break that DescribeType ends with.
  EXPECT_EQ(one.message + "\n", DescribeType(*probe->Type()));
  EXPECT_EQ(RunConsoleCommand(engine, "help Nessuno").message, "unknown type \"Nessuno\"");
}

TEST(DesignerConsole, MenuCommandsRunOnlyInEditMode) {
  Engine engine;  // play
  Scene& scene = engine.scenes().CreateScene("Play");
  auto* probe = scene.CreateRoot("Probe")->AddComponent<DesignerProbe>();
  const ConsoleResult r = RunConsoleCommand(engine, "menu DesignerProbe \"Reseed Now\"");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "menu commands run in edit mode (--edit)");
  // The refusal must come before the command runs; otherwise Reseed would have left 42 here.
  EXPECT_EQ(probe->seed, 0);
}
