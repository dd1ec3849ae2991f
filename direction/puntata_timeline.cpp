/*
 * Holds the references an episode's timeline is put together from and fills them by searching the
 * scene. Markers are copied from the studio's anchors, performers and audio sources are found by
 * tag, cameras by the words in their names. The marker and performer searches share the dancers'
 * list, which either may lengthen and neither shortens. A lookup that fails adds a description to
 * a list and lets the rest go on; the closing message, logged and returned, names what is missing.
 */
#include "direction/puntata_timeline.h"

#include <algorithm>
#include <cctype>

#include "direction/regia_controller.h"
#include "direction/scene_order.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/virtual_camera.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/editor_draw.h"
#include "engine/timeline/timeline_player.h"
#include "studio/tv_studio_controller.h"

namespace direction {

namespace {
// The hints inside every actor's and dancer's record.
template <class Performer>
void MarkerAndIdleHints(eng::TypeBuilder<PuntataTimeline>& t) {
  // Written once for both kinds of performer, so each record type passed in needs members called
  // segnaposto and idle.
  t.Member("segnaposto", &Performer::segnaposto)
      .Tooltip("Punto della scena in cui l'attore inizia ogni clip, guardando verso la sua freccia blu (Z)")
      .Member("idle", &Performer::idle)
      .Tooltip("Riempiono, in ordine e a ciclo, i tratti della traccia senza animazioni");
}
}  // namespace

QS_COMPONENT(PuntataTimeline, "PuntataTimeline") {
  // The quoted names are separate from the C++ ones: renaming a member leaves them as they are.
  // Each Op has a Menu entry bound to the same method, so a new operation needs both lines to
  // appear in both places.
  t.Field("director", &PuntataTimeline::director, "Settings")
      .Field("anticipoApplausi", &PuntataTimeline::anticipoApplausi)
      .Tooltip("Secondi di anticipo con cui partono gli applausi rispetto alla fine del blocco")
      .Field("inizio", &PuntataTimeline::inizio)
      .Tooltip("Secondo della timeline in cui parte la prima fase")
      .Field("pausa", &PuntataTimeline::pausa)
      .Tooltip("Secondi di pausa fra un blocco e il successivo")
      .Field("conduttore", &PuntataTimeline::conduttore, "Attori")
      .With(MarkerAndIdleHints<PuntataTimeline::Attore>)
      .Field("concorrenteUno", &PuntataTimeline::concorrenteUno)
      .With(MarkerAndIdleHints<PuntataTimeline::Attore>)
      .Field("concorrenteDue", &PuntataTimeline::concorrenteDue)
      .With(MarkerAndIdleHints<PuntataTimeline::Attore>)
      .Field("ballerini", &PuntataTimeline::ballerini)
      .With(MarkerAndIdleHints<PuntataTimeline::Ballerino>)
      .Field("gruppoConduttore", &PuntataTimeline::gruppoConduttore, "Contenitori")
      .Field("gruppoConcorrenti", &PuntataTimeline::gruppoConcorrenti)
      .Field("gruppoBallerini", &PuntataTimeline::gruppoBallerini)
      .Field("cameraConduttore", &PuntataTimeline::cameraConduttore, "Telecamere")
      .Field("cameraConcorrenteUno", &PuntataTimeline::cameraConcorrenteUno)
      .Tooltip("Inquadra solo il concorrente uno")
      .Field("cameraConcorrenteDue", &PuntataTimeline::cameraConcorrenteDue)
      .Tooltip("Inquadra solo il concorrente due")
      .Field("cameraConcorrenti", &PuntataTimeline::cameraConcorrenti)
      .Tooltip("Inquadra entrambi i concorrenti")
      .Field("cameraBallerini", &PuntataTimeline::cameraBallerini)
      .Field("regia", &PuntataTimeline::regia)
      .Member("restaNeiSilenzi", &RegiaParametri::restaNeiSilenzi)
      .Tooltip("Durante i silenzi resta sull'ultima camera; se disattivo, nei silenzi la traccia resta vuota")
      .Member("evitaSovrapposizioni", &RegiaParametri::evitaSovrapposizioni)
      .Tooltip("Riempie solo i tratti della traccia non occupati da vcamere non legate all'audio")
      .Member("smussatura", &RegiaParametri::smussatura)
      .Tooltip("Media mobile sull'energia audio, in secondi")
      .Member("sogliaSilenzioDb", &RegiaParametri::sogliaSilenzioDb)
      .Tooltip("Sotto questo livello (dB) una traccia è considerata zitta")
      .Member("margineCambioDb", &RegiaParametri::margineCambioDb)
      .Tooltip("Quanti dB una voce deve superare quella in onda per prenderle la camera")
      .Member("anticipoStacco", &RegiaParametri::anticipoStacco)
      .Tooltip("Secondi di anticipo dello stacco rispetto alla nuova voce")
      .Member("pausaMinima", &RegiaParametri::pausaMinima)
      .Tooltip("Silenzi più corti di questi secondi non interrompono l'inquadratura")
      .Member("inquadraturaMinima", &RegiaParametri::inquadraturaMinima)
      .Tooltip("Inquadrature più corte di questi secondi vengono assorbite da quella precedente")
      .Field("audioConduttore", &PuntataTimeline::audioConduttore, "Fonti audio")
      .Field("audioConcorrenti", &PuntataTimeline::audioConcorrenti)
      .Field("audioBallerini", &PuntataTimeline::audioBallerini)
      .Field("audioEffetti", &PuntataTimeline::audioEffetti)
      .Tooltip("Riproduce tutti gli effetti sonori della puntata, applausi compresi")
      .Alias("audioApplausi", "audioEffetti")
      .Field("applausi", &PuntataTimeline::applausi, "Audioclips")
      .Field("signalReceiver", &PuntataTimeline::signalReceiver, "Elementi puntata")
      .Field("fasi", &PuntataTimeline::fasi)
      .Field("stacchetti", &PuntataTimeline::stacchetti)
      .Op("SvuotaFasi", &PuntataTimeline::SvuotaFasi)
      .Op("SvuotaStacchetti", &PuntataTimeline::SvuotaStacchetti)
      .Op("LeggiAncoreDalloStudio", &PuntataTimeline::LeggiAncoreDalloStudio)
      .Op("CercaAttori", &PuntataTimeline::CercaAttori)
      .Op("CercaTelecamere", &PuntataTimeline::CercaTelecamere)
      .Menu("Svuota fasi", &PuntataTimeline::SvuotaFasi)
      .Menu("Svuota stacchetti", &PuntataTimeline::SvuotaStacchetti)
      .Menu("Leggi ancore dallo studio", &PuntataTimeline::LeggiAncoreDalloStudio)
      .Menu("Cerca attori e ballerini", &PuntataTimeline::CercaAttori)
      .Menu("Cerca telecamere", &PuntataTimeline::CercaTelecamere);
}

QS_COMPONENT(PuntataUtility, "PuntataUtility") { t.RunsInEditor(); }

namespace {
constexpr const char* kPrefisso = "[PuntataTimeline] ";
constexpr const char* kNomeContenitore = "Ancore";

// Lengths are compared first, as std::equal reads b for as long as a lasts. The lambda takes
// unsigned char because std::tolower is undefined for most negative values.
bool UgualeIgnorandoMaiuscole(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string Unisci(const std::vector<std::string>& parti) {
  std::string out;
  for (size_t i = 0; i < parti.size(); ++i) out += (i ? ", " : "") + parti[i];
  return out;
}
}  // namespace

// The vector's size and the name array go together: a fifth phase needs both changed, or the loop
// would read past the names.
std::vector<PuntataTimeline::Fase> PuntataTimeline::DefaultFasi() {
  std::vector<Fase> fasi(4);
  const char* nomi[] = {"F00 Intro", "F01 Zuziz Ezuvu", "F02 Dav Arured", "F03 Dozod Ededez"};
  for (size_t i = 0; i < fasi.size(); ++i) fasi[i].nome = nomi[i];
  return fasi;
}

std::vector<PuntataTimeline::Stacchetto> PuntataTimeline::DefaultStacchetti() {
  std::vector<Stacchetto> stacchetti(3);
  const char* nomi[] = {"Sigla Zuziz Ezuvu", "Sigla Dav Arured", "Sigla Dozod Ededez"};
  for (size_t i = 0; i < stacchetti.size(); ++i) stacchetti[i].nome = nomi[i];
  return stacchetti;
}

std::string PuntataTimeline::Esito(const std::string& message) const {
  eng::Log::Info(kPrefisso + message, object());
  return message;
}

std::string PuntataTimeline::SvuotaFasi() {
  // The entries and their names stay; only the references to animations and audio are emptied.
  for (Fase& f : fasi) {
    f.animConduttore = f.animConcorrenteUno = f.animConcorrenteDue = nullptr;
    f.audioConduttore = f.audioConcorrenti = nullptr;
  }
  return Esito("Animazioni e audio delle fasi tolti.");
}

std::string PuntataTimeline::SvuotaStacchetti() {
  for (Stacchetto& s : stacchetti) {
    s.animBallerini = nullptr;
    s.audio = nullptr;
  }
  return Esito("Animazioni e audio degli stacchetti tolti.");
}

RegiaController* PuntataTimeline::Regia() const {
  // The nearest controller wins: this object's, then the director's, then the first in scene
  // order. The result is null when there is none.
  if (auto* r = GetComponent<RegiaController>()) return r;
  if (eng::TimelinePlayer* player = director.get())
    if (auto* r = player->GetComponent<RegiaController>()) return r;
  RegiaController* found = nullptr;
  // The callback answers true once there is a match; the test on found keeps a later object from
  // replacing the first.
  InSceneOrder(object(), [&](eng::Object& o) {
    if (!found) found = o.GetComponent<RegiaController>();
    return found != nullptr;
  });
  return found;
}

// Finds the object that holds the markers, whatever its capitals, and creates it under this object
// when there is none, so a call can change the scene.
eng::Object* PuntataTimeline::Contenitore() {
  eng::Object* found = nullptr;
  InSceneOrder(object(), [&](eng::Object& o) {
    if (UgualeIgnorandoMaiuscole(o.name, kNomeContenitore)) found = &o;
    return found != nullptr;
  });
  return found ? found : object()->CreateChild(kNomeContenitore);
}

// Gives back the marker for one anchor after copying the anchor's position and rotation. The
// values are copied once per call: an anchor moved later is followed only at the next reading.
// Markers are recognised by name, so a repeated call moves the same object instead of adding one.
eng::Object* PuntataTimeline::CopiaAncora(eng::Object* anchor, const std::string& nome, eng::Object* attuale) {
  eng::Object* contenitore = Contenitore();
  auto figlio = [&nome](const eng::Object* parent) -> eng::Object* {
    for (eng::Object* c : parent->Children())
      if (c->name == nome && !c->IsDestroyed()) return c;
    return nullptr;
  };
  eng::Object* marker = figlio(contenitore);
  if (!marker && contenitore != object()) {
    // An earlier arrangement kept the markers directly under this object.
    if ((marker = figlio(object()))) marker->SetParent(contenitore, -1, true);
  }
  // Without an anchor no position is copied: the marker of that name is preferred, then the one
  // already assigned if it is in this scene, else null.
  if (!anchor) {
    if (marker) return marker;
    if (attuale && attuale->GetScene() == object()->GetScene()) return attuale;
    return nullptr;
  }
  if (!marker) marker = contenitore->CreateChild(nome);
  marker->transform.SetPosition(anchor->transform.position());
  marker->transform.SetRotation(anchor->transform.rotation());
  return marker;
}

std::string PuntataTimeline::LeggiAncoreDalloStudio() {
  studio::TvStudioController* studio = studio::TvStudioController::Instance(engine());
  if (!studio) {
    const std::string message = "Nessun TvStudioController nella scena aperta.";
    eng::Log::Warning(kPrefisso + message, object());
    return message;
  }
  std::vector<std::string> mancanti;
  struct Slot {
    eng::Object* anchor;
    Attore* attore;
    const char* nome;
    const char* mancante;
  };
  // Each row ties an anchor to the record it fills, the marker's name and the word for the
  // message. The records are held by pointer, so the loop writes into this component.
  const Slot slots[] = {
      {studio->conduttoreAnchor.get(), &conduttore, "Ancora Conduttore", "conduttore"},
      {studio->concorrente1AnchorAnchor.get(), &concorrenteUno, "Ancora Concorrente Uno", "concorrente uno"},
      {studio->concorrente2AnchorAnchor.get(), &concorrenteDue, "Ancora Concorrente Due", "concorrente due"},
  };
  for (const Slot& s : slots) {
    s.attore->segnaposto = eng::Ref<eng::Object>(CopiaAncora(s.anchor, s.nome, s.attore->segnaposto.get()));
    if (!s.anchor) mancanti.push_back(s.mancante);
  }
  const auto& ancore = studio->balleriniAnchorAnchor;
  // The list only grows. With 5 dancers and 3 anchors, the last two get a null anchor, are counted
  // as missing and may keep their old markers.
  if (ballerini.size() < ancore.size()) ballerini.resize(ancore.size());
  int senzaAncora = 0;
  for (size_t i = 0; i < ballerini.size(); ++i) {
    eng::Object* anchor = i < ancore.size() ? ancore[i].get() : nullptr;
    if (!anchor) ++senzaAncora;
    // Counted from 1, so index 0 is "Ancora Ballerino 1". CopiaAncora finds the marker by this
    // text: a changed wording would leave the old markers behind and create new ones.
    const std::string nome = "Ancora Ballerino " + std::to_string(i + 1);
    ballerini[i].segnaposto = eng::Ref<eng::Object>(CopiaAncora(anchor, nome, ballerini[i].segnaposto.get()));
  }
  if (senzaAncora > 0) mancanti.push_back(std::to_string(senzaAncora) + " ballerini");
  std::string message = "Ancore lette da '" + studio->object()->name + "'.";
  if (!mancanti.empty()) message += " Ancore mancanti nello studio: " + Unisci(mancanti) + ".";
  return Esito(message);
}

void PuntataTimeline::OnDrawEditor(eng::EditorDraw& draw) {
  // The line is twice the radius, so half of it shows outside the sphere and tells which way the
  // marker faces.
  constexpr float kRaggio = 0.3f, kLunghezza = 0.6f;
  auto segna = [&draw](const eng::Ref<eng::Object>& segnaposto, eng::Color colore) {
    const eng::Object* marker = segnaposto.get();
    if (!marker) return;
    const eng::Vec3 p = marker->transform.position();
    draw.WireSphere(p, kRaggio, colore);
    draw.Line(p, p + marker->transform.forward() * kLunghezza, colore);
  };
  // The colours tell the roles apart: yellow for the host, cyan and magenta for the contestants,
  // green for the dancers.
  segna(conduttore.segnaposto, {1, 235.0f / 255, 4.0f / 255, 1});
  segna(concorrenteUno.segnaposto, {0, 1, 1, 1});
  segna(concorrenteDue.segnaposto, {1, 0, 1, 1});
  for (const Ballerino& b : ballerini) segna(b.segnaposto, {0, 1, 0, 1});
}

// Looks for an object whose tag matches exactly, capitals included. A miss is added to mancanti
// and answered with null, so the caller can go on with the other tags.
eng::Object* PuntataTimeline::CercaTag(const std::string& tag, std::vector<std::string>& mancanti) const {
  eng::Object* found = nullptr;
  InSceneOrder(object(), [&](eng::Object& o) {
    if (o.tag == tag) found = &o;
    return found != nullptr;
  });
  if (!found) mancanti.push_back("oggetto con tag \"" + tag + "\"");
  return found;
}

namespace {
// go must not be null; the calls stand inside a test on CercaTag's result. A missing component is
// reported and given back as null.
template <class T>
T* Componente(eng::Object* go, const char* descrizione, std::vector<std::string>& mancanti) {
  T* c = go->GetComponentInChildren<T>(true);
  if (!c) mancanti.push_back(descrizione);
  return c;
}
}  // namespace

std::string PuntataTimeline::CercaAttori() {
  std::vector<std::string> mancanti;
  // The two kinds of miss differ: when the tag is not found the old references stay, but when the
  // object is there without the component the reference becomes null.
  if (eng::Object* g = CercaTag("Conduttore", mancanti)) {
    gruppoConduttore = eng::Ref<eng::Object>(g);
    conduttore.animator = eng::Ref<eng::Animator>(Componente<eng::Animator>(g, "Animator del conduttore", mancanti));
    audioConduttore =
        eng::Ref<eng::AudioSource>(Componente<eng::AudioSource>(g, "AudioSource del conduttore", mancanti));
  }
  if (eng::Object* g = CercaTag("Concorrenti", mancanti)) {
    gruppoConcorrenti = eng::Ref<eng::Object>(g);
    audioConcorrenti =
        eng::Ref<eng::AudioSource>(Componente<eng::AudioSource>(g, "AudioSource dei concorrenti", mancanti));
  }
  if (eng::Object* g = CercaTag("ConcorrenteUno", mancanti))
    concorrenteUno.animator =
        eng::Ref<eng::Animator>(Componente<eng::Animator>(g, "Animator del concorrente uno", mancanti));
  if (eng::Object* g = CercaTag("ConcorrenteDue", mancanti))
    concorrenteDue.animator =
        eng::Ref<eng::Animator>(Componente<eng::Animator>(g, "Animator del concorrente due", mancanti));
  if (eng::Object* g = CercaTag("Ballerini", mancanti)) {
    gruppoBallerini = eng::Ref<eng::Object>(g);
    audioBallerini = eng::Ref<eng::AudioSource>(Componente<eng::AudioSource>(g, "AudioSource dei ballerini", mancanti));
    const std::vector<eng::Animator*> animators = g->GetComponentsInChildren<eng::Animator>(true);
    if (animators.empty()) mancanti.push_back("Animator dei ballerini");
    // Records are added but not removed, which keeps the markers and idles set on them. With 4
    // records and 2 animators, the last two get a null animator.
    if (ballerini.size() < animators.size()) ballerini.resize(animators.size());
    for (size_t i = 0; i < ballerini.size(); ++i)
      ballerini[i].animator = eng::Ref<eng::Animator>(i < animators.size() ? animators[i] : nullptr);
  }
  return Esito(mancanti.empty() ? "Attori e ballerini trovati." : "Non trovati: " + Unisci(mancanti) + ".");
}

// Splits a camera's name into lower-case parts without spaces. "CAM (Concorrente Uno) (Piano
// Medio)" gives "concorrenteuno" and "pianomedio"; "Presentatore", with no parentheses, gives
// "presentatore".
std::vector<std::string> PuntataTimeline::NomeCamera(const std::string& name) {
  // Every "(...)" that holds no parenthesis itself, in order.
  std::vector<std::string> parti;
  size_t open = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '(') {
      // A new opening parenthesis replaces the one before: in "(a (b))" only "b" is taken, and the
      // last ")" finds nothing open.
      open = i;
    } else if (name[i] == ')' && open != std::string::npos) {
      parti.push_back(name.substr(open + 1, i - open - 1));
      open = std::string::npos;
    }
  }
  // The whole name stands in, so the result has at least one part and CercaCamera may use front().
  if (parti.empty()) parti.push_back(name);
  for (std::string& p : parti) {
    std::erase(p, ' ');
    for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return parti;
}

// Tells the main shots from the special ones: "ballerini" alone or followed by "totale" is main,
// "ballerini" followed by "primopiano" is not, nor is anything of three parts.
bool PuntataTimeline::InquadraturaPrincipale(const std::vector<std::string>& parti) {
  return parti.size() == 1 || (parti.size() == 2 && (parti[1] == "pianomedio" || parti[1] == "totale"));
}

namespace {
// Picks the best camera whose first part equals one of nomi; the other parts only rank it. A
// camera that is not a main shot still wins when no main one exists. With no candidate at all, the
// description goes to mancanti and the result is null.
eng::VirtualCamera* CercaCamera(const std::vector<eng::VirtualCamera*>& cameras, std::vector<std::string>& mancanti,
                                const char* descrizione, std::initializer_list<const char*> nomi) {
  struct Candidata {
    eng::VirtualCamera* camera;
    bool principale;
    size_t parti;
  };
  std::vector<Candidata> candidate;
  for (eng::VirtualCamera* c : cameras) {
    const auto parti = PuntataTimeline::NomeCamera(c->object()->name);
    if (std::find(nomi.begin(), nomi.end(), parti.front()) != nomi.end())
      candidate.push_back({c, PuntataTimeline::InquadraturaPrincipale(parti), parti.size()});
  }
  // Stable: among equals, scene order decides.
  std::stable_sort(candidate.begin(), candidate.end(), [](const Candidata& a, const Candidata& b) {
    // Main shots come before others, then fewer parts before more: "(Conduttore)" beats
    // "(Conduttore) (Totale)", which beats "(Conduttore) (Primo Piano)".
    if (a.principale != b.principale) return a.principale;
    return a.parti < b.parti;
  });
  if (candidate.empty()) {
    mancanti.push_back(descrizione);
    return nullptr;
  }
  return candidate.front().camera;
}
}  // namespace

std::string PuntataTimeline::CercaTelecamere() {
  std::vector<eng::VirtualCamera*> cameras;
  // The callback answers false throughout, as all cameras are wanted; their order here is what
  // settles ties in CercaCamera.
  InSceneOrder(object(), [&](eng::Object& o) {
    for (eng::VirtualCamera* c : o.GetComponents<eng::VirtualCamera>()) cameras.push_back(c);
    return false;
  });
  std::vector<std::string> mancanti;
  auto set = [&](eng::Ref<eng::VirtualCamera>& slot, const char* descrizione, std::initializer_list<const char*> nomi) {
    // Written even when the search fails, so a camera assigned earlier becomes null if no name
    // fits now.
    slot = eng::Ref<eng::VirtualCamera>(CercaCamera(cameras, mancanti, descrizione, nomi));
  };
  set(cameraConduttore, "conduttore", {"conduttore", "presentatore"});
  set(cameraConcorrenteUno, "concorrente uno", {"concorrente1", "concorrenteuno"});
  set(cameraConcorrenteDue, "concorrente due", {"concorrente2", "concorrentedue"});
  set(cameraConcorrenti, "concorrenti", {"concorrenti"});
  set(cameraBallerini, "ballerini", {"ballerini"});
  return Esito(mancanti.empty() ? "Telecamere trovate." : "Telecamere non trovate: " + Unisci(mancanti) + ".");
}

void PuntataUtility::Awake() { Ensure(); }
void PuntataUtility::OnEditorReset() { Ensure(); }
// Looks before it adds, so whichever of the two hooks runs, and however often, an existing
// PuntataTimeline is kept and no second one is added.
void PuntataUtility::Ensure() {
  if (!GetComponent<PuntataTimeline>()) object()->AddComponent<PuntataTimeline>();
}

}  // namespace direction
