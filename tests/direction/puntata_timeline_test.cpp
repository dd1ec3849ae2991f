// The timeline authoring component: clearing the phases and jingles, copying
// the studio's anchors into markers under "Ancore", finding actors, dancers
// and cameras by tag and name, and the messages each command logs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "direction/puntata_timeline.h"
#include "direction/regia_controller.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/virtual_camera.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/timeline/timeline_player.h"
#include "studio/tv_studio_controller.h"

namespace {

using direction::PuntataTimeline;
using eng::Object;

// A scene loaded in edit mode from `objects` (the JSON array's members).
struct Scena {
  // `objects` must hold a root called "Puntata" that has a PuntataTimeline once the scene is
  // loaded, because the lookup is dereferenced without a check. Members are built before this body
  // runs, so the log capture is already in place while the scene loads.
  explicit Scena(const std::string& objects) {
    scene = &engine.scenes().LoadSceneFromText("S", R"({"objects": [)" + objects + "]}", "S.json");
    engine.Step(1.0 / 64);
    tool = scene->Find("Puntata")->GetComponent<PuntataTimeline>();
  }
  Object* Find(const std::string& path) const { return scene->Find(path); }
  std::vector<std::string> Infos() const { return log.Messages(eng::LogLevel::Info); }

  eng::Engine engine{eng::Engine::Mode::Edit};
  eng::LogCapture log;
  eng::Scene* scene = nullptr;
  PuntataTimeline* tool = nullptr;
};

// A plain char pointer: joining it to a literal needs std::string(kPuntata) first, while adding
// the std::string returned by Cameras or Cast works directly.
const char* kPuntata = R"({"name": "Puntata", "components": [{"type": "PuntataTimeline"}]})";

// A studio whose dancer anchors are the first `dancers` of four placed ones;
// `host` false leaves the host's anchor unset.
std::string Studio(int dancers, bool host = true) {
  std::string anchors = R"({"name": "Posti", "children": [
      {"name": "H", "position": [1, 0, 2], "rotation": [0, 90, 0]},
      {"name": "C1", "position": [2, 0, 0]}, {"name": "C2", "position": [3, 0, 0]})";
  std::string list;
  // Makes as many anchors as asked for and lists each by its scene path. B1 stands at z 10, B2 at
  // z 11 and so on, so a marker's z tells which anchor it was copied from.
  for (int i = 0; i < dancers; ++i) {
    anchors += R"(, {"name": "B)" + std::to_string(i + 1) + R"(", "position": [0, 0, )" + std::to_string(i + 10) + "]}";
    list += std::string(i ? ", " : "") + "\"Studio TV/Posti/B" + std::to_string(i + 1) + "\"";
  }
  anchors += "]}";
  return R"({"name": "Studio TV", "children": [)" + anchors + R"(], "components": [{"type": "TvStudioController",
      "conduttoreAnchor": )" + (host ? "\"Studio TV/Posti/H\"" : "null") + R"(,
      "concorrente1AnchorAnchor": "Studio TV/Posti/C1", "concorrente2AnchorAnchor": "Studio TV/Posti/C2",
      "balleriniAnchorAnchor": [)" + list + "]}]}";
}

// Names come in child order, so comparing the result with a list also checks the order in which
// markers were added.
std::vector<std::string> ChildNames(const Object* o) {
  std::vector<std::string> out;
  for (const Object* c : o->Children()) out.push_back(c->name);
  return out;
}

void ExpectAt(const Object* marker, eng::Vec3 p) {
  // A fatal assertion in a helper leaves just the helper: it prevents the null dereference below,
  // and the calling test goes on.
  ASSERT_NE(marker, nullptr);
  // The position is the one in the world, so the check holds even when the container itself has
  // been moved.
  const eng::Vec3 at = marker->transform.position();
  EXPECT_NEAR(at.x, p.x, 1e-4);
  EXPECT_NEAR(at.y, p.y, 1e-4);
  EXPECT_NEAR(at.z, p.z, 1e-4);
}

TEST(PuntataTimeline, DefaultsAndOlderSceneKeysLoad) {
  // The scene uses the key "audioApplausi", and its value must arrive in `audioEffetti`. The value
  // names an object, and the reference resolves to the AudioSource on it.
  Scena s(R"({"name": "Fonti", "components": [{"type": "AudioSource"}]},
             {"name": "Puntata", "components": [{"type": "PuntataTimeline", "audioApplausi": "Fonti"}]})");
  const PuntataTimeline& t = *s.tool;
  EXPECT_EQ(t.audioEffetti.get(), s.Find("Fonti")->GetComponent<eng::AudioSource>());
  // The scene text gives no phases, jingles or dancers, so these counts and names are the
  // component's own defaults. Other tests here rely on the four dancer records.
  ASSERT_EQ(t.fasi.size(), 4u);
  EXPECT_EQ(t.fasi[3].nome, "F03 Dozod Ededez");
  ASSERT_EQ(t.stacchetti.size(), 3u);
  EXPECT_EQ(t.stacchetti[0].nome, "Sigla Zuziz Ezuvu");
  EXPECT_EQ(t.ballerini.size(), 4u);
  EXPECT_FALSE(t.conduttore.nomeFile.empty());
  EXPECT_EQ(t.regia.sogliaSilenzioDb, -45);
  EXPECT_EQ(t.regia.inquadraturaMinima, 1.5f);
}

TEST(PuntataTimeline, AddingTheUtilityAddsOneTimelineOnly) {
  // "Puntata" lists just the utility and must still end up with a timeline, which the Scena
  // constructor needs as well. "Altro" lists both, timeline first.
  Scena s(R"({"name": "Puntata", "components": [{"type": "PuntataUtility"}]},
             {"name": "Altro", "components": [{"type": "PuntataTimeline"}, {"type": "PuntataUtility"}]})");
  EXPECT_EQ(s.Find("Puntata")->GetComponents<PuntataTimeline>().size(), 1u);
  // Runs the utility's reset by hand on an object that already has a timeline; it must not add a
  // second one.
  eng::NotifyEditorReset(*s.Find("Altro")->GetComponent<direction::PuntataUtility>());
  EXPECT_EQ(s.Find("Altro")->GetComponents<PuntataTimeline>().size(), 1u);
}

TEST(PuntataTimeline, ClearingPhasesAndJinglesKeepsTheNamesAndLogs) {
  Scena s(kPuntata);
  // One clip fills all the slots, as what matters is whether a slot is set. Without this filling,
  // the checks after the command would pass on records that were empty from the start.
  auto anim = std::make_shared<eng::AnimationClip>();
  auto audio = eng::AudioClip::FromSamples("voce", 1, 48000, std::vector<float>(4));
  for (auto& f : s.tool->fasi) {
    f.animConduttore = f.animConcorrenteUno = f.animConcorrenteDue = anim;
    f.audioConduttore = f.audioConcorrenti = audio;
  }
  for (auto& j : s.tool->stacchetti) j.animBallerini = anim, j.audio = audio;
  s.tool->fasi.push_back({});  // a record with nothing in it is fine too

  // The command returns the text it logs, without the "[PuntataTimeline] " prefix that the log
  // entry carries.
  EXPECT_EQ(s.tool->SvuotaFasi(), "Animazioni e audio delle fasi tolti.");
  for (const auto& f : s.tool->fasi) {
    EXPECT_FALSE(f.animConduttore || f.animConcorrenteUno || f.animConcorrenteDue);
    EXPECT_FALSE(f.audioConduttore || f.audioConcorrenti);
  }
  EXPECT_EQ(s.tool->fasi[1].nome, "F01 Zuziz Ezuvu");
  EXPECT_TRUE(s.tool->stacchetti[0].animBallerini);  // the jingles are another command's

  // Through the registry, as a menu or the command-line tool calls it.
  EXPECT_TRUE(eng::CallOperation(*s.tool, "SvuotaStacchetti"));
  for (const auto& j : s.tool->stacchetti) EXPECT_FALSE(j.animBallerini || j.audio);
  EXPECT_EQ(s.tool->stacchetti[2].nome, "Sigla Dozod Ededez");

  EXPECT_EQ(s.Infos(), (std::vector<std::string>{"[PuntataTimeline] Animazioni e audio delle fasi tolti.",
                                                 "[PuntataTimeline] Animazioni e audio degli stacchetti tolti."}));
  // The entry's context is the name of the object that holds the component, which lets a reader of
  // the log tell several timelines apart.
  EXPECT_EQ(s.log.Entries().back().context, "Puntata");
  EXPECT_TRUE(s.log.Warnings().empty());
}

TEST(PuntataTimeline, WithoutAStudioTheAnchorCommandWarnsAndChangesNothing) {
  Scena s(kPuntata);
  // The same text is returned and logged, but as a warning. The later checks show that the command
  // stops before it creates "Ancore" or touches the dancer records.
  EXPECT_EQ(s.tool->LeggiAncoreDalloStudio(), "Nessun TvStudioController nella scena aperta.");
  EXPECT_EQ(s.log.Warnings(), std::vector<std::string>{"[PuntataTimeline] Nessun TvStudioController nella scena aperta."});
  EXPECT_TRUE(s.Infos().empty());
  EXPECT_EQ(s.Find("Puntata")->ChildCount(), 0);  // no container made
  EXPECT_EQ(s.tool->ballerini.size(), 4u);
}

TEST(PuntataTimeline, AnchorsBecomeMarkersUnderTheContainer) {
  struct Case {
    int studioDancers;
    bool host;
    size_t records;  // dancer records after the command
    std::string message;
  };
  // The records start at four, grow when the studio has more dancers and do not shrink when it has
  // fewer. The message counts records left without an anchor: two anchors against four records
  // give "2 ballerini", six against four give six records and nothing missing.
  const Case cases[] = {
      {4, true, 4, "Ancore lette da 'Studio TV'."},
      {2, true, 4, "Ancore lette da 'Studio TV'. Ancore mancanti nello studio: 2 ballerini."},
      {6, true, 6, "Ancore lette da 'Studio TV'."},
      {0, false, 4, "Ancore lette da 'Studio TV'. Ancore mancanti nello studio: conduttore, 4 ballerini."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Scena s(std::string(kPuntata) + ", " + Studio(c.studioDancers, c.host));
    EXPECT_EQ(s.tool->LeggiAncoreDalloStudio(), c.message);
    EXPECT_EQ(s.Infos(), std::vector<std::string>{"[PuntataTimeline] " + c.message});
    ASSERT_EQ(s.tool->ballerini.size(), c.records);
    Object* ancore = s.Find("Puntata/Ancore");
    ASSERT_NE(ancore, nullptr);
    // The markers are made in a fixed order: host, first contestant, second contestant, dancers.
    // An unset host anchor makes no marker at all, so its name is put in front only when `host` is
    // true.
    std::vector<std::string> expected = {"Ancora Concorrente Uno", "Ancora Concorrente Due"};
    if (c.host) expected.insert(expected.begin(), "Ancora Conduttore");
    for (int i = 0; i < c.studioDancers; ++i) expected.push_back("Ancora Ballerino " + std::to_string(i + 1));
    EXPECT_EQ(ChildNames(ancore), expected);
    // With the host's anchor unset, the reference must stay null instead of pointing to an empty
    // marker.
    EXPECT_EQ(s.tool->conduttore.segnaposto.get(), c.host ? s.Find("Puntata/Ancore/Ancora Conduttore") : nullptr);
    EXPECT_EQ(s.tool->concorrenteDue.segnaposto.get(), s.Find("Puntata/Ancore/Ancora Concorrente Due"));
    ExpectAt(s.tool->concorrenteDue.segnaposto.get(), {3, 0, 0});
    for (size_t i = 0; i < c.records; ++i) {
      Object* marker = s.tool->ballerini[i].segnaposto.get();
      // The index is compared as a signed number, as `studioDancers` is an int. Record i must
      // stand at z i + 10, which shows that anchors and records are paired in order; records past
      // the last anchor stay without a marker.
      if (static_cast<int>(i) < c.studioDancers) ExpectAt(marker, {0, 0, static_cast<float>(i + 10)});
      else EXPECT_EQ(marker, nullptr);
    }
  }
}

TEST(PuntataTimeline, MarkersTakeTheAnchorsPoseAndASecondRunMovesThemWithoutDuplicates) {
  Scena s(std::string(kPuntata) + ", " + Studio(2));
  s.tool->LeggiAncoreDalloStudio();
  // The pointer is kept to show after the second run that the same object was moved. A marker
  // replaced by a new one would break whatever else refers to it.
  Object* host = s.tool->conduttore.segnaposto.get();
  ExpectAt(host, {1, 0, 2});
  const eng::Vec3 forward = host->transform.forward();
  // With no rotation an object faces +z; a yaw of 90 degrees turns that to +x, hence forward (1,
  // 0, 0).
  EXPECT_NEAR(forward.x, 1, 1e-4);  // turned 90 degrees about the vertical, as the anchor
  EXPECT_NEAR(forward.z, 0, 1e-4);

  s.Find("Studio TV/Posti/H")->transform.SetPosition({5, 1, 5});
  s.tool->LeggiAncoreDalloStudio();
  EXPECT_EQ(s.tool->conduttore.segnaposto.get(), host);
  ExpectAt(host, {5, 1, 5});
  // Five is the host, two contestants and two dancers. The second run finds the markers by name
  // under "Ancore"; without that search there would be ten.
  EXPECT_EQ(s.Find("Puntata/Ancore")->ChildCount(), 5);
  EXPECT_EQ(s.Find("Puntata")->ChildCount(), 1);
}

TEST(PuntataTimeline, DancersWithoutAnchorKeepTheirMarkerOrOneOfThisScene) {
  // The studio has anchors for two dancers, so records 2 and 3 get none and must fall back: first
  // to a marker they already hold in this scene, then to one with the expected name, then to
  // nothing.
  Scena s(std::string(kPuntata) + ", " + Studio(2) + R"(,
      {"name": "Vecchie", "children": [{"name": "Mio Segnaposto"}]},
      {"name": "Ancore", "children": [{"name": "Ancora Ballerino 3"}]})");
  Object elsewhere("Fuori scena");  // lies in no scene
  // Record 2 points outside the scene and must let go of its marker. Record 3 points to an object
  // of this scene whose name does not follow the "Ancora Ballerino" pattern, and keeps it.
  s.tool->ballerini[2].segnaposto = eng::Ref<Object>(&elsewhere);
  s.tool->ballerini[3].segnaposto = eng::Ref<Object>(s.Find("Vecchie/Mio Segnaposto"));
  s.tool->LeggiAncoreDalloStudio();
  // The container at the scene's root is used; nothing is made under Puntata.
  EXPECT_EQ(s.Find("Puntata")->ChildCount(), 0);
  EXPECT_EQ(s.tool->ballerini[2].segnaposto.get(), s.Find("Ancore/Ancora Ballerino 3"));
  EXPECT_EQ(s.tool->ballerini[3].segnaposto.get(), s.Find("Vecchie/Mio Segnaposto"));

  s.tool->ballerini[2].segnaposto = eng::Ref<Object>(&elsewhere);
  Destroy(s.Find("Ancore/Ancora Ballerino 3"));
  // The step lies between the destruction and the next search, so the marker is out of the scene
  // when the command looks for it by name.
  s.engine.Step(1.0 / 64);
  s.tool->LeggiAncoreDalloStudio();
  EXPECT_EQ(s.tool->ballerini[2].segnaposto.get(), nullptr);  // the other scene's marker is dropped
}

TEST(PuntataTimeline, OldMarkersUnderTheComponentMoveIntoAContainerFoundIgnoringCase) {
  Scena s(R"({"name": "Puntata", "components": [{"type": "PuntataTimeline"}],
              "children": [{"name": "Ancora Concorrente Uno", "position": [9, 9, 9]}]},
             {"name": "Set", "position": [0, 5, 0], "children": [{"name": "ANCORE"}]}, )" +
          Studio(4));
  // Taken before the command runs, since the path stops being valid once the marker moves to the
  // other container.
  Object* old = s.Find("Puntata/Ancora Concorrente Uno");
  s.tool->LeggiAncoreDalloStudio();
  EXPECT_EQ(old->Parent(), s.Find("Set/ANCORE"));
  EXPECT_EQ(s.tool->concorrenteUno.segnaposto.get(), old);
  // The container stands at y 5, so the marker needs a local y of -5 to be at (2, 0, 0) in the
  // world. Copying the anchor's numbers as a local position would put it at y 5.
  ExpectAt(old, {2, 0, 0});
  EXPECT_EQ(s.Find("Puntata")->ChildCount(), 0);
  // Seven is the host, two contestants and four dancers; the old marker is one of them, not an
  // eighth.
  EXPECT_EQ(s.Find("Set/ANCORE")->ChildCount(), 7);
}

TEST(PuntataTimeline, CameraNamePartsAndMainShots) {
  // The parts are the texts in brackets, in lower case and without spaces; "Cam" outside them is
  // dropped. A name with no brackets is one part as a whole. With nested brackets the innermost
  // text counts, so "(a(b)" gives "b", and "()" gives one empty part, not an empty list.
  EXPECT_EQ(PuntataTimeline::NomeCamera("Cam (Concorrente 1) (Primo Piano)"),
            (std::vector<std::string>{"concorrente1", "primopiano"}));
  EXPECT_EQ(PuntataTimeline::NomeCamera("CONDUTTORE"), std::vector<std::string>{"conduttore"});
  EXPECT_EQ(PuntataTimeline::NomeCamera("Cam ((Ballerini)) (a(b)"), (std::vector<std::string>{"ballerini", "b"}));
  EXPECT_EQ(PuntataTimeline::NomeCamera("Cam ()"), std::vector<std::string>{""});
  // The actor alone or with a medium shot is a main shot; a close-up is not, nor is a wide shot
  // with a side added.
  EXPECT_TRUE(PuntataTimeline::InquadraturaPrincipale({"conduttore"}));
  EXPECT_TRUE(PuntataTimeline::InquadraturaPrincipale({"conduttore", "pianomedio"}));
  EXPECT_FALSE(PuntataTimeline::InquadraturaPrincipale({"conduttore", "primopiano"}));
  EXPECT_FALSE(PuntataTimeline::InquadraturaPrincipale({"conduttore", "totale", "sinistra"}));
}

std::string Cameras(const std::vector<std::string>& names) {
  std::string out;
  // Each object begins with a comma, so the result can follow kPuntata directly inside the array.
  for (const auto& n : names) out += R"(, {"name": ")" + n + R"(", "components": [{"type": "VirtualCamera"}]})";
  return out;
}

TEST(PuntataTimeline, TheHostsCameraIsTheBestMainShot) {
  struct Case {
    std::vector<std::string> cameras;
    std::string chosen;  // empty: none
  };
  // A close-up is passed over even when it comes first, and a name with the actor alone wins over
  // one that also names a shot, even when listed later. "Presentatore" counts as the host. The
  // actor must be the first part and match in full, so "Conduttore Bis" and "(Piano Medio)
  // (Conduttore)" choose nothing.
  const Case cases[] = {
      {{"Cam (Conduttore) (Primo Piano)", "Cam (Presentatore)"}, "Cam (Presentatore)"},
      {{"Cam (Conduttore) (Totale)", "Cam (Conduttore)"}, "Cam (Conduttore)"},
      {{"Cam (Conduttore) (Totale)", "Cam (Conduttore) (Piano Medio)"}, "Cam (Conduttore) (Totale)"},
      {{"CONDUTTORE"}, "CONDUTTORE"},
      {{"Cam (Conduttore Bis)"}, ""},
      {{"Cam (Piano Medio) (Conduttore)"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameras.front());
    Scena s(kPuntata + Cameras(c.cameras));
    s.tool->CercaTelecamere();
    eng::VirtualCamera* cam = s.tool->cameraConduttore.get();
    // An unset camera is turned into an empty name, so one comparison covers both a choice and no
    // choice.
    EXPECT_EQ(cam ? cam->object()->name : "", c.chosen);
  }
}

TEST(PuntataTimeline, CamerasFillTheirSlotsAndMissingOnesAreListed) {
  // The first contestant has two cameras, and the close-up from the left is listed first to show
  // that order does not win over the kind of shot. The second contestant's name is written as one
  // word, which must fill the slot just as "Concorrente 1" does for the first.
  Scena s(kPuntata + Cameras({"Cam (Concorrente 1) (Primo Piano) (Sinistra)", "Cam (Concorrente 1) (Piano Medio)",
                              "Cam (ConcorrenteDue)", "Cam (Concorrenti)", "Cam (Ballerini)", "Cam (Conduttore)"}));
  EXPECT_EQ(s.tool->CercaTelecamere(), "Telecamere trovate.");
  EXPECT_EQ(s.tool->cameraConcorrenteUno->object()->name, "Cam (Concorrente 1) (Piano Medio)");
  EXPECT_EQ(s.tool->cameraConcorrenteDue->object()->name, "Cam (ConcorrenteDue)");
  EXPECT_EQ(s.tool->cameraBallerini->object()->name, "Cam (Ballerini)");
  EXPECT_EQ(s.Infos(), std::vector<std::string>{"[PuntataTimeline] Telecamere trovate."});

  // Every slot is overwritten, with none when nothing matches.
  for (const char* n : {"Cam (Concorrente 1) (Primo Piano) (Sinistra)", "Cam (Concorrente 1) (Piano Medio)",
                        "Cam (ConcorrenteDue)", "Cam (Concorrenti)", "Cam (Ballerini)", "Cam (Conduttore)"})
    Destroy(s.Find(n));
  s.engine.Step(1.0 / 64);
  const std::string none =
      "Telecamere non trovate: conduttore, concorrente uno, concorrente due, concorrenti, ballerini.";
  // The slots still held cameras from the first search. The command must empty them, as a slot
  // left alone would refer to a destroyed camera, and the message lists them in a fixed order.
  EXPECT_EQ(s.tool->CercaTelecamere(), none);
  EXPECT_FALSE(s.tool->cameraConduttore || s.tool->cameraConcorrenteUno || s.tool->cameraConcorrenteDue ||
               s.tool->cameraConcorrenti || s.tool->cameraBallerini);
  // Missing cameras are reported in the returned text but are not logged as a warning, unlike a
  // missing studio.
  EXPECT_TRUE(s.log.Warnings().empty());
}

// The cast of a scene: groups by tag, their controllers and sources inside.
std::string Cast(int dancers) {
  // The dancers are inactive and numbered from B0, unlike the studio's anchors, which start at B1.
  std::string d;
  for (int i = 0; i < dancers; ++i)
    d += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
         R"(", "active": false, "components": [{"type": "Animator"}]})";
  // The parts sit at different depths on purpose: the host's source is on a child, while the
  // contestants' source is on the tagged group itself. The search therefore has to cover the group
  // and what lies below it.
  return R"(, {"name": "Presentatore", "tag": "Conduttore", "children": [
                 {"name": "Corpo", "components": [{"type": "Animator"}]},
                 {"name": "Voce", "components": [{"type": "AudioSource"}]}]},
             {"name": "Concorrenti", "tag": "Concorrenti", "components": [{"type": "AudioSource"}], "children": [
                 {"name": "Uno", "tag": "ConcorrenteUno", "components": [{"type": "Animator"}]},
                 {"name": "Due", "tag": "ConcorrenteDue", "components": [{"type": "Animator"}]}]},
             {"name": "Ballerini", "tag": "Ballerini", "components": [{"type": "AudioSource"}], "children": [)" +
         d + "]}";
}

TEST(PuntataTimeline, ActorsAndDancersAreFoundByTag) {
  Scena s(kPuntata + Cast(6));
  EXPECT_EQ(s.tool->CercaAttori(), "Attori e ballerini trovati.");
  const PuntataTimeline& t = *s.tool;
  // The group is found by its tag, since the object's name is "Presentatore" and not "Conduttore".
  EXPECT_EQ(t.gruppoConduttore.get(), s.Find("Presentatore"));
  EXPECT_EQ(t.conduttore.animator.get(), s.Find("Presentatore/Corpo")->GetComponent<eng::Animator>());
  EXPECT_EQ(t.audioConduttore.get(), s.Find("Presentatore/Voce")->GetComponent<eng::AudioSource>());
  EXPECT_EQ(t.audioConcorrenti.get(), s.Find("Concorrenti")->GetComponent<eng::AudioSource>());
  EXPECT_EQ(t.concorrenteDue.animator.get(), s.Find("Concorrenti/Due")->GetComponent<eng::Animator>());
  ASSERT_EQ(t.ballerini.size(), 6u);  // grown to the controllers, inactive ones included
  EXPECT_EQ(t.ballerini[5].animator.get(), s.Find("Ballerini/B5")->GetComponent<eng::Animator>());
  EXPECT_EQ(s.Infos(), std::vector<std::string>{"[PuntataTimeline] Attori e ballerini trovati."});
}

TEST(PuntataTimeline, FewerDancersClearTheRestAndMissingPartsAreListed) {
  Scena s(kPuntata + Cast(2));
  s.tool->CercaAttori();
  // The four records stay although there are two controllers; the extra ones lose their animator
  // but are not removed, so their other settings survive.
  ASSERT_EQ(s.tool->ballerini.size(), 4u);
  EXPECT_TRUE(s.tool->ballerini[1].animator);
  EXPECT_FALSE(s.tool->ballerini[2].animator || s.tool->ballerini[3].animator);

  // A group found without its parts sets them to none and names them.
  Destroy(s.Find("Presentatore/Voce"));
  Destroy(s.Find("Ballerini/B0"));
  Destroy(s.Find("Ballerini/B1"));
  s.engine.Step(1.0 / 64);
  // The tagged groups are still there, so the message names the missing part and its owner, not a
  // missing tag. References to such parts are set to none.
  EXPECT_EQ(s.tool->CercaAttori(), "Non trovati: AudioSource del conduttore, Animator dei ballerini.");
  EXPECT_FALSE(s.tool->audioConduttore);
  EXPECT_FALSE(s.tool->ballerini[0].animator);
}

TEST(PuntataTimeline, WithoutTagsEveryGroupIsListedAndNothingChanges) {
  Scena s(std::string(kPuntata) + R"(, {"name": "Voce", "components": [{"type": "AudioSource"}]})");
  auto* voce = s.Find("Voce")->GetComponent<eng::AudioSource>();
  // Both references are filled in beforehand with an object that carries no tag. A group that is
  // not found leaves its references as they were, in contrast to a group found without its parts,
  // which clears them.
  s.tool->audioConduttore = eng::Ref<eng::AudioSource>(voce);
  s.tool->gruppoBallerini = eng::Ref<Object>(s.Find("Voce"));
  EXPECT_EQ(s.tool->CercaAttori(),
            "Non trovati: oggetto con tag \"Conduttore\", oggetto con tag \"Concorrenti\", oggetto con tag "
            "\"ConcorrenteUno\", oggetto con tag \"ConcorrenteDue\", oggetto con tag \"Ballerini\".");
  EXPECT_EQ(s.tool->audioConduttore.get(), voce);
  EXPECT_EQ(s.tool->gruppoBallerini.get(), s.Find("Voce"));
  EXPECT_EQ(s.tool->ballerini.size(), 4u);
  EXPECT_TRUE(s.log.Warnings().empty());
}

TEST(PuntataTimeline, TheDirectorIsFoundOnItsObjectThePlayersOrFirstInTheScene) {
  // The three places are set up from the weakest to the strongest. "Primo" comes first in the
  // scene, and its controller is nested below an inactive root, so a search limited to roots or
  // active objects would miss it.
  Scena s(R"({"name": "Primo", "active": false, "children": [{"name": "Dentro", "components": [{"type": "RegiaController"}]}]},
             {"name": "Lettore", "components": [{"type": "TimelinePlayer"}, {"type": "RegiaController"}]},
             {"name": "Puntata", "components": [{"type": "PuntataTimeline"}]})");
  auto regia = [&](const char* path) { return s.Find(path)->GetComponent<direction::RegiaController>(); };
  EXPECT_EQ(s.tool->Regia(), regia("Primo/Dentro"));  // inactive objects count
  // Setting the player moves the choice from the first controller in the scene to the one on the
  // player's object.
  s.tool->director = eng::Ref<eng::TimelinePlayer>(s.Find("Lettore")->GetComponent<eng::TimelinePlayer>());
  EXPECT_EQ(s.tool->Regia(), regia("Lettore"));
  auto* own = s.Find("Puntata")->AddComponent<direction::RegiaController>();
  // The player is still set, so this shows that a controller on the timeline's own object comes
  // before the player's.
  EXPECT_EQ(s.tool->Regia(), own);
}

}  // namespace
