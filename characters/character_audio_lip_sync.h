#pragma once
// Moves the mouth from the character's voice as it sounds, with no phoneme
// data: each late pass it measures the newest samples' loudness and their
// energy in four bands, smooths them into five mouth drivers and opens the
// shapes assigned to them, never below what the animation shows. Gives its
// writes back before the next animation.
//
// The voice comes from an output tap on the character's audio source (added
// in play), else from the engine's own output and spectrum of the source.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "characters/timeline_voice_reader.h"
#include "characters/face_rig.h"
#include "engine/audio/spectrum.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace characters {

class AudioOutputTap;

class CharacterAudioLipSync : public eng::Component, public eng::AnimationOverlay {
 public:
  enum class Driver { Volume = 0, Round = 1, Open = 2, Wide = 3, Sibilant = 4 };
  struct MouthShape {
    std::string blendShape;
    Driver driver = Driver::Volume;
    float maxWeight = 60;
    MouthShape() = default;
    MouthShape(std::string shape, Driver d, float w) : blendShape(std::move(shape)), driver(d), maxWeight(w) {}
  };
  static constexpr int SpectrumSize = 1024;
  static constexpr int FftSize = 2048;

  eng::Ref<eng::AudioSource> audioSource;
  MeshList renderers;
  float intensity = 1;
  float gain = 12;
  float noiseThreshold = 0.004f;
  bool autoGain = true;
  float attackSeconds = 0.03f;
  float releaseSeconds = 0.08f;
  eng::Vec2 roundBand{80, 400};
  eng::Vec2 openBand{400, 1000};
  eng::Vec2 wideBand{1000, 2500};
  eng::Vec2 sibilantBand{3500, 8000};
  std::vector<MouthShape> shapes = DefaultShapes();

  static std::vector<MouthShape> DefaultShapes();

  float AudioLevel() const { return drivers_[0]; }
  float RoundAmount() const { return drivers_[1]; }
  float OpenAmount() const { return drivers_[2]; }
  float WideAmount() const { return drivers_[3]; }
  float SibilantAmount() const { return drivers_[4]; }
  bool IsSpeaking() const { return audioSource && AudioLevel() > 0.01f; }
  int ControlledShapeCount() const { return static_cast<int>(bindings_.size()); }

  void RefreshBindings();
  bool UsesShape(std::string_view shapeName);
  bool IsControllingShape(std::string_view shapeName);

  void GiveBackWrites() override;

  // The five targets of one analysis: level, round, open, wide, sibilant.
  using Targets = std::array<float, 5>;
  // One analysis of a 2048-sample window (oldest first) at `rate` Hz over a
  // frame of `dt` seconds; advances the running peak and band averages.
  Targets AnalyzeWindow(const float* window, float rate, float dt);

 protected:
  void OnDesignerChanged() override { dirty_ = true; }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Binding : OverlayWrite {
    MouthShape shape;
    float current = 0;
  };
  void AttachTap();
  bool TapIsReceiving();
  Targets Analyze(float dt);
  Targets FromLevelAndSpectrum(float rms, const float* spectrum, float rate, float dt);
  // The spectrum bins `band` (Hz) covers at `hzPerBin`, first and last.
  static std::pair<int, int> BandBins(eng::Vec2 band, float hzPerBin);
  float BandEnergy(eng::Vec2 band, float hzPerBin) const;
  float Normalize(int band, float energy, float dt);

  TimelineVoiceReader timeline_;  // the voice as moving timelines play it
  eng::Ref<AudioOutputTap> tap_;
  int64_t lastTapCount_ = -1;
  float tapSilentSeconds_ = 0;
  std::vector<Binding> bindings_;
  ShapeNameSet controlledNames_;
  std::array<float, 5> drivers_{};
  std::array<float, 4> bandAverage_{};
  float peak_ = 0.1f;
  bool dirty_ = true;
  std::vector<float> fftRe_ = std::vector<float>(FftSize);
  std::vector<float> samples_ = std::vector<float>(512);
  std::vector<float> spectrum_ = std::vector<float>(SpectrumSize);
  // Made per component: an analyzer is for one thread at a time.
  struct Analyzer {
    eng::SpectrumAnalyzer fft{SpectrumSize};
    Analyzer() = default;
    Analyzer(const Analyzer&) {}
  } analyzer_;
};

void from_json(const nlohmann::json& j, CharacterAudioLipSync::MouthShape& m);
void to_json(nlohmann::json& j, const CharacterAudioLipSync::MouthShape& m);

}  // namespace characters
