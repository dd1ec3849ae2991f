// Input: the bytes of a settings file. The store must never crash on it, and a
// file it accepts must survive a flush and a reload unchanged.
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"

namespace {

namespace fs = std::filesystem;

int g_warnings = 0;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of its own for each input, so nothing is left behind when the
// fuzzer stops without running exit handlers.
fs::path MakeFolder() {
  std::string name = (fs::temp_directory_path() / "fuzz-settings-XXXXXX").string();
  Check(::mkdtemp(name.data()) != nullptr);
  return name;
}

// Keys a small dictionary of inputs will hit, and the ones the game uses.
const std::vector<std::string> kKeys = {"",
                                        "a",
                                        "b",
                                        "language",
                                        "player_name",
                                        "current_episodio",
                                        "option_music_volume",
                                        "option_fx_volume"};

bool SameFloat(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry& e) { g_warnings += e.level == eng::LogLevel::Warning; });
    return true;
  }();
  (void)quiet;
  const fs::path folder = MakeFolder();
  const fs::path file = folder / "settings.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  g_warnings = 0;
  {
    eng::SettingsStore first(file);
    const bool accepted = g_warnings == 0;
    first.SetString("fuzz_probe", "x");  // forces a real write
    Check(first.Flush());

    g_warnings = 0;
    eng::SettingsStore second(file);
    Check(g_warnings == 0);  // what the store wrote itself always reads back
    if (accepted) {
      // Every type read on every key, whatever type each one holds.
      for (const auto& key : kKeys) {
        Check(second.HasKey(key) == first.HasKey(key));
        Check(second.GetInt(key, 1) == first.GetInt(key, 1));
        Check(SameFloat(second.GetFloat(key, 0.5f), first.GetFloat(key, 0.5f)));
        Check(second.GetString(key, "d") == first.GetString(key, "d"));
      }
    }
    Check(second.GetString("fuzz_probe") == "x");
  }
  fs::remove_all(folder);  // with any damaged input moved aside
  return 0;
}
