// The characters' hot paths, each beside its baseline:
// - the voice analysis of one character's frame (window, FFT, bands) beside
//   the bare real FFT of the same 2048-sample window;
// - the whole face pass (all seven face components) of four characters in a
//   frame, beside the same frame with their meshes and animators only;
// - the animation and IK pass of four characters and four dancers, beside the
//   same frame with the animators switched off.
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <cmath>
#include <memory>
#include <vector>

#include "characters/arm_ik.h"
#include "characters/blendshape_multipliers.h"
#include "characters/character_audio_lip_sync.h"
#include "characters/character_auto_blink.h"
#include "characters/character_emotions.h"
#include "characters/character_eye_copy.h"
#include "characters/character_lip_sync.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

// Times the characters' code with Google Benchmark: the voice cases work on a bare window of
// samples, the others on a Stage, an engine whose scene is built and warmed up before the timing
// loop starts. Stage's constructor loads the shared assets, and Character assembles each figure
// from them, adding the arm target and the face parts as its arguments ask. An iteration on a
// Stage is one whole engine step, so a figure there covers everything the engine does in a frame;
// the difference from the baseline is what tells the cost of a pass.
constexpr float kDt = 1.0f / 60;

// A voiced window: a 140 Hz buzz with formants near 700 and 1200 Hz.
std::vector<float> VoiceWindow(int n, int offset = 0) {
  std::vector<float> w(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // 48000 is also the rate given to AnalyzeWindow and to the voice clip, so the tones keep their
    // stated pitch. 2048 samples last about 43 ms, just under six periods of 140 Hz.
    const float t = static_cast<float>(i + offset) / 48000;
    // The three amplitudes add up to at most 0.36, well inside the -1 to 1 range of audio samples.
    w[static_cast<size_t>(i)] = 0.2f * std::sin(2 * eng::kPi * 140 * t) + 0.1f * std::sin(2 * eng::kPi * 700 * t) +
                                0.06f * std::sin(2 * eng::kPi * 1200 * t);
  }
  return w;
}

void BM_VoiceAnalysis_Baseline(benchmark::State& state) {
  const auto window = VoiceWindow(2048);
  kiss_fftr_cfg cfg = kiss_fftr_alloc(2048, 0, nullptr, nullptr);
  // A real transform of 2048 samples yields 2048 / 2 + 1 = 1025 bins. Plan and buffer are made
  // outside the loop, so the transform alone is timed.
  std::vector<kiss_fft_cpx> out(1025);
  for (auto _ : state) {
    kiss_fftr(cfg, window.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  kiss_fftr_free(cfg);
}
BENCHMARK(BM_VoiceAnalysis_Baseline);

void BM_VoiceAnalysis(benchmark::State& state) {
  const auto window = VoiceWindow(2048);
  // One object serves all iterations, as a component does frame after frame, and its construction
  // stays out of the timing.
  characters::CharacterAudioLipSync lip;
  for (auto _ : state) {
    auto targets = lip.AnalyzeWindow(window.data(), 48000, kDt);
    benchmark::DoNotOptimize(targets);
  }
}
BENCHMARK(BM_VoiceAnalysis);

std::shared_ptr<const eng::Rig> Rig(eng::Engine& engine) {
  return eng::LoadRig(eng::Resources::Of(engine), "rig_presentatore");
}

// Four characters from the host's rig, idling on the bundled controller.
struct Stage {
  // Declared ahead of the engine, so it is made first and destroyed last, spanning the engine's
  // start and shutdown. The scene reference in turn needs the engine made before it.
  eng::LogCapture quiet;
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Banco");
  // Does not hide the namespace of the same name: before `::` the language looks up namespaces and
  // types, not fields.
  std::vector<eng::Object*> characters;
  Stage(bool face, bool dancers) {
    eng::Resources& resources = eng::Resources::Of(engine);
    auto rig = Rig(engine);
    auto ctl = eng::LoadAnimatorController(resources, "ctl_personaggio");
    auto clap = eng::LoadAnimatorController(resources, "ctl_ballerina");
    // Four seconds of the buzz, one clip shared by the characters and looped by their sources, so
    // the voice does not run out in a long run.
    auto voice = eng::AudioClip::FromSamples("voce", 1, 48000, VoiceWindow(48000 * 4));
    for (int i = 0; i < 4; ++i) characters.push_back(Character("Personaggio" + std::to_string(i), rig, ctl, voice, face));
    if (dancers)
      for (int i = 0; i < 4; ++i) {
        eng::Object* d = Character("Ballerina" + std::to_string(i), eng::LoadRig(resources, "rig_ballerina"), clap, nullptr, false);
        // Set before the steps below, so the dancers have had frames to react to it when timing
        // starts.
        d->GetComponent<eng::Animator>()->SetBool("clap", true);
      }
    // Eight untimed frames, about 0.13 s, keep first-frame work out of the measurement.
    for (int i = 0; i < 8; ++i) engine.Step(kDt);
  }
  // Builds both arms from one set of numbers, with x negated for the side starting with 'S'.
  // Positions are local to the parent, so the left arm runs from -0.25 through -0.55 to -0.83 at
  // height 1.35.
  static void Bones(eng::Object* root) {
    eng::Object* s = root->CreateChild("Scheletro");
    eng::Object* head = s->CreateChild("Testa");
    head->transform.SetLocalPosition({0, 1.6f, 0});
    head->CreateChild("OcchioSx");
    head->CreateChild("OcchioDx");
    for (const char* side : {"Sx", "Dx"}) {
      eng::Object* sh = s->CreateChild(std::string("Spalla") + side);
      sh->transform.SetLocalPosition({side[0] == 'S' ? -0.25f : 0.25f, 1.35f, 0});
      eng::Object* el = sh->CreateChild(std::string("Gomito") + side);
      el->transform.SetLocalPosition({side[0] == 'S' ? -0.3f : 0.3f, 0, 0});
      el->CreateChild(std::string("Mano") + side)->transform.SetLocalPosition({side[0] == 'S' ? -0.28f : 0.28f, 0, 0});
    }
  }
  // The rig must be loaded and hold at least one mesh. A null voice leaves out the arm target;
  // callers ask for a face together with a voice.
  eng::Object* Character(const std::string& name, std::shared_ptr<const eng::Rig> rig,
                         std::shared_ptr<const eng::AnimatorController> ctl, std::shared_ptr<const eng::AudioClip> voice,
                         bool face) {
    eng::Object* root = scene.CreateRoot(name);
    root->CreateChild("Corpo")->AddComponent<eng::SkinnedMesh>()->SetSharedMesh(rig->meshes.front());
    Bones(root);
    auto* a = root->AddComponent<eng::Animator>();
    a->rig = rig;
    a->controller = ctl;
    if (voice) {
      eng::Object* target = root->CreateChild("Microfono");
      // About 0.31 from the left shoulder, while the arm is 0.3 + 0.28 = 0.58 long: within reach,
      // but the elbow has to bend.
      target->transform.SetLocalPosition({-0.1f, 1.45f, 0.25f});
      root->AddComponent<characters::ArmIK>()->leftArm.handTarget = eng::Ref<eng::Object>(target);
    }
    // Comes after the arm target, so the face baseline has the ArmIK component too and differs by
    // the face alone.
    if (!face) return root;
    auto* src = root->CreateChild("Voce")->AddComponent<eng::AudioSource>();
    src->playOnAwake = false;
    src->SetLoop(true);
    src->SetClip(voice);
    root->Find("Corpo")->AddComponent<characters::BlendshapeEmphasis>()->mouthEmphasis = 1.2f;
    root->AddComponent<characters::CharacterEyeCopy>();
    root->AddComponent<characters::CharacterEmotions>();
    root->AddComponent<characters::CharacterLipSync>()->openShape = "Jaw_Open";
    root->AddComponent<characters::CharacterAudioLipSync>();
    root->AddComponent<characters::CharacterAutoBlink>();
    root->AddComponent<characters::BlendshapeMultipliers>()->mouth = 1.3f;
    // Takes the finished figure through one frame before the emotion is set and the voice started.
    // It also steps the characters made earlier.
    engine.Step(kDt);
    root->GetComponent<characters::CharacterEmotions>()->SetEmotion(0);
    src->Play();
    return root;
  }
};

void BM_FacePass_Baseline(benchmark::State& state) {
  Stage stage(false, false);
  for (auto _ : state) stage.engine.Step(kDt);
}
BENCHMARK(BM_FacePass_Baseline);

void BM_FacePass(benchmark::State& state) {
  Stage stage(true, false);
  for (auto _ : state) stage.engine.Step(kDt);
}
BENCHMARK(BM_FacePass);

void BM_AnimationPass_Baseline(benchmark::State& state) {
  Stage stage(false, true);
  // Done after the warm-up, so the objects, meshes and poses are in place and just the animators
  // stop. Roots without one are passed over.
  for (auto* a : stage.engine.scenes().Active()->Roots())
    if (auto* animator = a->GetComponent<eng::Animator>()) animator->SetEnabled(false);
  for (auto _ : state) stage.engine.Step(kDt);
}
BENCHMARK(BM_AnimationPass_Baseline);

void BM_AnimationPass(benchmark::State& state) {
  Stage stage(false, true);
  for (auto _ : state) stage.engine.Step(kDt);
}
BENCHMARK(BM_AnimationPass);

}  // namespace
