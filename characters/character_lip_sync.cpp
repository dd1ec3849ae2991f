/*
 * Turns the playing audio into mouth blendshape weights, by cue letters or by loudness.
 * RefreshBindings loads the cues and finds the shapes to drive; it must run before driving, and
 * LateUpdate repeats it when the mode or the cue file changes. Each frame LateUpdate then picks a
 * target for each binding, eases `current` towards it and writes the result. The first driven
 * frame saves the weights it finds, and ReleaseMouth puts them back when the audio stops, the
 * component is disabled or the bindings are rebuilt.
 */
#include "characters/character_lip_sync.h"

#include <algorithm>
#include <cmath>

#include "characters/source_output.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/text_excerpt.h"

namespace characters {

QS_COMPONENT(CharacterLipSync, "CharacterLipSync") {
  t.Order(1100)
      .Field("audioSource", &CharacterLipSync::audioSource)
      .Field("mode", &CharacterLipSync::mode)
      .Field("renderers", &CharacterLipSync::renderers)
      .Tooltip("Vuoto: cerca tutte le mesh nei figli, anche inattivi.")
      .Field("intensity", &CharacterLipSync::intensity)
      .Range(0, 1)
      .Field("smoothingSeconds", &CharacterLipSync::smoothingSeconds)
      .Min(0.001)
      .Field("openShape", &CharacterLipSync::openShape, "Movimento dal volume (non riconosce i fonemi)")
      .Field("maximumOpening", &CharacterLipSync::maximumOpening, "Movimento dal volume (non riconosce i fonemi)")
      .Range(0, 100)
      .Field("gain", &CharacterLipSync::gain, "Movimento dal volume (non riconosce i fonemi)")
      .Min(0)
      .Field("noiseThreshold", &CharacterLipSync::noiseThreshold, "Movimento dal volume (non riconosce i fonemi)")
      .Range(0, 0.2)
      .Field("rhubarbJson", &CharacterLipSync::rhubarbJson, "Rhubarb: forme fonetiche da JSON")
      .Field("audioOffsetSeconds", &CharacterLipSync::audioOffsetSeconds, "Rhubarb: forme fonetiche da JSON")
      .Tooltip(
          "Secondo dell'AudioSource corrispondente al tempo 0 del JSON. Per l'analisi 20-60 del progetto: 20 se usi "
          "l'audio completo, 0 se usi il ritaglio.")
      .Min(0)
      .Field("visemes", &CharacterLipSync::visemes, "Rhubarb: forme fonetiche da JSON")
      .Member("shapes.weight", &ShapeWeight::weight)
      .Range(0, 100)
      .Op("PlayAudio", &CharacterLipSync::PlayAudio)
      .Op("StopAudio", &CharacterLipSync::StopAudio)
      .Op("RefreshBindings", &CharacterLipSync::RefreshBindings);
}

// A missing key leaves its member as it was; a value of the wrong type throws from get.
void from_json(const nlohmann::json& j, CharacterLipSync::Viseme& v) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected {\"cue\", \"shapes\"}", &j);
  if (auto it = j.find("cue"); it != j.end()) v.cue = it->get<std::string>();
  if (auto it = j.find("shapes"); it != j.end()) v.shapes = it->get<std::vector<ShapeWeight>>();
}

void to_json(nlohmann::json& j, const CharacterLipSync::Viseme& v) { j = {{"cue", v.cue}, {"shapes", v.shapes}}; }

// A shape that a cue does not list has target 0 while that cue lasts, so the empty "X" relaxes
// every bound shape.
std::vector<CharacterLipSync::Viseme> CharacterLipSync::DefaultVisemes() {
  return {
      {"X", {}},
      {"A", {{"V_Explosive", 85}}},
      {"B", {{"V_Wide", 32}, {"V_Tight", 22}, {"Mouth_Open", 10}}},
      {"C", {{"V_Open", 40}, {"V_Wide", 28}, {"Mouth_Open", 38}}},
      {"D", {{"V_Open", 82}, {"Mouth_Open", 72}}},
      {"E", {{"V_Tight_O", 55}, {"V_Open", 24}, {"Mouth_Open", 30}}},
      {"F", {{"V_Tight_O", 78}, {"Mouth_Open", 16}}},
      {"G", {{"V_Dental_Lip", 75}}},
      {"H", {{"V_Open", 38}, {"V_Lip_Open", 25}, {"Mouth_Open", 28}}},
  };
}

// validJson_ stays false in volume mode, without a file and after a failed read; CanDrive needs it
// only in cue mode.
void CharacterLipSync::LoadCues() {
  validJson_ = false;
  if (mode != LipSyncMode::RhubarbJson || !rhubarbJson) return;
  // The file is parsed once per asset; a rebinding with the same one (every
  // PlayAudio) reuses the result and repeats its warning.
  if (parsedJson_ != rhubarbJson) {
    // Recorded before the read, so a file that fails is not parsed again at each rebinding. The
    // comparison is by pointer: another asset object is parsed even if its text is the same.
    parsedJson_ = rhubarbJson;
    cues_.clear();
    parseError_.clear();
    try {
      if (!rhubarbJson->found) throw CueFileError("file '" + eng::Excerpt(rhubarbJson->name) + "' non trovato o troppo grande");
      cues_ = ReadCueFile(rhubarbJson->text, rhubarbJson->name + ".json");
    } catch (const CueFileError& e) {
      cues_.clear();
      parseError_ = e.what();
    }
  }
  if (!parseError_.empty()) {
    eng::Log::Warning("CharacterLipSync: JSON Rhubarb non valido: " + parseError_, object());
    return;
  }
  validJson_ = true;
}

void CharacterLipSync::RefreshBindings() {
  // Must come first: the old bindings are still needed to put the saved weights back.
  ReleaseMouth();
  if (!audioSource) audioSource = eng::Ref<eng::AudioSource>(object()->GetComponentInChildren<eng::AudioSource>(true));
  loadedMode_ = mode;
  loadedJson_ = rhubarbJson;
  LoadCues();
  bindings_.clear();
  controlledNames_.clear();
  if (mode == LipSyncMode::RhubarbJson) {
    // Takes the shapes of all visemes, not just the current one, so that those of the previous cue
    // are still bound and can ease back to 0.
    for (auto& v : visemes)
      for (auto& s : v.shapes) controlledNames_.emplace(ShapeNameOrEmpty(s.blendShape));
  } else {
    controlledNames_.emplace(ShapeNameOrEmpty(openShape));
  }
  // Blank names were entered as the empty text; without this a blank name could count as a
  // controlled shape.
  controlledNames_.erase("");
  ShapeNameSet found;
  for (eng::SkinnedMesh* m : FindFaceMeshes(*this, renderers)) {
    const auto& mesh = *m->sharedMesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
      const std::string_view n = ShapeNameOrEmpty(mesh.GetBlendShapeName(i));
      if (n.empty() || !controlledNames_.contains(n)) continue;
      found.emplace(n);
      Binding b;
      b.renderer = eng::Ref<eng::SkinnedMesh>(m);
      b.index = i;
      b.name = n;
      bindings_.push_back(std::move(b));
    }
  }
  // Narrowed to the names found on some mesh, so the queries below do not claim a shape that has
  // no binding here.
  controlledNames_ = std::move(found);
  ready_ = true;
  if (bindings_.empty())
    eng::Log::Warning(
        "CharacterLipSync: nessun blendshape compatibile trovato. Controlla la radice del personaggio e i nomi delle "
        "forme.",
        object());
}

// Binds on demand, so the answer is also right before the first OnEnable. It says whether the
// shape belongs to this lip sync, even in silence.
bool CharacterLipSync::UsesShape(std::string_view shapeName) {
  if (!ready_) RefreshBindings();
  return controlledNames_.contains(ShapeNameOrEmpty(shapeName));
}

// CanDrive is asked as well because components with a lower order run before this LateUpdate: in
// the first frame of a clip driving_ is still false, though the mouth is about to be written.
bool CharacterLipSync::IsControllingShape(std::string_view shapeName) {
  return IsActiveAndEnabled() && ready_ && (driving_ || CanDrive()) &&
         controlledNames_.contains(ShapeNameOrEmpty(shapeName));
}

bool CharacterLipSync::CanDrive() const {
  const eng::AudioSource* src = audioSource.get();
  return src && src->IsPlaying() && !bindings_.empty() && (mode == LipSyncMode::AudioVolume || validJson_);
}

void CharacterLipSync::PlayAudio() {
  if (!EngineOf(*this).IsPlaying() || !IsActiveAndEnabled()) return;
  // Rebinding first also gives the mouth back, so a restarted clip saves its starting weights
  // anew.
  RefreshBindings();
  eng::AudioSource* src = audioSource.get();
  if (!src || !src->Clip()) {
    eng::Log::Warning("CharacterLipSync: assegna un AudioSource con una clip audio.", object());
    return;
  }
  src->Play();
}

void CharacterLipSync::StopAudio() {
  if (eng::AudioSource* src = audioSource.get()) src->Stop();
  ReleaseMouth();
}

// Can be called repeatedly: LateUpdate does so in every silent frame, and with driving_ false only
// the cue and level readouts are reset. Later writers give back first, or their undo could follow
// this one and bring a driven weight back.
void CharacterLipSync::ReleaseMouth() {
  if (driving_) GiveBackLaterWriters(*this);
  if (driving_)
    for (auto& b : bindings_)
      if (eng::SkinnedMesh* m = b.renderer.get()) m->SetBlendShapeWeight(b.index, b.original);
  currentCue_ = "X";
  driving_ = false;
  audioLevel_ = 0;
}

void CharacterLipSync::OnEnable() { RefreshBindings(); }

void CharacterLipSync::OnDisable() { ReleaseMouth(); }

void CharacterLipSync::LateUpdate() {
  if (!ready_ || mode != loadedMode_ || rhubarbJson != loadedJson_) RefreshBindings();
  if (!CanDrive()) {
    ReleaseMouth();
    return;
  }
  if (!driving_) {
    // Done once per run, since later frames could read this component's own output. Starting
    // `current` at the found weight lets the mouth ease in without a jump.
    for (auto& b : bindings_)
      if (eng::SkinnedMesh* m = b.renderer.get()) b.original = b.current = m->GetBlendShapeWeight(b.index);
    driving_ = true;
  }
  eng::AudioSource& src = *audioSource;
  const Viseme* viseme = nullptr;
  if (mode == LipSyncMode::RhubarbJson) {
    audioLevel_ = 0;
    // With an offset of 20, second 23.5 of the source looks up cue time 3.5. Before second 20 the
    // time is negative and FindCue returns "X".
    const float t = static_cast<float>(src.Time()) - audioOffsetSeconds;
    currentCue_ = FindCue(cues_, t);
    // The first viseme with the cue's letter is used; if none has it, `viseme` stays null and the
    // targets are 0.
    for (auto& v : visemes)
      if (EqualsIgnoreCase(v.cue, currentCue_)) {
        viseme = &v;
        break;
      }
  } else {
    SourceOutput(src, samples_.data(), static_cast<int>(samples_.size()));
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
    currentCue_ = "Volume";
    // With gain 15 and threshold 0.005, an rms of 0.045 gives 15 * 0.04 = 0.6, which a
    // maximumOpening of 70 turns into a target of 42.
    audioLevel_ = std::clamp(gain * std::max(0.0f, rms - noiseThreshold), 0.0f, 1.0f);
  }
  // The exponential makes the easing independent of the frame rate: a step as long as
  // smoothingSeconds covers about 63% of the way, and a zero step holds the weight. The lower
  // bound avoids a division by zero.
  const float k = std::clamp(1 - std::exp(-ScaledDt(*this) / std::max(smoothingSeconds, 0.001f)), 0.0f, 1.0f);
  const float scale = std::clamp(intensity, 0.0f, 1.0f);
  for (auto& b : bindings_) {
    eng::SkinnedMesh* m = b.renderer.get();
    if (!m) continue;
    // In cue mode a shape listed twice in the viseme takes its last weight.
    float target = mode == LipSyncMode::RhubarbJson ? 0.0f : audioLevel_ * maximumOpening;
    if (viseme)
      for (auto& s : viseme->shapes)
        if (EqualsIgnoreCase(ShapeName(s.blendShape), b.name)) target = s.weight;
    // Intensity scales after the clamp, so a weight of 85 at intensity 0.5 aims at 42.5. Easing
    // continues from `current`, not from the mesh, whose weight the animation may have rewritten.
    b.current += k * (std::clamp(target, 0.0f, 100.0f) * scale - b.current);
    m->SetBlendShapeWeight(b.index, b.current);
  }
}

}  // namespace characters
