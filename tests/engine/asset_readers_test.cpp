// The engine's asset readers (timeline, material, rig, animation clip,
// animator controller) all read through the one JSON helper: a key twice is
// refused, errors quote only an excerpt of a long text, nesting is bounded,
// a long flat file reads in one linear pass, and a member a format does not
// have is named once in a warning.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/anim/animation_assets.h"
#include "engine/anim/rig.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/storage/resources.h"
#include "engine/timeline/timeline_asset.h"

namespace {

struct AssetReader {
  const char* name;
  // Reads `text`; every reader's error is a std::runtime_error.
  std::function<void(const std::string& text)> read;
  // The reader's own key given twice: the library alone lets the second win.
  const char* keyTwice;
};

const std::vector<AssetReader>& Readers() {
  static const std::vector<AssetReader> readers = {
      {"timeline", [](const std::string& t) { eng::TimelineAsset::Parse("t", t, "t.json", nullptr); },
       R"({"duration": [], "duration": 98.7})"},
      {"material", [](const std::string& t) { eng::Material::Parse("m", t, "m.json"); },
       R"({"keywords": [], "keywords": ["_EMISSION"]})"},
      {"rig", [](const std::string& t) { eng::ReadRig(t, "r.json"); }, R"({"meshes": [{"name": "F", "name": "G"}]})"},
      {"clip", [](const std::string& t) { eng::ReadAnimationClip(t, "c.json"); }, R"({"length": 1, "length": 2})"},
      {"controller",
       [](const std::string& t) {
         eng::Engine engine;  // its resources, for the clips a controller names
         eng::ReadAnimatorController(eng::Resources::Of(engine), t, "k.json");
       },
       R"({"layers": [], "layers": [{"states": [{"name": "A"}]}]})"},
  };
  return readers;
}

// The message of what `read` throws; empty when it accepts the text.
std::string ErrorOf(const AssetReader& reader, const std::string& text) {
  try {
    reader.read(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(AssetReaders, RefuseAKeyTwiceNamingIt) {
  for (const AssetReader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    EXPECT_NE(ErrorOf(reader, reader.keyTwice).find("duplicate key \""), std::string::npos);
  }
}

// A long token in a broken file, or a long unknown key, is quoted by its start.
TEST(AssetReaders, QuoteOnlyAnExcerptOfALongText) {
  const std::string token(1 << 20, 'x');
  for (const AssetReader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    for (const std::string& text : {"{\"" + token, "{\"a\": \"" + token + "\"]", "{\"" + token + "\": 1}"}) {
      eng::LogCapture log;
      std::string said = ErrorOf(reader, text);
      for (const std::string& warning : log.Warnings()) said += warning;
      EXPECT_FALSE(said.empty());
      EXPECT_LT(said.size(), 1000u) << said.substr(0, 300);
    }
  }
}

TEST(AssetReaders, BoundTheNestingAndReadLongFlatFilesInOnePass) {
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // 60,000 small objects in one array: a parse that looks back over the
  // array at each object takes minutes here.
  std::string flat = "{\"tracks\": [";
  for (int i = 0; i < 60000; ++i) flat += std::string(i ? "," : "") + "{\"k\": " + std::to_string(i) + "}";
  flat += "]}";
  for (const AssetReader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    EXPECT_NE(ErrorOf(reader, "{\"a\": " + deep + "}").find("nesting deeper than "), std::string::npos);
    eng::LogCapture log;  // the unknown "tracks" of the other readers
    const auto start = std::chrono::steady_clock::now();
    ErrorOf(reader, flat);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
  }
}

TEST(AssetReaders, NameEachUnknownMemberOnceAndReadTheRest) {
  const struct {
    const char* reader;
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"timeline",
       R"({"tracks": [{"name": "A", "kind": "activation", "clips": [{"start": 0, "end": 1, "clfps": 3},
                                                                 {"start": 1, "end": 2, "clfps": 3}]},
                      {"name": "R", "kind": "signal", "signAls": []}], "durata": 4})",
       {"[Timeline] t.json: top level: membro sconosciuto \"durata\", ignorato.",
        "[Timeline] t.json: tracks[0].clips[0]: membro sconosciuto \"clfps\", ignorato.",
        "[Timeline] t.json: tracks[1]: membro sconosciuto \"signAls\", ignorato."}},
      {"timeline",  // a list of the other kind of track
       R"({"tracks": [{"name": "R", "kind": "signal", "clips": []}]})",
       {"[Timeline] t.json: tracks[0]: membro sconosciuto \"clips\", ignorato."}},
      {"rig", R"({"meshes": [{"name": "F", "blendshapes": []}], "humanoide": {}})",
       {"[Asset] r.json: top level: unknown member \"humanoide\", ignored",
        "[Asset] r.json: meshes[0]: unknown member \"blendshapes\", ignored"}},
      {"clip", R"({"length": 1, "lopo": true, "curves": [{"property": "blendShape.A", "keys": [[0, 1]], "ease": 1}]})",
       {"[Asset] c.json: top level: unknown member \"lopo\", ignored",
        "[Asset] c.json: curves[0]: unknown member \"ease\", ignored"}},
      {"controller",
       R"({"layers": [{"states": [{"name": "A", "speeed": 2}], "transitions": [{"from": "A", "to": "A", "exit": 1}],
                       "default": "A"}]})",
       {"[Asset] k.json: layers[0]: unknown member \"default\", ignored",
        "[Asset] k.json: layers[0].states[0]: unknown member \"speeed\", ignored",
        "[Asset] k.json: layers[0].transitions[0]: unknown member \"exit\", ignored"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (const AssetReader& reader : Readers()) {
      if (std::string(reader.name) != c.reader) continue;
      eng::LogCapture log;
      EXPECT_EQ(ErrorOf(reader, c.text), "");
      EXPECT_EQ(log.Warnings(), c.warnings);
    }
  }
}

}  // namespace
