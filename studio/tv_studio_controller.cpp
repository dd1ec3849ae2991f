#include "studio/tv_studio_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "studio/logo_led_controller.h"
#include "studio/studio_time.h"
#include "studio/talvorin_monitor_canvas_rig.h"

namespace studio {

// Registered when enabled, in its world's single-instance slots. A root found
// by the search is registered too, so in play a root enabled later is the
// duplicate, not the one found first.
TvStudioController* TvStudioController::Instance(eng::Engine& engine) {
  eng::Singletons& slots = engine.singletons();
  if (TvStudioController* registered = slots.Get<TvStudioController>()) return registered;
  TvStudioController* found = eng::FindObjectOfType<TvStudioController>(engine, true);
  if (found) slots.Set(found);
  return found;
}

void TvStudioController::OnEnable() {
  eng::Singletons& slots = engine().singletons();
  TvStudioController* current = slots.Get<TvStudioController>();
  if (current && current != this && IsPlaying(*this)) {
    eng::Log::Warning("[TvStudioController] Esiste già un TvStudioController: rimuovo questo duplicato.", object());
    eng::Destroy(this);
    return;
  }
  slots.Set(this);
  faretti.Init(this);
}

void TvStudioController::OnDestroy() { engine().singletons().Release(this); }

void TvStudioController::OnEditorReset() {
  faretti.Init(this);
  faretti.FindLights();
}

LogoLedController* TvStudioController::Logo() {
  if (!logo_) logo_ = object()->GetComponentInChildren<LogoLedController>(true);
  return logo_.get();
}

TalvorinMonitorCanvasRig* TvStudioController::Monitor() {
  if (!monitor_) {
    monitor_ = object()->GetComponentInChildren<TalvorinMonitorCanvasRig>(true);
    if (!monitor_) monitor_ = eng::FindObjectOfType<TalvorinMonitorCanvasRig>(engine(), true);
  }
  return monitor_.get();
}

void TvStudioController::SetNomiConcorrenti(const std::string& concorrenteUno, const std::string& concorrenteDue) {
  if (eng::Label* l = concorrenteUnoPodioLabel.get()) l->SetText(concorrenteUno);
  if (eng::Label* l = concorrenteDuePodioLabel.get()) l->SetText(concorrenteDue);
}

void TvStudioController::SetPunteggi(int concorrenteUno, int concorrenteDue) {
  if (eng::Label* l = concorrenteUnoPodioPunteggioLabel.get()) l->SetText(std::to_string(concorrenteUno));
  if (eng::Label* l = concorrenteDuePodioPunteggioLabel.get()) l->SetText(std::to_string(concorrenteDue));
}

void TvStudioController::Describe(eng::TypeBuilder<TvStudioController>& t) {
  t.RunsInEditor()
      .Field("faretti", &TvStudioController::faretti)
      .Field("faretti.masterIntensity", &TvStudioController::faretti, &FarettiSettings::masterIntensity)
      .Field("conduttoreAnchor", &TvStudioController::conduttoreAnchor)
      .Field("concorrente1AnchorAnchor", &TvStudioController::concorrente1AnchorAnchor)
      .Field("concorrenteUnoPodioLabel", &TvStudioController::concorrenteUnoPodioLabel)
      .Field("concorrenteUnoPodioPunteggioLabel", &TvStudioController::concorrenteUnoPodioPunteggioLabel)
      .Field("concorrenteDuePodioLabel", &TvStudioController::concorrenteDuePodioLabel)
      .Field("concorrenteDuePodioPunteggioLabel", &TvStudioController::concorrenteDuePodioPunteggioLabel)
      .Field("concorrente2AnchorAnchor", &TvStudioController::concorrente2AnchorAnchor)
      .Field("balleriniAnchorAnchor", &TvStudioController::balleriniAnchorAnchor)
      .Field("logo", &TvStudioController::logo_)
      .Field("monitor", &TvStudioController::monitor_)
      .Op("ResetPunteggi", &TvStudioController::ResetPunteggi)
      .Op("FarettiTurnOnAll", &TvStudioController::FarettiTurnOnAll)
      .Op("FarettiTurnOffAll", &TvStudioController::FarettiTurnOffAll)
      .Op("FarettiFadeInAll", &TvStudioController::FarettiFadeInAll)
      .Op("FarettiFadeOutAll", &TvStudioController::FarettiFadeOutAll)
      .Op("FarettiFlickerAll", &TvStudioController::FarettiFlickerAll)
      .Op("FarettiResetColors", &TvStudioController::FarettiResetColors)
      .Op("FarettiPlayOneByOne", &TvStudioController::FarettiPlayOneByOne)
      .Op("FarettiPlayRunningLight", &TvStudioController::FarettiPlayRunningLight)
      .Op("FarettiPlayColorCycle", &TvStudioController::FarettiPlayColorCycle)
      .Op("FarettiPlayRandomColors", &TvStudioController::FarettiPlayRandomColors)
      .Op("FarettiStopAllEffects", &TvStudioController::FarettiStopAllEffects)
      .Op("FindLights", &TvStudioController::FindLights);
}

QS_COMPONENT(TvStudioController, "TvStudioController") { TvStudioController::Describe(t); }

}  // namespace studio
