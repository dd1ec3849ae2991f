#pragma once
// Scales the final weight of every blendshape whose multiplier (a per-shape
// override, else the face zone its name starts with) is not 1, clamped to
// `maximumWeight`; the last face component of the frame. Gives its writes
// back before the next animation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "characters/face_rig.h"
#include "engine/core/component.h"

namespace characters {

class BlendshapeMultipliers : public eng::Component, public eng::AnimationOverlay {
 public:
  struct ShapeMultiplier {
    std::string blendShape;
    float multiplier = 1;
    ShapeMultiplier() = default;
    ShapeMultiplier(std::string shape, float m) : blendShape(std::move(shape)), multiplier(m) {}
  };

  MeshList renderers;
  float mouth = 1;
  float visemes = 1;
  float jaw = 1;
  float brows = 1;
  float eyes = 1;
  float cheeks = 1;
  float nose = 1;
  std::vector<ShapeMultiplier> overrides;
  float maximumWeight = 100;

  float MultiplierFor(const std::string& shapeName) const;
  void RefreshBindings();
  // The meshes worked on, repeats not removed.
  std::vector<eng::SkinnedMesh*> Meshes() const;
  int ControlledShapeCount() const { return static_cast<int>(bindings_.size()); }

  void GiveBackWrites() override;

 protected:
  void OnDesignerChanged() override { dirty_ = true; }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Binding : OverlayWrite {
    float multiplier = 1;
  };
  std::vector<Binding> bindings_;
  bool dirty_ = true;
};

void from_json(const nlohmann::json& j, BlendshapeMultipliers::ShapeMultiplier& m);
void to_json(nlohmann::json& j, const BlendshapeMultipliers::ShapeMultiplier& m);

// Multiplies, on its own object's mesh, the weights the animation set this
// frame on shapes whose names contain a zone word, by that zone's factor.
class BlendshapeEmphasis : public eng::Component {
 public:
  float browEmphasis = 1;
  float eyeEmphasis = 1;
  float cheekEmphasis = 1;
  float noseEmphasis = 1;
  float mouthEmphasis = 1;
  float jawEmphasis = 1;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::SkinnedMesh> smr_;
  int blendShapeCount_ = 0;
  // Per blendshape, which zone words its name holds (bit i: word i). The
  // shared mesh never changes, so the names are read once.
  std::vector<uint8_t> words_;
};

}  // namespace characters
