#pragma once
// TimelinePlayer: plays a timeline asset on the scene, each track bound to an
// object of the scene.
//
//   signal      each signal calls a public operation of a component on the
//               bound object (through the reflection registry) once, when
//               the playhead passes its time; a missing object, component
//               or operation is one warning naming the timeline, the track
//               and the time
//   audio       the clips under the playhead sound through the bound
//               object's AudioSource (its filters hear them), without
//               touching the source's own clip, playing state or time
//   animation   curves write numeric designer fields of components on or
//               below the bound object, found when the track is bound (and
//               again when the object goes or moves); a curve that names
//               nothing is one warning naming the file and the curve. Each
//               written component gets its after-the-animation hook at the
//               end of the frame's animation phase
//   activation  the bound object is active while a clip covers the playhead
//
// A warning that would repeat (the same fault of one track at every signal)
// is said once.
// Time is scaled game time, advanced in the frame's timeline phase. At the
// end the player stops, or wraps to 0 when `loop` is set. `stopped` is raised
// on every Stop() of a playing or paused player and at the end, never inside
// Play() and never while its scene goes down. A muted track does nothing.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/timeline/timeline_asset.h"

namespace eng {

class AudioSource;
struct FieldInfo;

// A track's object, by track name.
struct TimelineBinding {
  std::string track;
  Ref<Object> target;
};

class TimelinePlayer : public Component {
 public:
  enum class State { Stopped, Playing, Paused };

  std::shared_ptr<const TimelineAsset> timeline;
  std::vector<TimelineBinding> bindings;
  bool playOnAwake = false;  // start when first enabled
  bool loop = false;         // wrap at the end instead of stopping

  ~TimelinePlayer() override;

  // From the start when stopped; from where it is when paused.
  void Play();
  void Pause();
  // Back to 0; raises `stopped` when it was playing or paused.
  void Stop();

  State state() const { return state_; }
  bool IsPlaying() const { return state_ == State::Playing; }
  // The playhead, in seconds.
  double time() const { return time_; }
  const TimelineAsset* PlayableAsset() const { return timeline.get(); }
  // The object bound to the track named `track`, or null.
  Object* GetBinding(const std::string& track) const;
  void SetBinding(const std::string& track, Object* target);

  // Raised with this player; listeners may remove themselves while it runs.
  Signal<TimelinePlayer&> stopped;

  // One frame of the timeline phase: moves the playhead by `dt` seconds and
  // plays what it passes.
  void Advance(double dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What an animation curve writes: found when its track is bound.
  struct CurveTarget {
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    bool warned = false;  // why it is not found has been said
  };
  // The curves of one animation track, per clip, and the object they were found below.
  struct TrackTargets {
    Ref<Object> boundTo;
    std::vector<std::vector<CurveTarget>> clips;
  };
  struct CurveIndex {
    size_t track, clip, curve;
  };

  void BindTimeline();
  void Evaluate();
  void FireSignals(double from, double to, bool includeFrom);
  void FireSignal(size_t trackIndex, const TimelineTrack& track, const TimelineSignal& signal);
  void ApplyActivation(const TimelineTrack& track, Object* target);
  void ApplyAnimation(size_t trackIndex, const TimelineTrack& track, Object* target);
  TrackTargets& BindTrack(size_t trackIndex, const TimelineTrack& track, Object* target);
  Component* CurveComponent(CurveTarget& bound, const AnimationCurve& curve, Object* target, CurveIndex at);
  void SyncAudio(const TimelineTrack& track, Object* target);
  void SilenceAudio();
  void Finish();
  bool TearingDown() const;

  State state_ = State::Stopped;
  double time_ = 0;
  bool firstFrame_ = false;  // the next Advance also fires signals at exactly time_
  struct Voice;
  std::vector<std::shared_ptr<Voice>> voices_;  // audio clips sounding now
  std::shared_ptr<const TimelineAsset> boundTimeline_;  // the asset targets_ and warned_ are for
  std::vector<TrackTargets> targets_;                   // per track of boundTimeline_
  std::set<std::pair<size_t, std::string>> warned_;     // (track, warning) already said
  std::vector<double> sample_;                          // a curve's value this frame
};

}  // namespace eng
