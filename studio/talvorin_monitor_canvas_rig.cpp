/*
 * Writes, fades and moves the caption labels of the studio monitors, and redraws the monitor
 * cameras while editing. In play, SetCategoriaDomanda stops any running fade and drift, then
 * starts a routine that centres the text, raises its opacity and finally starts the drift again.
 * The drift runs one routine per label, with the handles kept in run_ so that they can be stopped
 * together. The fade flag in run_ keeps the drift from starting while an announcement is still
 * fading in. Outside play no routine is started: text is placed at once and LateUpdate refreshes
 * the monitors on a timer.
 */
#include "studio/talvorin_monitor_canvas_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Label;
using eng::Rect;
using eng::Ref;
using eng::RectTransform;
using eng::Routine;
using eng::Vec2;

namespace {
float Smoothstep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 3 * x * x - 2 * x * x * x;
}

// The label's container: its parent's rectangle, when it has one.
RectTransform* ContainerOf(const Label& label) {
  eng::Object* parent = label.object()->Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// The result is relative to the label's own position, so callers add that position to compare it
// with the container. With x = -50, width 100 and a scale of -2, the edges become 100 and -100,
// giving x = -100 and width 200.
Rect TalvorinMonitorCanvasRig::LabelRect(const Label& label) {
  Rect box = label.TextBounds();
  // A label with no visible text has no usable bounds, so its layout rectangle stands in. Written
  // as a negated test, it also catches a size that is not a number.
  if (!(box.w > 0) || !(box.h > 0))
    if (RectTransform* rt = label.rectTransform()) box = rt->LocalRect();
  const eng::Vec3 s = label.object()->transform.localScale();
  const float x0 = box.x * s.x, x1 = box.Right() * s.x;
  const float y0 = box.y * s.y, y1 = box.Bottom() * s.y;
  // A negative scale mirrors the box; keep min below max.
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// ---- lifecycle -------------------------------------------------------------

void TalvorinMonitorCanvasRig::OnEnable() {
  // Zero makes the next refresh due at once, so the monitors are redrawn soon after enabling in
  // the editor.
  run_->nextRefresh = 0;
  if (!IsPlaying(*this)) return;
  // The authored texts are saved once, before the default text replaces them. Saving again on a
  // later enable would store whatever caption was showing by then.
  if (!run_->testiInspector) SalvaTestiInspector();
  if (!defaultLabelText.empty()) ImpostaTestoLabel(defaultLabelText);
  if (muoviLabelAllAvvio) AvviaMovimentoLabel();
}

void TalvorinMonitorCanvasRig::OnDisable() {
  FermaMovimentoLabel();
  // Stopped, not only forgotten: an orphaned fade would go on writing the
  // opacity and later clear the state of a newer fade.
  StopRoutine(run_->fade);
  run_->fadeCategoriaInCorso = false;
  // The fade may have been stopped halfway, which would leave the labels partly transparent.
  ImpostaAlphaLabel(1);
}

void TalvorinMonitorCanvasRig::LateUpdate() {
  if (IsPlaying(*this)) return;
  const double now = UnscaledClock(*this);
  if (now < run_->nextRefresh) return;
  // The unscaled clock limits the redraw to about five times a second, since each one renders
  // every usable monitor camera.
  run_->nextRefresh = now + 0.2;
  RefreshMonitors();
}

// ---- texts -----------------------------------------------------------------

void TalvorinMonitorCanvasRig::ImpostaTestoLabel(std::string testo) {
  for (auto& l : labesCategoriaDomanda)
    if (Label* label = l.get()) label->SetText(testo);
}

void TalvorinMonitorCanvasRig::ImpostaTestoLabel(int indice, const std::string& testo) {
  if (indice < 0 || indice >= static_cast<int>(labesCategoriaDomanda.size())) return;
  if (Label* label = labesCategoriaDomanda[static_cast<size_t>(indice)].get()) label->SetText(testo);
}

void TalvorinMonitorCanvasRig::ImpostaAlphaLabel(float alpha) {
  for (auto& l : labesCategoriaDomanda)
    if (Label* label = l.get()) label->color.a = alpha;
}

void TalvorinMonitorCanvasRig::SalvaTestiInspector() {
  std::vector<std::string> saved;
  // A missing label still gets an empty entry, so that index i of the saved texts stays matched to
  // index i of the list.
  for (auto& l : labesCategoriaDomanda) saved.push_back(l ? l->Text() : std::string());
  run_->testiInspector = std::move(saved);
}

void TalvorinMonitorCanvasRig::MostraCategoriaAlCentro(const std::string& testo, float alpha) {
  ImpostaAlphaLabel(alpha);
  ImpostaTestoLabel(testo);
  for (auto& l : labesCategoriaDomanda) {
    Label* label = l.get();
    RectTransform* container = label ? ContainerOf(*label) : nullptr;
    RectTransform* own = label ? label->rectTransform() : nullptr;
    if (!container || !own) continue;
    // LabelRect measures the text just below, so the mesh has to match the new caption first.
    label->ForceMeshUpdate();
    const Vec2 centre = container->LocalRect().Centre();
    const Vec2 box = LabelRect(*label).Centre();
    // Centres the visible text and not the label's pivot: with the container centre at (0, 0) and
    // the text centre at (12, -3), the label goes to (-12, 3).
    own->SetLocalPosition({centre.x - box.x, centre.y - box.y});
  }
}

// ---- category announcement -------------------------------------------------

void TalvorinMonitorCanvasRig::SetCategoriaDomanda(std::string categoria) {
  if (!HasList()) return;
  // Both routines write to the same labels, so they are stopped before the new caption is placed;
  // a drift left running would pull it off centre.
  StopRoutine(run_->fade);
  FermaMovimentoLabel();
  if (!IsPlaying(*this)) {
    MostraCategoriaAlCentro(categoria, 1);
    return;
  }
  run_->fade = StartRoutine(CategoriaDomanda(std::move(categoria)));
}

// The text is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine TalvorinMonitorCanvasRig::CategoriaDomanda(std::string categoria) {
  run_->fadeCategoriaInCorso = true;
  ImpostaTestoLabel(std::string());
  MostraCategoriaAlCentro(categoria, 0);
  float t = 0;
  // With a duration of 0 the loop is skipped, so nothing is divided by zero and the caption is
  // fully visible at once. With 1.5 seconds, t = 0.375 gives a ratio of 0.25 and an opacity of
  // 0.15625.
  while (t < durataFadeCategoria) {
    ImpostaAlphaLabel(Smoothstep(t / durataFadeCategoria));
    co_await eng::NextFrame();
    t += ScaledDeltaTime(*this);
  }
  ImpostaAlphaLabel(1);
  // The flag has to be cleared before AvviaMovimentoLabel, which returns without starting anything
  // while it is set.
  run_->fadeCategoriaInCorso = false;
  run_->fade.Reset();
  AvviaMovimentoLabel();
}

void TalvorinMonitorCanvasRig::ResetCategoriaDomanda() {
  if (!HasList()) return;
  StopRoutine(run_->fade);
  run_->fadeCategoriaInCorso = false;
  FermaMovimentoLabel();
  ImpostaAlphaLabel(1);
  // The default text wins over the saved ones; these come back only when no default is set and a
  // save was made in play.
  if (!defaultLabelText.empty()) {
    ImpostaTestoLabel(defaultLabelText);
  } else if (run_->testiInspector) {
    const auto& saved = *run_->testiInspector;
    // The list may have grown or shrunk since the save, so only the indices present in both are
    // restored.
    const size_t n = std::min(saved.size(), labesCategoriaDomanda.size());
    for (size_t i = 0; i < n; ++i)
      if (Label* label = labesCategoriaDomanda[i].get()) label->SetText(saved[i]);
  }
  AvviaMovimentoLabel();
}

// ---- drift -----------------------------------------------------------------

void TalvorinMonitorCanvasRig::AvviaMovimentoLabel() {
  // Calling this during a drift starts it over: the old routines end first, so no label is moved
  // by two at once, and each label draws a new direction.
  FermaMovimentoLabel();
  if (!IsPlaying(*this) || !HasList() || run_->fadeCategoriaInCorso) return;
  // The handles are sized before any routine starts, so each keeps the index of its label and an
  // empty list entry simply leaves an empty handle.
  run_->drift.emplace(labesCategoriaDomanda.size());
  for (size_t i = 0; i < labesCategoriaDomanda.size(); ++i)
    if (Label* label = labesCategoriaDomanda[i].get()) {
      eng::RoutineHandle h = StartRoutine(MuoviLabel(label));
      // The routine's first step may have ended it (no container); the
      // list may also have been dropped by then if it stopped the drift.
      if (run_->drift && i < run_->drift->size()) (*run_->drift)[i] = h;
    }
}

void TalvorinMonitorCanvasRig::FermaMovimentoLabel() {
  if (!run_->drift) return;
  for (auto& h : *run_->drift) StopRoutine(h);
  run_->drift.reset();
}

Routine TalvorinMonitorCanvasRig::MuoviLabel(Ref<Label> label) {
  // The label is used before the first check in the loop, so the caller must pass one that exists,
  // as AvviaMovimentoLabel does.
  Ref<RectTransform> own = label->rectTransform();
  Ref<RectTransform> container = ContainerOf(*label);
  if (!own || !container) co_return;
  Vec2 dir{RandomValue() < 0.5f ? -1.0f : 1.0f, 0};
  dir.y = RandomValue() < 0.5f ? -1.0f : 1.0f;
  // Scaling (±1, ±1) by the root of one half gives length 1, so velocitaLabel is the speed along
  // the diagonal: 120 means about 85 units per second on each axis.
  const float unit = std::sqrt(0.5f);
  dir = dir * unit;
  for (;;) {
    // Any of the three may be destroyed between frames, so they are tested again after every wait.
    if (!label || !own || !container) co_return;
    const Rect c = container->LocalRect();
    const Rect b = LabelRect(*label);
    const Vec2 p = own->LocalPosition();
    const float step = velocitaLabel * ScaledDeltaTime(*this);
    float x = p.x + dir.x * step, y = p.y + dir.y * step;
    // The label is pushed back by the overlap and sent inwards. With the container's left side at
    // -200, the text starting at -50 and x = -153, the text edge is at -203, so x becomes -150.
    // Setting the sign with fabs, instead of flipping it, keeps a label that still touches the
    // side from turning back into it.
    if (b.x + x <= c.x) {
      x += c.x - (b.x + x);
      dir.x = std::fabs(dir.x);
    } else if (b.x + b.w + x >= c.x + c.w) {
      x -= (b.x + b.w + x) - (c.x + c.w);
      dir.x = -std::fabs(dir.x);
    }
    if (b.y + y <= c.y) {
      y += c.y - (b.y + y);
      dir.y = std::fabs(dir.y);
    } else if (b.y + b.h + y >= c.y + c.h) {
      y -= (b.y + b.h + y) - (c.y + c.h);
      dir.y = -std::fabs(dir.y);
    }
    // What SetLocalPosition does, with the position already read: every
    // read walks the rectangles up to the canvas.
    own->anchoredPosition = own->anchoredPosition + (Vec2{x, y} - p);
    co_await eng::NextFrame();
  }
}

// ---- monitors --------------------------------------------------------------

void TalvorinMonitorCanvasRig::RefreshMonitors() {
  // Pending layout and text changes are applied first, so that the cameras below draw the canvases
  // as they are now.
  eng::Canvas::ForceUpdateCanvases(engine());
  for (auto& c : monitorCameras) {
    eng::Camera* camera = c.get();
    if (!camera || !camera->targetTexture || !camera->object()->ActiveInHierarchy()) continue;
    camera->RenderOnce();
  }
}

void TalvorinMonitorCanvasRig::Describe(eng::TypeBuilder<TalvorinMonitorCanvasRig>& t) {
  using C = TalvorinMonitorCanvasRig;
  // RunsInEditor matters to LateUpdate, whose work is done only outside play. ImpostaTestoLabel
  // has two overloads, so the cast below picks the one that writes to all labels.
  t.RunsInEditor()
      .Field("defaultLabelText", &C::defaultLabelText, "Settings")
      .Field("labesCategoriaDomanda", &C::labesCategoriaDomanda, "Labels")
      .Field("velocitaLabel", &C::velocitaLabel, "Labels")
      .Tooltip("Velocità delle scritte, in unità del contenitore al secondo")
      .Field("muoviLabelAllAvvio", &C::muoviLabelAllAvvio, "Labels")
      .Tooltip("Avvia il movimento delle scritte quando parte il Play")
      .Field("durataFadeCategoria", &C::durataFadeCategoria, "Labels")
      .Tooltip("Durata del fade in della categoria, in secondi")
      .Field("monitorCameras", &C::monitorCameras, "Elements")
      .Field("monitorCanvases", &C::monitorCanvases, "Elements")
      .Field("monitorTextures", &C::monitorTextures, "Elements")
      .Op("SetCategoriaDomanda", &C::SetCategoriaDomanda)
      .Op("ImpostaTestoLabel", static_cast<void (C::*)(std::string)>(&C::ImpostaTestoLabel))
      .Op("ResetCategoriaDomanda", &C::ResetCategoriaDomanda)
      .Op("AvviaMovimentoLabel", &C::AvviaMovimentoLabel)
      .Op("FermaMovimentoLabel", &C::FermaMovimentoLabel)
      .Op("RefreshMonitors", &C::RefreshMonitors)
      .Op("CategoriaGeografia", &C::CategoriaGeografia)
      .Op("CategoriaStoria", &C::CategoriaStoria)
      .Op("CategoriaArti", &C::CategoriaArti)
      .Op("CategoriaLiteradura", &C::CategoriaLiteradura)
      .Op("CategoriaCinema", &C::CategoriaCinema)
      .Op("CategoriaMusica", &C::CategoriaMusica)
      .Op("CategoriaCorpus", &C::CategoriaCorpus)
      .Op("CategoriaNatura", &C::CategoriaNatura)
      .Op("CategoriaChimica", &C::CategoriaChimica)
      .Op("CategoriaAstronomia", &C::CategoriaAstronomia)
      .Op("CategoriaScientzia", &C::CategoriaScientzia)
      .Op("CategoriaMesuaras", &C::CategoriaMesuaras)
      .Op("CategoriaSport", &C::CategoriaSport)
      .Op("CategoriaCulturaPop", &C::CategoriaCulturaPop)
      .Menu("Avvia movimento label", &C::AvviaMovimentoLabel)
      .Menu("Ferma movimento label", &C::FermaMovimentoLabel)
      .Menu("Aggiorna monitor", &C::RefreshMonitors);
}

QS_COMPONENT(TalvorinMonitorCanvasRig, "TalvorinMonitorCanvasRig") { TalvorinMonitorCanvasRig::Describe(t); }

}  // namespace studio
