#include "app/record_session.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "direction/autorecorder.h"
#include "direction/record_driver.h"
#include "engine/core/file_read.h"
#include "engine/core/scene.h"
#include "engine/storage/settings.h"
#include "flow/stored_settings.h"

namespace app {

std::string CurrentEpisodeScene(eng::Engine& engine) {
  flow::Episodio episodio;
  episodio.idpuntata = eng::Settings::Of(engine).GetInt(flow::StoredSettings::kCurrentEpisodio, 1);
  return *direction::Autorecorder::NomeScena(&episodio);
}

std::string TvScenes(const std::filesystem::path& sceneFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(sceneFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    // A look for the director's type name is enough to offer a choice; loading
    // every scene to be sure would cost seconds on an error path.
    const eng::FileText file = eng::ReadFileText(it->path(), eng::SceneManager::kMaxSceneFileBytes, sceneFolder);
    if (file && file.text.find("\"RegiaController\"") != std::string::npos) names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return list.empty() ? "(none)" : list;
}

RecordSession::RecordSession(eng::Engine& engine, const std::filesystem::path& folder, std::FILE* progress)
    : progress_(progress), tty_(progress && ::isatty(::fileno(progress))) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw std::runtime_error("cannot create the recording folder " + folder.string() +
                             (ec ? ": " + ec.message() : std::string(": not a folder")));
  driver_ = std::make_unique<direction::RecordDriver>(engine, folder);
}

RecordSession::~RecordSession() = default;

bool RecordSession::Begin() { return driver_->Start(); }

void RecordSession::AfterFrame() { ShowProgress(driver_->Finished()); }

bool RecordSession::Done() const { return driver_->Finished(); }

void RecordSession::End() {
  if (driver_->Finished()) return;
  driver_->EndRun();
  ShowProgress(true);
}

std::string RecordSession::Error() const { return driver_->Error(); }

// On a terminal one line rewritten each tenth of a second of the episode;
// into a file or pipe one line every 10% of it, so a log stays short.
void RecordSession::ShowProgress(bool last) {
  if (!progress_) return;
  const double length = driver_->EpisodeLength();
  const double time = last ? driver_->RecordedTime() : driver_->EpisodeTime();
  const long step = tty_ ? static_cast<long>(std::floor(time * 10))
                         : (length > 0 ? static_cast<long>(std::floor(time / length * 10)) : 0);
  // The last line ends a terminal's rewritten line; in a log it is only new if its step is.
  if (step == shown_ && (!last || !tty_)) return;
  shown_ = step;
  std::fprintf(progress_, "%sregistrazione: %.1f s / %.1f s%s", tty_ ? "\r" : "", time, length,
               tty_ && !last ? "" : "\n");
  std::fflush(progress_);
}

}  // namespace app
