#pragma once
// Cuts at random among the virtual cameras pointed at the dancers, holding
// each for a random time. A camera is on air while its object is active.
#include <vector>

#include "engine/anim/virtual_camera.h"
#include "engine/core/component.h"

namespace characters {

class BalleriniCameraController : public eng::Component {
 public:
  std::vector<eng::Ref<eng::VirtualCamera>> camere;
  float durataMinima = 2;
  float durataMassima = 5;

  void Cambia();
  int Corrente() const { return corrente_; }

 protected:
  void OnDesignerChanged() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int corrente_ = -1;
  float timer_ = 0;
};

}  // namespace characters
