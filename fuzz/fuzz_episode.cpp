// Input: the bytes of an episode file. Reading must never crash; a file is
// either accepted (with a warning per doubtful item at most) or refused with
// exactly one warning, and an accepted episode written back out reads back
// equal, with the same doubts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "flow/episodio.h"

namespace {

int g_warnings = 0;

void Check(bool condition) {
  if (!condition) std::abort();
}

nlohmann::json Write(const flow::Episodio& e) {
  return {{"assetName", e.assetName},
          {"idpuntata", e.idpuntata},
          {"puntataLabel", e.puntataLabel},
          {"puntataSceneName", e.puntataSceneName},
          {"conduttoreName", e.conduttoreName},
          {"concorrenteUnoName", e.concorrenteUnoName},
          {"concorrenteDueName", e.concorrenteDueName},
          {"colpoSeccoQuestions", e.colpoSeccoQuestions},
          {"totaleColpoSeccoConcorrenteUno", e.totaleColpoSeccoConcorrenteUno},
          {"totaleColpoSeccoConcorrenteDue", e.totaleColpoSeccoConcorrenteDue},
          {"treIndiziEntries", e.treIndiziEntries},
          {"totaleTreIndiziConcorrenteUno", e.totaleTreIndiziConcorrenteUno},
          {"totaleTreIndiziConcorrenteDue", e.totaleTreIndiziConcorrenteDue},
          {"lingeaGiustaEntries", e.lingeaGiustaEntries},
          {"totaleLineaGiustaConcorrenteUno", e.totaleLineaGiustaConcorrenteUno},
          {"totaleLineaGiustaConcorrenteDue", e.totaleLineaGiustaConcorrenteDue}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry& e) { g_warnings += e.level == eng::LogLevel::Warning; });
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  g_warnings = 0;
  const flow::EpisodioRef first = flow::Episodes::Parse("fuzz", text);
  // A refused file gets exactly one warning; an accepted one may carry a
  // warning per doubtful item (an answer index outside its answers, no items).
  if (!first) Check(g_warnings == 1);
  if (!first) return 0;
  const int doubts = g_warnings;

  const std::string written = Write(*first).dump();
  g_warnings = 0;
  const flow::EpisodioRef second = flow::Episodes::Parse("fuzz", written);
  Check(second != nullptr && g_warnings == doubts);
  Check(Write(*second) == Write(*first));
  Check(second->PuntataFullName() == first->PuntataFullName());
  return 0;
}
