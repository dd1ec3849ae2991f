// Tool hooks, engine modes and former field names in scene files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

using namespace eng;
using core_test::Note;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

// Journals every hook under its own label.
class HookProbe : public Component {
 public:
  // Tests that hold several probes overwrite this after attaching, so that journal lines can be
  // told apart.
  std::string label = "probe";
  float gain = 1;

 protected:
  void OnDesignerChanged() override { Note(label + " designer"); }
  void OnEditorReset() override { Note(label + " reset"); }
  void OnAnimationApplied() override { Note(label + " animated"); }
};
class EditorHookProbe : public HookProbe {};
class DerivedEditorHookProbe : public EditorHookProbe {};

// Alias takes the former name first and the current one second. "loop" names itself as current,
// but no such field exists, so loading it must end in the unknown-field error.
QS_COMPONENT(HookProbe, "TestHookProbe") {
  t.Field("label", &HookProbe::label).Field("gain", &HookProbe::gain).Alias("volume", "gain").Alias("loop", "loop");
}
QS_COMPONENT(EditorHookProbe, "TestEditorHookProbe") { t.Base<HookProbe>().RunsInEditor(); }
// Sets no RunsInEditor of its own: the edit mode test expects its hooks to be heard, so the flag
// has to come down from the base type.
QS_COMPONENT(DerivedEditorHookProbe, "TestDerivedEditorHookProbe") { t.Base<EditorHookProbe>(); }

// The call order is part of the expected journals: designer, reset, animated.
void RaiseAll(Component& c) {
  NotifyDesignerChanged(c);
  NotifyEditorReset(c);
  NotifyAnimationApplied(c);
}

TEST(CoreHooks, EachNotifyRaisesItsOwnHookInPlay) {
  World w;
  EXPECT_TRUE(w.engine.IsPlaying());
  auto* probe = w.scene.CreateRoot("P")->AddComponent<HookProbe>();
  RaiseAll(*probe);
  EXPECT_EQ(w.journal.lines, (Lines{"probe designer", "probe reset", "probe animated"}));
}

// Engine::SetMode is called before any component exists, and "plain" must leave no line in the
// journal although the same three notifications are sent to it.
TEST(CoreHooks, InEditModeOnlyTypesThatRunInTheEditorHearThem) {
  World w;
  w.engine.SetMode(Engine::Mode::Edit);
  EXPECT_FALSE(w.engine.IsPlaying());
  EXPECT_EQ(w.engine.mode(), Engine::Mode::Edit);
  Object* o = w.scene.CreateRoot("P");
  auto* plain = o->AddComponent<HookProbe>();
  auto* editor = o->AddComponent<EditorHookProbe>();
  auto* derived = o->AddComponent<DerivedEditorHookProbe>();
  plain->label = "plain";
  editor->label = "editor";
  derived->label = "derived";
  // The casts give the braced list a single element type; three different pointer types could not
  // be deduced.
  for (Component* c : {static_cast<Component*>(plain), static_cast<Component*>(editor), static_cast<Component*>(derived)})
    RaiseAll(*c);
  EXPECT_EQ(w.journal.lines, (Lines{"editor designer", "editor reset", "editor animated", "derived designer",
                                    "derived reset", "derived animated"}));
}

TEST(CoreHooks, AnEngineBuiltInEditModeSaysSo) {
  Engine edit(Engine::Mode::Edit);
  EXPECT_FALSE(edit.IsPlaying());
  Engine play;
  EXPECT_TRUE(play.IsPlaying());
}

struct AliasCase {
  const char* name;
  const char* fields;
  float gain;          // read back when the load succeeds
  const char* error;   // empty: the load succeeds
};

const AliasCase kAliasCases[] = {
    {"CurrentName", R"("gain": 0.5)", 0.5f, ""},
    {"FormerName", R"("volume": 0.25)", 0.25f, ""},
    {"BothNames", R"("gain": 0.5, "volume": 0.25)", 0, "alias.json: objects[0] \"P\".components[0] (TestHookProbe): "
                                                      "field 'gain' of TestHookProbe given twice (once by a former name)"},
    {"FormerNameOfADerivedType", R"("volume": 0.75)", 0.75f, ""},
    {"AliasToAMissingField", R"("loop": true)", 0, "alias.json: objects[0] \"P\".components[0] (TestHookProbe): "
                                                   "unknown field 'loop' of TestHookProbe"},
};

class CoreFieldAlias : public ::testing::TestWithParam<AliasCase> {};

TEST_P(CoreFieldAlias, FormerNamesReadIntoTheCurrentField) {
  const AliasCase& c = GetParam();
  // The case name alone selects the component type, so renaming that case here or in the table
  // would quietly load the base type instead.
  const std::string type = std::string(c.name) == "FormerNameOfADerivedType" ? "TestEditorHookProbe" : "TestHookProbe";
  World w;
  // Wraps the case's fields in a one-object scene. CurrentName gives {"objects": [{"name": "P",
  // "components": [{"type": "TestHookProbe", "gain": 0.5}]}]}.
  const std::string text = std::string(R"({"objects": [{"name": "P", "components": [{"type": ")") + type + "\", " +
                           c.fields + "}]}]}";
  std::string error;
  try {
    Scene& s = w.engine.scenes().LoadSceneFromText("Alias", text, "alias.json");
    // Asking for HookProbe also finds the derived probe, so one check serves both types.
    EXPECT_FLOAT_EQ(s.Find("P")->GetComponent<HookProbe>()->gain, c.gain);
  } catch (const SceneError& e) {
    error = e.what();
  }
  // Runs for both outcomes. Without an exception the string stays empty, so a case that should
  // fail but loads is caught here too.
  EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreFieldAlias, ::testing::ValuesIn(kAliasCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreFieldAlias, FieldsAreWrittenUnderTheirCurrentName) {
  const TypeInfo* type = Registry::Get().Find("TestHookProbe");
  // Stops the test on a missing type, because the next line dereferences the pointer.
  ASSERT_NE(type, nullptr);
  json defaults = type->Defaults();
  EXPECT_TRUE(defaults.contains("gain"));
  EXPECT_FALSE(defaults.contains("volume"));
}

}  // namespace
