#pragma once
// LampEmission: what the studio's emissive lamps (spotlights and sign
// letters) share: each writes a colour times its brightness into its
// renderer's emission through a per-renderer property block, so the shared
// material is never changed, and only when the brightness or the colour
// changed since the last write.
//
// The brightness is master x max(0, intensity) x strength. The master is that
// of the nearest LampMaster<Item> among the lamp's parents (the owner of its
// bank), handed down by reference when the lamp binds; without one it is 1.
// Lamps know their owner only through that interface.
#include <cstring>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace studio {

// The component whose master brightness the lamps of kind Item below it
// multiply in. The value lives as long as the component.
template <class Item>
class LampMaster {
 public:
  virtual const float& MasterIntensity() const = 0;

 protected:
  ~LampMaster() = default;
};

class LampEmission {
 public:
  // The id of "_EmissionColor", shared by every lamp.
  static int EmissionColorId();

  // On the lamp's enable: its renderer, the master it multiplies in (none:
  // 1) and a fresh property block.
  template <class Item>
  void Bind(eng::Component& lamp) {
    eng::Object* o = lamp.object();
    const LampMaster<Item>* owner = o->GetComponentInParent<LampMaster<Item>>();
    Bind(o->GetComponent<eng::Renderer>(), dynamic_cast<const eng::Component*>(owner),
         owner ? &owner->MasterIntensity() : nullptr);
  }
  // On the lamp's disable: the renderer shows its material's own emission again.
  void Release();
  eng::Renderer* renderer() const { return rend_.get(); }

  // Writes `color` x (master x max(0, intensity) x strength) when the factor
  // or the colour changed since the last write, or always on `force`. The
  // test is inline: every lamp runs it every frame.
  void Apply(bool force, float intensity, const eng::Color& color, float strength) {
    const float k = Factor(intensity);
    if (force || !SameBits(k, lastFactor_) || !SameBits(color, lastColor_)) Write(k, color, strength, force);
  }

 private:
  // The idle test compares as bytes: a word compare instead of float
  // compares, and a NaN left as it was counts as unchanged (a float compare
  // would see a change, and write, every frame).
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  void Bind(eng::Renderer* renderer, const eng::Component* owner, const float* master);
  float Factor(float intensity) const {
    return (owner_.get() ? *master_ : 1) * (intensity > 0 ? intensity : 0);
  }
  void Write(float k, const eng::Color& color, float strength, bool force);

  // What the per-frame test reads, together.
  float lastFactor_ = -1;
  eng::Color lastColor_{0, 0, 0, 0};
  eng::Ref<const eng::Component> owner_;
  const float* master_ = nullptr;  // the owner's, valid while it lives
  eng::Ref<eng::Renderer> rend_;
  eng::PropertyBlock block_;
  bool hasBlock_ = false;  // made on enable; until then nothing is written
};

}  // namespace studio
