#pragma once
// Per-source audio recording: several audio sources of a scene, each into a
// WAV file of its own, all from one common audio-clock time so the files line
// up sample for sample.
//
// AudioSourceWavRecorder::Avvia starts a recording in an engine (finishing
// that engine's running one first) and Ferma finishes it. While it runs, one
// recorder per engine (its single-instance slot) lives on a hidden
// object "[Registrazione audio separata]" of the active scene; in the late
// pass it puts a fresh tap on a source whose object came back active and
// drains every writer, so files are written on the main thread only.
//
// AudioSourceWavTap is the filter on a source's object, on the mixer thread:
// it hands each block to its writer and leaves the sound unchanged. It gets
// its writer before it joins the source's filter chain, shares ownership of
// it with the filter, and once it has left the chain (RemoveFilter returned)
// the mixer thread no longer touches it.
#include <memory>
#include <string>
#include <vector>

#include "direction/wav_scrittore.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace eng {
class AudioSource;
class Engine;
}  // namespace eng

namespace direction {

class AudioSourceWavTap : public eng::Component {
 public:
  AudioSourceWavTap() = default;
  explicit AudioSourceWavTap(std::shared_ptr<WavScrittore> scrittore) : scrittore(std::move(scrittore)) {}
  AudioSourceWavTap(const AudioSourceWavTap& other);  // a copy listens to nothing
  ~AudioSourceWavTap() override;

  // Leaves the source's filter chain now; the writer is no longer fed.
  void Stacca();

  std::shared_ptr<WavScrittore> scrittore;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::Component> source_;
  eng::FilterId filter_ = 0;
};

class AudioSourceWavRecorder : public eng::Component {
 public:
  static constexpr const char* kNomeOggetto = "[Registrazione audio separata]";

  // Stops a running recording, then records sources[i] into percorsi[i] from
  // one audio-clock time. Throws WavError, before anything is made, for
  // lists of different lengths, a missing source, an empty path or a path
  // given twice; and, after the writers before it have started, for a
  // folder or file that cannot be made (Ferma finishes those that started).
  static void Avvia(eng::Engine& engine, const std::vector<eng::AudioSource*>& sources,
                    const std::vector<std::string>& percorsi);
  // Finishes every file of the engine's running recording; nothing when none runs.
  static void Ferma(eng::Engine& engine);
  // The recorder of the engine's running recording, or null.
  static AudioSourceWavRecorder* Istanza(const eng::Engine& engine);

  // The writers, in the order of the sources: for progress, and for what
  // each file's writing came to once the recording has stopped.
  std::vector<std::shared_ptr<const WavScrittore>> Scrittori() const;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Sorgente {
    eng::Ref<eng::AudioSource> source;
    std::shared_ptr<WavScrittore> scrittore;
    eng::Ref<AudioSourceWavTap> tap;
    bool eraAttiva = false;
  };

  void Chiudi();
  static AudioSourceWavTap* AggiungiTap(eng::AudioSource& source, std::shared_ptr<WavScrittore> scrittore);

  std::vector<Sorgente> sorgenti_;
};

}  // namespace direction
