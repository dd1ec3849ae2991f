#pragma once
// RecordDriver: records one episode run of an engine's scene, one WAV file
// per audio source of the scene, into one folder.
//
// Avvia starts the scene's RegiaController with recording requested. When
// the director says the episode started and is being recorded, every audio
// source of its scene (inactive ones too: they record silence until they
// sound) gets a file named after its object's path, made one safe file-name
// component, all from one common start; when the episode ends the files are
// finished and Finito() turns true.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/event.h"

namespace eng {
class Engine;
}

namespace direction {

class RegiaController;

class RecordDriver {
 public:
  RecordDriver(eng::Engine& engine, std::filesystem::path cartella);
  ~RecordDriver();  // finishes a recording still running
  RecordDriver(const RecordDriver&) = delete;
  RecordDriver& operator=(const RecordDriver&) = delete;

  // Starts the episode of the active scene; false, with Errore() set, when
  // the scene has no director or the episode would not start.
  bool Avvia();
  // The episode ended and every file is finished, or the recording failed.
  bool Finito() const { return finito_; }
  // Why the recording could not start or failed; empty while all is well.
  const std::string& Errore() const { return errore_; }
  // The files being written (or written), in the order of the sources.
  const std::vector<std::filesystem::path>& File() const { return file_; }
  // The episode's playhead and the length of its timeline, in seconds.
  double TempoPuntata() const;
  double DurataPuntata() const;

  // The file name for an object path, unique among `presi` (which it joins).
  static std::string NomePerOggetto(const std::string& percorsoOggetto, std::vector<std::string>& presi);

 private:
  void OnAvviata(RegiaController& regia);
  void OnTerminata(RegiaController& regia);
  bool Mio(const RegiaController& regia) const;

  eng::Engine& engine_;
  std::filesystem::path cartella_;
  eng::Ref<RegiaController> regia_;
  eng::Connection avviata_, terminata_;
  bool registra_ = false;
  bool finito_ = false;
  std::string errore_;
  std::vector<std::filesystem::path> file_;
};

}  // namespace direction
