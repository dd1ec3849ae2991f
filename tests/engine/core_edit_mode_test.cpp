// Edit mode: a scene loads at rest. Only types that run in the editor are
// enabled and get their late pass; nothing awakes, starts, updates or starts
// a routine otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

using namespace eng;
using core_test::Note;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

// Notes before its first wait, so a started routine leaves a line at once and cannot go unseen.
// The co_await is what hands control back; without it the loop would never end.
Routine Forever() {
  for (;;) {
    Note("routine");
    co_await NextFrame();
  }
}

class EditLifeProbe : public Component {
 public:
  std::string label = "plain";
  RoutineHandle routine;

 protected:
  void Awake() override { Note(label + " awake"); }
  void OnEnable() override {
    Note(label + " enable");
    routine = StartRoutine(Forever());
  }
  void Start() override { Note(label + " start"); }
  void Update() override { Note(label + " update"); }
  void LateUpdate() override { Note(label + " late"); }
  void OnDisable() override { Note(label + " disable"); }
};
// Inherits the hooks unchanged, so any difference in the journal comes from RunsInEditor in its
// registration.
class EditorLifeProbe : public EditLifeProbe {};

QS_COMPONENT(EditLifeProbe, "TestEditLifeProbe") {}
QS_COMPONENT(EditorLifeProbe, "TestEditorLifeProbe") { t.Base<EditLifeProbe>().RunsInEditor(); }

TEST(CoreEditMode, ASceneLoadsAtRestAndOnlyEditorTypesRun) {
  World w;
  w.engine.SetMode(Engine::Mode::Edit);
  Object* o = w.scene.CreateRoot("O");
  // Inactive while the probes are added, so that Awake comes after the label is set and notes
  // "editor awake" instead of "plain awake".
  o->SetActive(false);
  o->AddComponent<EditLifeProbe>();
  auto* editor = o->AddComponent<EditorLifeProbe>();
  editor->label = "editor";
  o->SetActive(true);
  w.Step(2);
  o->SetActive(false);
  EXPECT_EQ(w.journal.lines, (Lines{"editor awake", "editor enable", "editor late", "frame 1", "editor late", "frame 2",
                                    "editor disable"}));
  // StartRoutine was called in OnEnable, but in edit mode it gives back an empty handle.
  EXPECT_FALSE(editor->routine);
}

// An editor type may try to start timed effects; none of them starts.
class EditorTimer : public Component {
 public:
  void Ping() { Note("ping"); }

 protected:
  void OnEnable() override {
    // Ping is registered as an operation below, so a missing "ping" line comes from edit mode and
    // not from an unknown name.
    Invoke("Ping", 0);
    tween = Tweens::Float(this, 0, 1, 0.5f, [](float v) { Note("tween " + std::to_string(v)); });
  }
  void LateUpdate() override { Note(tween ? "tween handle" : "no tween"); }

 private:
  TweenHandle tween;
};
QS_COMPONENT(EditorTimer, "TestEditorTimer") { t.RunsInEditor().Op("Ping", &EditorTimer::Ping); }

TEST(CoreEditMode, TweensAndScheduledCallsStartOnlyInPlay) {
  World w;
  w.engine.SetMode(Engine::Mode::Edit);
  w.scene.CreateRoot("T")->AddComponent<EditorTimer>();
  w.Step(2);
  EXPECT_EQ(w.journal.lines, (Lines{"no tween", "frame 1", "no tween", "frame 2"}));
  EXPECT_EQ(TweenManager::Of(w.engine).Count(), 0u);
}

TEST(CoreEditMode, PlayModeRunsEverything) {
  World w;
  Object* o = w.scene.CreateRoot("O");
  o->AddComponent<EditLifeProbe>();
  w.Step();
  // The first "routine" comes from StartRoutine inside OnEnable, which runs up to the first wait;
  // the second comes after Update, when the routine resumes in the same frame.
  EXPECT_EQ(w.journal.lines, (Lines{"plain awake", "plain enable", "routine", "plain start", "plain update", "routine",
                                    "plain late", "frame 1"}));
}

}  // namespace
