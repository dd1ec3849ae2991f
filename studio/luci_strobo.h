#pragma once
// LuciStrobo: makes a list of scene lights flash like strobes while it is
// enabled (in play): flashes per second, the lit part of each flash, flashes
// skipped at random, a phase per light or all together, and a colour per
// flash in sequence, at random or from a turning hue. It saves each light's
// own state when enabled and gives it back when disabled.
//
// Each saved state holds its light, so a list that is reordered, shrunk or
// given other lights during play gives every light back its own state and
// starts over, never leaving a light dark or handing it another's state.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/light.h"
#include "studio/unshared.h"
#include "engine/core/enum_range.h"

namespace studio {

class LuciStrobo : public eng::Component {
 public:
  enum class ModalitaColore : int { Sequenza = 0, Casuale = 1, ArcobalenoContinuo = 2 };

  std::vector<eng::Ref<eng::Light>> luci;
  // Ritmo
  float lampiAlSecondo = 8;
  float durataAccesa = 0.4f;
  bool sfasate = false;
  float lampiSaltati = 0;
  // Luce
  float intensita = 8;
  float intensitaSpenta = 0;
  // Colore
  ModalitaColore modalitaColore = ModalitaColore::Sequenza;
  std::vector<eng::Color> colori{{1, 0.1f, 0.6f, 1}, {0.1f, 0.6f, 1, 1}, {1, 0.85f, 0.1f, 1},
                                 {0.3f, 1, 0.3f, 1}, {0.7f, 0.2f, 1, 1}, {1, 1, 1, 1}};
  float velocitaArcobaleno = 0.5f;

  // Puts back the saved state of the lights.
  void Ripristina();

  static void Describe(eng::TypeBuilder<LuciStrobo>& t);

 protected:
  void OnEnable() override { Inizia(); }
  void Update() override;
  void OnDisable() override { Ripristina(); }

 private:
  struct Stato {
    eng::Ref<eng::Light> light;  // the light this state belongs to
    bool enabled = false;
    float intensity = 0;
    eng::Color color;
    bool salvato = false;
  };
  struct Voce {
    Stato saved;
    long long ultimoLampo = -1;
    bool lampoAttivo = false;
    int indiceColore = 0;
    float fase = 0;
  };
  void Inizia();
  bool ListaCambiata() const;
  int ProssimoColore(int current) const;
  eng::Color ColoreAttuale(size_t i) const;

  struct Run {
    std::vector<Voce> voci;
    double tempo = 0;
  };
  Unshared<Run> run_;
};

QS_ENUM_RANGE(LuciStrobo::ModalitaColore, Sequenza, ArcobalenoContinuo)

}  // namespace studio
