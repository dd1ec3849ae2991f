/*
 * Runs one clap routine per dancer and keeps the handles in running_ so that they can be stopped
 * together. StartClap replaces any running routines with new ones; StopClap ends them and puts the
 * animators back to normal speed with the clap parameter off. Clap sets the parameter and the
 * random speed, then either redraws the speed in a loop or waits for a single clap to finish.
 */
#include "characters/ballerini_controller.h"

#include "characters/face_rig.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(BalleriniController, "BalleriniController") {
  t.Field("animators", &BalleriniController::animators)
      .Tooltip("Vuoto: prende tutti gli Animator sotto questo oggetto.")
      .Field("clapBool", &BalleriniController::clapBool)
      .Field("clapState", &BalleriniController::clapState)
      .Field("layer", &BalleriniController::layer)
      .Field("startDelay", &BalleriniController::startDelay, "Variazioni casuali")
      .Tooltip("Ritardo casuale (secondi) prima di iniziare ad applaudire.")
      .Field("speed", &BalleriniController::speed, "Variazioni casuali")
      .Field("speedChangeInterval", &BalleriniController::speedChangeInterval, "Variazioni casuali")
      .Tooltip("Ogni quanti secondi (casuali) la velocità viene leggermente cambiata. 0 = mai.")
      .Field("clapOnEnable", &BalleriniController::clapOnEnable, "Comportamento")
      .Tooltip("Applaudono appena l'oggetto viene attivato.")
      .Field("loop", &BalleriniController::loop, "Comportamento")
      .Tooltip("Se attivo applaudono in loop finché l'oggetto resta attivo, altrimenti un solo applauso.")
      .Op("StartClap", &BalleriniController::StartClap)
      .Op("StopClap", &BalleriniController::StopClap);
}

void BalleriniController::Awake() {
  if (animators.empty())
    for (eng::Animator* a : object()->GetComponentsInChildren<eng::Animator>(true))
      animators.push_back(eng::Ref<eng::Animator>(a));
  // The names are fixed here; changing clapBool or clapState afterwards does not affect the
  // routines.
  resolvedBool_ = clapBool;
  resolvedState_ = clapState;
}

void BalleriniController::OnEnable() {
  if (clapOnEnable) StartClap();
}

void BalleriniController::OnDisable() { StopClap(); }

void BalleriniController::StopRunning() {
  for (auto& h : running_) StopRoutine(h);
  running_.clear();
}

void BalleriniController::StartClap() {
  // Without this a second call would leave two routines driving the same animator.
  StopRunning();
  for (auto& a : animators)
    if (a) running_.push_back(StartRoutine(Clap(a)));
}

void BalleriniController::StopClap() {
  StopRunning();
  for (auto& ref : animators) {
    eng::Animator* a = ref.get();
    if (!a) continue;
    a->SetSpeed(1);
    // The speed is reset even on an inactive animator, while the parameter is written only to one
    // that is active and enabled.
    if (a->IsActiveAndEnabled()) a->SetBool(resolvedBool_, false);
  }
}

bool BalleriniController::InClapState(const eng::Animator& a) const {
  if (!a.IsActiveAndEnabled()) return false;
  // During a transition the state being entered counts, so a dancer blending out of the clap is
  // already reported as outside it.
  const std::string state = a.IsInTransition(layer) ? a.NextStateName(layer) : a.CurrentStateName(layer);
  return ShapeName(state) == resolvedState_;
}

// Every wait is followed by a check of the animator: a dancer destroyed
// meanwhile ends its routine.
eng::Routine BalleriniController::Clap(eng::Ref<eng::Animator> animator) {
  animator->SetBool(resolvedBool_, false);
  co_await eng::Seconds(eng::Random::Range(startDelay.x, startDelay.y));
  if (!animator) co_return;
  animator->SetSpeed(eng::Random::Range(speed.x, speed.y));
  animator->SetBool(resolvedBool_, true);
  if (loop) {
    // With no interval the routine ends but the parameter stays on, so the dancer claps at its
    // first speed until StopClap.
    if (speedChangeInterval.y <= 0) co_return;
    for (;;) {
      co_await eng::Seconds(eng::Random::Range(speedChangeInterval.x, speedChangeInterval.y));
      if (!animator) co_return;
      animator->SetSpeed(eng::Random::Range(speed.x, speed.y));
    }
  }
  // The clap state may take some frames to begin, or never begin if the names do not match the
  // animator. The wait therefore gives up after one second of scaled time, about 60 frames at 60
  // fps.
  float budget = 1;
  while (!InClapState(*animator)) {
    budget -= ScaledDt(*this);
    if (budget <= 0) break;
    co_await eng::NextFrame();
    if (!animator) co_return;
  }
  // Turned off while the clap is still playing, so that the state can end without being asked for
  // again. The speed goes back to 1 only once the state is left, keeping the drawn speed for the
  // whole clap.
  animator->SetBool(resolvedBool_, false);
  while (InClapState(*animator)) {
    co_await eng::NextFrame();
    if (!animator) co_return;
  }
  animator->SetSpeed(1);
}

}  // namespace characters
