// Materials, their files and the scene field that names them; property
// blocks on renderers; easing curves; the seedable generator.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/seeded_random.h"
#include "engine/render/material.h"
#include "engine/render/property_id.h"
#include "engine/render/renderer.h"
#include "engine/storage/resources.h"
#include "engine/tween/easing_curve.h"

using namespace eng;

namespace {

// A colour counts as present only when the file lists it, and the getter still answers for one
// that isn't there, so the two kinds of query are checked side by side.
TEST(RenderMaterial, ParsesColoursAndKeywords) {
  auto m = Material::Parse("M", R"({"colors": {"_EmissionColor": [2, 1, 0, 1]}, "keywords": ["_EMISSION"]})", "m.json");
  EXPECT_TRUE(m->HasProperty("_EmissionColor"));
  EXPECT_FALSE(m->HasProperty("_Color"));
  EXPECT_EQ(m->GetColor(PropertyId("_EmissionColor")), (Color{2, 1, 0, 1}));
  // A colour the file never set reads as opaque black, {0, 0, 0, 1}. Callers that must tell
  // "missing" from "black" need HasProperty.
  EXPECT_EQ(m->GetColor(PropertyId("_Color")), (Color{0, 0, 0, 1}));
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  // Keywords are matched with their case.
  EXPECT_FALSE(m->IsKeywordEnabled("_emission"));
}

TEST(RenderMaterial, BrokenFilesNameTheFileAndThePlace) {
  // Each message runs file, place, problem. The two oversized numbers fail at different stages:
  // 5555555555E555 is too big for a double and is refused as JSON, while 1e300 fits a double but
  // not a float, so it parses and is refused later as a colour channel.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "m.json: top level: not valid JSON"},
      {R"({"colors": 5555555555E555})", "m.json: top level: not valid JSON"},
      {"[1]", "m.json: top level: expected an object"},
      {R"({"colors": {"_C": [1, 2, 3]}})", "m.json: colors._C: expected [r, g, b, a]"},
      {R"({"colors": {"_C": [1, 2, 3, "x"]}})", "m.json: colors._C: expected [r, g, b, a]"},
      {R"({"colors": {"_C": [1, 2, 3, 1e300]}})", "m.json: colors._C: colour channel"},
      {R"({"colors": []})", "m.json: colors: expected an object of colours"},
      {R"({"keywords": [1]})", "m.json: keywords[0]: expected a text"},
      {R"({"shader": "x"})", "m.json: shader: unknown key"},
  };
  for (auto [text, want] : cases) {
    SCOPED_TRACE(text);
    try {
      Material::Parse("M", text, "m.json");
      ADD_FAILURE() << "accepted";
    } catch (const MaterialError& e) {
      // rfind with position 0 can match only at the start, so this is a "starts with" test. The
      // rest of the message may change without breaking the table.
      EXPECT_EQ(std::string(e.what()).rfind(want, 0), 0u) << e.what();
    }
  }
}

TEST(RenderMaterial, LibraryLoadsBundledFilesOnceAndRefusesBadNames) {
  Engine engine;
  MaterialLibrary& lib = engine.Service<MaterialLibrary>();
  auto faro = lib.Load("Faro");
  EXPECT_TRUE(faro->IsKeywordEnabled("_EMISSION"));
  // Compares the pointers, not the contents: the second Load must hand back the very same
  // material.
  EXPECT_EQ(lib.Load("Faro"), faro);
  // The first four are refused for their form: empty, leaving the folder, holding a separator, or
  // dots. "Missing" is well formed but has no file. Callers get the same exception type for all of
  // them.
  for (const char* bad : {"", "../scenes/MainMenu", "a/b", "..", "Missing"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(lib.Load(bad), MaterialError);
  }
  // No failure is recorded if nothing is thrown here, because the loop above already requires
  // "Missing" to throw; this part checks the wording.
  try {
    lib.Load("Missing");
  } catch (const MaterialError& e) {
    EXPECT_STREQ(e.what(), "materials/Missing.json: file not found");
  }
}

// Material files are read like every other file: a FIFO is not waited on, a
// link out of the content folder is not followed, and a folder is not "JSON".
TEST(RenderMaterial, LibraryReadsOnlyRegularFilesInsideTheContentFolder) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "render-material-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable string, and root can be
  // built only after this call.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const fs::path root = fs::path(dir) / "content";
  fs::create_directories(root / "materials");
  // The content is a valid material, so a refusal of the link can only come from where it leads,
  // not from what it holds.
  std::ofstream(fs::path(dir) / "outside.json") << R"({"keywords": ["_EMISSION"]})";
  std::ofstream(root / "materials" / "Buono.json") << R"({"keywords": ["_EMISSION"]})";
  // A plain open for reading on a FIFO blocks until a writer appears, so a loader that did not
  // look at the file type first would hang here instead of failing.
  ASSERT_EQ(::mkfifo((root / "materials" / "Fifo.json").c_str(), 0600), 0);
  fs::create_symlink(fs::path(dir) / "outside.json", root / "materials" / "Fuori.json");
  fs::create_directory(root / "materials" / "Cartella.json");
  {
    // The engine lives in an inner block so that it is destroyed before remove_all deletes the
    // folder it reads from.
    Engine engine;
    // The root is moved before the first Load, so the names below resolve under the temporary
    // folder.
    Resources::Of(engine).SetRoot(root);
    MaterialLibrary& lib = engine.Service<MaterialLibrary>();
    EXPECT_TRUE(lib.Load("Buono")->IsKeywordEnabled("_EMISSION"));
    const std::pair<const char*, std::string> cases[] = {
        {"Fifo", "materials/Fifo.json: not a regular file"},
        {"Fuori", "materials/Fuori.json: outside the folder " + root.string()},
        {"Cartella", "materials/Cartella.json: is a directory"},
        {"Manca", "materials/Manca.json: file not found"},
    };
    for (const auto& [name, message] : cases) {
      SCOPED_TRACE(name);
      try {
        lib.Load(name);
        ADD_FAILURE() << "loaded";
      } catch (const MaterialError& e) {
        EXPECT_EQ(e.what(), message);
      }
    }
  }
  fs::remove_all(dir);
}

TEST(RenderMaterial, SceneFilesNameMaterialsAndReportBrokenOnes) {
  Engine engine;
  // The argument is pasted into the JSON as it stands, so callers pass the quotes too, as in
  // "\"Faro\"".
  auto scene = [](const char* material) {
    return std::string(R"({"objects": [{"name": "Faro", "components": [{"type": "Renderer", "sharedMaterial": )") +
           material + "}]}]}";
  };
  Scene& ok = engine.scenes().LoadSceneFromText("S", scene("\"Faro\""), "S.json");
  auto* r = ok.Find("Faro")->GetComponent<Renderer>();
  ASSERT_NE(r->sharedMaterial, nullptr);
  EXPECT_EQ(r->sharedMaterial->Name(), "Faro");
  // The library's error has to arrive wrapped in a SceneError that adds the scene file and the
  // field. The three parts are searched for separately, so their order is free.
  try {
    engine.scenes().LoadSceneFromText("T", scene("\"Nessuno\""), "T.json");
    ADD_FAILURE() << "loaded";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("T.json"), std::string::npos) << what;
    EXPECT_NE(what.find("sharedMaterial"), std::string::npos) << what;
    EXPECT_NE(what.find("materials/Nessuno.json: file not found"), std::string::npos) << what;
  }
}

TEST(RenderMaterial, PropertyBlocksArePerRendererCopies) {
  Engine engine;
  Object* o = engine.scenes().CreateScene("S").CreateRoot("R");
  auto* r = o->AddComponent<Renderer>();
  auto material = std::make_shared<Material>("M");
  const int id = PropertyId("_EmissionColor");
  material->SetColor(id, {1, 1, 1, 1});
  r->sharedMaterial = material;
  EXPECT_EQ(r->EffectiveColor(id), (Color{1, 1, 1, 1}));
  PropertyBlock b;
  // With no block set on the renderer, the block passed in comes back empty; that is no error.
  r->GetPropertyBlock(b);
  EXPECT_TRUE(b.Empty());
  b.SetColor(id, {3, 0, 0, 1});
  EXPECT_EQ(r->EffectiveColor(id), (Color{1, 1, 1, 1})) << "a block changes nothing until written back";
  r->SetPropertyBlock(&b);
  EXPECT_EQ(r->EffectiveColor(id), (Color{3, 0, 0, 1}));
  // The material may be shared by other renderers, so the override must stay on this renderer and
  // never reach the material.
  EXPECT_EQ(material->GetColor(id), (Color{1, 1, 1, 1}));
  // A null pointer removes the block, and the material's colour shows again.
  r->SetPropertyBlock(nullptr);
  EXPECT_FALSE(r->HasPropertyBlock());
  EXPECT_EQ(r->EffectiveColor(id), (Color{1, 1, 1, 1}));
}

TEST(EasingCurve, HermiteKeys) {
  const EasingCurve ease = EasingCurve::EaseInOut();
  // With flat tangents at both ends the Hermite segment reduces to 3t² - 2t³; at t = 0.25 that is
  // 0.1875 - 0.03125 = 0.15625.
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) EXPECT_FLOAT_EQ(ease.Evaluate(t), 3 * t * t - 2 * t * t * t);
  // Times outside the keys hold the nearest end value instead of extrapolating.
  EXPECT_FLOAT_EQ(ease.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(ease.Evaluate(2), 1);
  EXPECT_FLOAT_EQ(EasingCurve::Linear().Evaluate(0.3f), 0.3f);
  // A curve built without keys behaves like Linear.
  EXPECT_FLOAT_EQ(EasingCurve().Evaluate(0.3f), 0.3f);
  // Flat keys at 0, 0.5 and 1 with values 0, 1, 0. Time 0.75 is halfway through the second
  // segment, where the eased fall from 1 to 0 gives 0.5.
  const EasingCurve three({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(three.Evaluate(0.75f), 0.5f);
}

TEST(SeededRandom, SameSeedSameDrawsAndRangesHold) {
  SeededRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const double x = a.NextDouble();
    EXPECT_EQ(x, b.NextDouble());
    // One differing draw in the whole loop is enough; single draws of two seeds may coincide.
    differs |= x != c.NextDouble();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    const int k = a.Next(1, 4);
    EXPECT_EQ(k, b.Next(1, 4));
    // The result is dropped, but the call keeps c at the same point of its sequence as a and b, so
    // the doubles compared are draws of the same rank.
    c.Next(1, 4);
    EXPECT_GE(k, 1);
    EXPECT_LT(k, 4);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound instead of failing, although the upper bound is otherwise
  // excluded.
  EXPECT_EQ(a.Next(5, 5), 5);
}

}  // namespace
