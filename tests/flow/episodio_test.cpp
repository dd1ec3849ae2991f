// Episodio: defaults and its button label, reading episode files (and
// refusing broken ones by name and place), the menu-order index, and the
// scene-file codec.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"
#include "flow/episodio.h"
#include "flow/intro_controller.h"
#include "flow/quiz_controller.h"
#include "flow_test_support.h"

namespace {

namespace fs = std::filesystem;
using flow::Episodio;
using flow::EpisodioRef;
namespace Episodes = flow::Episodes;

// A content folder of its own, the root of `engine`'s resources.
class ContentDir {
 public:
  // The process id keeps test processes running at the same time apart, and the counter keeps
  // apart the folders made within one process. Setting the root points the engine at this folder,
  // so what it loads from then on comes from here.
  explicit ContentDir(eng::Engine& engine)
      : path_(fs::temp_directory_path() /
              ("episodio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(path_ / "episodes");
    eng::Resources::Of(engine).SetRoot(path_);
  }
  // Deletes the files but leaves the engine's root pointing at the removed path; a test that goes
  // on loading needs another ContentDir first.
  ~ContentDir() { fs::remove_all(path_); }
  // A copy would delete the same folder a second time, possibly while the other object is still
  // using it.
  ContentDir(const ContentDir&) = delete;
  // Name without extension, as in the index. The temporary stream is closed at the end of the
  // statement, so the file is complete before any load that follows.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / "episodes" / (name + ".json")) << text;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(Episodio, NewAssetHasTheDefaults) {
  const Episodio e;
  EXPECT_EQ(e.idpuntata, 0);
  EXPECT_EQ(e.puntataSceneName, "Puntata");
  EXPECT_EQ(e.conduttoreName, "Conduttore");
  EXPECT_EQ(e.concorrenteUnoName, "Concorrente Uno");
  EXPECT_EQ(e.concorrenteDueName, "Concorrente Due");
  EXPECT_TRUE(e.colpoSeccoQuestions.empty());
  EXPECT_TRUE(e.treIndiziEntries.empty());
  EXPECT_TRUE(e.lingeaGiustaEntries.empty());
  // The six stored totals are checked as one sum, which is 0 when each of them starts at 0.
  EXPECT_EQ(e.totaleColpoSeccoConcorrenteUno + e.totaleColpoSeccoConcorrenteDue + e.totaleTreIndiziConcorrenteUno +
                e.totaleTreIndiziConcorrenteDue + e.totaleLineaGiustaConcorrenteUno +
                e.totaleLineaGiustaConcorrenteDue,
            0);
}

TEST(Episodio, PuntataFullNameIsLabelSpaceNumber) {
  struct Case {
    std::string label;
    int id;
    std::string expected;
  };
  // An empty label still leaves the space, giving " 7". The smallest int is written as a
  // subtraction because 2147483648, the literal behind a minus sign, does not fit an int.
  const std::vector<Case> cases = {
      {"Puntata", 0, "Puntata 0"},  {"Puntata", 3, "Puntata 3"}, {"Puntata", -2, "Puntata -2"},
      {"Episòdiu", 12, "Episòdiu 12"}, {"", 7, " 7"},
      {"Puntata", 2147483647, "Puntata 2147483647"}, {"Puntata", -2147483647 - 1, "Puntata -2147483648"},
  };
  for (const Case& c : cases) {
    Episodio e;
    e.puntataLabel = c.label;
    e.idpuntata = c.id;
    EXPECT_EQ(e.PuntataFullName(), c.expected);
  }
}

TEST(Episodio, ParseReadsEveryFieldAndKeepsDefaultsForTheRest) {
  eng::LogCapture log;
  // Parse takes the resource name and the text, so no content folder or engine is needed here.
  const EpisodioRef e = Episodes::Parse("prova", R"({
    "assetName": "Prova", "idpuntata": 4, "concorrenteDueName": "Bachisio",
    "colpoSeccoQuestions": [{"question": "Q", "answers": ["a", "b", "c", "d"], "correctAnswerIndex": 2}],
    "totaleColpoSeccoConcorrenteUno": 5, "totaleColpoSeccoConcorrenteDue": 6,
    "treIndiziEntries": [{"clue1": "1", "clue2": "2", "clue3": "3", "acceptedAnswers": ["x", "y"]}],
    "totaleTreIndiziConcorrenteUno": 7, "totaleTreIndiziConcorrenteDue": 8,
    "lingeaGiustaEntries": [{"prompt": "P", "correctOrder": ["w", "x", "y", "z"]}, {"prompt": "Q"}],
    "totaleLineaGiustaConcorrenteUno": 9, "totaleLineaGiustaConcorrenteDue": -1})");
  ASSERT_NE(e, nullptr);
  // No warning means that every key above was recognised, the spelling "lingeaGiustaEntries"
  // included, and that no question was found doubtful.
  EXPECT_TRUE(log.Warnings().empty());
  // The resource name comes from the first argument and the asset name from the text, hence the
  // different capitals.
  EXPECT_EQ(e->resourceName, "prova");
  EXPECT_EQ(e->assetName, "Prova");
  EXPECT_EQ(e->idpuntata, 4);
  EXPECT_EQ(e->puntataLabel, "Puntata");
  EXPECT_EQ(e->concorrenteUnoName, "Concorrente Uno");
  EXPECT_EQ(e->concorrenteDueName, "Bachisio");
  ASSERT_EQ(e->colpoSeccoQuestions.size(), 1u);
  EXPECT_EQ(e->colpoSeccoQuestions[0].answers[2], "c");
  EXPECT_EQ(e->colpoSeccoQuestions[0].correctAnswerIndex, 2);
  ASSERT_EQ(e->treIndiziEntries.size(), 1u);
  EXPECT_EQ(e->treIndiziEntries[0].acceptedAnswers, (std::vector<std::string>{"x", "y"}));
  ASSERT_EQ(e->lingeaGiustaEntries.size(), 2u);
  EXPECT_EQ(e->lingeaGiustaEntries[0].correctOrder[3], "z");
  // The second entry stores just a prompt, so its order stays that of a newly constructed entry:
  // defaults apply inside list items as well as at the top level.
  EXPECT_EQ(e->lingeaGiustaEntries[1].correctOrder, quiz::LineaGiustaEntry{}.correctOrder);
  EXPECT_EQ(e->totaleColpoSeccoConcorrenteUno, 5);
  EXPECT_EQ(e->totaleTreIndiziConcorrenteDue, 8);
  // Totals are taken as stored, and a negative one is no reason for a warning.
  EXPECT_EQ(e->totaleLineaGiustaConcorrenteDue, -1);
  // Without "assetName" the asset is named after its resource.
  EXPECT_EQ(Episodes::Parse("puntata_9", "{}")->assetName, "puntata_9");
}

TEST(Episodio, BrokenFilesAreRefusedNamingTheFileAndThePlace) {
  struct Case {
    std::string text;
    std::string warningStart;  // the warning's text up to the reader's own message
    // Searching for an empty string succeeds at position 0, so cases that leave this out pass the
    // last check below without a place.
    std::string alsoHolds = "";  // the reader's place, for syntax errors
  };
  const std::vector<Case> cases = {
      {"", "[Episodio] rotta: JSON non valido (", "line 1, column 1"},
      {"{\n\"idpuntata\": 1,}", "[Episodio] rotta: JSON non valido (", "line 2, column 16"},
      {R"({"idpuntata": 1e400})", "[Episodio] rotta: JSON non valido (", "'1e400'"},  // beyond a double
      {"[1, 2]", "[Episodio] rotta: documento: serve un oggetto, trovato una lista."},
      {R"({"idpuntata": "3"})", "[Episodio] rotta: idpuntata: serve un numero intero, trovato un testo."},
      {R"({"idpuntata": 1.5})", "[Episodio] rotta: idpuntata: serve un numero intero, trovato un numero."},
      {R"({"idpuntata": 2147483648})", "[Episodio] rotta: idpuntata: numero fuori dall'intervallo a 32 bit."},
      {R"({"idpuntata": -2147483649})", "[Episodio] rotta: idpuntata: numero fuori dall'intervallo a 32 bit."},
      {R"({"idpunata": 1})", "[Episodio] rotta: idpunata: chiave sconosciuta."},
      {R"({"puntataLabel": null})", "[Episodio] rotta: puntataLabel: serve un testo, trovato null."},
      {R"({"colpoSeccoQuestions": {}})",
       "[Episodio] rotta: colpoSeccoQuestions: serve una lista, trovato un oggetto."},
      {R"({"colpoSeccoQuestions": [{}, {"correctAnswerIndex": "1"}]})",
       "[Episodio] rotta: colpoSeccoQuestions[1].correctAnswerIndex: serve un numero intero, trovato un testo."},
      {R"({"treIndiziEntries": [{"acceptedAnswers": ["a", 2]}]})",
       "[Episodio] rotta: treIndiziEntries[0].acceptedAnswers[1]: serve un testo, trovato un numero intero."},
      {R"({"lingeaGiustaEntries": [{"prompt": "p", "order": []}]})",
       "[Episodio] rotta: lingeaGiustaEntries[0].order: chiave sconosciuta."},
      {R"({"idpuntata": 1, "idpuntata": 2})",
       "[Episodio] rotta: JSON non valido (duplicate key \"idpuntata\" at top level)."},
      {R"({"colpoSeccoQuestions": [{"question": "a", "question": "b"}]})",
       "[Episodio] rotta: JSON non valido (duplicate key \"question\" in colpoSeccoQuestions[0])."},
      {"{\"" + std::string(1 << 20, 'k') + "\": 1}",
       "[Episodio] rotta: " + std::string(eng::kExcerptBytes, 'k') + "... (1048576 bytes): chiave sconosciuta."},
  };
  for (const Case& c : cases) {
    // A capture for each case, so that the count below covers this text alone.
    eng::LogCapture log;
    EXPECT_EQ(Episodes::Parse("rotta", c.text), nullptr) << c.text;
    const auto warnings = log.Warnings();
    // Exactly one warning: a refused file gets no second one. {"idpuntata": "3"}, for instance,
    // has no questions either, but that is not reported on top of the wrong type.
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    // Comparing just the start leaves the JSON reader free to word its own message, while the file
    // name and the kind of fault stay fixed.
    EXPECT_EQ(warnings[0].substr(0, c.warningStart.size()), c.warningStart) << c.text;
    EXPECT_NE(warnings[0].find(c.alsoHolds), std::string::npos) << warnings[0];
  }
}

TEST(Episodio, BundledEpisodesLoadInIndexOrderWithTheirItems) {
  // No root is set, so this reads the content the engine finds by default, and the checks below
  // are rules for whoever edits the bundled episodes.
  eng::Engine engine;
  eng::LogCapture log;
  const auto episodes = Episodes::LoadIndex(engine);
  EXPECT_TRUE(log.Warnings().empty());
  ASSERT_GE(episodes.size(), 3u);
  for (size_t i = 0; i < episodes.size(); ++i) {
    const Episodio& e = *episodes[i];
    // Ids follow the index order starting from 1: the episode at position 2 must have idpuntata 3.
    // Reordering the index without renumbering fails here.
    EXPECT_EQ(e.idpuntata, static_cast<int>(i) + 1) << e.resourceName;
    EXPECT_EQ(e.puntataSceneName, "Puntata");
    // These are lower limits, so episodes can gain items without a change to the test.
    EXPECT_GE(e.colpoSeccoQuestions.size(), 6u) << e.resourceName;
    EXPECT_GE(e.treIndiziEntries.size(), 5u) << e.resourceName;
    EXPECT_GE(e.lingeaGiustaEntries.size(), 4u) << e.resourceName;
    for (const auto& q : e.colpoSeccoQuestions) {
      EXPECT_EQ(q.answers.size(), 4u) << q.question;
      // With four answers the valid indices are 0 to 3; the parser would merely warn about any
      // other.
      EXPECT_TRUE(q.correctAnswerIndex >= 0 && q.correctAnswerIndex < 4) << q.question;
    }
    for (const auto& entry : e.treIndiziEntries) EXPECT_GE(entry.acceptedAnswers.size(), 2u) << entry.clue1;
  }
  // Loaded once and shared.
  EXPECT_EQ(Episodes::Load(engine, episodes[0]->resourceName), episodes[0]);
}

// Episodes that load but would play wrongly are warned about when read, and
// still load (the games handle them while playing).
TEST(Episodio, DoubtfulEpisodesLoadWithAWarningWhenRead) {
  struct Case {
    std::string text;
    // The complete list expected, so an empty one demands silence.
    std::vector<std::string> warnings;
  };
  // One item in any of the three lists is enough to avoid the no-questions warning. An index is
  // compared with the number of answers in its own question: 4 is already outside four answers,
  // and with an empty list even 0 is outside. An absent list and an empty list count the same.
  const std::vector<Case> cases = {
      {R"({"treIndiziEntries": [{}]})", {}},
      {R"({"colpoSeccoQuestions": [{"correctAnswerIndex": 3}]})", {}},  // four answers by default
      {R"({"colpoSeccoQuestions": [{"correctAnswerIndex": 0}, {"correctAnswerIndex": 4}]})",
       {"[Episodio] dubbia: colpoSeccoQuestions[1].correctAnswerIndex: 4 fuori dalle risposte (4)."}},
      {R"({"colpoSeccoQuestions": [{"answers": ["a", "b"], "correctAnswerIndex": -1}]})",
       {"[Episodio] dubbia: colpoSeccoQuestions[0].correctAnswerIndex: -1 fuori dalle risposte (2)."}},
      {R"({"colpoSeccoQuestions": [{"answers": [], "correctAnswerIndex": 0}]})",
       {"[Episodio] dubbia: colpoSeccoQuestions[0].correctAnswerIndex: 0 fuori dalle risposte (0)."}},
      {R"({"idpuntata": 4})",
       {"[Episodio] dubbia: nessuna domanda (colpoSeccoQuestions, treIndiziEntries e lingeaGiustaEntries sono "
        "vuote)."}},
      {R"({"colpoSeccoQuestions": [], "treIndiziEntries": [], "lingeaGiustaEntries": []})",
       {"[Episodio] dubbia: nessuna domanda (colpoSeccoQuestions, treIndiziEntries e lingeaGiustaEntries sono "
        "vuote)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::LogCapture log;
    // Doubtful is not broken: the episode must come back, whatever was logged.
    EXPECT_NE(Episodes::Parse("dubbia", c.text), nullptr);
    EXPECT_EQ(log.Warnings(), c.warnings);
  }
}

TEST(Episodio, ABrokenEpisodeIsLeftOutAndTheOthersStillLoad) {
  eng::Engine engine;
  ContentDir dir(engine);
  // Two of the four names fail in different ways: "rotta" has a file that does not parse, "manca"
  // has no file at all.
  dir.Write("index", R"({"episodes": ["uno", "rotta", "manca", "due"]})");
  dir.Write("uno", R"({"idpuntata": 1, "treIndiziEntries": [{}]})");
  dir.Write("rotta", "{\n  \"idpuntata\": 2,\n  \"colpoSeccoQuestions\": [\n");
  dir.Write("due", R"({"idpuntata": 3, "treIndiziEntries": [{}]})");
  eng::LogCapture log;
  const auto episodes = Episodes::LoadIndex(engine);
  // Failed names leave no null behind: the result closes up, and "due" moves from position 3 of
  // the index to position 1.
  ASSERT_EQ(episodes.size(), 2u);
  EXPECT_EQ(episodes[0]->resourceName, "uno");
  EXPECT_EQ(episodes[1]->resourceName, "due");
  const auto warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  // Searching backwards from position 0 can match just at the start, which makes this a
  // starts-with test.
  EXPECT_EQ(warnings[0].rfind("[Episodio] rotta: JSON non valido (", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("line 4"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[1], "[Episodio] Nessuna puntata di nome manca.");
}

// The index drives both scene lists of episodes: the main menu's and the
// single-player sequence's. A list the scene leaves empty is filled from it;
// one the scene stores stays, and a difference from the index is warned
// about when the scene loads, naming both lists.
TEST(Episodio, TheIndexFillsEmptySceneListsAndAStoredListThatDiffersIsWarnedAbout) {
  struct Case {
    std::string name;
    // Kept as JSON text because the two strings are pasted straight into the scene file below.
    std::string intro, quiz;  // the lists the scene stores, as JSON
    std::vector<std::string> introAfter, quizAfter;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"both left empty", "[]", "[]", {"uno", "due"}, {"uno", "due"}, {}},
      {"both stored as the index", R"(["uno", "due"])", R"(["uno", "due"])", {"uno", "due"}, {"uno", "due"}, {}},
      {"the menu misses one",
       R"(["uno"])",
       "[]",
       {"uno"},
       {"uno", "due"},
       {"[IntroController] La lista puntate della scena (uno) non coincide con l'indice delle puntate index (uno, "
        "due)."}},
      {"the sequence in another order",
       "[]",
       R"(["due", "uno"])",
       {"uno", "due"},
       {"due", "uno"},
       {"[QuizController] La lista episodioList della scena (due, uno) non coincide con l'indice delle puntate "
        "index (uno, due)."}},
  };
  // Turns a list into names for comparison; an empty reference becomes "null" instead of being
  // dereferenced.
  const auto names = [](const std::vector<EpisodioRef>& list) {
    std::vector<std::string> out;
    for (const EpisodioRef& e : list) out.push_back(e ? e->resourceName : "null");
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine is new for each case, so no episode or index loaded for an earlier one can be
    // reused.
    eng::Engine engine;
    ContentDir dir(engine);
    // The index and its episodes must be on disk before the scene is loaded, since loading is when
    // the lists are filled and compared.
    dir.Write("index", R"({"episodes": ["uno", "due"]})");
    dir.Write("uno", R"({"idpuntata": 1, "treIndiziEntries": [{}]})");
    dir.Write("due", R"({"idpuntata": 2, "treIndiziEntries": [{}]})");
    eng::LogCapture log;
    // The stored lists are inserted right after the "puntate" and "episodioList" keys, so "[]"
    // gives an empty list and the other cases give a list of names.
    eng::Scene& scene = engine.scenes().LoadSceneFromText(
        "Liste",
        R"({"objects": [{"name": "Intro", "components": [{"type": "CanvasGroup"}, {"type": "IntroController", "puntate": )" +
            c.intro + R"(}]}, {"name": "Quiz", "components": [{"type": "QuizController", "episodioList": )" + c.quiz +
            "}]}]}",
        "liste.json");
    // Read without stepping the engine: the lists are already complete when loading returns.
    EXPECT_EQ(names(scene.Find("Intro")->GetComponent<flow::IntroController>()->puntate), c.introAfter);
    EXPECT_EQ(names(scene.Find("Quiz")->GetComponent<flow::QuizController>()->episodioList), c.quizAfter);
    // The warning does not repair anything: in the cases that differ, the lists checked above are
    // still the stored ones.
    EXPECT_EQ(log.Warnings(), c.warnings);
  }
}

// The bundled scenes store no list of their own: adding an episode is one
// line in the index.
TEST(Episodio, TheBundledScenesFollowTheIndex) {
  for (const char* scene : {"MainMenu", "Puntata"}) {
    // The scene is searched as raw text rather than parsed, so the key is found at whatever depth
    // it occurs.
    std::ifstream in(fs::path(QS_CONTENT_DIR) / "scenes" / (std::string(scene) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened would give an empty text, in which neither key is found, and
    // the two checks below would pass for nothing.
    ASSERT_FALSE(text.empty()) << scene;
    // The quotes are part of the search, so the word inside a longer string such as a path does
    // not count.
    EXPECT_EQ(text.find("\"puntate\""), std::string::npos) << scene;
    EXPECT_EQ(text.find("\"episodioList\""), std::string::npos) << scene;
  }
}

TEST(Episodio, ABrokenIndexGivesNoEpisodesWithAWarning) {
  // The first index is a bare list instead of an object; the second has a number among its names.
  // One bad entry refuses the whole index, even though "uno" before it is a good name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"(["uno"])", "[Episodio] index: documento: serve {\"episodes\": [nomi]}."},
      {R"({"episodes": ["uno", 2]})", "[Episodio] index: episodes[1]: serve un testo."},
  };
  for (const auto& [text, warning] : cases) {
    eng::Engine engine;
    ContentDir dir(engine);
    dir.Write("index", text);
    // The named episode exists, so the empty result below can come just from the index being
    // refused and not from a missing file.
    dir.Write("uno", "{}");
    eng::LogCapture log;
    EXPECT_TRUE(Episodes::LoadIndex(engine).empty()) << text;
    // Equality with a single warning also shows that "uno" was not read, since an episode with no
    // questions adds a warning of its own.
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{warning});
  }
}

TEST(Episodio, LoadingIsPerContentFolderAndPerEngine) {
  eng::Engine engine;
  // Declared outside the block so that it outlives the folder it was loaded from.
  EpisodioRef first;
  {
    ContentDir dir(engine);
    dir.Write("stessa", R"({"idpuntata": 1})");
    first = Episodes::Load(engine, "stessa");
  }
  // Same resource name, different folder: the constructor moves the engine's root here, and what
  // was remembered for the old folder must not be served for this one.
  ContentDir other(engine);
  other.Write("stessa", R"({"idpuntata": 2})");
  ASSERT_NE(first, nullptr);
  // The episode loaded earlier stays usable and unchanged after its folder is deleted and the root
  // moved.
  EXPECT_EQ(first->idpuntata, 1);
  EXPECT_EQ(Episodes::Load(engine, "stessa")->idpuntata, 2);

  // Another engine over the same folder reads its own copy.
  eng::Engine second;
  eng::Resources::Of(second).SetRoot(eng::Resources::Of(engine).Root());
  const EpisodioRef again = Episodes::Load(second, "stessa");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->idpuntata, 2);
  // Compares the references, not the contents: the two episodes read alike, but each engine holds
  // its own object.
  EXPECT_NE(again, Episodes::Load(engine, "stessa"));
}

// A component with the two shapes scenes use: one episode and a list.
struct EpisodeHolder : eng::Component {
  EpisodioRef one;
  std::vector<EpisodioRef> list;
};
// Registers the type under the name that the scene below stores; the field names are its JSON
// keys. The same registration serves for reading and for writing back.
QS_COMPONENT(EpisodeHolder, "EpisodioTestHolder") {
  t.Field("one", &EpisodeHolder::one).Field("list", &EpisodeHolder::list);
}

TEST(Episodio, SceneFilesNameEpisodesByResourceName) {
  flowtest::World world;
  // Started before the load, as the warnings expected below are logged while the scene is being
  // read.
  eng::LogCapture log;
  world.Load("Holder", eng::json::array({flowtest::Node(
                           "H", {flowtest::Component("EpisodioTestHolder",
                                                     {{"one", "puntata_2"},
                                                      {"list", {"puntata_1", nullptr, "nessuna"}}})})}));
  auto* holder = world.Get<EpisodeHolder>("H");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->one, nullptr);
  EXPECT_EQ(holder->one->idpuntata, 2);
  // The null and the unknown name keep their slots, so the positions in the list still match those
  // in the scene file.
  ASSERT_EQ(holder->list.size(), 3u);
  // The scene shares the episode that Load hands out and does not parse a copy for itself.
  EXPECT_EQ(holder->list[0], Episodes::Load(world.engine, "puntata_1"));
  EXPECT_EQ(holder->list[1], nullptr);
  EXPECT_EQ(holder->list[2], nullptr);
  // An unknown name is reported twice, first by the episode loader and then by the scene reader
  // with the exact place. The stored null is a valid empty reference and logs nothing.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "[Episodio] Nessuna puntata di nome nessuna.",
                                "[Episodio] Holder.json: objects[0] \"H\".components[0] (EpisodioTestHolder).list[2]: puntata "
                                "non disponibile.",
                            }));
  const auto* type = eng::Registry::Get().Find("EpisodioTestHolder");
  ASSERT_NE(type, nullptr);
  // Writing goes by the reference and not by the text once read: "nessuna" found no episode, so it
  // is written back as null and the name is lost.
  EXPECT_EQ(type->FindField("list")->write(*holder), (eng::json{"puntata_1", nullptr, nullptr}));
  EXPECT_EQ(type->FindField("one")->write(*holder), eng::json("puntata_2"));

  // A value that is no name fails the scene with its place.
  EXPECT_THROW(world.Load("Bad", eng::json::array({flowtest::Node(
                                      "H", {flowtest::Component("EpisodioTestHolder", {{"one", 3}})})})),
               eng::SceneError);
}

}  // namespace
