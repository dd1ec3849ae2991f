#pragma once
// FarettiController: drives every spotlight of the studio as one numbered
// set. Not a component: the studio root holds one in its field `faretti`,
// stores it with the scene and binds it to itself (the host) when enabled.
//
// It finds the spotlights (emissive renderers below objects whose name
// begins with `spotlightName`), holds the master intensity every light
// multiplies in, and offers instant setters (editor and play) and timed
// effects (play only, as routines on the host). Per light it keeps at most
// one running intensity effect and one colour effect, plus one intensity
// sequence and one colour sequence for the whole set; a new operation stops
// what it overrides.
//
// The levels, the per-light intensity effects, the intensity sequence slot
// and the running light are the lamp bank's (lamp_bank.h); the colours are
// this controller's own. Every index is checked against the current list,
// and list entries whose light is gone are skipped, also by the sequences
// while the list changes under them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/enum_range.h"
#include "engine/core/routine.h"
#include "studio/lamp_bank.h"
#include "studio/tv_studio_light.h"

namespace studio {

// The designer values, stored with the scene as part of the studio root.
struct FarettiSettings {
  enum class SequenceLoop : int { None = 0, Restart = 1, Yoyo = 2 };

  float masterIntensity = 1;
  std::string spotlightName = "Faro Soffitto";
  // Defaults for the methods
  float defaultIntensity = 1;
  float animationIntensity = 2;
  eng::Color defaultColor{1, 0.94f, 0, 1};
  float fadeTime = 0.5f;
  float flickerTime = 1;
  // Preset: lights one by one
  float oneByOneStep = 0.2f;
  SequenceLoop oneByOneLoop = SequenceLoop::None;
  bool oneByOneFlicker = false;
  // Preset: running light
  float runningStep = 0.2f;
  SequenceLoop runningLoop = SequenceLoop::Restart;
  bool runningLastStaysOn = false;
  // Preset: colours
  std::vector<eng::Color> palette{{1, 0, 0, 1}, {1, 0.94f, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  float colorBlendTime = 1;
  float colorHoldTime = 2;
  // Lights (filled automatically)
  std::vector<eng::Ref<TvStudioLight>> lights;
};

class FarettiController : public FarettiSettings, public LampBank<FarettiController, TvStudioLight> {
 public:
  FarettiController() = default;
  // A copy (a cloned root) takes the designer values only: it is unbound.
  FarettiController(const FarettiController& other) : FarettiSettings(other), LampBank(other) {}
  FarettiController& operator=(const FarettiController& other) {
    FarettiSettings::operator=(other);
    return *this;
  }

  // Set-up and discovery (editor and play).
  void Init(eng::Component* owner);
  void FindLights();

  // Colours (editor and play), beside the bank's levels.
  void SetColor(int index, eng::Color value);
  void SetAllColor(eng::Color value);
  eng::Color GetColor(int index) const;
  void ResetColors() { SetAllColor(defaultColor); }
  void SetAllPaletteColor(int paletteIndex);
  void StopAllEffects();

  // Timed colour effects (play only, with the host active and enabled).
  void FadeColor(int index, eng::Color target, float seconds);
  void FadeAllColor(eng::Color target, float seconds);

  // Sequences.
  void PlayOneByOne();
  void PlayColorCycle();
  void PlayRandomColors();

  // For tests and tools: whether a sequence slot holds a running routine.
  bool IntensitySequenceRunning() const { return SequenceRunning(); }
  bool ColorSequenceRunning() const;

 private:
  friend class LampBank<FarettiController, TvStudioLight>;
  std::vector<eng::Ref<TvStudioLight>>& Items() { return lights; }
  const std::vector<eng::Ref<TvStudioLight>>& Items() const { return lights; }
  eng::Component* Host() const { return host_.get(); }
  bool CanAnimate() const;
  void StopForAll() { StopIntensityEffects(); }
  void StopColorEffects();
  void StopColorSequence();

  eng::Routine ColorRoutine(eng::Ref<TvStudioLight> light, eng::Color target, float seconds);
  eng::Routine ColorCycleRoutine();
  eng::Routine RandomColorsRoutine();

  eng::Ref<eng::Component> host_;
  Effects colorEffects_;
  eng::RoutineHandle colorSequenceEffect_;
};

QS_ENUM_RANGE(FarettiSettings::SequenceLoop, None, Yoyo)

}  // namespace studio

namespace eng {
// Stored as an object of its designer values inside the root's entry.
template <>
struct Codec<studio::FarettiController> {
  static const char* Name() { return "spotlight controller"; }
  static void Read(const json& j, LoadContext& ctx, studio::FarettiController& out);
  static json Write(const studio::FarettiController& f);
  static void Remap(studio::FarettiController& f, const RefRemap& map);
};
}  // namespace eng
