#include "flow/episodio.h"

#include <map>

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace flow {

std::string Episodio::PuntataFullName() const { return puntataLabel + " " + std::to_string(idpuntata); }

namespace {

void ReadText(const eng::json& j, const char* key, std::string& out) {
  if (j.contains(key)) out = j.at(key).get<std::string>();
}

EpisodioRef Parse(const std::string& name, const std::string& text) {
  auto e = std::make_shared<Episodio>();
  e->resourceName = name;
  e->assetName = name;
  const eng::json j = eng::json::parse(text);
  if (!j.is_object()) throw std::runtime_error("expected a JSON object");
  ReadText(j, "assetName", e->assetName);
  if (j.contains("idpuntata")) e->idpuntata = j.at("idpuntata").get<int>();
  ReadText(j, "puntataLabel", e->puntataLabel);
  ReadText(j, "puntataSceneName", e->puntataSceneName);
  ReadText(j, "conduttoreName", e->conduttoreName);
  ReadText(j, "concorrenteUnoName", e->concorrenteUnoName);
  ReadText(j, "concorrenteDueName", e->concorrenteDueName);
  return e;
}

}  // namespace

namespace Episodes {

EpisodioRef Load(const std::string& name) {
  static std::map<std::string, EpisodioRef> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const auto text = eng::Resources::LoadText(name);
  if (!text) {
    eng::Log::Warning("[Episodio] Nessuna puntata di nome " + name + ".");
    return nullptr;
  }
  try {
    EpisodioRef e = Parse(name, *text);
    cache.emplace(name, e);
    return e;
  } catch (const std::exception& ex) {
    eng::Log::Warning("[Episodio] " + name + ": " + ex.what());
    return nullptr;
  }
}

}  // namespace Episodes
}  // namespace flow

namespace eng {

void Codec<flow::EpisodioRef>::Read(const json& j, LoadContext& ctx, flow::EpisodioRef& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an episode name, found " + JsonTypeName(j));
  out = flow::Episodes::Load(j.get<std::string>());
  if (!out) Log::Warning("[Episodio] " + ctx.File() + ": " + ctx.Place() + ": puntata non disponibile.");
}

}  // namespace eng
