/*
 * Materials are parsed strictly from JSON and shared by name. MaterialLibrary::Load looks in its
 * list first, then checks the name, reads the file and hands the text to Material::Parse. Each
 * failure along that path is raised as a MaterialError, and a material joins the list only once it
 * has parsed completely.
 */
#include "engine/render/material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/core/text_excerpt.h"
#include "engine/render/property_id.h"
#include "engine/storage/resources.h"

namespace eng {

using json = nlohmann::json;

bool Material::HasProperty(int id) const {
  return std::any_of(colors_.begin(), colors_.end(), [id](auto& e) { return e.first == id; });
}

bool Material::HasProperty(std::string_view name) const { return HasProperty(PropertyId(name)); }

Color Material::GetColor(int id) const {
  for (auto& [key, c] : colors_)
    if (key == id) return c;
  return {0, 0, 0, 1};
}

// Replacing in place keeps one entry per id, which the linear searches in GetColor and HasProperty
// rely on.
void Material::SetColor(int id, Color value) {
  for (auto& [key, c] : colors_)
    if (key == id) {
      c = value;
      return;
    }
  colors_.emplace_back(id, value);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::EnableKeyword(const std::string& keyword) {
  // Keeping keywords unique means a file that lists one twice yields a single entry.
  if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords_, keyword); }

namespace {

constexpr std::size_t kMaxNesting = 8;  // a colour in "colors" is three levels deep

// Builds messages such as "materials/Faro.json: colors._Color: expected [r, g, b, a]". Being
// [[noreturn]], it lets callers carry on below a failed check as if the value were valid.
[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
  throw MaterialError(file + ": " + place + ": " + what);
}

Color ReadColor(const json& j, const std::string& file, const std::string& place) {
  if (!j.is_array() || j.size() != 4) Fail(file, place, "expected [r, g, b, a]");
  float v[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number()) Fail(file, place, "expected [r, g, b, a]");
    const double d = j[i].get<double>();
    // The range is checked on the double before it is narrowed to float. Channels above 1 and
    // below 0 pass, so 2 is accepted while 2000000 is refused. Written as a negation, the test
    // would also refuse NaN, which fails both comparisons.
    if (!(d >= -1e6 && d <= 1e6)) Fail(file, place, "colour channel " + j[i].dump() + " out of range");
    v[i] = static_cast<float>(d);
  }
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& name, std::string_view text, const std::string& file) {
  json doc;
  try {
    doc = ParseJson(text, kMaxNesting);
  } catch (const JsonError& e) {  // syntax, a key twice, numbers too large to hold
    // Syntax errors are turned into MaterialError so that callers have one type to catch.
    Fail(file, "top level", std::string("not valid JSON (") + e.what() + ")");
  }
  if (!doc.is_object()) Fail(file, "top level", "expected an object");
  auto material = std::make_shared<Material>(name);
  // An empty object is valid and gives a material with no colours or keywords. An unknown key
  // fails the load, so a misspelt "colours" is reported rather than ignored.
  for (auto& [key, value] : doc.items()) {
    if (key == "colors") {
      if (!value.is_object()) Fail(file, "colors", "expected an object of colours");
      for (auto& [prop, colour] : value.items()) {
        if (prop.empty()) Fail(file, "colors", "empty property name");
        material->SetColor(PropertyId(prop), ReadColor(colour, file, "colors." + Excerpt(prop)));
      }
    } else if (key == "keywords") {
      if (!value.is_array()) Fail(file, "keywords", "expected an array of texts");
      for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) Fail(file, "keywords[" + std::to_string(i) + "]", "expected a text");
        material->EnableKeyword(value[i].get<std::string>());
      }
    } else {
      Fail(file, Excerpt(key), "unknown key");
    }
  }
  return material;
}

namespace {
bool ValidName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 3 keeps the NUL in the set, since a plain C string would end before it.
  // Separators and ".." are refused because the name becomes part of a path: "a.b" passes, while
  // "a/b" and "a..b" do not.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

std::shared_ptr<const Material> MaterialLibrary::Load(const std::string& name) {
  // The list is searched before the name is checked, so a material registered through Add is found
  // even if its name could not be a file name.
  for (auto& m : loaded_)
    if (m->Name() == name) return m;
  if (!ValidName(name)) {
    std::string shown = Excerpt(name);
    // A NUL would cut the message short when it is read through what().
    std::replace(shown.begin(), shown.end(), '\0', '?');
    throw MaterialError("invalid material name \"" + shown + "\"");
  }
  const std::string shownFile = "materials/" + name + ".json";
  const Resources& resources = Resources::Of(engine_);
  // Through the shared reader: a FIFO, a directory, a huge file or a link
  // out of the content folder is refused, never waited on or followed.
  FileText read = ReadFileText(resources.Root() / "materials" / (name + ".json"), kMaxFileBytes, resources.Root());
  if (!read) throw MaterialError(shownFile + ": " + (read.failure == FileText::Failure::Missing ? "file not found" : read.reason));
  std::shared_ptr<const Material> material = Material::Parse(name, read.text, shownFile);
  // A failed load has thrown by now and leaves no entry, so a later call reads the file again.
  loaded_.push_back(material);
  return material;
}

// A material of the same name is replaced for later loads, while renderers already holding the old
// one keep it alive through their shared pointer. The argument must not be null, as its name is
// read here.
void MaterialLibrary::Add(std::shared_ptr<const Material> material) {
  std::erase_if(loaded_, [&](auto& m) { return m->Name() == material->Name(); });
  loaded_.push_back(std::move(material));
}

}  // namespace eng
