#pragma once
// A copy of the bundled content with more episodes than the menu has
// buttons for: puntata_1 is copied as puntata_4 .. puntata_<count>, each
// with its own number and name, listed in the episode index (which drives
// the main menu's list of episodes).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

inline void WriteJson(const std::filesystem::path& file, const nlohmann::json& j) {
  std::ofstream(file, std::ios::binary) << j.dump(1);
}

// Fills `dst` (created) and returns it.
inline std::filesystem::path ContentWithEpisodes(const std::filesystem::path& dst, int count) {
  namespace fs = std::filesystem;
  fs::create_directories(dst);
  fs::copy(QS_CONTENT_DIR, dst, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const nlohmann::json first = ReadJson(dst / "episodes" / "puntata_1.json");
  nlohmann::json names = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    const std::string name = "puntata_" + std::to_string(i);
    names.push_back(name);
    if (fs::exists(dst / "episodes" / (name + ".json"))) continue;
    nlohmann::json e = first;
    e["assetName"] = "Puntata" + std::to_string(i);
    e["idpuntata"] = i;
    WriteJson(dst / "episodes" / (name + ".json"), e);
  }
  WriteJson(dst / "episodes" / "index.json", {{"episodes", names}});
  return dst;
}

}  // namespace testsupport
