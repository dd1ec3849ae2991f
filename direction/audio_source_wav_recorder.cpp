/*
 * Records several audio sources at once by hanging a tap on each source's object and pairing it
 * with a writer. Starting checks the lists, ends the running recording, builds the recorder with
 * its taps and writers, and only then gives the writers a common start time. From there blocks
 * reach the writers through the filters, and the late pass drains them. Closing takes each tap out
 * of its chain first and finishes its writer second.
 */
#include "direction/audio_source_wav_recorder.h"

#include <filesystem>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace direction {

QS_COMPONENT(AudioSourceWavTap, "AudioSourceWavTap") {}
QS_COMPONENT(AudioSourceWavRecorder, "AudioSourceWavRecorder") {}


// ---------------------------------------------------------------------------
// The tap

AudioSourceWavTap::AudioSourceWavTap(const AudioSourceWavTap& other) : eng::Component(other) {}

AudioSourceWavTap::~AudioSourceWavTap() { Stacca(); }

void AudioSourceWavTap::OnEnable() {
  // A filter already in place is not added twice, and a tap without a writer, such as a copy,
  // joins no chain.
  if (filter_ || !scrittore) return;
  auto* src = object()->GetComponent<eng::AudioSource>();
  if (!src) return;
  source_ = eng::Ref<eng::Component>(src);
  // The filter owns a share of the writer: it stays valid for as long as the
  // mixer may call the filter, whatever happens to this component.
  filter_ = src->AddFilter([w = scrittore](float* data, int frames, int channels) {
    w->Scrivi(std::span<const float>(data, static_cast<size_t>(frames) * static_cast<size_t>(channels)), channels);
  });
}

void AudioSourceWavTap::OnDisable() { Stacca(); }

void AudioSourceWavTap::OnDestroy() { Stacca(); }

// RemoveFilter waits for a block being mixed: once it returns the filter never runs again.
void AudioSourceWavTap::Stacca() {
  // filter_ drops to 0 below, so the disable, destroy and destructor paths can each call this and
  // only the first removes the filter.
  if (filter_)
    if (auto* src = dynamic_cast<eng::AudioSource*>(source_.get())) src->RemoveFilter(filter_);
  filter_ = 0;
  source_ = nullptr;
}

// ---------------------------------------------------------------------------
// The recorder

namespace {

// Two spellings of one file ("a/./b.wav", "a/b.wav") count as the same path.
std::string Normale(const std::string& percorso) {
  // The comparison is on the text of the path: links are not followed, and when the absolute path
  // cannot be had the given one is normalised as it stands.
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(percorso, ec);
  return (ec ? std::filesystem::path(percorso) : absolute).lexically_normal().string();
}

// Everything wrong with the two lists, found before anything is made.
void Controlla(const std::vector<eng::AudioSource*>& sources, const std::vector<std::string>& percorsi) {
  // The lengths are compared first because the loop indexes percorsi by the sources' count.
  if (sources.size() != percorsi.size())
    throw WavError("registrazione: " + std::to_string(sources.size()) + " sorgenti ma " +
                   std::to_string(percorsi.size()) + " percorsi");
  std::set<std::string> visti;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!sources[i]) throw WavError("registrazione: la sorgente " + std::to_string(i) + " manca");
    if (percorsi[i].empty()) throw WavError("registrazione: il percorso " + std::to_string(i) + " è vuoto");
    if (!visti.insert(Normale(percorsi[i])).second)
      throw WavError("registrazione: il percorso " + percorsi[i] + " è dato due volte");
  }
}

}  // namespace

void AudioSourceWavRecorder::Avvia(eng::Engine& engine, const std::vector<eng::AudioSource*>& sources,
                                   const std::vector<std::string>& percorsi) {
  // Checked before Ferma, so a bad list leaves the running recording going.
  Controlla(sources, percorsi);
  Ferma(engine);
  eng::Scene* scena = engine.scenes().Active();
  if (!scena) scena = &engine.scenes().CreateScene("Registrazione");
  eng::Object* oggetto = scena->CreateRoot(kNomeOggetto);
  oggetto->hiddenInHierarchy = true;
  oggetto->notSaved = true;
  auto* recorder = oggetto->AddComponent<AudioSourceWavRecorder>();
  // The slot is set before the loop, whose writers can throw: Ferma then still finds this recorder
  // and the entries already in its list.
  engine.singletons().Set(recorder);
  const eng::AudioMixer& mixer = eng::AudioSystem::Of(engine).Mixer();
  for (size_t i = 0; i < sources.size(); ++i) {
    Sorgente s;
    s.source = sources[i];
    s.scrittore = std::make_shared<WavScrittore>(percorsi[i], mixer);
    s.eraAttiva = sources[i]->object()->ActiveInHierarchy();
    s.tap = AggiungiTap(*sources[i], s.scrittore);
    recorder->sorgenti_.push_back(std::move(s));
  }
  // Read once, after the last tap has been added, so each writer gets the same number.
  const double inizio = mixer.DspTime();
  for (Sorgente& s : recorder->sorgenti_) s.scrittore->Avvia(inizio);
}

void AudioSourceWavRecorder::Ferma(eng::Engine& engine) {
  AudioSourceWavRecorder* r = Istanza(engine);
  if (!r) return;
  // The files are finished here; the Chiudi in OnDestroy then meets an empty list.
  r->Chiudi();
  eng::Destroy(r->object());
  engine.singletons().Release(r);
}

AudioSourceWavRecorder* AudioSourceWavRecorder::Istanza(const eng::Engine& engine) {
  return engine.singletons().Get<AudioSourceWavRecorder>();
}

AudioSourceWavTap* AudioSourceWavRecorder::AggiungiTap(eng::AudioSource& source,
                                                       std::shared_ptr<WavScrittore> scrittore) {
  // The writer goes in through the constructor because OnEnable does nothing without one.
  auto tap = std::make_unique<AudioSourceWavTap>(std::move(scrittore));
  tap->notSaved = true;
  return static_cast<AudioSourceWavTap*>(source.object()->AttachComponent(std::move(tap)));
}

// To be called before the stop, as Chiudi empties the list; the shares handed out keep the writers
// alive afterwards.
std::vector<std::shared_ptr<const WavScrittore>> AudioSourceWavRecorder::Scrittori() const {
  std::vector<std::shared_ptr<const WavScrittore>> out;
  for (const Sorgente& s : sorgenti_) out.push_back(s.scrittore);
  return out;
}

void AudioSourceWavRecorder::LateUpdate() {
  for (Sorgente& s : sorgenti_) {
    eng::AudioSource* source = s.source.get();
    if (!source) continue;  // drained only at the stop
    const bool attiva = source->object()->ActiveInHierarchy();
    // A tap is replaced when the object goes from inactive to active, or when the tap is gone
    // while the object is active. The old one leaves the chain first, or two taps could feed one
    // writer.
    if (attiva && (!s.eraAttiva || !s.tap)) {
      if (AudioSourceWavTap* vecchio = s.tap.get()) {
        vecchio->Stacca();
        eng::Destroy(vecchio);
      }
      s.tap = AggiungiTap(*source, s.scrittore);
    }
    s.eraAttiva = attiva;
    s.scrittore->Svuota();
  }
}

void AudioSourceWavRecorder::Chiudi() {
  for (Sorgente& s : sorgenti_) {
    // The tap leaves the chain first, so the writer's last block is final.
    if (AudioSourceWavTap* tap = s.tap.get()) {
      tap->Stacca();
      eng::Destroy(tap);
    }
    s.scrittore->Ferma();
  }
  sorgenti_.clear();
}

void AudioSourceWavRecorder::OnDestroy() {
  Chiudi();
  engine().singletons().Release(this);  // never a newer recording's
}

}  // namespace direction
