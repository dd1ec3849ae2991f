#pragma once
// Rigs: the meshes of a character (each a name and its blendshapes, by index)
// and its humanoid bone map. A rig is a JSON file under content/ found by
// name (Resources), shaped as
//   {"meshes": [{"name": "Face", "blendShapes": ["Mouth_Open", ...]}],
//    "humanoid": {"LeftEye": "Head/LeftEye", "LeftUpperArm": "...", ...}}
// where bone paths are relative to the object that carries the Animator.
// Scene files name a mesh as "<rig>/<mesh>".
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/codec.h"

namespace eng {

// A mesh as animation and face code see it: named blendshapes by index.
class Resources;

struct Mesh {
  std::string name;
  std::string asset;  // "rig/mesh", how scene files name it
  std::vector<std::string> blendShapes;

  int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // Empty text for an index out of range.
  const std::string& GetBlendShapeName(int index) const;
  // -1 when the mesh has no blendshape of that exact name.
  int GetBlendShapeIndex(const std::string& shape) const;
};

enum class HumanBone {
  Head,
  LeftEye,
  RightEye,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  Count
};
const char* HumanBoneName(HumanBone bone);

struct Rig {
  std::string name;
  std::vector<std::shared_ptr<const Mesh>> meshes;
  // Paths relative to the animator's object; empty where the rig has no such bone.
  std::array<std::string, static_cast<size_t>(HumanBone::Count)> humanoid;
  bool IsHuman() const { return hasHumanoid; }
  bool hasHumanoid = false;
  std::shared_ptr<const Mesh> FindMesh(const std::string& mesh) const;
};

// A rig or animation file that cannot be read: names the file and the place.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses JSON text for the asset readers (engine/core/json_parse.h):
// malformed text, a key twice in one object, nesting deeper than `maxDepth`
// and numbers that are not finite are an AssetError naming `file`.
json ParseAssetJson(const std::string& text, const std::string& file, int maxDepth = 32);
// Warns, naming the file and the place ("" is the top level), of each member
// of `object` not in `known`: the readers ignore them.
void WarnUnknownMembers(const json& object, const std::string& file, const std::string& place,
                        std::initializer_list<std::string_view> known);

// Parses a rig from JSON text; `file` names it in errors. Throws AssetError.
std::shared_ptr<const Rig> ReadRig(const std::string& text, const std::string& file);
// The rig resource `name` of `resources`. Throws AssetError when it is
// missing or broken.
std::shared_ptr<const Rig> LoadRig(Resources& resources, const std::string& name);

// "rig/mesh" in a scene file: the named mesh of a rig.
template <>
struct Codec<std::shared_ptr<const Mesh>> {
  static const char* Name() { return "mesh"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const Mesh>& out);
  static json Write(const std::shared_ptr<const Mesh>& mesh);
  static void Remap(std::shared_ptr<const Mesh>&, const RefRemap&) {}
};

template <>
struct Codec<std::shared_ptr<const Rig>> {
  static const char* Name() { return "rig"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const Rig>& out);
  static json Write(const std::shared_ptr<const Rig>& rig) { return rig ? json(rig->name) : json(nullptr); }
  static void Remap(std::shared_ptr<const Rig>&, const RefRemap&) {}
};

}  // namespace eng
