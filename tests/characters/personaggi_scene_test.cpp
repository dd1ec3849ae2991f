// The "Personaggi" scene as shipped: it loads without a warning, the host
// speaks his clip from its cue file and his mouth shapes change, a contestant
// speaks through her voice, the dancers clap and a dancers' camera is on air.
#include <gtest/gtest.h>

#include <set>

#include "characters/ballerini_camera_controller.h"
#include "characters/character_audio_lip_sync.h"
#include "characters/character_emotions.h"
#include "characters/character_lip_sync.h"
#include "characters/cue_file.h"
#include "engine/anim/animator.h"
#include "engine/anim/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/storage/resources.h"
#include "face_test_support.h"

using namespace face_test;

TEST(PersonaggiScene, TheCharactersTalkEmoteAndTheDancersClap) {
  // Set up before the scene loads, so that warnings from loading count too.
  eng::LogCapture log;
  World w;
  w.engine.scenes().SetSceneFolder(std::string(QS_CONTENT_DIR) + "/scenes");
  eng::Scene& scene = w.engine.scenes().LoadSceneNow("Personaggi");
  eng::Object* host = scene.Find("Presentatore");
  ASSERT_NE(host, nullptr);
  auto* lip = host->GetComponent<characters::CharacterLipSync>();
  std::set<std::string> cues;
  std::vector<float> mouth;
  bool contestantSpoke = false;
  int clapping = 0;
  // 192 frames of 1/64 s: three seconds of the scene.
  for (int f = 0; f < 64 * 3; ++f) {
    w.Step();
    // A set, so a cue held over many frames counts once; "X" counts as one of them.
    cues.insert(lip->CurrentCue());
    mouth.push_back(Weight(host, "V_Open"));
    contestantSpoke = contestantSpoke || scene.Find("Concorrente1")->GetComponent<characters::CharacterAudioLipSync>()->IsSpeaking();
    if (scene.Find("Ballerini/Ballerina1")->GetComponent<eng::Animator>()->CurrentStateName(0) == "Clapping") ++clapping;
    // Every 16th frame, so 192 / 16 = 12 lines, the number checked at the end.
    if (f % 16 == 0)
      eng::Log::Info("Presentatore: cue " + lip->CurrentCue() + ", V_Open " + std::to_string(Weight(host, "V_Open")) +
                     ", Mouth_Open " + std::to_string(Weight(host, "Mouth_Open")));
  }
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
  EXPECT_GE(cues.size(), 5u);  // several mouth shapes, from the cue file
  EXPECT_GT(*std::max_element(mouth.begin(), mouth.end()), 30);
  // The last sample, so the host's line has to end within the three seconds.
  EXPECT_LT(mouth.back(), 1);  // the line is over: the mouth given back
  EXPECT_TRUE(contestantSpoke);
  // More than one second of the three, counted in frames.
  EXPECT_GT(clapping, 64);
  EXPECT_EQ(scene.Find("Concorrente2")->GetComponent<characters::CharacterEmotions>()->CurrentEmotion(), "Felicita");
  eng::VirtualCamera* onAir = eng::VirtualCamera::OnAir(w.engine);
  ASSERT_NE(onAir, nullptr);
  // The first nine letters are the whole word "Ballerini", so any camera whose object name starts
  // with it will do.
  EXPECT_EQ(onAir->object()->name.substr(0, 9), "Ballerini");
  int logged = 0;
  for (auto& e : log.Entries())
    if (e.message.starts_with("Presentatore: cue ")) ++logged;
  EXPECT_EQ(logged, 12);
}

TEST(PersonaggiScene, EveryBundledCueFileIsValid) {
  eng::Engine engine;
  eng::Resources& resources = eng::Resources::Of(engine);
  for (const std::string& name : resources.List("cues")) {
    auto text = resources.LoadText(name);
    // Fatal, since the text is dereferenced on the next line.
    ASSERT_TRUE(text) << name;
    // ReadCueFile reports a bad file by throwing; the name passed in is there for its message.
    EXPECT_NO_THROW(characters::ReadCueFile(*text, name + ".json")) << name;
  }
  // An empty listing would pass the loop above without checking anything, hence a minimum count.
  EXPECT_GE(resources.List("cues").size(), 4u);
}

// The operations scene controls, timeline signals and the console call, by
// name through the registry.
TEST(PersonaggiScene, OperationsByName) {
  eng::LogCapture log;
  World w;
  w.engine.scenes().SetSceneFolder(std::string(QS_CONTENT_DIR) + "/scenes");
  eng::Scene& scene = w.engine.scenes().LoadSceneNow("Personaggi");
  w.Step(2);
  eng::Object* host = scene.Find("Presentatore");
  // An ASSERT in here leaves only the lambda: a missing type or component fails the test, but the
  // calls after it still run. It also keeps a null pointer from being dereferenced. The lambda
  // must return void for ASSERT to compile.
  auto call = [&](eng::Object* o, const char* type, const char* op, eng::Arg arg = {}) {
    const eng::TypeInfo* t = eng::Registry::Get().Find(type);
    ASSERT_NE(t, nullptr) << type;
    eng::Component* c = eng::FindComponent(*o, *t);
    ASSERT_NE(c, nullptr) << type;
    EXPECT_TRUE(eng::CallOperation(*c, op, arg)) << type << "." << op;
  };
  call(host, "CharacterEmotions", "SetEmotion", std::string("Sorpresa"));
  // Index 2 reads back as "Rabbia" below, so the operation takes either a name or a number.
  call(scene.Find("Concorrente1"), "CharacterEmotions", "SetEmotion", 2);  // the same name, by index
  call(host, "CharacterAutoBlink", "BlinkNow");
  call(host, "ArmIK", "SetLeftArm", false);
  call(host, "CharacterLipSync", "StopAudio");
  call(scene.Find("Ballerini"), "BalleriniController", "StopClap");
  // Only the call's success is checked for this one, as for SetLeftArm.
  call(scene.Find("Regia"), "BalleriniCameraController", "Cambia");
  w.Step(5);
  EXPECT_FLOAT_EQ(Weight(host, "Eye_Blink_L"), 100);  // 5/64 s into the blink: shut
  EXPECT_EQ(host->GetComponent<characters::CharacterEmotions>()->CurrentEmotion(), "Sorpresa");
  EXPECT_EQ(scene.Find("Concorrente1")->GetComponent<characters::CharacterEmotions>()->CurrentEmotion(), "Rabbia");
  EXPECT_EQ(host->GetComponent<characters::CharacterLipSync>()->CurrentCue(), "X");
  // The call went to the controller on the parent; its effect is read from a dancer's own
  // animator.
  EXPECT_FALSE(scene.Find("Ballerini/Ballerina2")->GetComponent<eng::Animator>()->GetBool("clap"));
  call(host, "CharacterLipSync", "PlayAudio");
  // 30/64 s, about 0.47 s after the restart, when the host's cue must have left "X".
  w.Step(30);
  EXPECT_NE(host->GetComponent<characters::CharacterLipSync>()->CurrentCue(), "X");
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}
