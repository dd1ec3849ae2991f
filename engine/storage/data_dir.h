#pragma once
// The user's data folder for a game, where its settings file lives.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

class DataDir {
 public:
  // Fixed so that no user input ever picks the file written into the folder.
  static constexpr const char* kSettingsFileName = "settings.json";

  // The folder for `game`: `override` when not empty (the app's --data-dir),
  // else $XDG_DATA_HOME/<game> when that is an absolute path, else
  // $HOME/.local/share/<game>. Creates it when missing. Gives nullopt and a
  // warning when no folder can be found or made, or `game` is not a plain name.
  static std::optional<std::filesystem::path> Resolve(const std::string& game,
                                                      const std::filesystem::path& override = {});

  // The settings file inside a data folder.
  static std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
    return dataDir / kSettingsFileName;
  }
};

}  // namespace eng
