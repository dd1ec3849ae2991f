/*
 * Checks the translation of scene labels from a JSON table, on a throwaway scene and on two
 * shipped tables. LocWorld writes the table to a temporary folder and makes it the resource root;
 * LoadScene then builds the labels and the manager, and the first Step lets the manager collect
 * and translate them. Tests that need a stored language must set it between construction and
 * LoadScene. Later language changes go through the manager, and the results are read back from the
 * labels, the settings and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "flow/localization_manager.h"
#include "flow/localization_table.h"
#include "flow_test_support.h"

using namespace flowtest;
using flow::LocalizationManager;

namespace {

// One row for each way a translation can be there or not: both languages, "sc" missing, "sc"
// empty, both null, and a null entry. Only "Gioca" ever changes on screen; the other four must
// keep the authored text in either language.
const json kTable = {
    {"Gioca", {{"it", "Gioca"}, {"sc", "Giuga"}}},
    {"Esci", {{"it", "Esci"}}},
    {"Opzioni", {{"it", "Opzioni"}, {"sc", ""}}},
    {"Crediti", {{"it", nullptr}, {"sc", nullptr}}},
    {"Vuoto", nullptr},
};

// Scene "Loc": labels under Canvas, one inactive, and the manager last.
//   A "Gioca", B "Gioca", C "Esci", D "Opzioni", E "gioca", F "Gioca ",
//   G "Altro", H "" and Hidden/I "Gioca" (inactive).
class LocWorld : public World {
 public:
  // The table is written as given, so a test can pass broken JSON, and nullopt leaves the file out
  // altogether. The folder is named after the process and wiped here, so two LocWorlds alive at
  // once in one process would share it and the second would delete the first one's table.
  explicit LocWorld(const std::optional<std::string>& table = kTable.dump()) {
    dir = std::filesystem::temp_directory_path() / ("flow_loc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "localization");
    if (table) std::ofstream(dir / "localization" / "localization_Loc.json") << *table;
    resources().SetRoot(dir);
  }
  // This body runs before ~World, so the folder goes while the scene is still loaded.
  ~LocWorld() { std::filesystem::remove_all(dir); }

  void LoadScene() {
    json labels = json::array();
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"A", "Gioca"}, {"B", "Gioca"}, {"C", "Esci"},  {"D", "Opzioni"}, {"E", "gioca"},
        {"F", "Gioca "}, {"G", "Altro"}, {"H", ""},     {"K", "Crediti"}, {"L", "Vuoto"}};
    for (auto& [name, text] : texts) labels.push_back(Node(name, {Component("Label", {{"text", text}})}));
    labels.push_back(Node("Hidden", json::array(), {Node("I", {Component("Label", {{"text", "Gioca"}})})}, false));
    Load("Loc", {Node("Canvas", {Component("Canvas")}, labels),
                 Node("Localization", {Component("LocalizationManager")})});
    manager = Get<LocalizationManager>("Localization");
  }
  eng::Label* L(const std::string& name) {
    return Get<eng::Label>(name == "I" ? "Canvas/Hidden/I" : "Canvas/" + name);
  }
  std::string T(const std::string& name) { return L(name)->Text(); }

  std::filesystem::path dir;
  LocalizationManager* manager = nullptr;
};

TEST(Localization, FirstFrameWritesTheStoredLanguage) {
  struct Row {
    std::string stored;  // "" for nothing stored
    // Expected texts of A, B, C, D, I, K and L, in the order in which `got` is filled below.
    std::vector<std::string> abcdIKL;
  };
  // With nothing stored the result is that of "sc", the default. An unknown code such as "xx" does
  // not fall back to that default: A reads the authored "Gioca", not "Giuga".
  const Row rows[] = {
      {"", {"Giuga", "Giuga", "Esci", "Opzioni", "Giuga", "Crediti", "Vuoto"}},
      {"sc", {"Giuga", "Giuga", "Esci", "Opzioni", "Giuga", "Crediti", "Vuoto"}},
      {"it", {"Gioca", "Gioca", "Esci", "Opzioni", "Gioca", "Crediti", "Vuoto"}},
      {"xx", {"Gioca", "Gioca", "Esci", "Opzioni", "Gioca", "Crediti", "Vuoto"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("stored '" + r.stored + "'");
    LocWorld w;
    // Stored before the scene is loaded, so the value is there whenever the manager first looks
    // for it.
    if (!r.stored.empty()) w.settings().SetString(LocalizationManager::LanguageKey, r.stored);
    w.LoadScene();
    w.Step();
    const std::vector<std::string> got = {w.T("A"), w.T("B"), w.T("C"), w.T("D"), w.T("I"), w.T("K"), w.T("L")};
    EXPECT_EQ(got, r.abcdIKL);
    // Exact keys only: case, a trailing space, other texts and empty labels are left alone.
    EXPECT_EQ(w.T("E"), "gioca");
    EXPECT_EQ(w.T("F"), "Gioca ");
    EXPECT_EQ(w.T("G"), "Altro");
    EXPECT_EQ(w.T("H"), "");
  }
}

TEST(Localization, CollectsOnlyLabelsWhoseTextIsAKeyInHierarchyOrder) {
  LocWorld w;
  w.LoadScene();
  w.Step();
  std::vector<std::string> keys;
  for (const auto& t : w.manager->Texts()) keys.push_back(t.component->object()->name + ":" + t.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"A:Gioca", "B:Gioca", "C:Esci", "D:Opzioni", "K:Crediti", "L:Vuoto",
                                            "I:Gioca"}));
  // A missing translation leaves lastApplied at the authored text.
  EXPECT_EQ(w.manager->Texts()[2].lastApplied, "Esci");
}

TEST(Localization, LanguageChangesSpareLabelsThatCodeRewrote) {
  LocWorld w;
  w.LoadScene();
  w.Step();
  // A label counts as the manager's own only while it still shows the text the manager last wrote.
  // The first frame wrote "Giuga" to A, so "Punti: 3" marks it as taken over by other code, and
  // both language changes below pass it by.
  w.L("A")->SetText("Punti: 3");
  w.manager->SetLanguage("it");
  EXPECT_EQ(w.T("A"), "Punti: 3");
  EXPECT_EQ(w.T("B"), "Gioca");
  w.manager->SetLanguage("sc");
  EXPECT_EQ(w.T("A"), "Punti: 3");
  EXPECT_EQ(w.T("B"), "Giuga");

  // Writing back exactly what the manager last wrote hands the label back.
  w.L("A")->SetText("Giuga");
  w.manager->SetLanguage("it");
  EXPECT_EQ(w.T("A"), "Gioca");

  // An unknown code writes the authored text back.
  w.manager->SetLanguage("xx");
  // After "it" the labels already read "Gioca", the same as the authored text, so "xx" alone would
  // prove little. Going through "sc" puts "Giuga" on them and gives "fr" something to undo.
  w.manager->SetLanguage("sc");
  w.manager->SetLanguage("fr");
  EXPECT_EQ(w.T("A"), "Gioca");
  EXPECT_EQ(w.T("B"), "Gioca");
}

TEST(Localization, DestroyedLabelsArePassedOver) {
  LocWorld w;
  w.LoadScene();
  w.Step();
  // A is destroyed after the manager has collected it. B follows A in the list, so the check on B
  // shows that the language change gets past the dead label.
  eng::Destroy(w.Find("Canvas/A"));
  w.Step();
  w.manager->SetLanguage("it");
  EXPECT_EQ(w.T("B"), "Gioca");
}

// Fills a label on its own first frame, at the default execution order.
class Filler : public eng::Component {
 public:
  // Must be set after AddComponent and before the next Step, since Start dereferences it.
  eng::Label* label = nullptr;

 protected:
  void Start() override { label->SetText("Riempito"); }
};

TEST(Localization, RunsBeforeComponentsThatFillLabelsOnTheirFirstFrame) {
  LocWorld w;
  w.LoadScene();
  // Made after the manager, at order 0: its Start still runs second.
  w.Find("Canvas")->AddComponent<Filler>()->label = w.L("A");
  w.Step();
  EXPECT_EQ(w.T("A"), "Riempito");
  EXPECT_EQ(w.manager->Texts()[0].key, "Gioca");
  // "Riempito" is not the "Giuga" the manager wrote, so the change of language leaves it alone
  // like any other rewritten label.
  w.manager->SetLanguage("it");
  EXPECT_EQ(w.T("A"), "Riempito");
}

TEST(Localization, SetLanguageStoresFlushesAndAnnounces) {
  LocWorld w;
  w.LoadScene();
  w.Step();
  std::vector<std::string> announced, elsewhere;
  eng::Connection id = LocalizationManager::LanguageChanged(w.engine).Connect([&](std::string code) { announced.push_back(code); });
  eng::Engine other;  // a second world hears only its own changes
  eng::Connection otherId =
      LocalizationManager::LanguageChanged(other).Connect([&](std::string code) { elsewhere.push_back(code); });

  w.manager->SetLanguage("sc");  // already current (the default): nothing at all
  EXPECT_FALSE(w.settings().HasKey(LocalizationManager::LanguageKey));
  EXPECT_TRUE(announced.empty());

  // The second call finds "it" already current and announces nothing, hence two announcements for
  // three calls.
  w.manager->SetItalian();
  w.manager->SetItalian();
  w.manager->SetSardinian();
  EXPECT_EQ(announced, (std::vector<std::string>{"it", "sc"}));
  EXPECT_EQ(w.settings().GetString(LocalizationManager::LanguageKey), "sc");
  EXPECT_TRUE(elsewhere.empty());
  EXPECT_FALSE(eng::Settings::Of(other).HasKey(LocalizationManager::LanguageKey));
  // The callback writes to `announced`, which is destroyed before `w`, so it is detached first.
  // The callback on `other` needs no such step: `elsewhere` is declared before that engine and
  // outlives it.
  id.Disconnect();
}

TEST(Localization, ToggleLanguage) {
  // Only "sc" leads to "it"; any other value in these rows leads to "sc". The last row really
  // stores an empty string, and it is not read as the default: the default "sc" would have toggled
  // to "it".
  const std::pair<std::string, std::string> rows[] = {{"sc", "it"}, {"it", "sc"}, {"xx", "sc"}, {"", "sc"}};
  for (auto& [stored, after] : rows) {
    SCOPED_TRACE(stored);
    LocWorld w;
    w.settings().SetString(LocalizationManager::LanguageKey, stored);
    w.LoadScene();
    w.Step();
    w.manager->ToggleLanguage();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(w.engine), after);
  }
}

TEST(Localization, MissingOrBrokenTablesKeepTheAuthoredTexts) {
  struct Row {
    const char* name;
    std::optional<std::string> table;
    const char* warning;  // exact, or null
    bool error;
  };
  // A missing file is a warning, while a file that cannot be used is one error. The JSON null is
  // neither: it passes silently as a table without entries.
  const Row rows[] = {
      {"no table", std::nullopt,
       "[Localizzazione] Nessun file localization_Loc in Resources: i testi restano in italiano.", false},
      {"not JSON", "{\"Gioca\": ", nullptr, true},
      {"not an object", "[\"Gioca\"]", nullptr, true},
      {"an entry that is a text", R"({"Gioca": "Giuga"})", nullptr, true},
      {"a translation that is a number", R"({"Gioca": {"sc": 3}})", nullptr, true},
      {"the JSON null", "null", nullptr, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Created before the world so that messages logged while the scene loads and starts are
    // caught.
    eng::LogCapture log;
    LocWorld w(r.table);
    w.LoadScene();
    w.Step();
    EXPECT_TRUE(w.manager->Texts().empty());
    EXPECT_EQ(w.T("A"), "Gioca");
    if (r.warning) {
      EXPECT_EQ(log.Warnings(), std::vector<std::string>{r.warning});
    } else {
      EXPECT_TRUE(log.Warnings().empty());
    }
    EXPECT_EQ(log.Messages(eng::LogLevel::Error).size(), r.error ? 1u : 0u);
    // The choice of language is still stored when there is nothing to translate.
    w.manager->SetItalian();
    EXPECT_EQ(w.settings().GetString(LocalizationManager::LanguageKey), "it");
    EXPECT_EQ(w.T("A"), "Gioca");
  }
}

TEST(Localization, TranslateFallsBackToTheKey) {
  LocWorld w;
  w.LoadScene();
  w.Step();
  // The current language is the default "sc". The lines below cover a missing translation, an
  // empty one, an unknown key and an empty key, each answered with the key itself.
  EXPECT_EQ(w.manager->Translate("Gioca"), "Giuga");
  EXPECT_EQ(w.manager->Translate("Esci"), "Esci");
  EXPECT_EQ(w.manager->Translate("Opzioni"), "Opzioni");
  EXPECT_EQ(w.manager->Translate("Sconosciuto"), "Sconosciuto");
  EXPECT_EQ(w.manager->Translate(""), "");
}

TEST(Localization, ASecondManagerRemovesItself) {
  LocWorld w;
  w.LoadScene();
  eng::Object* second = w.scene->CreateRoot("Second");
  second->AddComponent<LocalizationManager>();
  // True before any Step: the second manager gives way while it is being added, so the first stays
  // the registered instance.
  EXPECT_TRUE(second->IsDestroyed());
  w.Step(2);
  EXPECT_EQ(LocalizationManager::Instance(w.engine), w.manager);
  EXPECT_EQ(w.T("A"), "Giuga");
}

}  // namespace

// The TV episode shows the quiz games' texts too: a text both scenes hold
// reads the same in both ("Puntègiu", not a second spelling).
TEST(Localization, TheEpisodeAndTheSinglePlayerGameTranslateAlike) {
  const std::filesystem::path dir = std::filesystem::path(QS_CONTENT_DIR) / "localization";
  auto table = [&](const char* name) {
    const eng::FileText file = eng::ReadFileText(dir / name, eng::kMegabyte);
    EXPECT_TRUE(file.ok()) << file.error;
    return flow::ParseLocalizationTable(file.text);
  };
  const flow::LocalizationTable episode = table("localization_episodio_1.json");
  const flow::LocalizationTable game = table("localization_Puntata.json");
  // Counts the keys found in both tables. Without the check after the loop, two tables with
  // nothing in common would pass without a single comparison.
  int shared = 0;
  for (const auto& [key, texts] : episode)
    if (auto it = game.find(key); it != game.end()) {
      ++shared;
      EXPECT_EQ(texts, it->second) << key;
    }
  EXPECT_GT(shared, 10);
  EXPECT_EQ(episode.at("Punteggio").at("sc"), "Puntègiu");
}
