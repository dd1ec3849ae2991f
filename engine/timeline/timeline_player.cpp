/*
 * Advance moves the playhead by one frame: FireSignals plays the signals passed, then Evaluate
 * brings the audio, animation and activation tracks to the new time. Signals depend on the
 * interval crossed, the other tracks on where time_ ends up. A signal can stop or pause the
 * player, so state_ is read again after firing. BindTimeline must run before targets_ is indexed,
 * since that holds one entry per track of boundTimeline_. Sounds live in voices_, and dropping an
 * entry ends its sound.
 */
#include "engine/timeline/timeline_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/text_excerpt.h"
#include "engine/timeline/timeline_codec.h"
#include "engine/timeline/timeline_system.h"

namespace eng {

namespace {

std::string TimeText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

Object* Below(Object* root, const std::string& path) { return path.empty() ? root : root->Find(path); }



}  // namespace

// An audio clip of a track sounding through its source.
struct TimelinePlayer::Voice {
  const TimelineClip* clip = nullptr;
  Ref<AudioSource> source;
  AudioMixer* mixer = nullptr;  // the engine's, which outlives its scenes
  VoiceId id = 0;
  ~Voice() {
    if (id) mixer->DestroyVoice(id);
  }
};

TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::Awake() {}

void TimelinePlayer::OnEnable() {
  TimelineSystem::Of(engine()).Add(this);
  // OnDisable stops the player, so with playOnAwake a later enable starts it again from 0, not
  // only the first one.
  if (playOnAwake && state_ == State::Stopped && engine().IsPlaying()) Play();
}

void TimelinePlayer::OnDisable() {
  TimelineSystem::Of(engine()).Remove(this);
  if (state_ == State::Stopped) return;
  if (TearingDown()) {
    // The scene is going: no one is left to tell.
    SilenceAudio();
    state_ = State::Stopped;
    time_ = 0;
    return;
  }
  Stop();
}

bool TimelinePlayer::TearingDown() const {
  const Object* o = object();
  return !o || o->IsDestroyed() || !o->GetScene() || !o->GetScene()->IsLoaded();
}

void TimelinePlayer::Play() {
  if (state_ == State::Playing) return;
  if (!timeline) {
    Log::Warning("[Timeline] Nessuna timeline da riprodurre.", object());
    return;
  }
  if (state_ == State::Stopped) {
    time_ = 0;
    // A frame leaves out signals at its own start, so those at 0 would be lost without this flag.
    // Resuming from a pause does not set it, so a signal already fired at that time is not
    // repeated.
    firstFrame_ = true;
  }
  state_ = State::Playing;
}

// The voices are dropped, not held: after Play() the next Evaluate makes new ones at the clip's
// local time. A pause before the first Advance keeps firstFrame_, and with it the signals at 0.
void TimelinePlayer::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  SilenceAudio();
}

void TimelinePlayer::Stop() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  time_ = 0;
  firstFrame_ = false;
  SilenceAudio();
  // Raised last, when the state is already reset, so a listener may call Play() and start over
  // from 0.
  stopped.Invoke(*this);
}

Object* TimelinePlayer::GetBinding(const std::string& track) const {
  for (const TimelineBinding& b : bindings)
    if (b.track == track) return b.target.get();
  return nullptr;
}

// Like GetBinding, takes the first entry with the name, so a duplicate further on is not reached.
// Evaluate looks targets up each frame, so a change during play shows at the next one.
void TimelinePlayer::SetBinding(const std::string& track, Object* target) {
  for (TimelineBinding& b : bindings)
    if (b.track == track) {
      b.target = Ref<Object>(target);
      return;
    }
  bindings.push_back({track, Ref<Object>(target)});
}

void TimelinePlayer::Advance(double dt) {
  if (state_ != State::Playing || !timeline) return;
  // boundTimeline_ now shares ownership of the asset, which keeps the tracks being walked alive if
  // a signal assigns another timeline.
  BindTimeline();
  const double duration = timeline->Duration();
  const double from = time_;
  const bool includeFrom = firstFrame_;
  firstFrame_ = false;
  double to = from + std::max(dt, 0.0);
  // A looping timeline of duration 0 has no end to wrap at, so its playhead just runs on; without
  // `loop` it finishes in its first frame.
  if (to < duration || (loop && duration <= 0)) {
    // Set before the signals, so that a Stop() in one of them leaves time_ at 0 and is not
    // overwritten.
    time_ = to;
    FireSignals(from, to, includeFrom);
    if (state_ == State::Playing) Evaluate();
    return;
  }
  // The end: what lies up to it plays, then the player wraps or stops.
  FireSignals(from, duration, includeFrom);
  if (state_ != State::Playing) return;  // a signal stopped or paused it
  if (!loop) {
    // Evaluated at exactly the end however far the frame overshot; Finish puts time_ back to 0
    // only afterwards.
    time_ = duration;
    Evaluate();
    Finish();
    return;
  }
  // One wrap a frame, and no signal twice in one frame.
  time_ = std::min(to - duration, duration);
  // With duration 10, a step from 9.9 by 0.2 wraps to 0.1 and fires from 0 to 0.1. A step from 4
  // by 17 would wrap to 11, is held at 10, and fires only up to 4, since the call above covered
  // the rest.
  FireSignals(0, std::min(time_, from), true);
  if (state_ == State::Playing) Evaluate();
}

void TimelinePlayer::Finish() {
  state_ = State::Stopped;
  SilenceAudio();
  time_ = 0;
  stopped.Invoke(*this);
}

// Covers times after `from` up to and including `to`, plus `from` itself when includeFrom is set.
// A frame from 0.98 to 1 fires a signal at 1, and the next, starting at 1, skips it. Tracks are
// walked one after another, so signals of different tracks fire in track order, not time order.
void TimelinePlayer::FireSignals(double from, double to, bool includeFrom) {
  const std::vector<TimelineTrack>& tracks = timeline->Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    if (track.kind != TrackKind::Signal || track.muted) continue;
    for (size_t k = track.FirstSignalFrom(from); k < track.signals.size(); ++k) {
      const TimelineSignal& s = track.signals[k];
      if (s.time > to) break;
      if (s.time == from && !includeFrom) continue;
      FireSignal(i, track, s);
      // A signal may stop the player, or unbind it: what follows is the new state's.
      if (state_ != State::Playing || !timeline) return;
    }
  }
}

void TimelinePlayer::FireSignal(size_t trackIndex, const TimelineTrack& track, const TimelineSignal& signal) {
  // The same fault of a track at each of its signals is said at the first.
  const auto warn = [&](const std::string& what) {
    // The key leaves out the signal's time, which only the log line carries; with it, the same
    // fault would count as new at each signal.
    if (!warned_.emplace(trackIndex, what).second) return;
    Log::Warning("[Timeline] " + timeline->Name() + ", traccia \"" + Excerpt(track.name) + "\", " +
                     TimeText(signal.time) + " s: " + what,
                 object());
  };
  Object* target = GetBinding(track.name);
  if (!target || target->IsDestroyed()) return warn("nessun oggetto collegato alla traccia.");
  const TypeInfo* type = Registry::Get().Find(signal.type);
  Component* component = type ? FindComponent(*target, *type) : nullptr;
  if (!component) return warn("nessun componente " + Excerpt(signal.type) + " su \"" + Excerpt(target->Path()) + "\".");
  if (!type->FindOperation(signal.operation))
    return warn("il componente " + signal.type + " non ha l'operazione " + Excerpt(signal.operation) + ".");
  CallOperation(*component, signal.operation, signal.arg);
}

// Another asset (or the first): its tracks are bound anew, and its faults said anew.
void TimelinePlayer::BindTimeline() {
  if (boundTimeline_ == timeline) return;
  boundTimeline_ = timeline;
  targets_.assign(timeline->Tracks().size(), {});
  warned_.clear();
}

void TimelinePlayer::Evaluate() {
  if (!timeline) return;  // a signal took it away
  BindTimeline();         // or gave the player another
  const std::vector<TimelineTrack>& tracks = timeline->Tracks();
  // Tracks apply in list order, so of two that write the same field the later one wins.
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    if (track.muted) continue;
    Object* target = GetBinding(track.name);
    if (target && target->IsDestroyed()) target = nullptr;
    if (track.kind == TrackKind::Audio) {
      SyncAudio(track, target);  // an unbound track falls silent
      continue;
    }
    if (!target) continue;
    switch (track.kind) {
      case TrackKind::Activation: ApplyActivation(track, target); break;
      case TrackKind::Animation: ApplyAnimation(i, track, target); break;
      case TrackKind::Audio:
      case TrackKind::Signal: break;
    }
  }
}

// Gaps count too: with one clip from 3 to 8, the object is off at 2 and on at 5. SetActive is
// called only on a change.
void TimelinePlayer::ApplyActivation(const TimelineTrack& track, Object* target) {
  const bool covered = track.ClipAt(time_) < track.clips.size();
  if (target->ActiveSelf() != covered) target->SetActive(covered);
}

void TimelinePlayer::ApplyAnimation(size_t trackIndex, const TimelineTrack& track, Object* target) {
  TrackTargets& targets = BindTrack(trackIndex, track, target);
  const size_t i = track.ClipAt(time_);
  // Between clips nothing is written, so this track leaves the fields at the last values it gave
  // them.
  if (i == track.clips.size()) return;
  const TimelineClip& clip = track.clips[i];
  const double local = clip.LocalTime(time_);
  for (size_t k = 0; k < clip.curves.size(); ++k) {
    const AnimationCurve& curve = clip.curves[k];
    CurveTarget& bound = targets.clips[i][k];
    Component* c = CurveComponent(bound, curve, target, {trackIndex, i, k});
    if (!c) continue;
    // With keys [0, 0] and [2, 1], local time 1 gives 0.5 and local time 3 gives 1.
    curve.Sample(local, sample_);
    if (!bound.field->setNumbers(*c, sample_)) continue;  // a number the field cannot hold
    engine().MarkAnimated(*c);
  }
}

// Binding a track finds every curve's component at once, so what names
// nothing is said when the track starts, not when its clip comes.
TimelinePlayer::TrackTargets& TimelinePlayer::BindTrack(size_t trackIndex, const TimelineTrack& track,
                                                        Object* target) {
  TrackTargets& targets = targets_[trackIndex];
  if (targets.boundTo.get() == target && targets.clips.size() == track.clips.size()) return targets;
  targets.boundTo = Ref<Object>(target);
  targets.clips.resize(track.clips.size());
  for (size_t i = 0; i < track.clips.size(); ++i) {
    targets.clips[i].resize(track.clips[i].curves.size());
    for (size_t k = 0; k < track.clips[i].curves.size(); ++k) {
      // It was found below the former target, so it is dropped; `warned` stays, so binding another
      // object does not repeat a curve's warning.
      targets.clips[i][k].component = {};
      CurveComponent(targets.clips[i][k], track.clips[i].curves[k], target, {trackIndex, i, k});
    }
  }
  return targets;
}

// The component `curve` writes below `target`: the one found before while
// it stays where it was found, else looked up again. What names nothing is
// said once per curve.
Component* TimelinePlayer::CurveComponent(CurveTarget& bound, const AnimationCurve& curve, Object* target,
                                          CurveIndex at) {
  if (Component* c = bound.component.get(); c && c->object() && c->object()->IsAt(*target, curve.path)) return c;
  // After a failure this stays empty, so the search runs again at the next use and can pick up an
  // object that appears later.
  bound.component = {};
  const auto fail = [&](const std::string& why) -> Component* {
    if (!bound.warned)
      Log::Warning("[Timeline] " + timeline->File() + ": tracks[" + std::to_string(at.track) + "].clips[" +
                       std::to_string(at.clip) + "].curves[" + std::to_string(at.curve) + "]: " + why,
                   object());
    bound.warned = true;
    return nullptr;
  };
  const TypeInfo* type = Registry::Get().Find(curve.type);
  if (!type) return fail("tipo di componente sconosciuto \"" + Excerpt(curve.type) + "\".");
  const FieldInfo* field = type->FindField(curve.field);
  if (!field) return fail("il componente " + type->name + " non ha il campo \"" + Excerpt(curve.field) + "\".");
  if (!field->takesNumbers || !field->takesNumbers(curve.Width()))
    return fail("il campo \"" + field->name + "\" di " + type->name + " non si anima con " +
                std::to_string(curve.Width()) + (curve.Width() == 1 ? " numero." : " numeri."));
  Object* o = Below(target, curve.path);
  if (!o) return fail("nessun oggetto \"" + Excerpt(curve.path) + "\" sotto \"" + Excerpt(target->Path()) + "\".");
  Component* c = FindComponent(*o, *type);
  if (!c) return fail("nessun componente " + type->name + " su \"" + Excerpt(o->Path()) + "\".");
  // Set together with the field, so ApplyAnimation can use bound.field whenever it gets a
  // component back.
  bound.component = Ref<Component>(c);
  bound.field = field;
  return c;
}

void TimelinePlayer::SyncAudio(const TimelineTrack& track, Object* target) {
  AudioSource* source = target ? target->GetComponent<AudioSource>() : nullptr;
  AudioMixer& mixer = AudioSystem::Of(engine()).Mixer();
  for (const TimelineClip& clip : track.clips) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v->clip == &clip; });
    const bool sounds = source && clip.audio && clip.Covers(time_);
    if (!sounds) {
      if (it != voices_.end()) voices_.erase(it);
      continue;
    }
    if (it != voices_.end() && (*it)->source.get() == source) {
      // Volume is followed every frame; clip, loop, send and time are set only when the voice is
      // made.
      mixer.SetVolume((*it)->id, source->Volume());
      continue;
    }
    if (it != voices_.end()) voices_.erase(it);  // rebound to another source
    auto voice = std::make_shared<Voice>();
    voice->clip = &clip;
    voice->source = Ref<AudioSource>(source);
    voice->mixer = &mixer;
    voice->id = mixer.CreateVoice();
    mixer.SetClip(voice->id, clip.audio);
    mixer.SetLoop(voice->id, clip.loop);
    mixer.SetVolume(voice->id, source->Volume());
    mixer.SetSend(voice->id, source->SendTarget());
    mixer.Play(voice->id);
    // A voice made midway starts inside its sound: for a clip starting at 2 with clipIn 0 and
    // speed 1, resuming at 3.5 gives 1.5.
    mixer.SetTime(voice->id, std::max(clip.LocalTime(time_), 0.0));
    voices_.push_back(std::move(voice));
  }
}

void TimelinePlayer::SilenceAudio() { voices_.clear(); }

// Scene files and timeline signals reach the members by these strings, so they must stay the same
// when a member is renamed.
QS_COMPONENT(TimelinePlayer, "TimelinePlayer") {
  t.Field("timeline", &TimelinePlayer::timeline)
      .Field("bindings", &TimelinePlayer::bindings)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Field("loop", &TimelinePlayer::loop)
      .Op("Play", &TimelinePlayer::Play)
      .Op("Pause", &TimelinePlayer::Pause)
      .Op("Stop", &TimelinePlayer::Stop);
}

}  // namespace eng
