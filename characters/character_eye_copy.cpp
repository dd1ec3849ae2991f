/*
 * Makes one eye's gaze follow the other, bone and blendshapes alike. Enabling the component or
 * editing it in the designer only sets dirty_, and the next LateUpdate calls Aggiorna before it
 * copies anything. Aggiorna fills the empty bone references and stores the shape indices of each
 * gaze pair in coppie_, so the frame loop compares no names. Pairs are kept as left and right, not
 * as from and to, so a change of `sorgente` reverses the copy without a new search.
 */
#include "characters/character_eye_copy.h"

#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(CharacterEyeCopy, "CharacterEyeCopy") {
  // Runs before the emotions and the lip syncs, so what they write in this frame is not mirrored.
  t.Order(900)
      .Field("sorgente", &CharacterEyeCopy::sorgente)
      .Tooltip("L'occhio buono, da cui leggere: l'altro lo copia.")
      .Field("copiaRotazione", &CharacterEyeCopy::copiaRotazione)
      .Tooltip("Copia la rotazione dell'osso dell'occhio.")
      .Field("copiaBlendshape", &CharacterEyeCopy::copiaBlendshape)
      .Tooltip("Copia i pesi delle blendshape di sguardo.")
      .Field("occhioSinistro", &CharacterEyeCopy::occhioSinistro, "Riferimenti (vuoti = automatici)")
      .Tooltip("Vuoto: preso dall'Animator umanoide nei figli.")
      .Field("occhioDestro", &CharacterEyeCopy::occhioDestro, "Riferimenti (vuoti = automatici)")
      .Tooltip("Vuoto: preso dall'Animator umanoide nei figli.")
      .Field("renderers", &CharacterEyeCopy::renderers, "Riferimenti (vuoti = automatici)")
      .Tooltip("Vuoto: tutte le mesh nei figli, anche inattive, che hanno le blendshape di sguardo.")
      .Op("Aggiorna", &CharacterEyeCopy::Aggiorna)
      .Menu("Aggiorna riferimenti", &CharacterEyeCopy::Aggiorna);
}

namespace {
// A pair of different prefixes carries the side itself; equal prefixes mean that the side is a
// suffix, which Partner handles apart.
struct Scheme {
  const char* sinistro;
  const char* destro;
};
constexpr Scheme kPrefissi[] = {
    {"Left_Eyeball_Look_", "Right_Eyeball_Look_"},
    {"Eye_L_Look_", "Eye_R_Look_"},
    {"eyeLook", "eyeLook"},
};
}  // namespace

// Matching is case-sensitive. "Eye_L_Look_Up" gives "Eye_R_Look_Up", while a right-side name gives
// the empty text, so a pair is not entered a second time from its other end.
std::string CharacterEyeCopy::Partner(const std::string& n) {
  for (const Scheme& s : kPrefissi) {
    const std::string left = s.sinistro, right = s.destro;
    if (left != right) {
      if (n.starts_with(left)) return right + n.substr(left.size());
      continue;
    }
    // The size test keeps the length passed to substr from wrapping below zero.
    if (n.starts_with(left) && n.ends_with("Left") && n.size() >= left.size() + 4) {
      std::string middle = n.substr(left.size(), n.size() - left.size() - 4);
      // In and Out are relative to the nose, so eyes looking the same way need opposite words:
      // "eyeLookInLeft" pairs with "eyeLookOutRight", but "eyeLookUpLeft" with "eyeLookUpRight".
      if (middle == "In") middle = "Out";
      else if (middle == "Out") middle = "In";
      return left + middle + "Right";
    }
  }
  return {};
}

void CharacterEyeCopy::Aggiorna() {
  dirty_ = false;
  // Only empty references are filled, so a bone assigned by hand wins over the animator's.
  if (auto* animator = object()->GetComponentInChildren<eng::Animator>(true); animator && animator->IsHuman()) {
    if (!occhioSinistro) occhioSinistro = eng::Ref<eng::Object>(animator->GetBoneTransform(eng::HumanBone::LeftEye));
    if (!occhioDestro) occhioDestro = eng::Ref<eng::Object>(animator->GetBoneTransform(eng::HumanBone::RightEye));
  }
  coppie_.clear();
  for (eng::SkinnedMesh* m : FindFaceMeshes(*this, renderers, /*dropRepeats=*/false)) {
    const auto& mesh = *m->sharedMesh();
    std::unordered_map<std::string, int> index;
    std::vector<std::string> order;
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
      const std::string n(ShapeName(mesh.GetBlendShapeName(i)));
      // When two shapes share a short name the later index wins, but the name is listed once, at
      // its first position.
      if (index.insert_or_assign(n, i).second) order.push_back(n);
    }
    for (const std::string& n : order) {
      const std::string p = Partner(n);
      // A left shape whose partner is not on the same mesh is skipped.
      auto it = p.empty() ? index.end() : index.find(p);
      if (it != index.end()) coppie_.push_back({eng::Ref<eng::SkinnedMesh>(m), index[n], it->second});
    }
  }
}

void CharacterEyeCopy::LateUpdate() {
  if (dirty_) Aggiorna();
  const bool fromLeft = sorgente == Occhio::Sinistro;
  if (copiaRotazione && occhioSinistro && occhioDestro) {
    eng::Object* from = fromLeft ? occhioSinistro.get() : occhioDestro.get();
    eng::Object* to = fromLeft ? occhioDestro.get() : occhioSinistro.get();
    to->transform.SetLocalRotation(from->transform.localRotation());
  }
  if (!copiaBlendshape) return;
  for (auto& c : coppie_) {
    eng::SkinnedMesh* m = c.renderer.get();
    if (!m) continue;
    if (fromLeft) m->SetBlendShapeWeight(c.destro, m->GetBlendShapeWeight(c.sinistro));
    else m->SetBlendShapeWeight(c.sinistro, m->GetBlendShapeWeight(c.destro));
  }
}

}  // namespace characters
