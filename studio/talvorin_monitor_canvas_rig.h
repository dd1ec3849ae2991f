#pragma once
// TalvorinMonitorCanvasRig: the captions on the studio monitors. Each monitor
// is a canvas that its own camera renders into a texture shown on the
// screen. The rig writes one text on every caption label, announces a
// question category (centred in each label's container, fading in), and
// keeps the labels drifting diagonally inside their containers, bouncing
// off the sides. Outside play it re-renders the monitor cameras a few times
// a second so the monitors show the canvases as edited.
//
// Runs in the editor too; the fade and the drift run only in play.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect.h"
#include "studio/unshared.h"

namespace studio {

class TalvorinMonitorCanvasRig final : public eng::Component {
 public:
  // Settings
  std::string defaultLabelText;
  // Labels
  std::vector<eng::Ref<eng::Label>> labesCategoriaDomanda;
  float velocitaLabel = 120;
  bool muoviLabelAllAvvio = true;
  float durataFadeCategoria = 1.5f;
  // Elements
  std::vector<eng::Ref<eng::Camera>> monitorCameras;
  std::vector<eng::Ref<eng::Canvas>> monitorCanvases;
  std::vector<eng::Ref<eng::RenderTexture>> monitorTextures;

  void SetCategoriaDomanda(std::string categoria);
  void ImpostaTestoLabel(std::string testo);
  void ImpostaTestoLabel(int indice, const std::string& testo);
  void ResetCategoriaDomanda();
  void AvviaMovimentoLabel();
  void FermaMovimentoLabel();
  void RefreshMonitors();

  void CategoriaGeografia() { SetCategoriaDomanda("Geografia"); }
  void CategoriaStoria() { SetCategoriaDomanda("Stòria"); }
  void CategoriaArti() { SetCategoriaDomanda("Arti"); }
  void CategoriaLiteradura() { SetCategoriaDomanda("Literadura"); }
  void CategoriaCinema() { SetCategoriaDomanda("Cìnema"); }
  void CategoriaMusica() { SetCategoriaDomanda("Mùsica"); }
  void CategoriaCorpus() { SetCategoriaDomanda("Corpus"); }
  void CategoriaNatura() { SetCategoriaDomanda("Natura"); }
  void CategoriaChimica() { SetCategoriaDomanda("Chìmica"); }
  void CategoriaAstronomia() { SetCategoriaDomanda("Astrònomia"); }
  void CategoriaScientzia() { SetCategoriaDomanda("Scièntzia"); }
  void CategoriaMesuaras() { SetCategoriaDomanda("Mesuaras"); }
  void CategoriaSport() { SetCategoriaDomanda("Sport"); }
  void CategoriaCulturaPop() { SetCategoriaDomanda("Cultura pop"); }

  // State a test or tool may read.
  bool FadeInCorso() const { return run_->fadeCategoriaInCorso; }
  bool Drifting() const { return run_->drift.has_value(); }
  // The text extent of a label in its own space, scaled by its local scale.
  static eng::Rect LabelRect(const eng::Label& label);

  static void Describe(eng::TypeBuilder<TalvorinMonitorCanvasRig>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  eng::Routine CategoriaDomanda(std::string categoria);
  eng::Routine MuoviLabel(eng::Ref<eng::Label> label);
  void MostraCategoriaAlCentro(const std::string& testo, float alpha);
  void ImpostaAlphaLabel(float alpha);
  void SalvaTestiInspector();
  bool HasList() const { return !labesCategoriaDomanda.empty(); }

  struct Run {
    std::optional<std::vector<eng::RoutineHandle>> drift;
    eng::RoutineHandle fade;
    bool fadeCategoriaInCorso = false;
    std::optional<std::vector<std::string>> testiInspector;
    double nextRefresh = 0;
  };
  Unshared<Run> run_;
};

}  // namespace studio
