#pragma once
// Episodio: one episode of the show, a read-only data asset loaded by name
// from content/episodes/<name>.json and shared by reference.
//
// The file holds the fields below under their own names, plus "assetName"
// (the asset's own name; the resource name when left out). Keys left out
// keep the defaults. A file that is not JSON, holds an unknown key, a value
// of the wrong kind or an integer outside 32 bits is broken: it is reported
// by name and place ("puntata_2: colpoSeccoQuestions[1].correctAnswerIndex:
// ...") and not loaded, and every other episode still plays. An episode
// that loads but would play wrongly (a correctAnswerIndex outside its
// answers, no item in any of the three lists) is warned about when read.
//
// content/episodes/index.json lists the episodes in menu order:
//   {"episodes": ["puntata_1", "puntata_2", ...]}
// It drives the scenes' episode lists (the main menu's intro pages, the
// single-player sequence): a list a scene leaves empty is filled from it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "quiz/colpo_secco_question.h"
#include "quiz/linea_giusta_entry.h"
#include "quiz/tre_indizi_entry.h"

namespace eng {
class Component;
}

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

  // ColpoSecco
  std::vector<quiz::ColpoSeccoQuestion> colpoSeccoQuestions;
  int totaleColpoSeccoConcorrenteUno = 0;
  int totaleColpoSeccoConcorrenteDue = 0;

  // Domande Puntata
  std::vector<quiz::TreIndiziEntry> treIndiziEntries;
  int totaleTreIndiziConcorrenteUno = 0;
  int totaleTreIndiziConcorrenteDue = 0;

  // Domande Puntata
  std::vector<quiz::LineaGiustaEntry> lingeaGiustaEntries;
  int totaleLineaGiustaConcorrenteUno = 0;
  int totaleLineaGiustaConcorrenteDue = 0;

  // "{label} {number}": the label of the episode's button.
  std::string PuntataFullName() const;
};

// Components hold episodes by shared reference; null is an empty entry.
using EpisodioRef = std::shared_ptr<const Episodio>;

namespace Episodes {
// Episode files larger than this are not read.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
// The resource name of the menu-order list.
inline constexpr const char* kIndexName = "index";

// The episode resource `name` of `engine` (<content>/**/<name>.json), read
// once per engine and content folder and shared; null, with a warning naming
// the file (and the place in it), when it is missing or broken.
EpisodioRef Load(eng::Engine& engine, const std::string& name);
// Reads an episode from `text`; `name` becomes its resource name and names
// it in warnings. Null, with the warning, when the text is broken.
EpisodioRef Parse(const std::string& name, const std::string& text);
// The episodes of the index, in its order; entries that cannot be loaded are
// left out (each with its warning), and a broken index gives none.
std::vector<EpisodioRef> LoadIndex(eng::Engine& engine);
// A scene's list of episodes (`field` of `owner`), driven by the index: an
// empty list is filled from it; a list the scene stores is kept, with a
// warning naming both lists when it differs from the index.
void FollowIndex(const eng::Component& owner, const char* field, std::vector<EpisodioRef>& list);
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
