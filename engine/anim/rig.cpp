/*
 * Turns rig JSON into shared const Rig objects and answers lookups of meshes, blendshapes and bone
 * names in them. A scene value goes through a codec's Read to LoadRig, which fetches the text, and
 * on to ReadRig, which checks each part before storing it. Bad content is thrown as an AssetError,
 * and the codecs pass its message on to the load context as a failure of the scene value.
 */
#include "engine/anim/rig.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"

namespace eng {

const std::string& Mesh::GetBlendShapeName(int index) const {
  // The result is a reference, so the empty text for a bad index must outlive the call; a static
  // gives it that.
  static const std::string kNone;
  return index >= 0 && index < BlendShapeCount() ? blendShapes[static_cast<size_t>(index)] : kNone;
}

int Mesh::GetBlendShapeIndex(const std::string& shape) const {
  for (int i = 0; i < BlendShapeCount(); ++i)
    if (blendShapes[static_cast<size_t>(i)] == shape) return i;
  return -1;
}

// ReadRig accepts these texts as the keys under "humanoid", so changing one changes the file
// format, and a bone added to the enum needs a case here before files can name it.
const char* HumanBoneName(HumanBone bone) {
  switch (bone) {
    case HumanBone::Head: return "Head";
    case HumanBone::LeftEye: return "LeftEye";
    case HumanBone::RightEye: return "RightEye";
    case HumanBone::LeftUpperArm: return "LeftUpperArm";
    case HumanBone::LeftLowerArm: return "LeftLowerArm";
    case HumanBone::LeftHand: return "LeftHand";
    case HumanBone::RightUpperArm: return "RightUpperArm";
    case HumanBone::RightLowerArm: return "RightLowerArm";
    case HumanBone::RightHand: return "RightHand";
    case HumanBone::Count: break;
  }
  return "?";
}

std::shared_ptr<const Mesh> Rig::FindMesh(const std::string& mesh) const {
  for (auto& m : meshes)
    if (m->name == mesh) return m;
  return nullptr;
}

json ParseAssetJson(const std::string& text, const std::string& file, int maxDepth) {
  try {
    return ParseJson(text, static_cast<std::size_t>(maxDepth));
  } catch (const JsonError& e) {
    throw AssetError(file + ": " + e.what());
  }
}

void WarnUnknownMembers(const json& object, const std::string& file, const std::string& place,
                        std::initializer_list<std::string_view> known) {
  for (const std::string& key : UnknownMembers(object, known))
    Log::Warning("[Asset] " + file + ": " + (place.empty() ? std::string("top level") : place) +
                 ": unknown member \"" + Excerpt(key) + "\", ignored");
}

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
  throw AssetError(file + ": " + place + ": " + what);
}

}  // namespace

std::shared_ptr<const Rig> ReadRig(const std::string& text, const std::string& file) {
  const json root = ParseAssetJson(text, file);
  if (!root.is_object()) Fail(file, "top level", "expected an object, found " + JsonTypeName(root));
  WarnUnknownMembers(root, file, "", {"meshes", "humanoid"});
  auto rig = std::make_shared<Rig>();
  // LoadRig passes the resource name plus ".json", and stem() takes off just that last extension:
  // "a.b.json" gives "a.b". It must be set before the mesh loop, which builds each asset name from
  // it.
  rig->name = std::filesystem::path(file).stem().string();
  if (auto it = root.find("meshes"); it != root.end()) {
    if (!it->is_array()) Fail(file, "meshes", "expected an array, found " + JsonTypeName(*it));
    for (size_t i = 0; i < it->size(); ++i) {
      const json& m = (*it)[i];
      const std::string place = "meshes[" + std::to_string(i) + "]";
      if (!m.is_object()) Fail(file, place, "expected an object, found " + JsonTypeName(m));
      WarnUnknownMembers(m, file, place, {"name", "blendShapes"});
      auto mesh = std::make_shared<Mesh>();
      auto name = m.find("name");
      if (name == m.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(file, place + ".name", "expected a mesh name");
      mesh->name = name->get<std::string>();
      // FindMesh returns the first match, so a second mesh of the same name could never be found
      // by name; the file is refused instead.
      if (rig->FindMesh(mesh->name)) Fail(file, place + ".name", "mesh '" + Excerpt(mesh->name) + "' named twice");
      mesh->asset = rig->name + "/" + mesh->name;
      if (auto shapes = m.find("blendShapes"); shapes != m.end()) {
        if (!shapes->is_array()) Fail(file, place + ".blendShapes", "expected an array, found " + JsonTypeName(*shapes));
        for (size_t k = 0; k < shapes->size(); ++k) {
          const json& s = (*shapes)[k];
          if (!s.is_string())
            Fail(file, place + ".blendShapes[" + std::to_string(k) + "]", "expected a text, found " + JsonTypeName(s));
          mesh->blendShapes.push_back(s.get<std::string>());
        }
      }
      rig->meshes.push_back(std::move(mesh));
    }
  }
  if (auto it = root.find("humanoid"); it != root.end()) {
    if (!it->is_object()) Fail(file, "humanoid", "expected an object, found " + JsonTypeName(*it));
    // Set by the member being present, even as an empty object; bones not listed keep an empty
    // path.
    rig->hasHumanoid = true;
    for (auto& [key, value] : it->items()) {
      // The position of the matching name is also the slot in the humanoid array: "LeftEye" gives
      // 1. A key left at -1 must fail before the cast to size_t below.
      int found = -1;
      for (int b = 0; b < static_cast<int>(HumanBone::Count); ++b)
        if (key == HumanBoneName(static_cast<HumanBone>(b))) found = b;
      if (found < 0) Fail(file, "humanoid." + Excerpt(key), "unknown bone");
      if (!value.is_string()) Fail(file, "humanoid." + key, "expected an object path, found " + JsonTypeName(value));
      rig->humanoid[static_cast<size_t>(found)] = value.get<std::string>();
    }
  }
  return rig;
}

// Parses anew on every call: loading one name twice gives two separate Rig objects, so their
// pointers differ although the content is the same.
std::shared_ptr<const Rig> LoadRig(Resources& resources, const std::string& name) {
  auto text = resources.LoadText(name);
  if (!text) throw AssetError("rig '" + Excerpt(name) + "' not found");
  return ReadRig(*text, name + ".json");
}

void Codec<std::shared_ptr<const Mesh>>::Read(const json& j, LoadContext& ctx, std::shared_ptr<const Mesh>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a mesh \"rig/mesh\", found " + JsonTypeName(j));
  const std::string ref = j.get<std::string>();
  // Splits at the first slash, so "Hero/Face/Low" means mesh "Face/Low" of rig "Hero".
  const size_t slash = ref.find('/');
  if (slash == std::string::npos) ctx.Fail("expected a mesh \"rig/mesh\", found '" + Excerpt(ref) + "'");
  try {
    auto rig = LoadRig(Resources::Of(ctx.engine()), ref.substr(0, slash));
    // The mesh has its own shared owner and outlives the rig, which is released at the end of this
    // block.
    out = rig->FindMesh(ref.substr(slash + 1));
  } catch (const AssetError& e) {
    ctx.Fail(e.what());
  }
  if (!out) ctx.Fail("rig '" + Excerpt(ref.substr(0, slash)) + "' has no mesh '" + Excerpt(ref.substr(slash + 1)) + "'");
}

json Codec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& mesh) {
  // A mesh without an asset name cannot be named in a scene file, so it is written as null and
  // reads back as no mesh.
  return mesh && !mesh->asset.empty() ? json(mesh->asset) : json(nullptr);
}

void Codec<std::shared_ptr<const Rig>>::Read(const json& j, LoadContext& ctx, std::shared_ptr<const Rig>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a rig name, found " + JsonTypeName(j));
  try {
    // `out` is assigned only when loading succeeds; if LoadRig throws, it still holds its earlier
    // value here.
    out = LoadRig(Resources::Of(ctx.engine()), j.get<std::string>());
  } catch (const AssetError& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace eng
