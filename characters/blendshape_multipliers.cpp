/*
 * Scales face blend shape weights after they have been animated, in two independent components.
 * BlendshapeMultipliers resolves a factor for each shape by name in RefreshBindings, keeps only
 * the shapes that need one, and applies them with a cap in LateUpdate; its writes are given back
 * on disable and before the bindings are rebuilt. BlendshapeEmphasis sorts the shapes of its own
 * mesh into zones once in Start and then multiplies the weights animated in the current frame.
 */
#include "characters/blendshape_multipliers.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(BlendshapeMultipliers, "BlendshapeMultipliers") {
  t.Order(1200)
      .Field("renderers", &BlendshapeMultipliers::renderers)
      .Tooltip("Lascia vuoto per trovare automaticamente le mesh nei figli, anche inattivi.")
      .Field("mouth", &BlendshapeMultipliers::mouth, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("visemes", &BlendshapeMultipliers::visemes, "Moltiplicatori per zona")
      .Tooltip("Forme V_* del lip sync (Rhubarb)")
      .Range(0, 3)
      .Field("jaw", &BlendshapeMultipliers::jaw, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("brows", &BlendshapeMultipliers::brows, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("eyes", &BlendshapeMultipliers::eyes, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("cheeks", &BlendshapeMultipliers::cheeks, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("nose", &BlendshapeMultipliers::nose, "Moltiplicatori per zona")
      .Range(0, 3)
      .Field("overrides", &BlendshapeMultipliers::overrides, "Singole forme (hanno la precedenza sulla zona)")
      .Member("multiplier", &BlendshapeMultipliers::ShapeMultiplier::multiplier)
      .Range(0, 3)
      .Field("maximumWeight", &BlendshapeMultipliers::maximumWeight)
      .Tooltip("Peso massimo dopo la moltiplicazione. Oltre 100 la forma viene estrapolata.")
      .Range(100, 200)
      .Op("RefreshBindings", &BlendshapeMultipliers::RefreshBindings);
}

QS_COMPONENT(BlendshapeEmphasis, "BlendshapeEmphasis") {
  t.Order(0)
      .Field("browEmphasis", &BlendshapeEmphasis::browEmphasis, "Expression tuning")
      .Field("eyeEmphasis", &BlendshapeEmphasis::eyeEmphasis, "Expression tuning")
      .Field("cheekEmphasis", &BlendshapeEmphasis::cheekEmphasis, "Expression tuning")
      .Field("noseEmphasis", &BlendshapeEmphasis::noseEmphasis, "Expression tuning")
      .Field("mouthEmphasis", &BlendshapeEmphasis::mouthEmphasis, "Expression tuning")
      .Field("jawEmphasis", &BlendshapeEmphasis::jawEmphasis, "Expression tuning");
}

void from_json(const nlohmann::json& j, BlendshapeMultipliers::ShapeMultiplier& m) {
  // Anything but an object is rejected, while a missing key leaves that member unchanged.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected {\"blendShape\", \"multiplier\"}", &j);
  if (auto it = j.find("blendShape"); it != j.end()) m.blendShape = it->get<std::string>();
  if (auto it = j.find("multiplier"); it != j.end()) m.multiplier = it->get<float>();
}

void to_json(nlohmann::json& j, const BlendshapeMultipliers::ShapeMultiplier& m) {
  j = {{"blendShape", m.blendShape}, {"multiplier", m.multiplier}};
}

float BlendshapeMultipliers::MultiplierFor(const std::string& shapeName) const {
  const std::string_view n = ShapeName(shapeName);
  // Overrides are tried before the zones, and the first match wins if a shape is listed twice.
  for (auto& o : overrides)
    if (EqualsIgnoreCase(ShapeName(o.blendShape), n)) return o.multiplier;
  const std::pair<const char*, float> zones[] = {{"Mouth_", mouth}, {"V_", visemes}, {"Jaw_", jaw},
                                                 {"Brow_", brows},  {"Eye_", eyes},   {"Cheek_", cheeks},
                                                 {"Nose_", nose}};
  // Zones match by prefix, ignoring case. A shape whose name reduces to Jaw_Open takes the jaw
  // factor; one that fits no prefix gets 1 and is left alone.
  for (auto& [prefix, value] : zones)
    if (StartsWithIgnoreCase(n, prefix)) return value;
  return 1;
}

std::vector<eng::SkinnedMesh*> BlendshapeMultipliers::Meshes() const {
  return FindFaceMeshes(*this, renderers, /*dropRepeats=*/false);
}

void BlendshapeMultipliers::RefreshBindings() {
  // Must come before the clear, since the old bindings are what the giving back works from.
  GiveBackNow(*this, bindings_);
  bindings_.clear();
  std::unordered_set<const eng::SkinnedMesh*> handled;
  for (eng::SkinnedMesh* m : Meshes()) {
    // Meshes() keeps repeats, and a mesh bound twice would be scaled twice per frame: a factor of
    // 1.5 would act as 2.25.
    if (!handled.insert(m).second) continue;
    const auto& mesh = *m->sharedMesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
      const float k = MultiplierFor(mesh.GetBlendShapeName(i));
      // Shapes with a factor of about 1 get no binding, so they cost nothing per frame and
      // maximumWeight does not cap them either.
      if (Approximately(k, 1)) continue;
      Binding b;
      b.renderer = eng::Ref<eng::SkinnedMesh>(m);
      b.index = i;
      b.multiplier = k;
      bindings_.push_back(b);
    }
  }
  dirty_ = false;
}

void BlendshapeMultipliers::OnEnable() { JoinOverlays(*this, *this); }

void BlendshapeMultipliers::OnDisable() {
  GiveBackNow(*this, bindings_);
  LeaveOverlays(*this);
}

void BlendshapeMultipliers::GiveBackWrites() { GiveBackAll(bindings_); }

void BlendshapeMultipliers::LateUpdate() {
  // The rebuild waits for the next late pass, so several changes in one frame cost a single
  // rebuild.
  if (dirty_) RefreshBindings();
  // std::clamp needs its upper bound to be no lower than the lower one, so a negative maximum
  // counts as 0. With a factor of 1.5 and a maximum of 100, a weight of 80 gives 120 and is
  // written as 100.
  const float top = std::max(0.0f, maximumWeight);
  for (auto& b : bindings_) {
    if (!b.renderer) continue;
    b.Write(std::clamp(b.Read() * b.multiplier, 0.0f, top));
  }
}

namespace {
// The order gives each word its bit and must match the factors array in LateUpdate. The bits are
// kept in a uint8_t, which has room for eight words.
constexpr const char* kZoneWords[] = {"Brow", "Eye", "Cheek", "Nose", "Mouth", "Jaw"};
}  // namespace

void BlendshapeEmphasis::Start() {
  eng::SkinnedMesh* m = object()->GetComponent<eng::SkinnedMesh>();
  if (!m || !m->sharedMesh()) return;
  smr_ = eng::Ref<eng::SkinnedMesh>(m);
  const auto& mesh = *m->sharedMesh();
  blendShapeCount_ = mesh.BlendShapeCount();
  words_.assign(static_cast<size_t>(blendShapeCount_), 0);
  // A word may stand anywhere in the name but its case must match. A name with both Mouth and Jaw
  // sets bits 4 and 5, giving 48, and takes both factors.
  for (int i = 0; i < blendShapeCount_; ++i)
    for (size_t w = 0; w < std::size(kZoneWords); ++w)
      if (mesh.GetBlendShapeName(i).find(kZoneWords[w]) != std::string::npos)
        words_[static_cast<size_t>(i)] |= static_cast<uint8_t>(1u << w);
}

void BlendshapeEmphasis::LateUpdate() {
  eng::SkinnedMesh* m = smr_.get();
  if (!m || !m->sharedMesh()) return;
  const int64_t frame = EngineOf(*this).time().frameCount;
  const float factors[] = {browEmphasis, eyeEmphasis, cheekEmphasis, noseEmphasis, mouthEmphasis, jawEmphasis};
  // words_ was sized for the mesh seen in Start; the smaller count keeps both lookups in range if
  // the mesh has been swapped since.
  const int count = std::min(blendShapeCount_, m->sharedMesh()->BlendShapeCount());
  for (int i = 0; i < count; ++i) {
    const uint8_t words = words_[static_cast<size_t>(i)];
    // Only this frame's animated value: a weight nothing rewrote already
    // holds last frame's product and would compound.
    if (!words || !m->AnimatedInFrame(i, frame)) continue;
    // Factors of several zones multiply together: a weight of 40 with mouth 1.5 and jaw 1.2 goes
    // to 60 and then 72. No cap is applied here.
    for (size_t w = 0; w < std::size(factors); ++w)
      if (words & (1u << w)) m->SetBlendShapeWeight(i, m->GetBlendShapeWeight(i) * factors[w]);
  }
}

}  // namespace characters
