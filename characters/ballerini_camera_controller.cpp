/*
 * Keeps one of the listed cameras active and switches when a countdown ends. OnEnable makes the
 * first cut through Cambia, which also draws the next holding time; Update counts that time down
 * and calls Cambia again. OnDisable switches every listed camera off and forgets the current one.
 */
#include "characters/ballerini_camera_controller.h"

#include <algorithm>

#include "characters/face_rig.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(BalleriniCameraController, "BalleriniCameraController") {
  t.Field("camere", &BalleriniCameraController::camere)
      .Tooltip("Camere fra cui scegliere.")
      .Field("durataMinima", &BalleriniCameraController::durataMinima, "Tempi")
      .Tooltip("Secondi minimi e massimi su ogni camera prima di cambiare.")
      .Min(0.1)
      .Field("durataMassima", &BalleriniCameraController::durataMassima, "Tempi")
      .Min(0.1)
      .Op("Cambia", &BalleriniCameraController::Cambia);
}

void BalleriniCameraController::OnEnable() {
  corrente_ = -1;
  if (camere.empty()) {
    eng::Log::Warning("[BalleriniCameraController] Nessuna camera da usare: riempi la lista Camere.", object());
    return;
  }
  Cambia();
}

void BalleriniCameraController::OnDisable() {
  for (auto& c : camere)
    if (c) c->object()->SetActive(false);
  corrente_ = -1;
}

void BalleriniCameraController::OnDesignerChanged() {
  // Raising the maximum keeps the pair ordered for the random draw in Cambia.
  if (durataMinima > durataMassima) durataMassima = durataMinima;
}

void BalleriniCameraController::Update() {
  if (camere.empty()) return;
  timer_ -= ScaledDt(*this);
  if (timer_ <= 0) Cambia();
}

// Only cameras that exist are drawn, so a missing entry never leaves the
// dancers without a camera on air.
void BalleriniCameraController::Cambia() {
  std::vector<int> present;
  for (size_t i = 0; i < camere.size(); ++i)
    if (camere[i]) present.push_back(static_cast<int>(i));
  if (present.empty()) return;
  const int n = static_cast<int>(present.size());
  // The current camera is not found after enabling, when corrente_ is -1, or when its entry has
  // gone empty; the draw is then among all present cameras.
  auto onAir = std::find(present.begin(), present.end(), corrente_);
  int pick;
  if (n == 1) {
    pick = present[0];
  } else if (onAir == present.end()) {
    pick = present[static_cast<size_t>(eng::Random::Range(0, n))];
  } else {
    const int at = static_cast<int>(onAir - present.begin());
    // Draws from one place fewer and steps over the current camera, so a cut never repeats it.
    // With present {0, 2, 5} and camera 2 on air, at is 1 and r is 0 or 1: 0 picks camera 0, while
    // 1 becomes 2 and picks camera 5.
    int r = eng::Random::Range(0, n - 1);
    if (r >= at) ++r;
    pick = present[static_cast<size_t>(r)];
  }
  corrente_ = pick;
  // The new camera goes on before the others go off, so there is no moment with none active.
  camere[static_cast<size_t>(pick)]->object()->SetActive(true);
  for (size_t i = 0; i < camere.size(); ++i)
    if (static_cast<int>(i) != pick && camere[i]) camere[i]->object()->SetActive(false);
  timer_ = eng::Random::Range(durataMinima, durataMassima);
}

}  // namespace characters
