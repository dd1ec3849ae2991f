#include "direction/record_driver.h"

#include <algorithm>

#include "direction/audio_source_wav_recorder.h"
#include "direction/regia_controller.h"
#include "direction/wav_nome_file.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace direction {

namespace {

constexpr const char* kEstensione = ".wav";

RegiaController* TrovaRegia(eng::Scene& scene) {
  for (eng::Object* root : scene.Roots())
    if (auto* r = root->GetComponentInChildren<RegiaController>(true)) return r;
  return nullptr;
}

}  // namespace

RecordDriver::RecordDriver(eng::Engine& engine, std::filesystem::path cartella)
    : engine_(engine), cartella_(std::move(cartella)) {
  avviata_ = RegiaController::PuntataAvviata.Connect([this](RegiaController& r) { OnAvviata(r); });
  terminata_ = RegiaController::PuntataTerminata.Connect([this](RegiaController& r) { OnTerminata(r); });
}

RecordDriver::~RecordDriver() {
  if (RegiaController* regia = regia_.get()) regia->StopRoutine(avvio_);
  avviata_.Disconnect();
  terminata_.Disconnect();
  if (registra_) AudioSourceWavRecorder::Ferma(engine_);
}

bool RecordDriver::Mio(const RegiaController& regia) const {
  return regia.object() && regia.object()->GetScene() && &regia.object()->GetScene()->engine() == &engine_;
}

bool RecordDriver::Avvia() {
  eng::Scene* scene = engine_.scenes().Active();
  RegiaController* regia = scene ? TrovaRegia(*scene) : nullptr;
  if (!regia) {
    errore_ = "la scena " + (scene ? scene->name() : std::string("(nessuna)")) + " non ha un RegiaController";
    finito_ = true;
    return false;
  }
  regia_ = regia;
  // The director's own start would come first and without recording; this
  // run starts it instead, after the same wait. Past its first frame the
  // director's wait has begun and cannot be taken over.
  const bool suo = regia->avviaAllaPartenza && !regia->Started();
  const float attesa = suo ? std::max(0.0f, regia->ritardoAvvio) : 0.0f;
  if (suo) regia->avviaAllaPartenza = false;
  avvio_ = regia->StartRoutine(AvviaRegistrando(attesa));
  if (!avvio_ && errore_.empty()) {
    errore_ = "la puntata non può partire: l'oggetto " + regia->object()->Path() + " non è attivo";
    finito_ = true;
  }
  return errore_.empty();
}

// Waits as the director's delayed start does: from the scene's first frame,
// on scaled game time, not at all for 0.
eng::Routine RecordDriver::AvviaRegistrando(float attesa) {
  co_await eng::NextFrame();
  if (attesa > 0) co_await eng::Seconds(attesa);
  avvio_ = {};
  RegiaController* regia = regia_.get();
  if (!regia) co_return;
  regia->AvviaPuntata(true);
  if (!registra_ && errore_.empty()) {
    errore_ = "la puntata non è partita con la registrazione";
    finito_ = true;
  }
}

std::string RecordDriver::NomePerOggetto(const std::string& percorsoOggetto, std::vector<std::string>& presi) {
  const size_t room = kMaxNomeFile - 4 - 8;  // the extension and a "_<n>" suffix
  const std::string base = NomeFileSicuro(percorsoOggetto, room);
  std::string nome = base + kEstensione;
  for (int n = 2; std::find(presi.begin(), presi.end(), nome) != presi.end(); ++n)
    nome = base + "_" + std::to_string(n) + kEstensione;
  presi.push_back(nome);
  return nome;
}

void RecordDriver::OnAvviata(RegiaController& regia) {
  if (!Mio(regia) || !regia.Registrando() || registra_) return;
  eng::Scene* scene = regia.object()->GetScene();
  std::vector<eng::AudioSource*> sources;
  for (eng::Object* root : scene->Roots())
    for (eng::AudioSource* s : root->GetComponentsInChildren<eng::AudioSource>(true)) sources.push_back(s);
  std::vector<std::string> percorsi, presi;
  file_.clear();
  for (eng::AudioSource* s : sources) {
    file_.push_back(cartella_ / NomePerOggetto(s->object()->Path(), presi));
    percorsi.push_back(file_.back().string());
  }
  try {
    AudioSourceWavRecorder::Avvia(engine_, sources, percorsi);
    registra_ = true;
    regia_ = &regia;
  } catch (const WavError& e) {
    AudioSourceWavRecorder::Ferma(engine_);
    errore_ = e.what();
    finito_ = true;
  }
}

void RecordDriver::OnTerminata(RegiaController& regia) {
  if (!Mio(regia) || !registra_) return;
  AudioSourceWavRecorder::Ferma(engine_);
  registra_ = false;
  finito_ = true;
}

double RecordDriver::TempoPuntata() const {
  const RegiaController* regia = regia_.get();
  const eng::TimelinePlayer* player = regia ? regia->Player() : nullptr;
  return player ? player->time() : 0.0;
}

double RecordDriver::DurataPuntata() const {
  const RegiaController* regia = regia_.get();
  const eng::TimelinePlayer* player = regia ? regia->Player() : nullptr;
  const eng::TimelineAsset* asset = player ? player->PlayableAsset() : nullptr;
  return asset ? asset->Duration() : 0.0;
}

}  // namespace direction
