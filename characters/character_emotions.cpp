/*
 * Fades the face to a preset and holds it as an offset added to the animated weights. SetEmotion
 * takes control and sets a start and target per binding, LateUpdate moves between them, and
 * ReleaseEmotion puts the base weights back. Its writes stay on the mesh between frames, so each
 * binding remembers lastWritten to tell its own weight from a new animated one. Lip sync and blink
 * weights must be given back before bases are read outside LateUpdate.
 */
#include "characters/character_emotions.h"

#include <algorithm>

#include "characters/character_audio_lip_sync.h"
#include "characters/character_lip_sync.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(CharacterEmotions, "CharacterEmotions") {
  // Below the 1100 of CharacterAudioLipSync and CharacterAutoBlink, whose weights are laid over
  // the result with a max.
  t.Order(1000)
      .Field("renderers", &CharacterEmotions::renderers)
      .Tooltip("Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi.")
      .Field("intensity", &CharacterEmotions::intensity)
      .Range(0, 1)
      .Field("transitionSeconds", &CharacterEmotions::transitionSeconds)
      .Min(0)
      .Field("controlMouth", &CharacterEmotions::controlMouth)
      .Tooltip(
          "Disattivalo per non toccare mai le forme usate dal lip sync (Mouth_Open, visemi). Sorriso, broncio ecc. "
          "restano attivi.")
      .Field("presets", &CharacterEmotions::presets)
      .Member("shapes.weight", &ShapeWeight::weight)
      .Range(0, 100)
      .Op("SetEmotion", &CharacterEmotions::SetEmotionByName)
      .Op("SetEmotion", &CharacterEmotions::SetEmotion)
      .Op("SetNeutral", &CharacterEmotions::SetNeutral)
      .Op("ReleaseEmotion", &CharacterEmotions::ReleaseEmotion)
      .Op("RefreshBindings", &CharacterEmotions::RefreshBindings);
}

void from_json(const nlohmann::json& j, CharacterEmotions::EmotionPreset& p) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected {\"name\", \"shapes\"}", &j);
  if (auto it = j.find("name"); it != j.end()) p.name = it->get<std::string>();
  if (auto it = j.find("shapes"); it != j.end()) p.shapes = it->get<std::vector<ShapeWeight>>();
}

void to_json(nlohmann::json& j, const CharacterEmotions::EmotionPreset& p) {
  j = {{"name", p.name}, {"shapes", p.shapes}};
}

// The order is part of the interface, because SetEmotion takes an index into this list. Neutral
// has no entry; it is index -1.
std::vector<CharacterEmotions::EmotionPreset> CharacterEmotions::DefaultPresets() {
  return {
      {"Felicita",
       {{"Mouth_Smile_L", 70}, {"Mouth_Smile_R", 70}, {"Cheek_Raise_L", 35}, {"Cheek_Raise_R", 35},
        {"Eye_Squint_L", 15}, {"Eye_Squint_R", 15}}},
      {"Tristezza",
       {{"Brow_Raise_Inner_Left", 55}, {"Brow_Raise_Inner_Right", 55}, {"Brow_Drop_Left", 20},
        {"Brow_Drop_Right", 20}, {"Mouth_Frown_L", 55}, {"Mouth_Frown_R", 55}}},
      {"Rabbia",
       {{"Brow_Drop_Left", 80}, {"Brow_Drop_Right", 80}, {"Eye_Squint_L", 35}, {"Eye_Squint_R", 35},
        {"Mouth_Lips_Tight", 45}, {"Nose_Scrunch", 25}}},
      {"Sorpresa",
       {{"Brow_Raise_Left", 75}, {"Brow_Raise_Right", 75}, {"Eye_Wide_L", 70}, {"Eye_Wide_R", 70},
        {"Mouth_Open", 55}}},
      {"Paura",
       {{"Brow_Raise_Inner_Left", 65}, {"Brow_Raise_Inner_Right", 65}, {"Eye_Wide_L", 60}, {"Eye_Wide_R", 60},
        {"Mouth_Widen", 30}, {"Mouth_Open", 25}}},
      {"Disgusto",
       {{"Nose_Scrunch", 70}, {"Brow_Drop_Left", 35}, {"Brow_Drop_Right", 35}, {"Mouth_Snarl_Upper_L", 55},
        {"Mouth_Snarl_Upper_R", 55}}},
  };
}

void CharacterEmotions::RefreshBindings() {
  // Ends any current emotion first, while the old bindings can still restore their bases.
  ReleaseEmotion();
  bindings_.clear();
  // Gathers shapes from all presets, not just the current one, so a change of emotion needs no
  // rebind and shapes the new preset lacks can still fade out.
  ShapeNameSet wanted;
  for (auto& p : presets)
    for (auto& s : p.shapes)
      if (!IsBlank(s.blendShape)) wanted.emplace(ShapeName(s.blendShape));
  lipSync_ = eng::Ref<CharacterLipSync>(object()->GetComponent<CharacterLipSync>());
  audioLipSync_ = eng::Ref<CharacterAudioLipSync>(object()->GetComponent<CharacterAudioLipSync>());
  for (eng::SkinnedMesh* m : FindFaceMeshes(*this, renderers)) {
    const auto& mesh = *m->sharedMesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
      const std::string_view n = ShapeName(mesh.GetBlendShapeName(i));
      if (!wanted.contains(n)) continue;
      // Shapes a lip sync uses are left out for good here, whether or not it is speaking.
      // LipSyncControls, in contrast, yields frame by frame.
      if (!controlMouth) {
        if (CharacterLipSync* l = lipSync_.get(); l && l->UsesShape(n)) continue;
        if (CharacterAudioLipSync* a = audioLipSync_.get(); a && a->UsesShape(n)) continue;
      }
      Binding b;
      b.renderer = eng::Ref<eng::SkinnedMesh>(m);
      b.index = i;
      b.name = n;
      bindings_.push_back(std::move(b));
    }
  }
}

// Ignored outside play, while disabled, or for an index outside -1 to the last preset. -1 fades to
// neutral but stays in control.
void CharacterEmotions::SetEmotion(int presetIndex) {
  if (!EngineOf(*this).IsPlaying() || !IsActiveAndEnabled()) return;
  if (presetIndex < -1 || presetIndex >= static_cast<int>(presets.size())) return;
  // Bindings are built when control is taken, so a shape name added to a preset during an emotion
  // is bound after a release or refresh. Changed weights of bound shapes count from the next call.
  if (!controlling_) {
    RefreshBindings();
    GiveBackLaterWriters(*this);  // the bases are read below
  }
  const EmotionPreset* preset = presetIndex >= 0 ? &presets[static_cast<size_t>(presetIndex)] : nullptr;
  for (auto& b : bindings_) {
    eng::SkinnedMesh* m = b.renderer.get();
    if (!m) continue;
    if (controlling_) {
      // Starts from the offset now showing, so interrupting a fade does not jump: halfway to 70 it
      // leaves from 35.
      b.start = b.current;
    } else {
      b.baseWeight = b.lastWritten = m->GetBlendShapeWeight(b.index);
      b.current = b.start = 0;
    }
    // Shapes missing from the new preset fade back to their base. If a preset lists a shape twice,
    // the last weight counts.
    b.target = 0;
    if (preset)
      for (auto& s : preset->shapes)
        if (!IsBlank(s.blendShape) && EqualsIgnoreCase(ShapeName(s.blendShape), b.name))
          b.target = std::clamp(s.weight, 0.0f, 100.0f);
  }
  elapsed_ = 0;
  currentPreset_ = presetIndex;
  controlling_ = true;
  if (bindings_.empty())
    eng::Log::Warning("CharacterEmotions: nessun blendshape dei preset trovato sul personaggio.", object());
}

void CharacterEmotions::SetEmotionByName(const std::string& emotionName) {
  // Checked before the presets, so this name always means -1. Among presets the first match wins,
  // ignoring case.
  if (EqualsIgnoreCase(emotionName, "Neutro")) {
    SetEmotion(-1);
    return;
  }
  for (size_t i = 0; i < presets.size(); ++i)
    if (EqualsIgnoreCase(presets[i].name, emotionName)) {
      SetEmotion(static_cast<int>(i));
      return;
    }
  eng::Log::Warning("Emozione non trovata: " + emotionName, object());
}

// A weight that differs from the last write came from elsewhere and becomes the new base. After
// writing 70 over base 0, reading 70 keeps base 0, while reading 10 makes the base 10 and the next
// result 80. Without this the offset would pile up on itself frame after frame.
float CharacterEmotions::CurrentBase(Binding& b) const {
  const float present = b.renderer->GetBlendShapeWeight(b.index);
  if (!Approximately(present, b.lastWritten)) b.baseWeight = present;
  return b.baseWeight;
}

// Restores at once, without a fade; use SetEmotion(-1) for a soft return.
void CharacterEmotions::ReleaseEmotion() {
  if (!controlling_) return;
  // Must precede CurrentBase, which would otherwise take a lip sync or blink weight for the
  // animated base.
  GiveBackLaterWriters(*this);
  for (auto& b : bindings_)
    if (eng::SkinnedMesh* m = b.renderer.get()) m->SetBlendShapeWeight(b.index, CurrentBase(b));
  controlling_ = false;
  currentPreset_ = -1;
}

std::string CharacterEmotions::CurrentEmotion() const {
  if (!controlling_) return "Nessuna";
  if (currentPreset_ < 0) return "Neutro";
  // The list can shrink while an emotion is held, so the stored index is checked again before use.
  if (currentPreset_ < static_cast<int>(presets.size())) return presets[static_cast<size_t>(currentPreset_)].name;
  return "Preset modificato";
}

bool CharacterEmotions::LipSyncControls(const std::string& shape) const {
  if (CharacterLipSync* l = lipSync_.get(); l && l->IsControllingShape(shape)) return true;
  if (CharacterAudioLipSync* a = audioLipSync_.get(); a && a->IsControllingShape(shape)) return true;
  return false;
}

void CharacterEmotions::OnDisable() { ReleaseEmotion(); }

void CharacterEmotions::LateUpdate() {
  if (!controlling_) return;
  // Runs on for all bindings, so a shape the lip sync held back joins at the current point of the
  // fade, not at its beginning.
  elapsed_ += ScaledDt(*this);
  // A transition of zero or less completes at once and avoids the division.
  const float t = transitionSeconds <= 0 ? 1.0f : std::clamp(elapsed_ / transitionSeconds, 0.0f, 1.0f);
  const float s = std::clamp(t * t * (3 - 2 * t), 0.0f, 1.0f);
  const float k = std::clamp(intensity, 0.0f, 1.0f);
  for (auto& b : bindings_) {
    eng::SkinnedMesh* m = b.renderer.get();
    if (!m || LipSyncControls(b.name)) continue;
    // Intensity scales the target each frame, so changing it also acts on a held emotion. Start
    // 40, target 70, intensity 0.5 and s 0.5 give 40 + 0.5 * (35 - 40) = 37.5.
    b.current = b.start + s * (b.target * k - b.start);
    const float w = std::clamp(CurrentBase(b) + b.current, 0.0f, 100.0f);
    // Stores the clamped sum, exactly what the mesh receives: base 50 plus 70 is kept as 100.
    // Storing 120 would make the next CurrentBase mistake the 100 for an animated weight.
    b.lastWritten = w;
    m->SetBlendShapeWeight(b.index, w);
  }
}

}  // namespace characters
