#include "engine/timeline/timeline_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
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
    firstFrame_ = true;
  }
  state_ = State::Playing;
}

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
  stopped.Invoke(*this);
}

Object* TimelinePlayer::GetBinding(const std::string& track) const {
  for (const TimelineBinding& b : bindings)
    if (b.track == track) return b.target.get();
  return nullptr;
}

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
  const double duration = timeline->Duration();
  const double from = time_;
  const bool includeFrom = firstFrame_;
  firstFrame_ = false;
  double to = from + std::max(dt, 0.0);
  if (to < duration || (loop && duration <= 0)) {
    time_ = to;
    FireSignals(from, to, includeFrom);
    if (state_ == State::Playing) Evaluate();
    return;
  }
  // The end: what lies up to it plays, then the player wraps or stops.
  FireSignals(from, duration, includeFrom);
  if (state_ != State::Playing) return;  // a signal stopped or paused it
  if (!loop) {
    time_ = duration;
    Evaluate();
    Finish();
    return;
  }
  // One wrap a frame, and no signal twice in one frame.
  time_ = std::min(to - duration, duration);
  FireSignals(0, std::min(time_, from), true);
  if (state_ == State::Playing) Evaluate();
}

void TimelinePlayer::Finish() {
  state_ = State::Stopped;
  SilenceAudio();
  time_ = 0;
  stopped.Invoke(*this);
}

void TimelinePlayer::FireSignals(double from, double to, bool includeFrom) {
  for (const TimelineTrack& track : timeline->Tracks()) {
    if (track.kind != TrackKind::Signal || track.muted) continue;
    for (const TimelineSignal& s : track.signals) {
      if (s.time > to) break;
      if (s.time < from || (s.time == from && !includeFrom)) continue;
      FireSignal(track, s);
      // A signal may stop the player, or unbind it: what follows is the new state's.
      if (state_ != State::Playing || !timeline) return;
    }
  }
}

void TimelinePlayer::FireSignal(const TimelineTrack& track, const TimelineSignal& signal) {
  const auto warn = [&](const std::string& what) {
    Log::Warning("[Timeline] " + timeline->Name() + ", traccia \"" + track.name + "\", " + TimeText(signal.time) +
                     " s: " + what,
                 object());
  };
  Object* target = GetBinding(track.name);
  if (!target || target->IsDestroyed()) return warn("nessun oggetto collegato alla traccia.");
  const TypeInfo* type = Registry::Get().Find(signal.type);
  Component* component = type ? FindComponent(*target, *type) : nullptr;
  if (!component) return warn("nessun componente " + signal.type + " su \"" + target->Path() + "\".");
  if (!type->FindOperation(signal.operation))
    return warn("il componente " + signal.type + " non ha l'operazione " + signal.operation + ".");
  CallOperation(*component, signal.operation, signal.arg);
}

void TimelinePlayer::Evaluate() {
  std::vector<Component*> animated;
  for (const TimelineTrack& track : timeline->Tracks()) {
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
      case TrackKind::Animation: ApplyAnimation(track, target, animated); break;
      case TrackKind::Audio:
      case TrackKind::Signal: break;
    }
  }
  for (Component* c : animated) NotifyAnimationApplied(*c);
}

void TimelinePlayer::ApplyActivation(const TimelineTrack& track, Object* target) {
  const bool covered = std::any_of(track.clips.begin(), track.clips.end(),
                                   [t = time_](const TimelineClip& c) { return c.Covers(t); });
  if (target->ActiveSelf() != covered) target->SetActive(covered);
}

void TimelinePlayer::ApplyAnimation(const TimelineTrack& track, Object* target, std::vector<Component*>& animated) {
  for (const TimelineClip& clip : track.clips) {
    if (!clip.Covers(time_)) continue;
    const double local = clip.LocalTime(time_);
    for (const AnimationCurve& curve : clip.curves) {
      Object* o = Below(target, curve.path);
      const TypeInfo* type = Registry::Get().Find(curve.type);
      Component* c = o && type ? FindComponent(*o, *type) : nullptr;
      const FieldInfo* field = c ? type->FindField(curve.field) : nullptr;
      if (!field) continue;  // checked when bound; a later change skips quietly
      LoadContext ctx(timeline->Name() + ".json", o->GetScene());
      try {
        field->read(*c, curve.Evaluate(local), ctx);
      } catch (const SceneError&) {
        continue;  // a value of the wrong kind for the field
      }
      if (std::find(animated.begin(), animated.end(), c) == animated.end()) animated.push_back(c);
    }
  }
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
    mixer.SetTime(voice->id, std::max(clip.LocalTime(time_), 0.0));
    voices_.push_back(std::move(voice));
  }
}

void TimelinePlayer::SilenceAudio() { voices_.clear(); }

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
