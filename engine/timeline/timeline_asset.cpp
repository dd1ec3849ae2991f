/*
 * Turns a timeline's JSON into a checked asset and answers time lookups on it. Parse walks from
 * the document through tracks to clips, signals and curves with one Reader, which carries the
 * current place for messages. Structural errors throw TimelineError, which Load turns into a
 * warning and a null pointer; unknown members, missing audio and unusable durations only warn. The
 * ordering enforced while reading is what the binary searches in Sample, ClipAt and
 * FirstSignalFrom depend on.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"

namespace eng {

using json = nlohmann::json;

// ReadKind matches the file's "kind" against these texts, so changing one changes which files
// load.
const char* TrackKindName(TrackKind kind) {
  switch (kind) {
    case TrackKind::Signal: return "signal";
    case TrackKind::Audio: return "audio";
    case TrackKind::Animation: return "animation";
    case TrackKind::Activation: return "activation";
  }
  return "?";
}

namespace {

// A timeline is ten levels deep (a colour key of a curve of a clip).
constexpr std::size_t kMaxNesting = 32;
// A day: longer is a slip of the keyboard, and would keep a player going for ever.
constexpr double kMaxDuration = 24 * 60 * 60;

// Three decimals for messages: 12.5 gives "12.500". snprintf cuts anything longer than the buffer.
std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// Reads one file, keeping the place for errors: "tracks[2].clips[0].start".
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  std::string Where() const { return file_ + ": " + (place_.empty() ? std::string("top level") : place_); }
  [[noreturn]] void Fail(const std::string& what) const { throw TimelineError(Where() + ": " + what); }
  // Runs `read` with `step` appended to the place.
  template <class F>
  auto At(const std::string& step, F&& read) {
    // Kept so that nested calls can lengthen the place and each puts back its own caller's text.
    const std::string saved = place_;
    // The first step gets no dot, nor does one starting with '[': "tracks[2]" and then "start"
    // give "tracks[2].start". `step` must not be empty, because front() is called on it.
    place_ += step.front() == '[' || place_.empty() ? step : "." + step;
    // A destructor restores the place on every exit, including a throw. Fail builds its message
    // before unwinding starts, so the text still names the inner place.
    struct Restore {
      std::string& place;
      std::string saved;
      ~Restore() { place = std::move(saved); }
    } restore{place_, saved};
    return read();
  }

  double Time(const json& j, const std::string& key, std::optional<double> fallback = {}) {
    return At(key, [&] {
      if (!j.contains(key)) {
        // The fallback serves only an absent key; a present value of the wrong type still fails.
        if (fallback) return *fallback;
        Fail("missing");
      }
      const json& v = j[key];
      if (!v.is_number()) Fail("expected a number");
      const double d = v.get<double>();
      if (!std::isfinite(d)) Fail("not a finite number");
      return d;
    });
  }
  std::string Text(const json& j, const std::string& key, bool required) {
    return At(key, [&] {
      if (!j.contains(key)) {
        if (required) Fail("missing");
        // An absent optional text reads the same as an empty one.
        return std::string();
      }
      if (!j[key].is_string()) Fail("expected a text");
      return j[key].get<std::string>();
    });
  }
  bool Flag(const json& j, const std::string& key) {
    return At(key, [&] {
      if (!j.contains(key)) return false;
      if (!j[key].is_boolean()) Fail("expected true or false");
      return j[key].get<bool>();
    });
  }
  const json& Array(const json& j, const std::string& key) {
    // Static, because the function returns a reference and an absent key has no array in the
    // document to refer to. Otherwise the result points into `j`, which must outlive its use.
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) At(key, [&]() -> int { Fail("expected an array"); });
    return j[key];
  }
  void Object(const json& j) {
    if (!j.is_object()) Fail("expected an object");
  }
  // Members of the object `j` other than `known` are named once per file (a
  // misspelt key in every clip is one warning), and otherwise ignored.
  void Members(const json& j, std::initializer_list<std::string_view> known) {
    for (const std::string& key : UnknownMembers(j, known))
      if (reported_.insert(key).second)
        Log::Warning("[Timeline] " + Where() + ": membro sconosciuto \"" + Excerpt(key) + "\", ignorato.");
  }

 private:
  std::string file_;
  std::string place_;
  std::set<std::string> reported_;  // unknown members already warned about
};

Arg ArgOf(Reader& r, const json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Integers are tested before is_number, which accepts them too: 3 becomes an int and 3.0 a
  // float.
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) r.Fail("integer out of range");
    return static_cast<int>(v);
  }
  if (j.is_number()) {
    const double d = j.get<double>();
    // The bound lies just under the largest float, so the cast below stays within range.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) r.Fail("number out of range");
    return static_cast<float>(d);
  }
  if (j.is_string()) return j.get<std::string>();
  r.Fail("a signal's argument is none, true or false, a number or a text");
}

TimelineSignal ReadSignal(Reader& r, const json& j) {
  r.Object(j);
  r.Members(j, {"time", "type", "op", "arg"});
  TimelineSignal s;
  s.time = r.Time(j, "time");
  if (s.time < 0) r.At("time", [&]() -> int { r.Fail("negative time"); });
  s.type = r.Text(j, "type", true);
  s.operation = r.Text(j, "op", true);
  // Without "arg" the signal keeps its default argument; an explicit null goes through ArgOf.
  if (j.contains("arg")) s.arg = r.At("arg", [&] { return ArgOf(r, j["arg"]); });
  return s;
}

AnimationCurve ReadCurve(Reader& r, const json& j) {
  r.Object(j);
  r.Members(j, {"path", "type", "field", "keys"});
  AnimationCurve c;
  c.path = r.Text(j, "path", false);
  c.type = r.Text(j, "type", true);
  c.field = r.Text(j, "field", true);
  const json& keys = r.Array(j, "keys");
  // Array gives an empty array for a missing key, so this catches both "keys" left out and "keys":
  // [].
  if (keys.empty()) r.At("keys", [&]() -> int { r.Fail("a curve needs at least one key"); });
  for (size_t i = 0; i < keys.size(); ++i)
    r.At("keys[" + std::to_string(i) + "]", [&] {
      const json& k = keys[i];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) r.Fail("expected [time, value]");
      const double t = k[0].get<double>();
      if (!std::isfinite(t)) r.Fail("not a finite time");
      // Strictly increasing, since Sample divides by the gap between neighbouring keys: two keys
      // at 1.0 would make it zero.
      if (!c.times.empty() && t <= c.times.back()) r.Fail("key times must increase");
      std::vector<double> value;
      const json& v = k[1];
      // A bare number becomes a value of width one, so 5 and [5] read the same.
      if (v.is_number()) {
        value.push_back(v.get<double>());
      } else if (v.is_array() && !v.empty()) {
        for (const json& e : v) {
          if (!e.is_number()) r.Fail("a value is a number or an array of numbers");
          value.push_back(e.get<double>());
        }
      } else {
        r.Fail("a value is a number or an array of numbers");
      }
      for (double d : value)
        if (!std::isfinite(d)) r.Fail("not a finite value");
      // Comparing with the first key is enough to make all widths equal. Sample relies on it when
      // it indexes both neighbours with the size of one.
      if (!c.values.empty() && value.size() != c.values.front().size()) r.Fail("every key holds a value of the same width");
      // Both lists grow together after the checks, so times[i] always belongs to values[i].
      c.times.push_back(t);
      c.values.push_back(std::move(value));
      return 0;
    });
  return c;
}

TimelineClip ReadClip(Reader& r, const json& j, TrackKind kind, const TimelineAsset::AudioLoader& loadAudio) {
  r.Object(j);
  // The accepted members depend on the track kind, so "curves" in an audio clip is reported as
  // unknown.
  if (kind == TrackKind::Audio) r.Members(j, {"start", "end", "clipIn", "speed", "loop", "asset"});
  else if (kind == TrackKind::Animation) r.Members(j, {"start", "end", "clipIn", "speed", "loop", "curves"});
  else r.Members(j, {"start", "end", "clipIn", "speed", "loop"});
  TimelineClip c;
  c.start = r.Time(j, "start");
  c.end = r.Time(j, "end");
  if (c.start < 0) r.At("start", [&]() -> int { r.Fail("negative time"); });
  // An empty clip is refused too: start 2 and end 2 fails.
  if (c.end <= c.start) r.At("end", [&]() -> int { r.Fail("a clip ends after it starts"); });
  c.clipIn = r.Time(j, "clipIn", 0.0);
  c.speed = r.Time(j, "speed", 1.0);
  if (c.speed <= 0) r.At("speed", [&]() -> int { r.Fail("speed must be above 0"); });
  c.loop = r.Flag(j, "loop");
  if (kind == TrackKind::Audio) {
    c.asset = r.Text(j, "asset", true);
    // Without a loader the clip keeps its asset name and a null `audio`, with no warning. With
    // one, a null result is warned about and the clip is kept.
    if (loadAudio) {
      c.audio = loadAudio(c.asset);
      if (!c.audio)
        r.At("asset", [&] {
          // The timeline still plays, silent where the sound is missing.
          Log::Warning("[Timeline] " + r.Where() + ": clip audio \"" + Excerpt(c.asset) + "\" non disponibile.");
          return 0;
        });
    }
  }
  if (kind == TrackKind::Animation) {
    const json& curves = r.Array(j, "curves");
    for (size_t i = 0; i < curves.size(); ++i)
      c.curves.push_back(r.At("curves[" + std::to_string(i) + "]", [&] { return ReadCurve(r, curves[i]); }));
  }
  return c;
}

TrackKind ReadKind(Reader& r, const json& j) {
  const std::string kind = r.Text(j, "kind", true);
  // Tries each kind's own name, so a new kind must be added to this list as well as to
  // TrackKindName.
  for (TrackKind k : {TrackKind::Signal, TrackKind::Audio, TrackKind::Animation, TrackKind::Activation})
    if (kind == TrackKindName(k)) return k;
  r.At("kind", [&]() -> int { r.Fail("unknown track kind \"" + Excerpt(kind) + "\" (signal, audio, animation, activation)"); });
  return TrackKind::Signal;  // not reached: At has thrown
}

TimelineTrack ReadTrack(Reader& r, const json& j, const TimelineAsset::AudioLoader& loadAudio) {
  r.Object(j);
  TimelineTrack t;
  t.name = r.Text(j, "name", true);
  // Read before the member check, because the kind decides whether "signals" or "clips" is
  // expected.
  t.kind = ReadKind(r, j);
  // A signal track holds signals, the others clips.
  if (t.kind == TrackKind::Signal) r.Members(j, {"name", "kind", "muted", "signals"});
  else r.Members(j, {"name", "kind", "muted", "clips"});
  t.muted = r.Flag(j, "muted");
  if (t.kind == TrackKind::Signal) {
    const json& signals = r.Array(j, "signals");
    for (size_t i = 0; i < signals.size(); ++i)
      r.At("signals[" + std::to_string(i) + "]", [&] {
        t.signals.push_back(ReadSignal(r, signals[i]));
        // Compares the signal just added with the one before it. Equal times are allowed and keep
        // their file order.
        if (t.signals.size() > 1 && t.signals.back().time < t.signals[t.signals.size() - 2].time)
          r.Fail("signals are sorted by time");
        return 0;
      });
    return t;
  }
  const json& clips = r.Array(j, "clips");
  for (size_t i = 0; i < clips.size(); ++i)
    r.At("clips[" + std::to_string(i) + "]", [&] {
      t.clips.push_back(ReadClip(r, clips[i], t.kind, loadAudio));
      // Touching clips are fine: after a clip from 0 to 2 the next may start at 2, but not at 1.9.
      // This also means the last clip has the latest end, which Parse uses.
      if (t.clips.size() > 1 && t.clips.back().start < t.clips[t.clips.size() - 2].end)
        r.Fail("clips are sorted by start and do not overlap");
      return 0;
    });
  return t;
}

// The given duration, else the last clip's end or signal's time. A player
// stops there: a given one may end before the last clip (the last camera
// shot runs past the end, so it is live at the last frame). One of 0 s with
// clips or signals, or of more than a day, cannot be meant: the timeline
// ends at its last clip or signal instead, and a warning says so.
double ReadDuration(Reader& r, const json& doc, double last) {
  if (!doc.contains("duration")) return last;
  const double duration = r.Time(doc, "duration");
  if (duration < 0) r.At("duration", [&]() -> int { r.Fail("negative duration"); });
  // With content ending at 12.5, a duration of 0 gives 12.5, 8 stays 8, and 90000 is over the
  // limit and gives 12.5. Zero stands when the content also ends at 0.
  const bool endsAtOnce = duration == 0 && last > 0;
  if (!endsAtOnce && duration <= kMaxDuration) return duration;
  // Runs inside At so that the warning's place reads "duration".
  r.At("duration", [&] {
    Log::Warning("[Timeline] " + r.Where() + ": " + (endsAtOnce ? "0 s" : "oltre un giorno") +
                 ", la timeline finisce all'ultima clip o all'ultimo segnale, " + SecondsText(last) + " s.");
    return 0;
  });
  return last;
}

}  // namespace

// Interpolates linearly between the two keys around `time`, number by number. Outside the keys it
// holds the first or last value, and a curve without keys leaves `out` empty.
void AnimationCurve::Sample(double time, std::vector<double>& out) const {
  out.clear();
  if (times.empty()) return;
  if (time <= times.front()) return out.assign(values.front().begin(), values.front().end());
  if (time >= times.back()) return out.assign(values.back().begin(), values.back().end());
  // `time` is strictly between the first and last key here, so hi is at least 1 and within the
  // list. With keys at 0, 2 and 4 and time 3, hi is 2, lo is 1 and u is 0.5, so values 10 and 20
  // give 15.
  const size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const size_t lo = hi - 1;
  const double u = (time - times[lo]) / (times[hi] - times[lo]);
  out.resize(values[lo].size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = values[lo][i] + (values[hi][i] - values[lo][i]) * u;
}

size_t TimelineTrack::ClipAt(double t) const {
  // The last clip that starts at or before `t` is the only one that may cover it.
  const auto after = std::upper_bound(clips.begin(), clips.end(), t,
                                      [](double time, const TimelineClip& c) { return time < c.start; });
  // clips.size() means no clip. With clips 0 to 2 and 3 to 5 and t 2.5, the candidate is the first
  // clip, which does not cover t, so the result is 2.
  if (after == clips.begin() || !(after - 1)->Covers(t)) return clips.size();
  return static_cast<size_t>(after - 1 - clips.begin());
}

size_t TimelineTrack::FirstSignalFrom(double t) const {
  // Finds the first signal at or after `t`: for times 1, 2, 2, 5 a `t` of 2 gives index 1, the
  // first of the equal pair, and 6 gives 4, the list's size.
  const auto first = std::lower_bound(signals.begin(), signals.end(), t,
                                      [](const TimelineSignal& s, double time) { return s.time < time; });
  return static_cast<size_t>(first - signals.begin());
}

double TimelineClip::LocalTime(double t) const {
  // With start 10, clipIn 1 and speed 2, t 13 gives 1 + 3 * 2 = 7; looping a sound of length 5
  // then turns it into 2.
  double local = clipIn + (t - start) * speed;
  // Only a clip with loaded audio wraps, since its length is the loop period. The length test
  // keeps fmod from dividing by zero.
  if (loop && audio && audio->Length() > 0) local = std::fmod(local, audio->Length());
  return local;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& name, const std::string& text,
                                                    const std::string& file, AudioLoader loadAudio) {
  Reader r(file);
  json doc;
  try {
    doc = ParseJson(text, kMaxNesting);
  } catch (const JsonError& e) {
    // Fail never returns, so `doc` is known to be parsed below.
    r.Fail(std::string("not valid JSON: ") + e.what());
  }
  r.Object(doc);
  r.Members(doc, {"duration", "tracks"});
  auto asset = std::make_shared<TimelineAsset>();
  asset->name_ = name;
  asset->file_ = file;
  const json& tracks = r.Array(doc, "tracks");
  double last = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    asset->tracks_.push_back(
        r.At("tracks[" + std::to_string(i) + "]", [&] { return ReadTrack(r, tracks[i], loadAudio); }));
    const TimelineTrack& t = asset->tracks_.back();
    // Only the last clip and last signal are looked at, which is enough because ReadTrack has
    // checked their order.
    if (!t.clips.empty()) last = std::max(last, t.clips.back().end);
    if (!t.signals.empty()) last = std::max(last, t.signals.back().time);
    // Names must be unique because FindTrack returns the first match and a second track of that
    // name could not be reached.
    for (size_t k = 0; k + 1 < asset->tracks_.size(); ++k)
      if (asset->tracks_[k].name == t.name)
        r.At("tracks[" + std::to_string(i) + "].name", [&]() -> int { r.Fail("two tracks named \"" + Excerpt(t.name) + "\""); });
  }
  // Kept apart from duration_, which a given "duration" may make shorter or longer than the
  // content.
  asset->contentEnd_ = last;
  asset->duration_ = ReadDuration(r, doc, last);
  return asset;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(Resources& resources, const std::string& name,
                                                         AudioLoader loadAudio) {
  const std::optional<std::string> text = resources.LoadText(name);
  if (!text) {
    Log::Warning("[Timeline] timeline \"" + name + "\" non trovata.", resources.engine());
    return nullptr;
  }
  // Only TimelineError is caught, so an exception of another type from the audio loader would
  // reach the caller.
  try {
    return Parse(name, *text, name + ".json", std::move(loadAudio));
  } catch (const TimelineError& e) {
    Log::Warning(std::string("[Timeline] ") + e.what(), resources.engine());
    return nullptr;
  }
}

// The pointer refers to an element of tracks_, so it is valid only while the asset lives; null
// means no track has that name.
const TimelineTrack* TimelineAsset::FindTrack(const std::string& trackName) const {
  for (const TimelineTrack& t : tracks_)
    if (t.name == trackName) return &t;
  return nullptr;
}

}  // namespace eng
