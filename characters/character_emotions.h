#pragma once
// A facial expression chosen by name or number, laid as offsets over the
// animated weights of its preset's shapes and eased from one expression to
// the next. Mouth shapes that a lip sync on the same object drives in a
// frame are left to the lip sync in that frame.
#include <string>
#include <vector>

#include "characters/face_rig.h"
#include "engine/core/component.h"

namespace characters {

class CharacterLipSync;
class CharacterAudioLipSync;

class CharacterEmotions : public eng::Component {
 public:
  struct EmotionPreset {
    std::string name;
    std::vector<ShapeWeight> shapes;
    EmotionPreset() = default;
    EmotionPreset(std::string n, std::vector<ShapeWeight> s) : name(std::move(n)), shapes(std::move(s)) {}
  };

  MeshList renderers;
  float intensity = 1;
  float transitionSeconds = 0.25f;
  bool controlMouth = true;
  std::vector<EmotionPreset> presets = DefaultPresets();

  static std::vector<EmotionPreset> DefaultPresets();

  // -1 is neutral.
  void SetEmotion(int presetIndex);
  // "Neutro" (any case) is neutral; otherwise the first preset of that name.
  void SetEmotionByName(const std::string& emotionName);
  void SetNeutral() { SetEmotion(-1); }
  void ReleaseEmotion();
  void RefreshBindings();
  std::string CurrentEmotion() const;
  int ControlledShapeCount() const { return static_cast<int>(bindings_.size()); }

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Binding {
    eng::Ref<eng::SkinnedMesh> renderer;
    int index = -1;
    std::string name;
    float baseWeight = 0, lastWritten = 0, start = 0, current = 0, target = 0;
  };
  float CurrentBase(Binding& b) const;
  bool LipSyncControls(const std::string& shape) const;

  std::vector<Binding> bindings_;
  eng::Ref<CharacterLipSync> lipSync_;
  eng::Ref<CharacterAudioLipSync> audioLipSync_;
  bool controlling_ = false;
  float elapsed_ = 0;
  int currentPreset_ = -1;
};

void from_json(const nlohmann::json& j, CharacterEmotions::EmotionPreset& p);
void to_json(nlohmann::json& j, const CharacterEmotions::EmotionPreset& p);

}  // namespace characters
