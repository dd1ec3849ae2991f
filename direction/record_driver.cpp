/*
 * Records one episode of the engine's active scene into WAV files. Start puts a routine on the
 * scene's director; that routine starts the episode, and the director's start event opens the
 * files. The routine then watches the playhead and stops the player at the end of the content, and
 * the end event closes the files through StopRecording. EndRun is the other way out, for a run
 * that finishes first. The recording_ flag ties these paths together, and finished_ is set on
 * success and failure alike.
 */
#include "direction/record_driver.h"

#include <algorithm>
#include <cstdio>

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

constexpr const char* kExtension = ".wav";
// Playheads within this of the episode's length count as its end.
constexpr double kEndTolerance = 1e-6;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

// Both events are static and so shared by the directors of every engine, which is why the handlers
// filter with IsOurs. The callbacks capture this, so the connections must not outlive the driver.
RecordDriver::RecordDriver(eng::Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {
  started_ = RegiaController::PuntataAvviata.Connect([this](RegiaController& r) { OnEpisodeStarted(r); });
  ended_ = RegiaController::PuntataTerminata.Connect([this](RegiaController& r) { OnEpisodeEnded(r); });
}

RecordDriver::~RecordDriver() {
  // The routine belongs to the director but uses this driver's members, so it has to stop before
  // they go.
  if (RegiaController* regia = regia_.get()) regia->StopRoutine(routine_);
  started_.Disconnect();
  ended_.Disconnect();
  if (recording_) AudioSourceWavRecorder::Ferma(engine_);
}

bool RecordDriver::IsOurs(const RegiaController& regia) const {
  return regia.object() && regia.object()->GetScene() && &regia.object()->GetScene()->engine() == &engine_;
}

eng::TimelinePlayer* RecordDriver::Player() const {
  const RegiaController* regia = regia_.get();
  return regia ? regia->Player() : nullptr;
}

// Messages accumulate: "a" followed by "b" reads "a; b". Setting finished_ also turns a later
// EndRun into a no-op.
void RecordDriver::Fail(const std::string& why) {
  error_ = error_.empty() ? why : error_ + "; " + why;
  finished_ = true;
}

bool RecordDriver::Start() {
  eng::Scene* scene = engine_.scenes().Active();
  RegiaController* regia = scene ? RegiaController::FindIn(*scene) : nullptr;
  if (!regia) {
    Fail("la scena " + (scene ? scene->name() : std::string("(nessuna)")) + " non ha un RegiaController");
    return false;
  }
  regia_ = regia;
  // The director's own start would come first and without recording; this
  // run starts it instead, after the same wait. Past its first frame the
  // director's wait has begun and cannot be taken over.
  const bool own = regia->avviaAllaPartenza && !regia->Started();
  // A negative ritardoAvvio counts as 0.
  const float wait = own ? std::max(0.0f, regia->ritardoAvvio) : 0.0f;
  // Cleared before the director's first frame, or the episode would also start by itself,
  // unrecorded.
  if (own) regia->avviaAllaPartenza = false;
  routine_ = regia->StartRoutine(StartRecordingAfter(wait));
  if (!routine_ && error_.empty())
    Fail("la puntata non può partire: l'oggetto " + regia->object()->Path() + " non è attivo");
  return error_.empty();
}

// Waits as the director's delayed start does: from the scene's first frame,
// on scaled game time, not at all for 0. Then, while the episode records, it
// looks at the playhead each frame before the timeline moves it.
eng::Routine RecordDriver::StartRecordingAfter(float wait) {
  co_await eng::NextFrame();
  if (wait > 0) co_await eng::Seconds(wait);
  RegiaController* regia = regia_.get();
  if (!regia) co_return;
  regia->AvviaPuntata(true);
  // This check relies on AvviaPuntata raising the start event before it returns. If opening the
  // files failed, error_ already holds the reason and is left alone.
  if (!recording_ && error_.empty()) Fail("la puntata non è partita con la registrazione");
  while (recording_) {
    co_await eng::NextFrame();
    // Tested again because the episode may have ended while the routine was suspended.
    if (recording_ && PlayedItAll()) {
      // Must be set before Stop, since OnEpisodeEnded reads it to choose the recorded length.
      stoppedAtEnd_ = true;
      Player()->Stop();  // the director ends the episode, as at any stop
    }
  }
  routine_ = {};
}

// Sources with the same base name "x" become x.wav, x_2.wav, x_3.wav. The base is shortened
// beforehand so that the suffix and extension still fit in kMaxNomeFile.
std::string RecordDriver::FileNameFor(const std::string& objectPath, std::vector<std::string>& taken) {
  const size_t room = kMaxNomeFile - 4 - 8;  // the extension and a "_<n>" suffix
  const std::string base = NomeFileSicuro(objectPath, room);
  std::string name = base + kExtension;
  for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
    name = base + "_" + std::to_string(n) + kExtension;
  taken.push_back(name);
  return name;
}

void RecordDriver::OnEpisodeStarted(RegiaController& regia) {
  // A start without recording is ignored, as is a second one during a recording.
  if (!IsOurs(regia) || !regia.Registrando() || recording_) return;
  eng::Scene* scene = regia.object()->GetScene();
  std::vector<eng::AudioSource*> sources;
  for (eng::Object* root : scene->Roots())
    for (eng::AudioSource* s : root->GetComponentsInChildren<eng::AudioSource>(true)) sources.push_back(s);
  std::vector<std::string> paths, taken;
  files_.clear();
  // Paths are pushed in the order of the sources, because Avvia receives the two lists side by
  // side.
  for (eng::AudioSource* s : sources) {
    files_.push_back(folder_ / FileNameFor(s->object()->Path(), taken));
    paths.push_back(files_.back().string());
  }
  try {
    AudioSourceWavRecorder::Avvia(engine_, sources, paths);
    // Keeping shared writers lets StopRecording read their errors after the recorder has been
    // stopped.
    writers_ = AudioSourceWavRecorder::Istanza(engine_)->Scrittori();
    recording_ = true;
    regia_ = &regia;
    playhead_ = 0;
  } catch (const WavError& e) {
    AudioSourceWavRecorder::Ferma(engine_);
    Fail(e.what());
  }
}

bool RecordDriver::PlayedItAll() {
  const eng::TimelinePlayer* player = Player();
  if (!player || !player->IsPlaying()) return false;
  const double time = player->time();
  // Backwards means a looping timeline wrapped past its end.
  const bool end = time >= EpisodeLength() - kEndTolerance || time < playhead_;
  playhead_ = time;
  return end;
}

void RecordDriver::OnEpisodeEnded(RegiaController& regia) {
  if (!IsOurs(regia) || !recording_) return;
  // A timeline that ran out by itself did so within this frame's step.
  const eng::TimelinePlayer* player = Player();
  const eng::TimelineAsset* asset = player ? player->PlayableAsset() : nullptr;
  // playhead_ was read before this frame's step, so the step is added and capped: 9.99 + 0.02 with
  // a duration of 10 gives 10.
  double reached = playhead_ + engine_.time().deltaTime;
  if (asset) reached = std::min(reached, asset->Duration());
  // After a deliberate stop the full length is used, since a wrapped playhead near 0 would look
  // like an incomplete recording.
  StopRecording(stoppedAtEnd_ ? EpisodeLength() : reached);
}

void RecordDriver::EndRun() {
  if (finished_) return;
  if (recording_) {
    playhead_ = EpisodeTime();
    StopRecording(playhead_);
    return;
  }
  // The start is still pending here; left alone, the routine could start an episode after the run
  // was declared over.
  if (RegiaController* regia = regia_.get()) regia->StopRoutine(routine_);
  routine_ = {};
  Fail("la corsa è finita prima che la puntata partisse: nessun file registrato");
}

void RecordDriver::StopRecording(double reached) {
  AudioSourceWavRecorder::Ferma(engine_);
  recording_ = false;
  finished_ = true;
  const double length = EpisodeLength();
  // Only the reported time is clamped; the completeness test below uses the raw value. Reaching
  // 12.34 of 60 reports "12.3 s di 60.0 s".
  recorded_ = std::clamp(reached, 0.0, length);
  if (length <= 0) Fail("la puntata dura 0 s: nessun suono registrato");
  if (reached < length - kEndTolerance)
    Fail("registrazione incompleta: registrati " + Seconds(recorded_) + " di " + Seconds(length) +
         " della puntata (i file restano WAV validi fin lì)");
  std::vector<std::string> failed;
  for (const auto& w : writers_)
    if (!w->WriteError().empty()) failed.push_back(w->Percorso() + " (" + w->WriteError() + ")");
  if (!failed.empty()) {
    std::string list;
    for (const std::string& f : failed) list += (list.empty() ? "" : ", ") + f;
    Fail("scrittura non riuscita per " + std::to_string(failed.size()) + " file su " +
         std::to_string(writers_.size()) + ", ognuno un WAV valido di ciò che contiene: " + list);
  }
  writers_.clear();
}

double RecordDriver::EpisodeTime() const {
  const eng::TimelinePlayer* player = Player();
  return player ? player->time() : 0.0;
}

// The earlier of content end and duration: content ending at 42 in a timeline of 3600 gives 42.
// With no content the duration counts, and without a player or asset the result is 0.
double RecordDriver::EpisodeLength() const {
  const eng::TimelinePlayer* player = Player();
  const eng::TimelineAsset* asset = player ? player->PlayableAsset() : nullptr;
  if (!asset) return 0.0;
  const double end = asset->ContentEnd();
  return end > 0 ? std::min(end, asset->Duration()) : asset->Duration();
}

}  // namespace direction
