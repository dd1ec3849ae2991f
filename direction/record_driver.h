#pragma once
// RecordDriver: records one episode run of an engine's scene, one WAV file
// per audio source of the scene, into one folder.
//
// Avvia takes over the director's automatic start: the episode starts with
// recording requested at the moment the director would have started it on
// its own (`ritardoAvvio` of game time after the scene's first frame), so a
// recorded run plays exactly as a played one; a director that does not start
// on its own, or one already past its first frame, starts on the next frame.
// When the director says the episode started and is being recorded, every audio
// source of its scene (inactive ones too: they record silence until they
// sound) gets a file named after its object's path, made one safe file-name
// component, all from one common start; when the episode ends the files are
// finished and Finito() turns true.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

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

  // Schedules the episode of the active scene; call it once the scene is
  // loaded, before its first frame. False, with Errore() set, when the scene
  // has no director or its object is inactive; a start the director then
  // refuses sets Errore() and Finito() when it comes.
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
  eng::Routine AvviaRegistrando(float attesa);

  eng::Engine& engine_;
  std::filesystem::path cartella_;
  eng::Ref<RegiaController> regia_;
  eng::Connection avviata_, terminata_;
  eng::RoutineHandle avvio_;  // owned by the director, while the start is pending
  bool registra_ = false;
  bool finito_ = false;
  std::string errore_;
  std::vector<std::filesystem::path> file_;
};

}  // namespace direction
