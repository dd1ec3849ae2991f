#pragma once
// Materials: named colours and enabled keywords shared by every renderer that
// uses them. Renderers hold them as shared, read-only assets; what differs
// per renderer goes into its property block.
//
// Material files live under content/materials/<name>.json:
//   {"colors": {"_EmissionColor": [2, 1, 0, 1], "_Color": [1, 1, 1, 1]},
//    "keywords": ["_EMISSION"]}
// Both keys are optional. Anything else, or a value of the wrong shape, is a
// MaterialError naming the file and the place in it.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Engine;

class MaterialError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Material {
 public:
  explicit Material(std::string name = "Material") : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const;
  // The colour property, or opaque black when the material has none.
  Color GetColor(int id) const;
  void SetColor(int id, Color value);

  bool IsKeywordEnabled(std::string_view keyword) const;
  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(std::string_view keyword);

  // Parses a material file's text; `file` names it in errors.
  static std::shared_ptr<Material> Parse(const std::string& name, std::string_view text, const std::string& file);

 private:
  std::string name_;
  std::vector<std::pair<int, Color>> colors_;
  std::vector<std::string> keywords_;
};

// The material assets of one engine, loaded by name and shared.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(Engine& engine) : engine_(engine) {}

  // Files larger than this are refused rather than read.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Loads materials/<name>.json of the engine's content folder once and shares it afterwards.
  // Throws MaterialError for a bad name, a missing file or a broken one.
  std::shared_ptr<const Material> Load(const std::string& name);
  // Registers a material made in code under its name (tests, tools).
  void Add(std::shared_ptr<const Material> material);

 private:
  Engine& engine_;  // its content folder holds the files
  std::vector<std::shared_ptr<const Material>> loaded_;
};

}  // namespace eng
