/*
 * Acts as the root of the studio: a single registered component through which other code reaches
 * the spotlights, the LED logo, the monitor rig and the podium labels. OnEnable claims the
 * engine's slot or, in play, removes itself when another root holds it, and OnDestroy gives the
 * slot up. Logo and Monitor find their components when first asked and keep them for later calls.
 * The podium setters write straight to the labels, while Describe lists the fields, operations and
 * menu entry for the editor.
 */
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
  // The slots belong to the engine passed in, so two engines in one process each have their own
  // root.
  eng::Singletons& slots = engine.singletons();
  if (TvStudioController* registered = slots.Get<TvStudioController>()) return registered;
  TvStudioController* found = eng::FindObjectOfType<TvStudioController>(engine, true);
  // A failed search stores nothing, so the next call searches again and can find a root added
  // since. The caller has to handle null.
  if (found) slots.Set(found);
  return found;
}

void TvStudioController::OnEnable() {
  eng::Singletons& slots = engine().singletons();
  TvStudioController* current = slots.Get<TvStudioController>();
  // A root that is enabled again finds itself in the slot and passes this test. Outside play there
  // is no removal: the root enabled last takes the slot, so copying one while editing does not
  // delete it.
  if (current && current != this && IsPlaying(*this)) {
    eng::Log::Warning("[TvStudioController] Esiste già un TvStudioController: rimuovo questo duplicato.", object());
    eng::Destroy(this);
    // Returning here keeps the duplicate from taking the slot or setting up the spotlights before
    // it is destroyed.
    return;
  }
  // This also covers a root that Instance registered before it was enabled: it is set again to the
  // same value.
  slots.Set(this);
  faretti.Init(this);
}

// The slot is released on destruction and not on disabling, so a disabled root stays registered,
// and another one enabled meanwhile in play is still treated as the duplicate.
void TvStudioController::OnDestroy() { engine().singletons().Release(this); }

// Fills the light list when the component is reset in the editor. Init comes first and passes this
// controller to the settings, as OnEnable does, before the lights are searched for.
void TvStudioController::OnEditorReset() {
  faretti.Init(this);
  faretti.FindLights();
}

// A logo assigned in the editor wins, because the children are searched only while logo_ is empty.
// The result is kept for later calls; if nothing is found, null is returned and the next call
// searches again.
LogoLedController* TvStudioController::Logo() {
  if (!logo_) logo_ = object()->GetComponentInChildren<LogoLedController>(true);
  return logo_.get();
}

// Looks for the rig in order of closeness: the assigned one, then this object's children, then
// anything loaded. A rig under the studio is therefore preferred to one elsewhere, and callers
// must still expect null when there is none.
TalvorinMonitorCanvasRig* TvStudioController::Monitor() {
  if (!monitor_) {
    monitor_ = object()->GetComponentInChildren<TalvorinMonitorCanvasRig>(true);
    if (!monitor_) monitor_ = eng::FindObjectOfType<TalvorinMonitorCanvasRig>(engine(), true);
  }
  return monitor_.get();
}

// Each label is tested on its own, so a podium without a name label does not stop the other from
// being updated.
void TvStudioController::SetNomiConcorrenti(const std::string& concorrenteUno, const std::string& concorrenteDue) {
  if (eng::Label* l = concorrenteUnoPodioLabel.get()) l->SetText(concorrenteUno);
  if (eng::Label* l = concorrenteDuePodioLabel.get()) l->SetText(concorrenteDue);
}

// Writes the numbers as plain digits, with a minus sign when negative and no limit on the range.
// Nothing is stored here: the scores exist only as label text, so code that needs them later must
// keep its own copy.
void TvStudioController::SetPunteggi(int concorrenteUno, int concorrenteDue) {
  if (eng::Label* l = concorrenteUnoPodioPunteggioLabel.get()) l->SetText(std::to_string(concorrenteUno));
  if (eng::Label* l = concorrenteDuePodioPunteggioLabel.get()) l->SetText(std::to_string(concorrenteDue));
}

// The names given as text are how fields and operations are addressed from outside the class, so
// renaming one can break whatever refers to it, even when the C++ member keeps its name.
// SetNomiConcorrenti and SetPunteggi take two arguments and have no entry here.
void TvStudioController::Describe(eng::TypeBuilder<TvStudioController>& t) {
  using F = FarettiSettings;
  // The Member entries that follow faretti describe the fields of that record through pointers
  // into FarettiSettings, and each Tooltip, Min or Heading applies to the entry just before it. A
  // new setting of the record belongs in this run, before the next Field.
  t.RunsInEditor()
      .Field("faretti", &TvStudioController::faretti)
      .Member("spotlightName", &F::spotlightName)
      .Tooltip("Children whose name starts with this are the spotlights.")
      .Member("defaultIntensity", &F::defaultIntensity)
      .Heading("Defaults for the methods")
      .Tooltip(
          "Intensity of a light that is simply on (TurnOn, FadeIn, and where the animations settle when they "
          "end).")
      .Min(0)
      .Member("animationIntensity", &F::animationIntensity)
      .Tooltip("Intensity the lights reach while an animation lights them.")
      .Min(0)
      .Member("defaultColor", &F::defaultColor)
      .Tooltip("Colour the lights go back to with ResetColors and StopAllEffects.")
      .Member("fadeTime", &F::fadeTime)
      .Min(0)
      .Member("flickerTime", &F::flickerTime)
      .Min(0)
      .Member("oneByOneStep", &F::oneByOneStep)
      .Heading("Preset: lights one by one")
      .Tooltip("Seconds between one light and the next.")
      .Min(0.01)
      .Member("oneByOneLoop", &F::oneByOneLoop)
      .Tooltip(
          "None = runs once and the lights stay on. Restart = when all are on, they all switch off and it "
          "starts again from the first. Yoyo = on from the first, off from the last, and again.")
      .Member("oneByOneFlicker", &F::oneByOneFlicker)
      .Tooltip("Each light flickers while switching on.")
      .Member("runningStep", &F::runningStep)
      .Heading("Preset: running light")
      .Tooltip("Seconds each light stays on before the next one takes over.")
      .Min(0.01)
      .Member("runningLoop", &F::runningLoop)
      .Tooltip(
          "None = runs once. Restart = after the last light starts again from the first. Yoyo = goes back "
          "and forth.")
      .Member("runningLastStaysOn", &F::runningLastStaysOn)
      .Tooltip("None only: leave the last light on when the run ends.")
      .Member("palette", &F::palette)
      .Heading("Preset: colours")
      .Tooltip("Colours used by the colour cycle and the random colours.")
      .Member("colorBlendTime", &F::colorBlendTime)
      .Tooltip("Seconds to blend from one colour to the next.")
      .Min(0)
      .Member("colorHoldTime", &F::colorHoldTime)
      .Tooltip("Seconds a colour stays before the next one.")
      .Min(0)
      .Member("lights", &F::lights)
      .Heading("Lights (filled automatically)")
      // The record's first value, addressed on its own so timelines can animate it.
      .Field("faretti.masterIntensity", &TvStudioController::faretti, &FarettiSettings::masterIntensity)
      .Tooltip("Multiplies every light: 0 = all off, 1 = material emission, more = brighter.")
      .Slider(0, 10)
      .Field("conduttoreAnchor", &TvStudioController::conduttoreAnchor)
      .Field("concorrente1AnchorAnchor", &TvStudioController::concorrente1AnchorAnchor)
      .Field("concorrenteUnoPodioLabel", &TvStudioController::concorrenteUnoPodioLabel)
      .Field("concorrenteUnoPodioPunteggioLabel", &TvStudioController::concorrenteUnoPodioPunteggioLabel)
      .Field("concorrenteDuePodioLabel", &TvStudioController::concorrenteDuePodioLabel)
      .Field("concorrenteDuePodioPunteggioLabel", &TvStudioController::concorrenteDuePodioPunteggioLabel)
      .Field("concorrente2AnchorAnchor", &TvStudioController::concorrente2AnchorAnchor)
      .Field("balleriniAnchorAnchor", &TvStudioController::balleriniAnchorAnchor)
      .Field("logo", &TvStudioController::logo_)
      .Tooltip("Logo a LED dello studio. Vuoto: lo cerca da solo fra i figli.")
      .Field("monitor", &TvStudioController::monitor_)
      .Tooltip(
          "Rig delle canvas dei monitor dello studio. Vuoto: lo cerca da solo fra i figli, poi nelle scene "
          "caricate.")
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
      .Op("FindLights", &TvStudioController::FindLights)
      .Menu("Find Lights", &TvStudioController::FindLights);
}

// The block only passes the builder on, so a new field or operation is added in Describe and needs
// no change here.
QS_COMPONENT(TvStudioController, "TvStudioController") { TvStudioController::Describe(t); }

}  // namespace studio
