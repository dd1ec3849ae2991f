/*
 * Picks the data folder from an explicit override, else from the environment plus the game's name,
 * and creates it if needed. Each failure logs a warning and yields nullopt.
 */
#include "engine/storage/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one look the same to callers.
  return value ? value : "";
}

bool IsPlainName(const std::string& name) {
  // The explicit length 3 keeps the NUL in the searched set; "a/b" and ".." are both refused, so
  // the name stays a single folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The base folder from the environment; relative XDG paths are invalid by that
// convention and ignored.
std::optional<fs::path> BaseFromEnvironment() {
  const fs::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg;
  const fs::path home = Env("HOME");
  if (home.empty()) return std::nullopt;
  return home / ".local" / "share";
}

}  // namespace

std::optional<fs::path> DataDir::Resolve(const std::string& game, const fs::path& override) {
  fs::path folder;
  // An override is used as given, and the game name is then not checked.
  if (!override.empty()) {
    folder = override;
  } else if (!IsPlainName(game)) {
    Log::Warning("[DataDir] Nome del gioco non valido per la cartella dei dati: \"" + game + "\".");
    return std::nullopt;
  } else if (const auto base = BaseFromEnvironment()) {
    // With HOME=/home/u, no XDG_DATA_HOME and game "Faro", this gives /home/u/.local/share/Faro.
    folder = *base / game;
  } else {
    Log::Warning("[DataDir] Né XDG_DATA_HOME né HOME sono impostate: nessuna cartella dei dati.");
    return std::nullopt;
  }
  std::error_code ec;
  // The return value is false for a folder that already exists, so success is judged by the error
  // code and the directory check.
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    Log::Warning("[DataDir] Impossibile creare la cartella dei dati \"" + folder.string() + "\"" +
                 (ec ? " (" + ec.message() + ")." : "."));
    return std::nullopt;
  }
  return folder;
}

}  // namespace eng
