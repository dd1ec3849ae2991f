#include "direction/regia_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/timeline/timeline_codec.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/canvas_group.h"
#include "flow/episodio_controller.h"

namespace direction {

QS_COMPONENT(RegiaController, "RegiaController") {
  t.Field("episodio", &RegiaController::episodio, "Info")
      .Tooltip("Dati della puntata: concorrenti, domande e punteggi")
      .Field("timelineFasi", &RegiaController::timelineFasi, "Contenuto")
      .Field("timelineStacchiBallerini", &RegiaController::timelineStacchiBallerini)
      .Field("fadePanel", &RegiaController::fadePanel, "Elementi")
      .Field("avviaAllaPartenza", &RegiaController::avviaAllaPartenza, "Avvio")
      .Tooltip(
          "Avvia da sola la Timeline all'inizio della scena: il lettore della Timeline non deve allora "
          "partire da solo alla creazione.")
      .Field("ritardoAvvio", &RegiaController::ritardoAvvio)
      .Min(0)
      .Tooltip("Secondi di attesa dopo l'inizio del gioco prima di avviare la Timeline.")
      .Op("AvviaPuntata", &RegiaController::AvviaPuntata)
      .Default(false);
}

eng::StaticEvent<RegiaController&> RegiaController::PuntataAvviata;
eng::StaticEvent<RegiaController&> RegiaController::PuntataTerminata;

eng::TimelinePlayer* RegiaController::Player() const { return playableDirector.get(); }

RegiaController* RegiaController::FindIn(eng::Scene& scene) {
  for (eng::Object* root : scene.Roots())
    if (auto* r = root->GetComponentInChildren<RegiaController>(true)) return r;
  return nullptr;
}

void RegiaController::Awake() { playableDirector = eng::Ref<eng::TimelinePlayer>(GetComponent<eng::TimelinePlayer>()); }

void RegiaController::Start() {
  if (avviaAllaPartenza) avvioRitardato = StartRoutine(AvviaDopoRitardo());
}

void RegiaController::OnDestroy() {
  // A player that outlives its director must not call into it.
  Unhook();
}

eng::Routine RegiaController::AvviaDopoRitardo() {
  if (ritardoAvvio > 0) co_await eng::Seconds(ritardoAvvio);
  avvioRitardato = {};
  AvviaPuntata(false);
}

void RegiaController::AvviaPuntata(bool registra) {
  // A call from outside cancels the automatic start for good, even when it is
  // refused below.
  StopRoutine(avvioRitardato);
  avvioRitardato = {};
  if (puntataInCorso) {
    eng::Log::Warning("[Regia] La puntata è già in corso.", object());
    return;
  }
  eng::TimelinePlayer* player = playableDirector.get();
  if (!player) {
    eng::Log::Warning("[Regia] Nessun TimelinePlayer su questo oggetto: la puntata non può partire.", object());
    return;
  }
  puntataInCorso = true;
  registrando_ = registra;
  Unhook();
  hooked_ = eng::Ref<eng::TimelinePlayer>(player);
  stoppedListener_ = player->stopped.Connect([this](eng::TimelinePlayer& p) { OnTimelineStopped(p); });
  player->Play();
  if (!player->IsPlaying()) {
    // The player refused (it has no timeline, say): no episode runs, and none
    // will end, so the director goes back to idle.
    Unhook();
    puntataInCorso = false;
    registrando_ = false;
    eng::Log::Warning("[Regia] La Timeline non è partita: la puntata non può partire.", object());
    return;
  }
  PuntataAvviata.Invoke(*this);
}

void RegiaController::Unhook() {
  stoppedListener_.Disconnect();
  hooked_ = nullptr;
}

void RegiaController::OnTimelineStopped(eng::TimelinePlayer&) {
  // Each run hooks once and each stop unhooks, so the handler runs once a run.
  Unhook();
  puntataInCorso = false;
  if (flow::EpisodioController* episode = flow::EpisodioController::Instance(engine())) episode->CloseQuizGame();
  PuntataTerminata.Invoke(*this);
  // After the event, so its listeners still read the run as recorded.
  registrando_ = false;
}

}  // namespace direction
