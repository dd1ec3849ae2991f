#pragma once
// TvStudioController: the root of the studio set and the scene's single
// studio instance. It holds the podium labels, the actors' anchors (data for
// the timeline authoring tool), the spotlight controller it owns and binds,
// and the lookups of the LED sign and the monitor rig.
//
// Instance(): the root registered when enabled, or, while none is, the
// first root found in the loaded scenes (inactive objects included), which
// is then registered as if it had been enabled. In play
// a second root enabled while one is registered logs a warning and removes
// only its own component; in the editor the root enabled last takes over.
//
// Runs in the editor too, so the spotlights are bound and lit while edited.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/ui/label.h"
#include "studio/faretti_controller.h"

namespace studio {

class LogoLedController;
class TalvorinMonitorCanvasRig;

class TvStudioController : public eng::Component, public LampMaster<TvStudioLight> {
 public:
  FarettiController faretti;
  eng::Ref<eng::Object> conduttoreAnchor;
  eng::Ref<eng::Object> concorrente1AnchorAnchor;
  eng::Ref<eng::Label> concorrenteUnoPodioLabel;
  eng::Ref<eng::Label> concorrenteUnoPodioPunteggioLabel;
  eng::Ref<eng::Label> concorrenteDuePodioLabel;
  eng::Ref<eng::Label> concorrenteDuePodioPunteggioLabel;
  eng::Ref<eng::Object> concorrente2AnchorAnchor;
  std::vector<eng::Ref<eng::Object>> balleriniAnchorAnchor;

  static TvStudioController* Instance(eng::Engine& engine);

  LogoLedController* Logo();
  TalvorinMonitorCanvasRig* Monitor();

  void SetNomiConcorrenti(const std::string& concorrenteUno, const std::string& concorrenteDue);
  void SetPunteggi(int concorrenteUno, int concorrenteDue);
  void ResetPunteggi() { SetPunteggi(0, 0); }

  // Spotlight commands for timeline signals and scene controls.
  void FarettiTurnOnAll() { faretti.TurnOnAll(); }
  void FarettiTurnOffAll() { faretti.TurnOffAll(); }
  void FarettiFadeInAll() { faretti.FadeInAll(); }
  void FarettiFadeOutAll() { faretti.FadeOutAll(); }
  void FarettiFlickerAll() { faretti.FlickerAll(); }
  void FarettiResetColors() { faretti.ResetColors(); }
  void FarettiPlayOneByOne() { faretti.PlayOneByOne(); }
  void FarettiPlayRunningLight() { faretti.PlayRunningLight(); }
  void FarettiPlayColorCycle() { faretti.PlayColorCycle(); }
  void FarettiPlayRandomColors() { faretti.PlayRandomColors(); }
  void FarettiStopAllEffects() { faretti.StopAllEffects(); }

  // Editor menu command "Find Lights": rediscovers the spotlights.
  void FindLights() { faretti.FindLights(); }

  // The master brightness every spotlight below the root multiplies in.
  const float& MasterIntensity() const override { return faretti.masterIntensity; }

  // Private designer fields, for the registry.
  static void Describe(eng::TypeBuilder<TvStudioController>& t);

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void OnEditorReset() override;
  void OnDesignerChanged() override { faretti.ApplyAll(); }
  void OnAnimationApplied() override { faretti.ApplyAll(); }

 private:
  eng::Ref<LogoLedController> logo_;
  eng::Ref<TalvorinMonitorCanvasRig> monitor_;
};

}  // namespace studio
