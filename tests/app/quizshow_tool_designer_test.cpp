// quizshow-tool's designer commands end to end: `describe` prints what the
// designer view shows of a type; `menu` runs each component menu command on
// a copy of the scene it belongs to; `set` clamps a value to its bounds and
// says so; both write back as every command does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "quizshow_run.h"

namespace {

namespace fs = std::filesystem;
using apptest::Has;
using apptest::ReadFile;
using apptest::RunTool;
using apptest::TempDir;

// Copies a shipped scene into the test's own directory, because `menu` and `set` write back to the
// file they are given. copy_file without options fails when the destination exists, so a scene can
// be copied once per TempDir.
fs::path CopyScene(const TempDir& dir, const std::string& name) {
  const fs::path to = dir / (name + ".json");
  fs::copy_file(fs::path(QS_CONTENT_DIR) / "scenes" / (name + ".json"), to);
  return to;
}

// The component at `path` (with '/' between names) of type `type` in a scene document.
const nlohmann::json* Component(const nlohmann::json& doc, const std::string& path, const std::string& type) {
  // A missing "children" or "components" reads as this empty array, so the loops below simply run
  // zero times. It is static because member() returns a reference that must outlive the call.
  static const nlohmann::json kNone = nlohmann::json::array();
  // The reference return type has to be spelled out: a deduced one would be a copy, and the code
  // below takes the address of the result.
  const auto member = [](const nlohmann::json& j, const char* key) -> const nlohmann::json& {
    auto it = j.find(key);
    return it == j.end() ? kNone : *it;
  };
  const nlohmann::json* list = &member(doc, "objects");
  const nlohmann::json* object = nullptr;
  // For "Studio/Logo" (11 characters) the first pass takes "Studio" and sets `at` to 7. The second
  // finds no slash, so min() gives 11, it takes "Logo", and `at` becomes 12, which ends the loop.
  // The <= gives even an empty path one pass, so `object` is never null after the loop.
  for (size_t at = 0; at <= path.size();) {
    const size_t slash = std::min(path.find('/', at), path.size());
    const std::string name = path.substr(at, slash - at);
    object = nullptr;
    // There is no break, so among siblings of the same name the last one wins.
    for (const auto& o : *list)
      if (o.value("name", "") == name) object = &o;
    if (!object) return nullptr;
    list = &member(*object, "children");
    at = slash + 1;
  }
  // The pointer returned here refers into `doc`, so the caller must keep that document alive while
  // using it.
  for (const auto& c : member(*object, "components"))
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

TEST(QuizshowToolMenu, EveryMenuCommandRunsOnACopyOfItsSceneAndTheResultLoads) {
  struct Case {
    const char* scene;
    const char* target;
    const char* caption;
    const char* printed;  // a line the command prints, or null
  };
  // A target is the object's path from the scene root, a colon, and the component type. Captions
  // are the menu texts exactly as the component declares them, in either language.
  const Case cases[] = {
      {"Studio", "Studio:TvStudioController", "Find Lights", nullptr},
      {"Studio", "Studio/Logo:LogoLedController", "Find Letters", nullptr},
      {"Studio", "Studio/Monitor:TalvorinMonitorCanvasRig", "Avvia movimento label", nullptr},
      {"Studio", "Studio/Monitor:TalvorinMonitorCanvasRig", "Ferma movimento label", nullptr},
      {"Studio", "Studio/Monitor:TalvorinMonitorCanvasRig", "Aggiorna monitor", nullptr},
      {"Studio", "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect", "Reset Image", nullptr},
      {"Studio", "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect", "New Random Loop", nullptr},
      {"Studio", "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect", "Always Different Random Loop", nullptr},
      {"Studio", "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect", "Preview From", nullptr},
      {"Studio", "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect", "Preview To", nullptr},
      {"Personaggi", "Presentatore:CharacterEyeCopy", "Aggiorna riferimenti", nullptr},
      {"episodio_1", "Strumenti:PuntataTimeline", "Svuota fasi", "Animazioni e audio delle fasi tolti."},
      {"episodio_1", "Strumenti:PuntataTimeline", "Svuota stacchetti", "Animazioni e audio degli stacchetti tolti."},
      {"episodio_1", "Strumenti:PuntataTimeline", "Leggi ancore dallo studio", "Ancore lette da 'Studio'."},
      {"episodio_1", "Strumenti:PuntataTimeline", "Cerca attori e ballerini", nullptr},
      {"episodio_1", "Strumenti:PuntataTimeline", "Cerca telecamere", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A new directory for each case: several cases use the same scene, which CopyScene could not
    // copy twice into one place, and each command must start from the shipped scene and not from
    // the previous case's result.
    TempDir dir;
    const fs::path scene = CopyScene(dir, c.scene);
    const auto r = RunTool({"menu", scene.string(), c.target, c.caption}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The null test comes first so that Has() is not called for commands without an expected line.
    EXPECT_TRUE(!c.printed || Has(r.out, c.printed)) << r.out;
    // What it wrote loads again (a dry run of the same command loads the file).
    const auto again = RunTool({"menu", scene.string(), c.target, c.caption, "--dry-run"}, dir);
    // Only the exit code counts here; whether a repeated command would change the file is checked
    // for single commands in other tests.
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  }
}

TEST(QuizshowToolMenu, CommandsChangeWhatTheySayAndNothingElse) {
  TempDir dir;
  const fs::path studio = CopyScene(dir, "Studio");
  const std::string fondale = "Studio/Monitor/Canvas Monitor 2/Fondale";
  // Parses the file anew on each call, so it sees what the last command wrote. An absent field
  // counts as 0, so the check for a cleared seed holds whether the tool stores a zero or leaves
  // the field out.
  const auto seed = [&] {
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(studio));
    const auto* c = Component(doc, fondale, "KenBurnsEffect");
    return c && c->contains("randomSeed") ? (*c)["randomSeed"].get<int>() : 0;
  };
  // This has to run first: it leaves a nonzero seed, without which the next command's return to 0
  // would prove nothing.
  ASSERT_EQ(RunTool({"menu", studio.string(), fondale + ":KenBurnsEffect", "New Random Loop"}, dir).exitCode, 0);
  EXPECT_NE(seed(), 0) << "a seed of its own";
  ASSERT_EQ(RunTool({"menu", studio.string(), fondale + ":KenBurnsEffect", "Always Different Random Loop"}, dir).exitCode,
            0);
  EXPECT_EQ(seed(), 0);

  const fs::path faces = CopyScene(dir, "Personaggi");
  ASSERT_EQ(RunTool({"menu", faces.string(), "Presentatore:CharacterEyeCopy", "Aggiorna riferimenti"}, dir).exitCode, 0);
  const nlohmann::json facesDoc = nlohmann::json::parse(ReadFile(faces));
  // `eyes` points into facesDoc, which is why the parsed document is a named variable and not a
  // temporary.
  const auto* eyes = Component(facesDoc, "Presentatore", "CharacterEyeCopy");
  ASSERT_NE(eyes, nullptr);
  EXPECT_EQ((*eyes)["occhioSinistro"], "Presentatore/Scheletro/Testa/OcchioSx");
  EXPECT_EQ((*eyes)["occhioDestro"], "Presentatore/Scheletro/Testa/OcchioDx");
  // The raw text is compared, not the parsed JSON, so a change in formatting or key order would
  // also show.
  const std::string written = ReadFile(faces);
  const auto second = RunTool({"menu", faces.string(), "Presentatore:CharacterEyeCopy", "Aggiorna riferimenti"}, dir);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(ReadFile(faces), written) << "a second run changes nothing";
}

TEST(QuizshowToolMenu, AnUnknownCaptionOrTargetIsRefusedAndTheFileStays) {
  TempDir dir;
  const fs::path studio = CopyScene(dir, "Studio");
  // One snapshot serves all four refusals, since none of them may write; it is compared once after
  // the loop.
  const std::string before = ReadFile(studio);
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // In order: a caption the component lacks, a type not on that object, an object that does not
  // exist, and a target without the ":Type" part.
  const Case cases[] = {
      {{"menu", studio.string(), "Studio:TvStudioController", "Trova luci"},
       "TvStudioController has no menu command \"Trova luci\" (it has \"Find Lights\")"},
      {{"menu", studio.string(), "Studio:LogoLedLetter", "Find Lights"}, "no LogoLedLetter on 'Studio'"},
      {{"menu", studio.string(), "Nessuno:TvStudioController", "Find Lights"}, "no object 'Nessuno'"},
      {{"menu", studio.string(), "Studio", "Find Lights"}, "menu takes PATH:Type, got 'Studio'"},
  };
  for (const Case& c : cases) {
    const auto r = RunTool(c.args, dir);
    EXPECT_EQ(r.exitCode, 1) << c.error;
    EXPECT_TRUE(Has(r.err, c.error)) << r.err;
  }
  EXPECT_EQ(ReadFile(studio), before);
}

TEST(QuizshowToolSet, AValueIsClampedToItsBoundsAndTheToolSaysSo) {
  TempDir dir;
  const fs::path studio = CopyScene(dir, "Studio");
  const std::string logo = "Studio/Logo:LogoLedController";
  // Returns the component by value because `doc` ends with the call. A component that is not found
  // gives a null value, which then fails the comparisons.
  const auto field = [&](const std::string& path, const std::string& type) {
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(studio));
    const auto* c = Component(doc, path, type);
    return c ? *c : nlohmann::json();
  };
  const auto step = [&] { return field("Studio/Logo", "LogoLedController")["oneByOneStep"]; };
  // The dry run goes first, while the scene still holds the shipped 0.2, so the check below can
  // tell an untouched file from a written one.
  const auto dry = RunTool({"set", studio.string(), logo, "oneByOneStep", "0", "--dry-run"}, dir);
  EXPECT_EQ(dry.exitCode, 0);
  EXPECT_TRUE(Has(dry.out, "clamped oneByOneStep: 0 is below the minimum 0.01, set to 0.01")) << dry.out;
  EXPECT_EQ(step(), 0.2) << "a dry run writes nothing";

  const auto r = RunTool({"set", studio.string(), logo, "oneByOneStep", "0"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "clamped oneByOneStep: 0 is below the minimum 0.01, set to 0.01")) << r.out;
  // Read back and compared as float, so the check does not depend on how many digits of 0.01 the
  // file holds.
  EXPECT_FLOAT_EQ(step().get<float>(), 0.01f);
  const std::string written = ReadFile(studio);
  // Passes the same out-of-range 0 again: it is clamped to the same 0.01, so the file must match
  // byte for byte.
  EXPECT_EQ(RunTool({"set", studio.string(), logo, "oneByOneStep", "0"}, dir).exitCode, 0);
  EXPECT_EQ(ReadFile(studio), written) << "a second run changes nothing";

  // A dotted name reaches into a nested object, here "fadeTime" inside "faretti". The -1 is raised
  // to 0 and the command still succeeds.
  EXPECT_EQ(RunTool({"set", studio.string(), "Studio:TvStudioController", "faretti.fadeTime", "-1"}, dir).exitCode, 0);
  EXPECT_EQ(field("Studio", "TvStudioController")["faretti"]["fadeTime"], 0);

  const std::string fondale = "Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect";
  // Taken after the writes above, so the final comparison covers just the two refused commands.
  const std::string before = ReadFile(studio);
  const auto hidden = RunTool({"set", studio.string(), fondale, "randomSeed", "7"}, dir);
  EXPECT_EQ(hidden.exitCode, 1);
  EXPECT_TRUE(Has(hidden.err, "KenBurnsEffect.randomSeed is hidden from the designer")) << hidden.err;
  // A word where a number is expected is refused with exit code 1, unlike a number out of bounds,
  // which is corrected.
  const auto wrong = RunTool({"set", studio.string(), logo, "oneByOneStep", "veloce"}, dir);
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(ReadFile(studio), before);
}

TEST(QuizshowToolDescribe, PrintsFieldsInOrderWithTheirMetadataAndTheMenu) {
  TempDir dir;
  const auto r = RunTool({"describe", "KenBurnsEffect"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // In declaration order, each with type, default, bounds, heading and tooltip.
  const char* inOrder[] = {
      "KenBurnsEffect\nfields:\n  [Framings]\n  clampToEdges : bool = true\n"
      "      \"Keep the image edges outside its starting area (no empty borders while panning).\"\n",
      "    from.zoom : float = 1  (minimum 1)\n",
      "  duration : float = 8  (minimum 0.01)\n      \"Duration mode: seconds for one movement from 'from' to "
      "'to'.\"\n",
      "  [Random]\n  randomize : bool = false\n",
      "  randomZoomRange : vec2 = [1,1.4]  (minimum 1, max at least min)\n",
      "  randomSeed : int = 0  hidden from the designer\n",
      "menu:\n  \"Reset Image\"\n  \"New Random Loop\"\n  \"Always Different Random Loop\"\n  \"Preview From\"\n"
      "  \"Preview To\"\n"};
  size_t at = 0;
  for (const char* part : inOrder) {
    // Each search starts one character past the start of the previous match, so the parts must
    // appear in this order, while fields between them may be left unlisted.
    const size_t found = r.out.find(part, at);
    // Must stop the test on a miss: npos + 1 wraps to 0 and would restart the search from the top.
    ASSERT_NE(found, std::string::npos) << part << "\n--- in ---\n" << r.out;
    at = found + 1;
  }
  const auto unknown = RunTool({"describe", "Nessuno"}, dir);
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("unknown component type 'Nessuno'"), std::string::npos) << unknown.err;
}

}  // namespace
