#pragma once
// Episodio: one episode of the show, a read-only data asset loaded by name
// from content/episodes/<name>.json and shared by reference.
//
// Started as the minimal form the main menu needs (the info fields, the
// asset name, PuntataFullName and loading by name). The single-player
// sequence's developer owns this file and episodio.cpp from here on and
// extends them with the three item arrays, the recorded totals and the
// reporting of broken files; keep Load, EpisodioRef and the Codec below.
#include <memory>
#include <string>

#include "engine/core/codec.h"

namespace flow {

struct Episodio {
  std::string assetName;     // the asset's own name; names its menu button
  std::string resourceName;  // the name it was loaded by (scene files use it)

  // Info
  int idpuntata = 0;
  std::string puntataLabel = "Puntata";
  std::string puntataSceneName = "Puntata";
  std::string conduttoreName = "Conduttore";
  std::string concorrenteUnoName = "Concorrente Uno";
  std::string concorrenteDueName = "Concorrente Due";

  // "{label} {number}": the label of the episode's button.
  std::string PuntataFullName() const;
};

// Components hold episodes by shared reference; null is an empty entry.
using EpisodioRef = std::shared_ptr<const Episodio>;

namespace Episodes {
// The episode resource `name` (content/**/<name>.json), read once and shared;
// null, with a warning naming the file, when it is missing or broken.
EpisodioRef Load(const std::string& name);
}  // namespace Episodes

}  // namespace flow

namespace eng {

// Scene files name an episode by its resource name ("puntata_1"); null is an
// empty entry. One that cannot be loaded stays empty, with a warning naming
// the scene file and the place; the scene still loads.
template <>
struct Codec<flow::EpisodioRef> {
  static const char* Name() { return "episodio"; }
  static void Read(const json& j, LoadContext& ctx, flow::EpisodioRef& out);
  static json Write(const flow::EpisodioRef& e) { return e ? json(e->resourceName) : json(nullptr); }
  static void Remap(flow::EpisodioRef&, const RefRemap&) {}
};

}  // namespace eng
