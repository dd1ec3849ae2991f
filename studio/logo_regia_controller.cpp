/*
 * Forwards commands to the LED sign and the monitor rig, which it finds through the studio
 * controller. Each command goes through Logo() or Monitor(), which return the cached target or
 * look it up again when the reference is empty. If the lookup fails too, the command does nothing
 * beyond the logged warning. No levels, times or effect state are kept here: they are read from
 * the sign at the moment of the call, so a change made on the sign applies to the next command.
 */
#include "studio/logo_regia_controller.h"

#include "engine/core/log.h"
#include "studio/logo_led_controller.h"
#include "studio/talvorin_monitor_canvas_rig.h"
#include "studio/tv_studio_controller.h"

namespace studio {

// Looking up both targets at the start brings a missing one to the log before any command is sent.
// Commands do not depend on this having run, since they repeat the lookup themselves.
void LogoRegiaController::Start() {
  Recupera();
  RecuperaMonitor();
}

// A missing studio and a studio without a sign both end in a null logo_ and the same warning, so
// the message alone does not tell which of the two is absent.
void LogoRegiaController::Recupera() {
  TvStudioController* studio = TvStudioController::Instance(engine());
  logo_ = studio ? studio->Logo() : nullptr;
  if (!logo_)
    eng::Log::Warning("[LogoRegia] Nessun LogoLedController trovato nel TvStudioController: il logo non verrà comandato.",
                      object());
}

// The same lookup for the monitor rig. The two references are independent, so the sign's commands
// still work when the rig is missing, and the other way round.
void LogoRegiaController::RecuperaMonitor() {
  TvStudioController* studio = TvStudioController::Instance(engine());
  monitor_ = studio ? studio->Monitor() : nullptr;
  if (!monitor_)
    eng::Log::Warning("[LogoRegia] Nessun TalvorinMonitorCanvasRig trovato: i monitor non verranno comandati.", object());
}

// The result can still be null after the lookup, so callers must test it. While the sign is
// missing, every call searches and warns again; a command sent each frame would log each frame.
LogoLedController* LogoRegiaController::Logo() {
  if (!logo_) Recupera();
  return logo_.get();
}

TalvorinMonitorCanvasRig* LogoRegiaController::Monitor() {
  if (!monitor_) RecuperaMonitor();
  return monitor_.get();
}

// Each command: the target through its lookup, then one call.
#define QS_SIGN(body)                              \
  if (LogoLedController* logo = Logo()) {          \
    body;                                          \
  }
// The body is code that uses the local name declared by the macro, logo or rig, and it runs only
// when the target exists. A comma inside parentheses is fine, but a bare one, as in a template
// argument list, would split the macro's argument.
#define QS_RIG(body)                                     \
  if (TalvorinMonitorCanvasRig* rig = Monitor()) {       \
    body;                                                \
  }

// The "on" level is the sign's defaultIntensity and the fades take its fadeTime. With the sign's
// initial values, 1 and 0.5, FadeInAll asks for a fade to 1 over half a second.
void LogoRegiaController::TurnOnAll() { QS_SIGN(logo->SetAllIntensity(logo->defaultIntensity)) }
void LogoRegiaController::TurnOffAll() { QS_SIGN(logo->SetAllIntensity(0)) }
void LogoRegiaController::FadeInAll() { QS_SIGN(logo->FadeAllTo(logo->defaultIntensity, logo->fadeTime)) }
void LogoRegiaController::FadeOutAll() { QS_SIGN(logo->FadeAllTo(0, logo->fadeTime)) }
void LogoRegiaController::FlickerAll() { QS_SIGN(logo->FlickerAll()) }
// Does nothing outside play. With the initial 3 blinks and 0.25 s interval, the marks go dark and
// light up three times in about 3 x (0.25 + 0.25) = 1.5 s, then settle at defaultIntensity.
void LogoRegiaController::PlayExclamationBlink() { QS_SIGN(logo->PlayExclamationBlink()) }
void LogoRegiaController::PlayOneByOne() { QS_SIGN(logo->PlayOneByOne()) }
void LogoRegiaController::PlayRunningLight() { QS_SIGN(logo->PlayRunningLight()) }
void LogoRegiaController::StopAllEffects() { QS_SIGN(logo->StopAllEffects()) }
// The index is passed on unchecked, because the sign tests it against its current list and skips
// an index outside it.
void LogoRegiaController::TurnOn(int index) { QS_SIGN(logo->SetIntensity(index, logo->defaultIntensity)) }
void LogoRegiaController::TurnOff(int index) { QS_SIGN(logo->SetIntensity(index, 0)) }
void LogoRegiaController::FadeIn(int index) { QS_SIGN(logo->FadeTo(index, logo->defaultIntensity, logo->fadeTime)) }
void LogoRegiaController::FadeOut(int index) { QS_SIGN(logo->FadeTo(index, 0, logo->fadeTime)) }
void LogoRegiaController::Flicker(int index) { QS_SIGN(logo->Flicker(index, logo->flickerTime)) }
void LogoRegiaController::SetMaster(float value) { QS_SIGN(logo->SetMaster(value)) }
void LogoRegiaController::SetAllIntensity(float value) { QS_SIGN(logo->SetAllIntensity(value)) }
// Makes one pass with flicker always on. PlayOneByOne starts the same sequence but takes step,
// flicker and loop mode from the sign's preset.
void LogoRegiaController::Chase(float delayBetweenLetters) { QS_SIGN(logo->Chase(delayBetweenLetters, true)) }

void LogoRegiaController::MonitorSetCategoriaDomanda(std::string categoria) {
  // The text is moved inside the macro's test, so it is handed over only when there is a rig to
  // receive it.
  QS_RIG(rig->SetCategoriaDomanda(std::move(categoria)))
}
void LogoRegiaController::MonitorImpostaTestoLabel(std::string testo) { QS_RIG(rig->ImpostaTestoLabel(std::move(testo))) }
void LogoRegiaController::MonitorResetCategoriaDomanda() { QS_RIG(rig->ResetCategoriaDomanda()) }
void LogoRegiaController::MonitorAvviaMovimentoLabel() { QS_RIG(rig->AvviaMovimentoLabel()) }
void LogoRegiaController::MonitorFermaMovimentoLabel() { QS_RIG(rig->FermaMovimentoLabel()) }
// Each category command calls the rig method of the same name without the Monitor prefix, so the
// spelling has to match the rig's exactly.
void LogoRegiaController::MonitorCategoriaGeografia() { QS_RIG(rig->CategoriaGeografia()) }
void LogoRegiaController::MonitorCategoriaStoria() { QS_RIG(rig->CategoriaStoria()) }
void LogoRegiaController::MonitorCategoriaArti() { QS_RIG(rig->CategoriaArti()) }
void LogoRegiaController::MonitorCategoriaLiteradura() { QS_RIG(rig->CategoriaLiteradura()) }
void LogoRegiaController::MonitorCategoriaCinema() { QS_RIG(rig->CategoriaCinema()) }
void LogoRegiaController::MonitorCategoriaMusica() { QS_RIG(rig->CategoriaMusica()) }
void LogoRegiaController::MonitorCategoriaCorpus() { QS_RIG(rig->CategoriaCorpus()) }
void LogoRegiaController::MonitorCategoriaNatura() { QS_RIG(rig->CategoriaNatura()) }
void LogoRegiaController::MonitorCategoriaChimica() { QS_RIG(rig->CategoriaChimica()) }
void LogoRegiaController::MonitorCategoriaAstronomia() { QS_RIG(rig->CategoriaAstronomia()) }
void LogoRegiaController::MonitorCategoriaScientzia() { QS_RIG(rig->CategoriaScientzia()) }
void LogoRegiaController::MonitorCategoriaMesuaras() { QS_RIG(rig->CategoriaMesuaras()) }
void LogoRegiaController::MonitorCategoriaSport() { QS_RIG(rig->CategoriaSport()) }
void LogoRegiaController::MonitorCategoriaCulturaPop() { QS_RIG(rig->CategoriaCulturaPop()) }

#undef QS_SIGN
#undef QS_RIG

// The registered names are strings, separate from the method names: renaming a method does not
// change its string. A new command needs its own line here besides its declaration and definition.
void LogoRegiaController::Describe(eng::TypeBuilder<LogoRegiaController>& t) {
  using C = LogoRegiaController;
  t.Op("TurnOnAll", &C::TurnOnAll)
      .Op("TurnOffAll", &C::TurnOffAll)
      .Op("FadeInAll", &C::FadeInAll)
      .Op("FadeOutAll", &C::FadeOutAll)
      .Op("FlickerAll", &C::FlickerAll)
      .Op("PlayExclamationBlink", &C::PlayExclamationBlink)
      .Op("PlayOneByOne", &C::PlayOneByOne)
      .Op("PlayRunningLight", &C::PlayRunningLight)
      .Op("StopAllEffects", &C::StopAllEffects)
      .Op("TurnOn", &C::TurnOn)
      .Op("TurnOff", &C::TurnOff)
      .Op("FadeIn", &C::FadeIn)
      .Op("FadeOut", &C::FadeOut)
      .Op("Flicker", &C::Flicker)
      .Op("SetMaster", &C::SetMaster)
      .Op("SetAllIntensity", &C::SetAllIntensity)
      .Op("Chase", &C::Chase)
      .Op("MonitorSetCategoriaDomanda", &C::MonitorSetCategoriaDomanda)
      .Op("MonitorImpostaTestoLabel", &C::MonitorImpostaTestoLabel)
      .Op("MonitorResetCategoriaDomanda", &C::MonitorResetCategoriaDomanda)
      .Op("MonitorAvviaMovimentoLabel", &C::MonitorAvviaMovimentoLabel)
      .Op("MonitorFermaMovimentoLabel", &C::MonitorFermaMovimentoLabel)
      .Op("MonitorCategoriaGeografia", &C::MonitorCategoriaGeografia)
      .Op("MonitorCategoriaStoria", &C::MonitorCategoriaStoria)
      .Op("MonitorCategoriaArti", &C::MonitorCategoriaArti)
      .Op("MonitorCategoriaLiteradura", &C::MonitorCategoriaLiteradura)
      .Op("MonitorCategoriaCinema", &C::MonitorCategoriaCinema)
      .Op("MonitorCategoriaMusica", &C::MonitorCategoriaMusica)
      .Op("MonitorCategoriaCorpus", &C::MonitorCategoriaCorpus)
      .Op("MonitorCategoriaNatura", &C::MonitorCategoriaNatura)
      .Op("MonitorCategoriaChimica", &C::MonitorCategoriaChimica)
      .Op("MonitorCategoriaAstronomia", &C::MonitorCategoriaAstronomia)
      .Op("MonitorCategoriaScientzia", &C::MonitorCategoriaScientzia)
      .Op("MonitorCategoriaMesuaras", &C::MonitorCategoriaMesuaras)
      .Op("MonitorCategoriaSport", &C::MonitorCategoriaSport)
      .Op("MonitorCategoriaCulturaPop", &C::MonitorCategoriaCulturaPop);
}

QS_COMPONENT(LogoRegiaController, "LogoRegiaController") { LogoRegiaController::Describe(t); }

}  // namespace studio
