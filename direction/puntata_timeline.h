#pragma once
// PuntataTimeline: the edit-time component of a TV-episode scene from which
// the episode's timeline is prepared. It holds the references a timeline of
// the show is built from (player, actors, dancers, groups, cameras, audio,
// the clips of every phase and jingle) and offers commands that fill or
// clear them. It plays no part while the game runs.
//
// Each command logs its outcome at information level with the prefix
// "[PuntataTimeline] " and returns it without the prefix; only a missing
// studio is a warning.
//
// PuntataUtility is an empty companion: adding it adds a PuntataTimeline to
// the same object when there is none.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/scene_record.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class EditorDraw;
class Object;
class TimelinePlayer;
class VirtualCamera;
struct AnimationClip;
}  // namespace eng

namespace direction {

class RegiaController;

using AnimClip = std::shared_ptr<const eng::AnimationClip>;
using AudioClipRef = std::shared_ptr<const eng::AudioClip>;

// How the automatic camera cutting chooses its cuts; nothing here reads it.
struct RegiaParametri {
  bool restaNeiSilenzi = true;
  bool evitaSovrapposizioni = true;
  float smussatura = 0.3f;
  float sogliaSilenzioDb = -45;
  float margineCambioDb = 3;
  float anticipoStacco = 0.15f;
  float pausaMinima = 0.6f;
  float inquadraturaMinima = 1.5f;

  static constexpr auto SceneFields() {
    using eng::SceneField;
    return std::tuple{SceneField("restaNeiSilenzi", &RegiaParametri::restaNeiSilenzi),
                      SceneField("evitaSovrapposizioni", &RegiaParametri::evitaSovrapposizioni),
                      SceneField("smussatura", &RegiaParametri::smussatura),
                      SceneField("sogliaSilenzioDb", &RegiaParametri::sogliaSilenzioDb),
                      SceneField("margineCambioDb", &RegiaParametri::margineCambioDb),
                      SceneField("anticipoStacco", &RegiaParametri::anticipoStacco),
                      SceneField("pausaMinima", &RegiaParametri::pausaMinima),
                      SceneField("inquadraturaMinima", &RegiaParametri::inquadraturaMinima)};
  }
};

class PuntataTimeline : public eng::Component {
 public:
  struct Attore {
    std::string nomeFile;  // the actor part of the take names
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Object> segnaposto;  // start marker, facing along its forward axis
    std::vector<AnimClip> idle;

    static constexpr auto SceneFields() {
      using eng::SceneField;
      return std::tuple{SceneField("nomeFile", &Attore::nomeFile), SceneField("animator", &Attore::animator),
                        SceneField("segnaposto", &Attore::segnaposto), SceneField("idle", &Attore::idle)};
    }
  };
  struct Ballerino {
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Object> segnaposto;
    std::vector<AnimClip> idle;

    static constexpr auto SceneFields() {
      using eng::SceneField;
      return std::tuple{SceneField("animator", &Ballerino::animator), SceneField("segnaposto", &Ballerino::segnaposto),
                        SceneField("idle", &Ballerino::idle)};
    }
  };
  struct Fase {
    std::string nome;
    AnimClip animConduttore, animConcorrenteUno, animConcorrenteDue;
    AudioClipRef audioConduttore, audioConcorrenti;

    static constexpr auto SceneFields() {
      using eng::SceneField;
      return std::tuple{SceneField("nome", &Fase::nome), SceneField("animConduttore", &Fase::animConduttore),
                        SceneField("animConcorrenteUno", &Fase::animConcorrenteUno),
                        SceneField("animConcorrenteDue", &Fase::animConcorrenteDue),
                        SceneField("audioConduttore", &Fase::audioConduttore),
                        SceneField("audioConcorrenti", &Fase::audioConcorrenti)};
    }
  };
  struct Stacchetto {
    std::string nome;
    AnimClip animBallerini;
    AudioClipRef audio;

    static constexpr auto SceneFields() {
      using eng::SceneField;
      return std::tuple{SceneField("nome", &Stacchetto::nome), SceneField("animBallerini", &Stacchetto::animBallerini),
                        SceneField("audio", &Stacchetto::audio)};
    }
  };

  static constexpr const char* NomeAudioConduttore = "Conduttore";
  static constexpr const char* NomeAudioConcorrenti = "Concorrenti";

  // Settings
  eng::Ref<eng::TimelinePlayer> director;
  float anticipoApplausi = 0.5f;
  float inizio = 0;
  float pausa = 0;
  // Attori
  Attore conduttore = Chiamato("Marco");
  Attore concorrenteUno = Chiamato("Giulia");
  Attore concorrenteDue = Chiamato("Luca");
  std::vector<Ballerino> ballerini = std::vector<Ballerino>(4);
  // Contenitori
  eng::Ref<eng::Object> gruppoConduttore, gruppoConcorrenti, gruppoBallerini;
  // Telecamere
  eng::Ref<eng::VirtualCamera> cameraConduttore, cameraConcorrenteUno, cameraConcorrenteDue, cameraConcorrenti,
      cameraBallerini;
  RegiaParametri regia;
  // Fonti audio
  eng::Ref<eng::AudioSource> audioConduttore, audioConcorrenti, audioBallerini, audioEffetti;
  // Audioclips
  AudioClipRef applausi;
  // Elementi puntata: the object bound to the direction's signal track.
  eng::Ref<eng::Object> signalReceiver;
  std::vector<Fase> fasi = DefaultFasi();
  std::vector<Stacchetto> stacchetti = DefaultStacchetti();

  std::string SvuotaFasi();
  std::string SvuotaStacchetti();
  std::string LeggiAncoreDalloStudio();
  std::string CercaAttori();
  std::string CercaTelecamere();

  // The director of this timeline, or null.
  RegiaController* Regia() const;

  // The camera name parts: texts in parentheses, blanks removed, lower case.
  static std::vector<std::string> NomeCamera(const std::string& name);
  static bool InquadraturaPrincipale(const std::vector<std::string>& parti);

  static std::vector<Fase> DefaultFasi();
  static Attore Chiamato(const char* nomeFile) {
    Attore a;
    a.nomeFile = nomeFile;
    return a;
  }
  static std::vector<Stacchetto> DefaultStacchetti();

 protected:
  // In the editor, each start marker that is set: a wire sphere where it
  // stands and a line along the way it faces, in its actor's colour.
  void OnDrawEditor(eng::EditorDraw& draw) override;

 private:
  eng::Object* CopiaAncora(eng::Object* anchor, const std::string& nome, eng::Object* attuale);
  eng::Object* Contenitore();
  eng::Object* CercaTag(const std::string& tag, std::vector<std::string>& mancanti) const;
  // Logs `message` with the prefix and returns it.
  std::string Esito(const std::string& message) const;
};

// Marks an object that carries the episode's timeline tools.
class PuntataUtility : public eng::Component {
 protected:
  void Awake() override;
  void OnEditorReset() override;

 private:
  void Ensure();
};

}  // namespace direction

template <>
struct eng::Codec<direction::RegiaParametri> : eng::SceneRecordCodec<direction::RegiaParametri> {};
template <>
struct eng::Codec<direction::PuntataTimeline::Attore> : eng::SceneRecordCodec<direction::PuntataTimeline::Attore> {};
template <>
struct eng::Codec<direction::PuntataTimeline::Ballerino>
    : eng::SceneRecordCodec<direction::PuntataTimeline::Ballerino> {};
template <>
struct eng::Codec<direction::PuntataTimeline::Fase> : eng::SceneRecordCodec<direction::PuntataTimeline::Fase> {};
template <>
struct eng::Codec<direction::PuntataTimeline::Stacchetto>
    : eng::SceneRecordCodec<direction::PuntataTimeline::Stacchetto> {};
