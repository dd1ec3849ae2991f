/*
 * Provides the name matching, mesh search and reversible writes that the face components build on.
 * Names are cut to their short form and compared or hashed through the same Fold, so lookups in a
 * ShapeNameSet agree with EqualsIgnoreCase. An OverlayWrite goes through Read, Write and GiveBack
 * in that order, once per frame: the first saves the weight that the last restores. Joining,
 * leaving and early give-back are passed on to the engine's AnimationSystem.
 */
#include "characters/face_rig.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/object.h"

namespace characters {

// A plain backward scan: find_last_of searches its set once per character.
std::string_view ShapeName(std::string_view name) {
  // "Head.Face:Mouth_Open" gives "Mouth_Open"; a name that ends in a separator gives the empty
  // text.
  for (size_t i = name.size(); i > 0; --i)
    if (name[i - 1] == '.' || name[i - 1] == ':') return name.substr(i);
  return name;
}

// The C locale's white space, without a library call per character.
bool IsBlank(std::string_view text) {
  // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
  // return. Empty text counts as blank.
  for (char c : text)
    if (c != ' ' && (c < '\t' || c > '\r')) return false;
  return true;
}

std::string_view ShapeNameOrEmpty(std::string_view name) {
  return IsBlank(name) ? std::string_view() : ShapeName(name);
}

namespace {
// ASCII only, without the C library's locale lookup: names are compared in
// every frame.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Folding never changes the length, so different sizes settle it at once.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Hashes folded characters because names that compare equal must have equal hashes; a change to
// Fold has to keep serving both. The cast keeps bytes above 127 from being sign-extended.
size_t IgnoreCaseHash::operator()(std::string_view s) const {
  size_t h = 1469598103934665603ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
  return h;
}

bool Approximately(float a, float b) {
  // Around a weight of 50 the tolerance is about 0.00005. The tiny floor is needed for zero: the
  // comparison is strict, so 0 and 0 would otherwise not match. A NaN matches nothing.
  const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                   8 * std::numeric_limits<float>::denorm_min());
  return std::abs(a - b) < tolerance;
}

std::vector<eng::SkinnedMesh*> FindFaceMeshes(const eng::Component& owner, const MeshList& renderers,
                                              bool dropRepeats) {
  std::vector<eng::SkinnedMesh*> candidates;
  if (!renderers.empty()) {
    for (auto& r : renderers) candidates.push_back(r.get());
  } else if (eng::Object* o = owner.object()) {
    candidates = o->GetComponentsInChildren<eng::SkinnedMesh>(true);
  }
  std::vector<eng::SkinnedMesh*> out;
  std::unordered_set<const eng::SkinnedMesh*> seen;
  for (eng::SkinnedMesh* m : candidates) {
    // Callers dereference sharedMesh() without a test of their own and rely on this filter.
    if (!m || !m->sharedMesh()) continue;
    if (dropRepeats && !seen.insert(m).second) continue;
    out.push_back(m);
  }
  return out;
}

// Call it before Write: a read after it would save the overlay's own value as the source. A
// missing mesh reads as 0.
float OverlayWrite::Read() {
  eng::SkinnedMesh* m = renderer.get();
  source = m ? m->GetBlendShapeWeight(index) : 0.0f;
  return source;
}

void OverlayWrite::Write(float value) {
  eng::SkinnedMesh* m = renderer.get();
  if (!m) return;
  written = value;
  m->SetBlendShapeWeight(index, value);
  applied = true;
}

// After reading 20 and writing 60, a shape still at 60 returns to 20, but one since changed to 35
// keeps 35. `applied` is cleared in both cases, so a second call does nothing.
void OverlayWrite::GiveBack() {
  if (!applied) return;
  if (eng::SkinnedMesh* m = renderer.get())
    if (Approximately(m->GetBlendShapeWeight(index), written)) m->SetBlendShapeWeight(index, source);
  applied = false;
}

void JoinOverlays(eng::Component& owner, eng::AnimationOverlay& overlay) {
  eng::AnimationSystem::Of(EngineOf(owner)).AddOverlay(owner, overlay);
}

void LeaveOverlays(eng::Component& owner) { eng::AnimationSystem::Of(EngineOf(owner)).RemoveOverlay(owner); }

void GiveBackLaterWriters(const eng::Component& writer) {
  eng::AnimationSystem::Of(EngineOf(writer)).GiveBackAbove(writer);
}

// A missing key keeps the member's value, and the weight's range is not checked here.
void from_json(const nlohmann::json& j, ShapeWeight& s) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected {\"blendShape\", \"weight\"}", &j);
  if (auto it = j.find("blendShape"); it != j.end()) s.blendShape = it->get<std::string>();
  if (auto it = j.find("weight"); it != j.end()) s.weight = it->get<float>();
}

void to_json(nlohmann::json& j, const ShapeWeight& s) { j = {{"blendShape", s.blendShape}, {"weight", s.weight}}; }

}  // namespace characters
