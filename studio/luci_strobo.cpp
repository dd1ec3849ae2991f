/*
 * Flashes a list of lights by writing their enabled state, intensity and colour every frame.
 * Inizia saves each light's own values and gives it a phase and a first colour index; Update then
 * derives the flash from the shared clock, and Ripristina puts the saved values back. Entries of
 * luci and run_->voci match by index, so a changed list must restart the run before anything is
 * indexed.
 */
#include "studio/luci_strobo.h"

#include <algorithm>
#include <cmath>

#include "studio/studio_time.h"

namespace studio {

using eng::Color;
using eng::Light;

// Takes the lights' present values as the ones to restore, so they must not be showing strobe
// values when this runs.
void LuciStrobo::Inizia() {
  run_->voci.assign(luci.size(), Voce{});
  run_->tempo = 0;
  for (size_t i = 0; i < luci.size(); ++i) {
    Voce& v = run_->voci[i];
    v.indiceColore = static_cast<int>(i);
    v.fase = sfasate ? RandomValue() : 0;  // drawn for missing lights too
    if (Light* light = luci[i].get()) {
      v.saved = {light, light->enabled(), light->intensity, light->color, true};
    }
  }
}

bool LuciStrobo::ListaCambiata() const {
  if (luci.size() != run_->voci.size()) return true;
  for (size_t i = 0; i < luci.size(); ++i)
    if (luci[i].get() != run_->voci[i].saved.light.get()) return true;
  return false;
}

void LuciStrobo::Ripristina() {
  for (Voce& v : run_->voci) {
    Light* light = v.saved.light.get();
    if (!light || !v.saved.salvato) continue;
    light->SetEnabled(v.saved.enabled);
    light->intensity = v.saved.intensity;
    light->color = v.saved.color;
  }
}

void LuciStrobo::Update() {
  // An emptied list with entries still saved goes on, so that the old lights are restored.
  if (luci.empty() && run_->voci.empty()) return;
  if (ListaCambiata()) {
    // Restoring first keeps a light that stays in the list from having its strobe values saved as
    // its own.
    Ripristina();
    Inizia();
  }
  run_->tempo += ScaledDeltaTime(*this);
  for (size_t i = 0; i < luci.size(); ++i) {
    Light* light = luci[i].get();
    if (!light) continue;
    Voce& v = run_->voci[i];
    // The whole part of x numbers the flash and the fraction is the position within it. At 10
    // flashes per second, 0.32 s and phase 0, x is 3.2: flash 3, lit if durataAccesa is above 0.2.
    const double x = lampiAlSecondo * run_->tempo + v.fase;
    const double k = std::floor(x);
    if (static_cast<long long>(k) != v.ultimoLampo) {
      // One new flash per frame, however many a long frame passed over.
      v.ultimoLampo = static_cast<long long>(k);
      v.lampoAttivo = RandomValue() >= lampiSaltati;
      // A skipped flash does not use up a colour.
      if (v.lampoAttivo) v.indiceColore = ProssimoColore(v.indiceColore);
    }
    if (v.lampoAttivo && x - k < durataAccesa) {
      light->SetEnabled(true);
      light->intensity = intensita;
    } else {
      light->SetEnabled(intensitaSpenta > 0);
      light->intensity = intensitaSpenta;
    }
    light->color = ColoreAttuale(i);
  }
}

int LuciStrobo::ProssimoColore(int current) const {
  const int m = static_cast<int>(colori.size());
  if (m == 0) return 0;
  if (modalitaColore == ModalitaColore::Casuale) {
    if (m == 1) return 0;
    // Draws among the other colours and steps over the current one: with 4 colours and current 1,
    // draws 0, 1, 2 give 0, 2, 3.
    const int r = RandomRange(0, m - 1);  // 0 .. m - 2
    return r >= ((current % m) + m) % m ? r + 1 : r;
  }
  return (current + 1) % m;
}

Color LuciStrobo::ColoreAttuale(size_t i) const {
  if (modalitaColore == ModalitaColore::ArcobalenoContinuo) {
    const double n = std::max<double>(1, static_cast<double>(luci.size()));
    // Spreads the lights over one colour turn: four lights sit 0.25 apart.
    const double turn = velocitaArcobaleno * run_->tempo + static_cast<double>(i) / n;
    const float h = std::clamp(static_cast<float>(turn - std::floor(turn)), 0.0f, 1.0f);
    Color c = Color::HSVToRGB(h, 1, 1);
    c.a = 1;
    return c;
  }
  const int m = static_cast<int>(colori.size());
  if (m == 0) return {1, 1, 1, 1};
  // Wrapped at each read, since the index starts as the light's position and colori may shrink.
  const int idx = run_->voci[i].indiceColore % m;
  return colori[static_cast<size_t>(idx < 0 ? idx + m : idx)];
}

void LuciStrobo::Describe(eng::TypeBuilder<LuciStrobo>& t) {
  using C = LuciStrobo;
  t.Field("luci", &C::luci)
      .Tooltip("Luci da far lampeggiare. Possono stare in qualsiasi punto della scena.")
      .Field("lampiAlSecondo", &C::lampiAlSecondo, "Ritmo")
      .Tooltip("Lampi al secondo.")
      .Range(0.5, 30)
      .Field("durataAccesa", &C::durataAccesa, "Ritmo")
      .Tooltip("Parte di ogni lampo in cui la luce resta accesa (0.5 = metà acceso, metà spento).")
      .Range(0.05, 1)
      .Field("sfasate", &C::sfasate, "Ritmo")
      .Tooltip("Ogni luce lampeggia per conto suo invece che tutte insieme.")
      .Field("lampiSaltati", &C::lampiSaltati, "Ritmo")
      .Tooltip("Probabilità che un lampo venga saltato: rende il ritmo meno meccanico.")
      .Range(0, 0.9)
      .Field("intensita", &C::intensita, "Luce")
      .Min(0)
      .Field("intensitaSpenta", &C::intensitaSpenta, "Luce")
      .Tooltip("Intensità tra un lampo e l'altro: 0 = spenta del tutto.")
      .Min(0)
      .Field("modalitaColore", &C::modalitaColore, "Colore")
      .Field("colori", &C::colori, "Colore")
      .Field("velocitaArcobaleno", &C::velocitaArcobaleno, "Colore")
      .Tooltip("Arcobaleno continuo: giri di colore al secondo.")
      .Min(0)
      .Op("Ripristina", &C::Ripristina);
}

QS_COMPONENT(LuciStrobo, "LuciStrobo") { LuciStrobo::Describe(t); }

}  // namespace studio
