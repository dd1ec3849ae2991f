#pragma once
// RegiaController: the director of a TV-episode scene. It sits beside the
// episode's TimelinePlayer and starts it `ritardoAvvio` seconds of game time
// after the scene starts (or when AvviaPuntata is called), tells listeners
// that an episode started and ended, and says whether the running episode is
// being recorded. Whatever stops the timeline ends the episode: the scene's
// EpisodioController closes its quiz game, PuntataTerminata is raised, and
// only then Registrando goes back to false. A start the player refuses (it
// has no timeline) warns and leaves the director idle.
//
// The two events are class-level and may be subscribed to from any thread.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/static_event.h"
#include "engine/core/routine.h"
#include "flow/episodio.h"

namespace eng {
class CanvasGroup;
class Scene;
class TimelineAsset;
class TimelinePlayer;
}  // namespace eng

namespace direction {

class RegiaController : public eng::Component {
 public:
  // Info
  flow::EpisodioRef episodio;
  // Contenuto
  std::vector<std::shared_ptr<const eng::TimelineAsset>> timelineFasi;
  std::vector<std::shared_ptr<const eng::TimelineAsset>> timelineStacchiBallerini;
  // Elementi
  eng::Ref<eng::CanvasGroup> fadePanel;
  // Avvio
  bool avviaAllaPartenza = true;
  float ritardoAvvio = 1;  // seconds, 0 or more

  static eng::StaticEvent<RegiaController&> PuntataAvviata;
  static eng::StaticEvent<RegiaController&> PuntataTerminata;

  // Starts the episode's timeline; `registra` asks for the run to be recorded.
  void AvviaPuntata(bool registra = false);
  // True while an episode started with recording requested is running.
  bool Registrando() const { return registrando_; }
  // The timeline player on this object, as found when the director was made.
  eng::TimelinePlayer* Player() const;
  // An episode runs: from a start that played the timeline to its stop.
  bool EpisodeRunning() const { return puntataInCorso; }
  // The automatic start is waiting out `ritardoAvvio`.
  bool StartPending() const { return static_cast<bool>(avvioRitardato); }
  // The first director of `scene` (roots in order, inactive objects too), or null.
  static RegiaController* FindIn(eng::Scene& scene);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine AvviaDopoRitardo();
  void OnTimelineStopped(eng::TimelinePlayer& player);
  void Unhook();

  eng::Ref<eng::TimelinePlayer> playableDirector;
  eng::RoutineHandle avvioRitardato;
  bool puntataInCorso = false;
  bool registrando_ = false;
  // The stopped notification this director listens to, while it does.
  eng::Ref<eng::TimelinePlayer> hooked_;
  eng::Connection stoppedListener_;
};

}  // namespace direction
