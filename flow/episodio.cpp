/*
 * Turns the JSON text of an episode into a shared, read-only Episodio, or into a logged warning
 * and null. Parse takes the text through ReadJson, CheckShape, Fill and WarnDoubtful in that
 * order, and Fill relies on CheckShape having passed. Load puts a cache and the resource lookup in
 * front of Parse, LoadIndex calls Load for the names in the index, and FollowIndex compares or
 * fills a scene's list with the outcome. The Codec at the end leads from a name in a scene file to
 * Load. A fault in a document travels as a Broken exception, which Parse and LoadIndex catch
 * themselves.
 */
#include "flow/episodio.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"

namespace flow {

// With the default label and idpuntata 3 this gives "Puntata 3".
std::string Episodio::PuntataFullName() const { return puntataLabel + " " + std::to_string(idpuntata); }

namespace {

using eng::json;

// A broken file: where in it, and what is wrong there.
struct Broken : std::runtime_error {
  // An empty place stands for the document as a whole; the message itself is kept by runtime_error
  // and read through what().
  Broken(std::string place, const std::string& what) : std::runtime_error(what), place(std::move(place)) {}
  std::string place;
};

// Every key an episode file may hold, each with a value of the kind it must
// have; arrays hold one example item. The records' own defaults give their
// keys, so a field added to a record is accepted here at once.
const json& Shape() {
  // Built on the first call and shared by later ones. CheckShape compares kinds, so the values
  // stored here never matter.
  static const json shape = [] {
    const Episodio d;
    json s = json::object();
    s["assetName"] = "";
    s["idpuntata"] = d.idpuntata;
    s["puntataLabel"] = d.puntataLabel;
    s["puntataSceneName"] = d.puntataSceneName;
    s["conduttoreName"] = d.conduttoreName;
    s["concorrenteUnoName"] = d.concorrenteUnoName;
    s["concorrenteDueName"] = d.concorrenteDueName;
    // The one example item serves as the pattern for every item of the file's list, whatever its
    // length.
    s["colpoSeccoQuestions"] = json::array({json(quiz::ColpoSeccoQuestion{})});
    s["totaleColpoSeccoConcorrenteUno"] = 0;
    s["totaleColpoSeccoConcorrenteDue"] = 0;
    s["treIndiziEntries"] = json::array({json(quiz::TreIndiziEntry{})});
    s["totaleTreIndiziConcorrenteUno"] = 0;
    s["totaleTreIndiziConcorrenteDue"] = 0;
    // The spelling of this key is part of the file format and has to match the one in Fill. A key
    // listed here but not read there would be accepted and then silently ignored.
    s["lingeaGiustaEntries"] = json::array({json(quiz::LineaGiustaEntry{})});
    s["totaleLineaGiustaConcorrenteUno"] = 0;
    s["totaleLineaGiustaConcorrenteDue"] = 0;
    return s;
  }();
  return shape;
}

// Integers also answer true to is_number, so the integer test has to come first for the message to
// tell the two apart.
std::string KindName(const json& j) {
  if (j.is_number_integer()) return "un numero intero";
  if (j.is_number()) return "un numero";
  if (j.is_string()) return "un testo";
  if (j.is_boolean()) return "un booleano";
  if (j.is_null()) return "null";
  if (j.is_array()) return "una lista";
  return "un oggetto";
}

// `j` must already be known to be an integer. Unsigned values are compared as unsigned, because
// 18446744073709551615 read as a signed 64-bit number would become -1 and pass. 2147483647 fits,
// 2147483648 does not.
bool FitsInt32(const json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  const auto v = j.get<std::int64_t>();
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Throws Broken at the first place where `value` does not have the kind of `like`.
void CheckShape(const json& value, const json& like, const std::string& place) {
  // Gives messages such as "serve un numero intero, trovato un testo".
  const auto wrongKind = [&] { throw Broken(place, "serve " + KindName(like) + ", trovato " + KindName(value)); };
  switch (like.type()) {
    case json::value_t::object:
      if (!value.is_object()) wrongKind();
      // The loop runs over the keys the file has, not over those of the pattern, so a missing key
      // is no error and the field keeps its default.
      for (const auto& [key, item] : value.items()) {
        const std::string shown = eng::Excerpt(key);  // a key may be a whole long text
        // Builds the path as the recursion descends: at the root "idpuntata" stands alone, while
        // inside a list item it becomes "colpoSeccoQuestions[1].correctAnswerIndex".
        const std::string at = place.empty() ? shown : place + "." + shown;
        if (!like.contains(key)) throw Broken(at, "chiave sconosciuta");
        CheckShape(item, like.at(key), at);
      }
      return;
    case json::value_t::array:
      if (!value.is_array()) wrongKind();
      // An empty example says nothing about the kind of its items, so in that case they are not
      // checked.
      if (!like.empty())
        for (std::size_t i = 0; i < value.size(); ++i)
          CheckShape(value[i], like[0], place + "[" + std::to_string(i) + "]");
      return;
    case json::value_t::string:
      if (!value.is_string()) wrongKind();
      return;
    case json::value_t::boolean:
      if (!value.is_boolean()) wrongKind();
      return;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      // Signed and unsigned integers both pass here, but 3.0 is a floating-point value in JSON
      // terms and is refused.
      if (!value.is_number_integer()) wrongKind();
      if (!FitsInt32(value)) throw Broken(place, "numero fuori dall'intervallo a 32 bit");
      return;
    // An integer is accepted where a fraction is expected, without the 32-bit limit.
    case json::value_t::number_float:
      if (!value.is_number()) wrongKind();
      return;
    // A pattern of another kind, such as null, puts no condition on the value.
    default:
      return;
  }
}

// Leaves `out` untouched when the key is absent, which is how defaults survive a partial file.
template <class T>
void Take(const json& j, const char* key, T& out) {
  if (auto it = j.find(key); it != j.end()) it->get_to(out);
}

// `j` has passed CheckShape, so every read below finds the kind it wants.
void Fill(const json& j, Episodio& e) {
  // Parse has already put the resource name in assetName, so that name stays unless the file has
  // this key.
  Take(j, "assetName", e.assetName);
  Take(j, "idpuntata", e.idpuntata);
  Take(j, "puntataLabel", e.puntataLabel);
  Take(j, "puntataSceneName", e.puntataSceneName);
  Take(j, "conduttoreName", e.conduttoreName);
  Take(j, "concorrenteUnoName", e.concorrenteUnoName);
  Take(j, "concorrenteDueName", e.concorrenteDueName);
  Take(j, "colpoSeccoQuestions", e.colpoSeccoQuestions);
  Take(j, "totaleColpoSeccoConcorrenteUno", e.totaleColpoSeccoConcorrenteUno);
  Take(j, "totaleColpoSeccoConcorrenteDue", e.totaleColpoSeccoConcorrenteDue);
  Take(j, "treIndiziEntries", e.treIndiziEntries);
  Take(j, "totaleTreIndiziConcorrenteUno", e.totaleTreIndiziConcorrenteUno);
  Take(j, "totaleTreIndiziConcorrenteDue", e.totaleTreIndiziConcorrenteDue);
  Take(j, "lingeaGiustaEntries", e.lingeaGiustaEntries);
  Take(j, "totaleLineaGiustaConcorrenteUno", e.totaleLineaGiustaConcorrenteUno);
  Take(j, "totaleLineaGiustaConcorrenteDue", e.totaleLineaGiustaConcorrenteDue);
}

// With name "puntata_2", place "idpuntata" and what "chiave sconosciuta" the line reads
// "[Episodio] puntata_2: idpuntata: chiave sconosciuta." An empty place drops out together with
// its colon.
void WarnBroken(const std::string& name, const std::string& place, const std::string& what) {
  eng::Log::Warning("[Episodio] " + name + ": " + (place.empty() ? "" : place + ": ") + what + ".");
}

// An empty result means the warning has been given, so callers just return.
std::optional<json> ReadJson(const std::string& name, const std::string& text) {
  try {
    return eng::ParseJson(text);
  } catch (const eng::JsonError& ex) {  // syntax, duplicate keys, numbers beyond a double
    WarnBroken(name, "", std::string("JSON non valido (") + ex.what() + ")");
    return std::nullopt;
  }
}

// What loads but would play wrongly: warned when the file is read (the games
// still warn again when they meet it while playing).
void WarnDoubtful(const std::string& name, const Episodio& e) {
  for (std::size_t i = 0; i < e.colpoSeccoQuestions.size(); ++i) {
    const quiz::ColpoSeccoQuestion& q = e.colpoSeccoQuestions[i];
    // With four answers the indexes 0 to 3 pass, while -1 and 4 are warned about. With no answers
    // every index is. The episode is kept either way.
    if (q.correctAnswerIndex < 0 || static_cast<std::size_t>(q.correctAnswerIndex) >= q.answers.size())
      WarnBroken(name, "colpoSeccoQuestions[" + std::to_string(i) + "].correctAnswerIndex",
                 std::to_string(q.correctAnswerIndex) + " fuori dalle risposte (" + std::to_string(q.answers.size()) +
                     ")");
  }
  if (e.colpoSeccoQuestions.empty() && e.treIndiziEntries.empty() && e.lingeaGiustaEntries.empty())
    WarnBroken(name, "", "nessuna domanda (colpoSeccoQuestions, treIndiziEntries e lingeaGiustaEntries sono vuote)");
}

// An engine's loaded episodes by content folder and name.
struct EpisodeCache {
  // Holds loaded episodes only, never null. The references here keep an episode alive even when no
  // scene uses it. The folder is part of the key so that equal names under different content roots
  // stay apart.
  std::map<std::pair<std::string, std::string>, EpisodioRef> loaded;
};

}  // namespace

namespace Episodes {

EpisodioRef Parse(const std::string& name, const std::string& text) {
  const std::optional<json> j = ReadJson(name, text);
  if (!j) return nullptr;
  try {
    CheckShape(*j, Shape(), "");
    auto e = std::make_shared<Episodio>();
    // Both names are set before Fill, which may replace assetName but never touches resourceName.
    e->resourceName = name;
    e->assetName = name;
    Fill(*j, *e);
    WarnDoubtful(name, *e);
    // From here on the episode is reachable only through a pointer to const, so sharing it between
    // scenes needs no copies.
    return e;
  } catch (const Broken& ex) {
    WarnBroken(name, ex.place.empty() ? "documento" : ex.place, ex.what());
  } catch (const json::exception& ex) {
    // CheckShape lets nothing through that the readers refuse; kept so that
    // a record reader stricter than its shape still cannot escape.
    WarnBroken(name, "", ex.what());
  }
  return nullptr;
}

EpisodioRef Load(eng::Engine& engine, const std::string& name) {
  eng::Resources& resources = eng::Resources::Of(engine);
  auto& cache = engine.Service<EpisodeCache>().loaded;
  const auto key = std::make_pair(resources.Root().string(), name);
  // A hit returns the same object without touching the file, so a later change on disk is not
  // noticed for a cached episode.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto text = resources.LoadText(name, Episodes::kMaxFileBytes);
  if (!text) {
    eng::Log::Warning("[Episodio] Nessuna puntata di nome " + eng::Excerpt(name) + ".", engine);
    return nullptr;
  }
  EpisodioRef e = Parse(name, *text);
  // Failures are not cached: the next Load of that name reads the file again and repeats the
  // warning.
  if (e) cache.emplace(key, e);
  return e;
}

std::vector<EpisodioRef> LoadIndex(eng::Engine& engine) {
  std::vector<EpisodioRef> out;
  const auto text = eng::Resources::Of(engine).LoadText(kIndexName);
  if (!text) {
    eng::Log::Warning(std::string("[Episodio] Nessun elenco delle puntate (") + kIndexName + ").", engine);
    return out;
  }
  const std::optional<json> j = ReadJson(kIndexName, *text);
  if (!j) return out;
  std::vector<std::string> names;
  try {
    const auto it = j->is_object() ? j->find("episodes") : j->end();
    if (it == j->end() || !it->is_array()) throw Broken("documento", "serve {\"episodes\": [nomi]}");
    // All names are checked before the first episode is loaded, so one entry that is not text
    // empties the whole result.
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) throw Broken("episodes[" + std::to_string(i) + "]", "serve un testo");
      names.push_back((*it)[i].get<std::string>());
    }
  } catch (const Broken& ex) {
    WarnBroken(kIndexName, ex.place, ex.what());
    return out;
  }
  // An episode that fails to load is skipped and the rest keep their order. A name listed twice
  // yields the same shared episode twice.
  for (const std::string& name : names)
    if (EpisodioRef e = Load(engine, name)) out.push_back(std::move(e));
  return out;
}

namespace {
// Null entries are passed over; the result looks like "(puntata_1, puntata_2)", or "()" when
// nothing is left.
std::string Names(const std::vector<EpisodioRef>& list) {
  std::string out;
  for (const EpisodioRef& e : list)
    if (e) out += (out.empty() ? "" : ", ") + e->resourceName;
  return "(" + out + ")";
}
}  // namespace

void FollowIndex(const eng::Component& owner, const char* field, std::vector<EpisodioRef>& list) {
  // True as soon as one entry is loaded. That separates a list the scene really stores from an
  // empty one and from one whose entries all failed.
  const bool stored = std::any_of(list.begin(), list.end(), [](const EpisodioRef& e) { return e != nullptr; });
  if (!stored && !list.empty()) return;  // entries that did not load, each already warned about
  std::vector<EpisodioRef> index = LoadIndex(owner.engine());
  if (!stored) {
    list = std::move(index);
    return;
  }
  if (index.empty()) return;  // no index to follow (said by LoadIndex)
  // Comparing the joined names checks content and order at once: "(puntata_1, puntata_2)" differs
  // from "(puntata_2, puntata_1)". Entries that did not load take no part on either side.
  const std::string ours = Names(list), theirs = Names(index);
  if (ours != theirs)
    eng::Log::Warning("[" + (owner.Type() ? owner.Type()->name : std::string("Episodio")) + "] La lista " + field +
                          " della scena " + ours + " non coincide con l'indice delle puntate " + kIndexName + " " +
                          theirs + ".",
                      owner.object());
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
  out = flow::Episodes::Load(ctx.engine(), j.get<std::string>());
  // Load has already warned about the episode itself; this adds which scene file and which place
  // in it asked for it.
  if (!out) Log::Warning("[Episodio] " + ctx.File() + ": " + ctx.Place() + ": puntata non disponibile.", ctx.engine());
}

}  // namespace eng
