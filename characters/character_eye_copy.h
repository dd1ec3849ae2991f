#pragma once
// Makes both eyes follow the good one: after the animation it copies the good
// eye bone's local rotation onto the other eye bone, and each gaze blendshape
// of the good side onto its partner on the other side.
#include <string>
#include <vector>

#include "characters/face_rig.h"
#include "engine/core/component.h"
#include "engine/core/enum_range.h"

namespace eng {
class Object;
}

namespace characters {

class CharacterEyeCopy : public eng::Component {
 public:
  enum class Occhio { Sinistro = 0, Destro = 1 };

  Occhio sorgente = Occhio::Sinistro;
  bool copiaRotazione = true;
  bool copiaBlendshape = true;
  eng::Ref<eng::Object> occhioSinistro;
  eng::Ref<eng::Object> occhioDestro;
  MeshList renderers;

  void Aggiorna();
  int CoppieBlendshape() const { return static_cast<int>(coppie_.size()); }

  // The right-side partner of a left gaze shape's short name; empty when the
  // name is not a left gaze shape of any naming scheme.
  static std::string Partner(const std::string& name);

 protected:
  void OnDesignerChanged() override { dirty_ = true; }
  void OnEnable() override { dirty_ = true; }
  void LateUpdate() override;

 private:
  struct Coppia {
    eng::Ref<eng::SkinnedMesh> renderer;
    int sinistro = -1;
    int destro = -1;
  };
  std::vector<Coppia> coppie_;
  bool dirty_ = true;
};

QS_ENUM_RANGE(CharacterEyeCopy::Occhio, Sinistro, Destro)

}  // namespace characters
