#pragma once
// What the face components share: short blendshape names, the approximate
// equality that tells a weight "as written" from one changed since, the
// search for a character's meshes, and the write-and-give-back record of the
// components that lay their value over the animated weight.
//
// Frame order of a character's face: the animation writes the animated
// weights; then, in the late pass by execution order, the emphasis (0), the
// eye copy (900), the emotions (1000), the lip syncs and the blinking (1100)
// and the multipliers (1200). The overlays among them (voice lip sync,
// blinking, multipliers) give their writes back before the next animation,
// the last writer first (engine/anim/animation_system.h); a component that
// puts weights back at any other time first has the later writers give back.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"

namespace characters {

// The text after the last '.' or ':' of a blendshape name (a mesh prefix), or
// the whole name: a view into `name`, which must outlive it. The face
// components compare names every frame, so nothing is copied.
std::string_view ShapeName(std::string_view name);
// As ShapeName, but the empty text for a blank name.
std::string_view ShapeNameOrEmpty(std::string_view name);
bool IsBlank(std::string_view text);

// ASCII letter case folded, no culture rules.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
// Transparent, so a set of names is searched with a view and no copy.
struct IgnoreCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const;
};
struct IgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};
using ShapeNameSet = std::unordered_set<std::string, IgnoreCaseHash, IgnoreCaseEqual>;

// |a - b| below the larger of a millionth of max(|a|, |b|) and 8 times the
// smallest positive float.
bool Approximately(float a, float b);

using MeshList = std::vector<eng::Ref<eng::SkinnedMesh>>;

// `renderers`, or when it is empty every skinned mesh on `owner`'s object and
// below it (inactive ones included) in hierarchy order; missing entries and
// meshes without a shared mesh are skipped, and with `dropRepeats` a mesh is
// taken once.
std::vector<eng::SkinnedMesh*> FindFaceMeshes(const eng::Component& owner, const MeshList& renderers,
                                              bool dropRepeats = true);

// One shape written over its animated weight.
struct OverlayWrite {
  eng::Ref<eng::SkinnedMesh> renderer;
  int index = -1;
  float source = 0;   // the weight found just before the write
  float written = 0;  // the weight written
  bool applied = false;

  // Reads the present weight into `source`; returns it.
  float Read();
  void Write(float value);
  // Puts `source` back when the shape still holds what was written.
  void GiveBack();
};

template <class B>
void GiveBackAll(std::vector<B>& bindings) {
  for (OverlayWrite& b : bindings) b.GiveBack();
}

// The engine a face component lives in.
inline eng::Engine& EngineOf(const eng::Component& c) { return c.engine(); }
inline float ScaledDt(const eng::Component& c) { return EngineOf(c).time().deltaTime; }
inline float UnscaledDt(const eng::Component& c) { return EngineOf(c).time().unscaledDeltaTime; }

// Joins and leaves the animation system's give-back pass.
void JoinOverlays(eng::Component& owner, eng::AnimationOverlay& overlay);
void LeaveOverlays(eng::Component& owner);
// Before `writer` puts weights back outside the give-back pass (a release, a
// disable, a rebinding): the overlays that wrote after it this frame (the
// multipliers over the emotions, say) give back first, so it finds its own
// writes, not their scaled copies, and puts back the true base.
void GiveBackLaterWriters(const eng::Component& writer);

// An overlay's own writes put back outside the give-back pass (disabled,
// rebinding): the later writers first, then its own.
template <class B>
void GiveBackNow(const eng::Component& writer, std::vector<B>& bindings) {
  GiveBackLaterWriters(writer);
  GiveBackAll(bindings);
}

// A blendshape name and a weight on the 0..100 scale: the entries of an
// emotion preset and of a viseme.
struct ShapeWeight {
  std::string blendShape;
  float weight = 0;
  ShapeWeight() = default;
  ShapeWeight(std::string shape, float w) : blendShape(std::move(shape)), weight(w) {}
  friend bool operator==(const ShapeWeight&, const ShapeWeight&) = default;
};
void from_json(const nlohmann::json& j, ShapeWeight& s);
void to_json(nlohmann::json& j, const ShapeWeight& s);

}  // namespace characters
