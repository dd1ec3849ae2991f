#pragma once
// Drives the mouth while the character's audio source plays: from a cue file
// made for the clip (a mouth-shape letter for each stretch of time) or, with
// no phoneme data, by opening one shape with the loudness. Writes its smoothed
// weights absolutely over the animation and gives the mouth back when it
// stops driving.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/cue_file.h"
#include "characters/face_rig.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/storage/text_asset.h"
#include "engine/core/enum_range.h"

namespace characters {

class CharacterLipSync : public eng::Component {
 public:
  enum class LipSyncMode { AudioVolume = 0, RhubarbJson = 1 };
  struct Viseme {
    std::string cue;
    std::vector<ShapeWeight> shapes;
    Viseme() = default;
    Viseme(std::string c, std::vector<ShapeWeight> s) : cue(std::move(c)), shapes(std::move(s)) {}
  };

  eng::Ref<eng::AudioSource> audioSource;
  LipSyncMode mode = LipSyncMode::AudioVolume;
  MeshList renderers;
  float intensity = 1;
  float smoothingSeconds = 0.06f;
  std::string openShape = "Mouth_Open";
  float maximumOpening = 70;
  float gain = 15;
  float noiseThreshold = 0.005f;
  std::shared_ptr<const eng::TextAsset> rhubarbJson;
  float audioOffsetSeconds = 0;
  std::vector<Viseme> visemes = DefaultVisemes();

  static std::vector<Viseme> DefaultVisemes();

  float AudioLevel() const { return audioLevel_; }
  const std::string& CurrentCue() const { return currentCue_; }
  int ControlledShapeCount() const { return static_cast<int>(bindings_.size()); }
  bool HasValidJson() const { return validJson_; }

  void RefreshBindings();
  bool UsesShape(std::string_view shapeName);
  bool IsControllingShape(std::string_view shapeName);
  void PlayAudio();
  void StopAudio();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Binding {
    eng::Ref<eng::SkinnedMesh> renderer;
    int index = -1;
    std::string name;
    float original = 0, current = 0;
  };
  void LoadCues();
  bool CanDrive() const;
  void ReleaseMouth();

  std::vector<Binding> bindings_;
  std::vector<float> samples_ = std::vector<float>(512);
  ShapeNameSet controlledNames_;
  std::vector<Cue> cues_;  // of parsedJson_
  bool driving_ = false;
  bool ready_ = false;
  bool validJson_ = false;
  LipSyncMode loadedMode_ = LipSyncMode::AudioVolume;
  std::shared_ptr<const eng::TextAsset> loadedJson_;
  std::shared_ptr<const eng::TextAsset> parsedJson_;  // the cue file cues_ were read from
  std::string parseError_;                            // why it was refused; empty when read
  float audioLevel_ = 0;
  std::string currentCue_ = "X";
};

void from_json(const nlohmann::json& j, CharacterLipSync::Viseme& v);
void to_json(nlohmann::json& j, const CharacterLipSync::Viseme& v);

QS_ENUM_RANGE(CharacterLipSync::LipSyncMode, AudioVolume, RhubarbJson)

}  // namespace characters
