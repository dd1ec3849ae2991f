// quizshow-tool end to end: each command on a scene file, the file written
// back with only what changed, a second run changing nothing, what a dry run
// prints, exit codes, and files it must refuse without touching them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "quizshow_run.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunTool;
using apptest::TempDir;
using nlohmann::ordered_json;

// Reads in binary so comparisons see the exact bytes. A file that cannot be opened gives an empty
// string, not an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Takes the markers ("Ancora ...") out of Studio/Ancore in `doc` and returns
// them, name and position each, in the order they stood.
ordered_json TakeMarkers(ordered_json& doc) {
  // Changes `doc` in place: the markers go, but their "Ancore" container stays, emptied. Two
  // documents treated this way can then be compared for everything except the markers.
  ordered_json taken = ordered_json::array();
  for (auto& root : doc["objects"]) {
    if (root["name"] != "Studio") continue;
    for (auto& child : root["children"]) {
      if (child["name"] != "Ancore") continue;
      auto& list = child["children"];
      // Runs backwards because erase shifts the later elements down, and those have been visited
      // already. The test `i-- > 0` compares before it decrements, so the unsigned index goes from
      // size - 1 to 0 and an empty list is skipped.
      for (size_t i = list.size(); i-- > 0;)
        if (list[i]["name"].get<std::string>().rfind("Ancora ", 0) == 0) {
          // Inserting at the front undoes the backward walk, so the result has the file's order.
          // Only name and position are kept, so a later comparison covers just those two.
          taken.insert(taken.begin(), ordered_json{{"name", list[i]["name"]}, {"position", list[i]["position"]}});
          list.erase(i);
        }
    }
  }
  return taken;
}

// `doc` as a scene that stores no spotlights: the studio's discovery adds a
// TvStudioLight to each when the scene loads.
void DropStoredLights(ordered_json& objects) {
  for (auto& object : objects) {
    if (object.contains("components")) {
      auto& list = object["components"];
      for (size_t k = list.size(); k-- > 0;) {
        // The component and the controller's "lights" list must go together, or the list would
        // name lights that are no longer in the scene. The rest of "faretti" stays. The else keeps
        // list[k] from being read again after the erase.
        if (list[k]["type"] == "TvStudioLight") list.erase(k);
        else if (list[k]["type"] == "TvStudioController" && list[k].contains("faretti")) list[k]["faretti"].erase("lights");
      }
    }
    // Lights can sit at any depth, so each level of children is treated the same way.
    if (object.contains("children")) DropStoredLights(object["children"]);
  }
}

// The J delimiter is needed because "Cam (Conduttore)" contains a parenthesis followed by a quote,
// which would end a plain raw string. The scene is incomplete on purpose for the messages checked
// below: one dancer anchor, no tags, and a camera for the host only. The host's position [1, 0,
// 2.5] is distinct so that it can be recognised when copied.
const char* kSmall = R"J({"objects": [
  {"name": "Studio", "components": [{"type": "TvStudioController", "conduttoreAnchor": "Studio/Posti/H",
      "concorrente1AnchorAnchor": "Studio/Posti/C1", "concorrente2AnchorAnchor": "Studio/Posti/C2",
      "balleriniAnchorAnchor": ["Studio/Posti/B1"]}],
   "children": [{"name": "Posti", "children": [{"name": "H", "position": [1, 0, 2.5]}, {"name": "C1"},
                                                {"name": "C2"}, {"name": "B1"}]}]},
  {"name": "Cam (Conduttore)", "components": [{"type": "VirtualCamera"}]},
  {"name": "Puntata", "components": [{"type": "PuntataTimeline", "inizio": 2}]}
]})J";

// The scene files in the folder, so a test sees a temporary left behind.
size_t FilesIn(const fs::path& dir) {
  // Counts every direct entry, subdirectories included, without descending into them.
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(QuizshowTool, EachCommandPrintsItsMessageAndASecondRunChangesNothing) {
  struct Case {
    const char* command;
    const char* message;
  };
  // These follow from kSmall: CercaTelecamere does not list the host because "Cam (Conduttore)" is
  // there, and CercaAttori lists five objects because nothing in the scene has a tag.
  const Case cases[] = {
      {"SvuotaFasi", "Animazioni e audio delle fasi tolti."},
      {"SvuotaStacchetti", "Animazioni e audio degli stacchetti tolti."},
      {"LeggiAncoreDalloStudio", "Ancore lette da 'Studio'. Ancore mancanti nello studio: 3 ballerini."},
      {"CercaAttori",
       "Non trovati: oggetto con tag \"Conduttore\", oggetto con tag \"Concorrenti\", oggetto con tag "
       "\"ConcorrenteUno\", oggetto con tag \"ConcorrenteDue\", oggetto con tag \"Ballerini\"."},
      {"CercaTelecamere", "Telecamere non trovate: concorrente uno, concorrente due, concorrenti, ballerini."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    const fs::path scene = dir / "scena.json";
    apptest::WriteFile(scene, kSmall);
    const auto first = RunTool({c.command, scene.string()}, dir);
    // Anchors, actors or cameras that are not found are only reported; the command still succeeds.
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // Only the first line of output is the message; more lines may follow it. Without a newline,
    // find gives npos and substr takes the whole text.
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')), c.message);
    const std::string once = Read(scene);
    const auto second = RunTool({c.command, scene.string()}, dir);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Read(scene), once);
  }
}

TEST(QuizshowTool, AnchorsAreWrittenAsMarkersAndTheRestOfTheFileStays) {
  TempDir dir;
  const fs::path scene = dir / "scena.json";
  apptest::WriteFile(scene, kSmall);
  ASSERT_EQ(RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir).exitCode, 0);
  const ordered_json doc = ordered_json::parse(Read(scene));
  // Index 2 is where kSmall has "Puntata"; the assertion below stops the test if the tool changed
  // the order of the roots.
  const ordered_json& puntata = doc["objects"][2];
  ASSERT_EQ(puntata["name"], "Puntata");
  const ordered_json& ancore = puntata["children"][0];
  EXPECT_EQ(ancore["name"], "Ancore");
  // One marker for each anchor the studio in kSmall names: H, C1, C2 and B1.
  ASSERT_EQ(ancore["children"].size(), 4u);
  EXPECT_EQ(ancore["children"][0]["name"], "Ancora Conduttore");
  EXPECT_EQ(ancore["children"][0]["position"], ordered_json::parse("[1, 0, 2.5]"));
  const ordered_json& tool = puntata["components"][0];
  EXPECT_EQ(tool["inizio"], 2);  // what the command did not touch stays as written
  // The timeline refers to a marker by its path from the scene root, so the path must match where
  // the marker was created.
  EXPECT_EQ(tool["conduttore"]["segnaposto"], "Puntata/Ancore/Ancora Conduttore");
  EXPECT_EQ(tool["ballerini"][0]["segnaposto"], "Puntata/Ancore/Ancora Ballerino 1");
  // ordered_json compares objects with their key order, so even reordered keys in the studio would
  // fail here.
  EXPECT_EQ(doc["objects"][0], ordered_json::parse(kSmall)["objects"][0]);  // the studio as it was
}

TEST(QuizshowTool, RoundTripOnACopyOfTheTvEpisode) {
  TempDir dir;
  const fs::path original = fs::path(QS_CONTENT_DIR) / "scenes" / "episodio_1.json";
  const std::string before = Read(original);
  const fs::path scene = dir / "episodio_1.json";
  // As committed, the episode's markers are where the command puts them.
  apptest::WriteFile(scene, before);
  const auto asIs = RunTool({"LeggiAncoreDalloStudio", scene.string(), "--dry-run"}, dir);
  EXPECT_EQ(asIs.exitCode, 0) << asIs.err;
  EXPECT_NE(asIs.out.find("nothing would change"), std::string::npos) << asIs.out;

  // The episode without its tools and markers, given a bare timeline.
  ordered_json doc = ordered_json::parse(before);
  auto& roots = doc["objects"];
  // Backwards again, so that an erase does not make the loop skip the next root.
  for (size_t i = roots.size(); i-- > 0;)
    if (roots[i]["name"] == "Strumenti") roots.erase(i);
  const ordered_json committed = TakeMarkers(doc);
  // Stops here if no markers were found, since the comparison at the end would otherwise hold for
  // two empty lists.
  ASSERT_EQ(committed.size(), 5u);
  // The new object goes last, which the index used on the written file relies on. The extra braces
  // around the component make "components" an array with one object, not an object itself.
  doc["objects"].push_back({{"name", "Strumenti"}, {"components", {{{"type", "PuntataTimeline"}}}}});
  apptest::WriteFile(scene, doc.dump(1));

  const auto dry = RunTool({"LeggiAncoreDalloStudio", scene.string(), "--dry-run"}, dir);
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  // A "+" line in the dry run's output stands for an object the command would add.
  EXPECT_NE(dry.out.find("+ Studio/Ancore/Ancora Conduttore"), std::string::npos) << dry.out;
  // Compared as parsed JSON, in key order, so the indentation chosen for the file plays no part.
  EXPECT_EQ(ordered_json::parse(Read(scene)), doc);  // a dry run writes nothing

  const auto run = RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string once = Read(scene);
  ordered_json written = ordered_json::parse(once);
  // Take out what the command added: the rest is the file as it was.
  ordered_json& markers = written["objects"][doc["objects"].size() - 1];
  EXPECT_EQ(markers["name"], "Strumenti");
  // Puts the bare timeline back in place of the one the command filled in. If the command had
  // added another root at the end, this would overwrite the wrong object and the comparison below
  // would fail.
  written["objects"].back() = doc["objects"].back();
  // Has to come before the comparison with `doc`, because it also removes the new markers from
  // `written`.
  const ordered_json made = TakeMarkers(written);
  EXPECT_EQ(written, doc);
  // Same names, positions and order as shipped: the command rebuilds the markers from the studio's
  // anchors alone.
  EXPECT_EQ(made, committed);

  EXPECT_EQ(RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir).exitCode, 0);
  EXPECT_EQ(Read(scene), once);
  EXPECT_EQ(Read(original), before);
  EXPECT_EQ(FilesIn(dir.path()), 3u);  // the scene and the two captured outputs
}

TEST(QuizshowTool, WithoutAStudioTheAnchorCommandExitsTwoAndWritesNothing) {
  TempDir dir;
  const fs::path scene = dir / "scena.json";
  const std::string text = R"({"objects": [{"name": "Puntata", "components": [{"type": "PuntataTimeline"}]}]})";
  apptest::WriteFile(scene, text);
  const auto r = RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir);
  // Exit code 2 means the file was usable but the scene has no studio to read, with the reason on
  // stdout. A file the tool cannot use gives 1 and a message on stderr.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "Nessun TvStudioController nella scena aperta.\n");
  EXPECT_EQ(Read(scene), text);
}

TEST(QuizshowTool, ResetRunsTheEditorCallback) {
  TempDir dir;
  const fs::path scene = dir / "scena.json";
  apptest::WriteFile(scene, kSmall);
  const auto r = RunTool({"reset", scene.string(), "Studio:TvStudioController"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto missing = RunTool({"reset", scene.string(), "Nessuno:TvStudioController"}, dir);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("scena.json: no object 'Nessuno'"), std::string::npos) << missing.err;
  // Here the object exists and only the component type is wrong, so this takes a different refusal
  // from the case above.
  const auto badType = RunTool({"reset", scene.string(), "Studio:Nulla"}, dir);
  EXPECT_EQ(badType.exitCode, 1);
}

TEST(QuizshowTool, ResetLeavesAStudioThatLoads) {
  for (const char* name : {"Studio.json", "episodio_1.json"}) {
    // Each scene is reset twice over: once with the lights it ships with, and once with none
    // stored, so that discovery has to create them.
    for (bool stored : {true, false}) {
      SCOPED_TRACE(std::string(name) + (stored ? " as shipped" : " without stored lights"));
      TempDir dir;
      const fs::path scene = dir / name;
      ordered_json doc = ordered_json::parse(Read(fs::path(QS_CONTENT_DIR) / "scenes" / name));
      if (!stored) DropStoredLights(doc["objects"]);
      apptest::WriteFile(scene, doc.dump(1));
      const auto r = RunTool({"reset", scene.string(), "Studio:TvStudioController"}, dir);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      // The lights discovery added are saved with the list that names them.
      const std::string written = Read(scene);
      // In the case without stored lights, this text can only come from the tool, as
      // DropStoredLights removed every such component.
      EXPECT_NE(written.find("\"TvStudioLight\""), std::string::npos);
      // Read back (as the game reads it), the same reset changes nothing more.
      const auto again = RunTool({"reset", scene.string(), "Studio:TvStudioController", "--dry-run"}, dir);
      EXPECT_EQ(again.exitCode, 0) << again.err;
      // The whole output is compared, so a single reported change fails the test. Lights added a
      // second time on loading would show up here.
      EXPECT_EQ(again.out, scene.string() + ": nothing would change\n");
      EXPECT_EQ(Read(scene), written);
    }
  }
}

TEST(QuizshowTool, ASymlinkedSceneIsWrittenThroughToItsTarget) {
  TempDir dir;
  fs::create_directories(dir / "vero");
  const fs::path target = dir / "vero" / "scena.json", link = dir / "collegamento.json";
  apptest::WriteFile(target, kSmall);
  // The link's target is relative, and such a target is resolved from the directory that holds the
  // link, not from the working directory.
  fs::create_symlink(fs::path("vero") / "scena.json", link);
  const auto r = RunTool({"LeggiAncoreDalloStudio", link.string()}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Renaming a temporary file over the given path would replace the link with a regular file and
  // leave the target as it was.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(Read(target).find("Ancora Conduttore"), std::string::npos);
  EXPECT_EQ(FilesIn(dir / "vero"), 1u);  // no temporary left beside the target
}

TEST(QuizshowTool, AMarkerMovedUnderTheContainerIsListed) {
  TempDir dir;
  const fs::path scene = dir / "scena.json";
  // An earlier arrangement: the host's marker right under the tool's object.
  apptest::WriteFile(scene, R"J({"objects": [
    {"name": "Studio", "components": [{"type": "TvStudioController", "conduttoreAnchor": "Studio/H"}],
     "children": [{"name": "H", "position": [1, 0, 2]}]},
    {"name": "Ancore"},
    {"name": "Puntata", "components": [{"type": "PuntataTimeline"}], "children": [{"name": "Ancora Conduttore"}]}
  ]})J");
  const auto dry = RunTool({"LeggiAncoreDalloStudio", scene.string(), "--dry-run"}, dir);
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  // A "~" line reports a change to an existing object, so the marker was moved and not deleted and
  // made again. The line gives the new path first and the old one in parentheses.
  EXPECT_TRUE(apptest::Has(dry.out, "~ Ancore/Ancora Conduttore parent (was Puntata/Ancora Conduttore)\n")) << dry.out;
}

TEST(QuizshowTool, MessagesStayShortAndOnTheirLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // in stderr, or in stdout when `out`
    bool out;
  };
  // The brackets balance, so the depth of one million is the only thing wrong with this document.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  const Case cases[] = {
      {"deep", R"({"objects": )" + deep + "}", "nesting deeper than 256 levels", false},
      {"long", R"({"objects": [{"name": ")" + std::string(4 << 20, 'x'), "not valid JSON", false},
      {"nul", R"({"objects": [{"name": "Stu\u0000dio", "components": [{"type": "TvStudioController"}]},
                 {"name": "Puntata", "components": [{"type": "PuntataTimeline"}]}]})",
       "Ancore lette da 'Stu\\x00dio'. Ancore mancanti nello studio: conduttore,", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path scene = dir / "scena.json";
    apptest::WriteFile(scene, c.text);
    const auto r = RunTool({"LeggiAncoreDalloStudio", scene.string(), "--dry-run"}, dir);
    EXPECT_EQ(r.exitCode, c.out ? 0 : 1);
    // The failure text is cut to 400 characters per stream, so a failing case does not flood the
    // test log with megabytes.
    EXPECT_TRUE(apptest::Has(c.out ? r.out : r.err, c.expected)) << r.out.substr(0, 400) << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 1024u);
  }
}

TEST(QuizshowTool, TemporariesOfKilledWritesAreRemovedByTheNextWrite) {
  TempDir dir;
  const fs::path scene = dir / "scena.json";
  apptest::WriteFile(scene, kSmall);
  // A leftover has the scene's full file name, then ".tmp-" and a suffix. The next two entries are
  // near misses: one belongs to another scene, the other fits the pattern but is a directory.
  apptest::WriteFile(dir / "scena.json.tmp-Ab12Cd", "{\"obj");
  apptest::WriteFile(dir / "altra.json.tmp-Ab12Cd", "not ours");
  fs::create_directories(dir / "scena.json.tmp-Dir123");
  // A dry run writes nothing, not even a removal.
  EXPECT_EQ(RunTool({"LeggiAncoreDalloStudio", scene.string(), "--dry-run"}, dir).exitCode, 0);
  // Also shows that the file was still there before the real run, so its absence afterwards is
  // that run's doing.
  EXPECT_TRUE(fs::exists(dir / "scena.json.tmp-Ab12Cd"));
  EXPECT_EQ(RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir).exitCode, 0);
  EXPECT_FALSE(fs::exists(dir / "scena.json.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / "altra.json.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::is_directory(dir / "scena.json.tmp-Dir123"));
}

TEST(QuizshowTool, FilesItCannotUseAreNamedAndLeftAlone) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    bool readOnly;
    const char* error;
  };
  // Replacing a file by rename needs write permission on the directory only, so the "readonly"
  // case passes only if the tool looks at the file's own permissions.
  const Case cases[] = {
      {"missing", nullptr, false, "missing.json"},
      {"broken", R"({"objects": [)", false, "broken.json"},
      {"unknown", R"({"objects": [{"name": "A", "components": [{"type": "Nulla"}]}]})", false, "unknown.json"},
      {"without", R"({"objects": [{"name": "A"}]})", false, "without.json: no PuntataTimeline in the scene"},
      {"readonly", kSmall, true, "readonly.json: the file is not writable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The file is named after the case so that the expected error can show that the message names
    // the right file.
    const fs::path scene = dir / (std::string(c.name) + ".json");
    if (c.text) apptest::WriteFile(scene, c.text);
    if (c.readOnly) fs::permissions(scene, fs::perms::owner_read | fs::perms::group_read);
    const auto r = RunTool({"LeggiAncoreDalloStudio", scene.string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    if (c.text) {
      EXPECT_EQ(Read(scene), c.text);
    }
    // The scene, if the case has one, plus the two captured outputs.
    EXPECT_EQ(FilesIn(dir.path()), (c.text ? 1u : 0u) + 2u);  // no temporary left behind
  }
}

TEST(QuizshowTool, TakeNamesAreComposedAndRead) {
  TempDir dir;
  const auto composed = RunTool({"take-compose", "1", "2", "3", "", "Marco"}, dir);
  ASSERT_EQ(composed.exitCode, 0) << composed.err;
  // The composed name goes straight into take-parse, so this part checks that the two commands
  // agree without fixing the format of the name.
  const std::string name = composed.out.substr(0, composed.out.find('\n'));
  const auto parsed = RunTool({"take-parse", name}, dir);
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
  EXPECT_NE(parsed.out.find("stagione 1 episodio 2 fase 3"), std::string::npos) << parsed.out;
  EXPECT_NE(parsed.out.find("chi 'Marco'"), std::string::npos) << parsed.out;
  // 99999999999 is larger than a 32-bit int can hold (2147483647), so the name must be refused and
  // not read with a wrapped number.
  EXPECT_EQ(RunTool({"take-parse", "S99999999999E1F1_1_Marco"}, dir).exitCode, 1);
  EXPECT_EQ(RunTool({"take-parse", "vacanze.wav"}, dir).exitCode, 1);
  // A name both patterns read gives both readings.
  const auto both = RunTool({"take-parse", "S01E02F00_1_Marco-Bis"}, dir);
  EXPECT_EQ(both.exitCode, 0) << both.err;
  // The audio reading splits at the hyphen and keeps "_1_Marco" as the take; the animation reading
  // splits at the underscores and leaves the hyphen in the name. The exact comparison also fixes
  // that the audio line comes first.
  EXPECT_EQ(both.out,
            "audio stagione 1 episodio 2 fase 0 take '_1_Marco' chi 'Bis'\n"
            "animazione stagione 1 episodio 2 fase 0 take '1' chi 'Marco-Bis'\n");
}

TEST(QuizshowTool, ABadCommandLineExitsOne) {
  // In order: a word for a number, a number too large for an int, too few arguments, a command
  // without its scene file, and an unknown command.
  const std::vector<std::vector<std::string>> cases = {
      {"take-compose", "1", "x", "3", "", "Marco"},
      {"take-compose", "1", "99999999999", "3", "", "Marco"},
      {"take-compose", "1", "2"},
      {"SvuotaFasi"},
      {"nessuno"},
  };
  for (const auto& args : cases) {
    // Labels a case by its third argument if it has one, which tells the take-compose cases apart,
    // and otherwise by the command.
    SCOPED_TRACE(args.size() > 2 ? args[2] : args[0]);
    TempDir dir;
    const auto r = RunTool(args, dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(QuizshowTool, HelpListsTheCommands) {
  TempDir dir;
  const auto r = RunTool({"--help"}, dir);
  // Help that was asked for is a success and goes to stdout, unlike a bad command line, which
  // exits with 1 and writes to stderr.
  EXPECT_EQ(r.exitCode, 0);
  for (const char* c : {"SvuotaFasi", "SvuotaStacchetti", "LeggiAncoreDalloStudio", "CercaAttori", "CercaTelecamere",
                        "reset", "take-parse", "take-compose", "--dry-run"})
    EXPECT_NE(r.out.find(c), std::string::npos) << c;
}

}  // namespace
