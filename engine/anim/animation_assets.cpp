/*
 * Turns JSON text into clips and controllers, throwing AssetError with the file and the place
 * inside it when the data does not fit. Loading by name fetches the text from Resources and passes
 * it to the matching Read function; a controller brings in the clips its states name by the same
 * route. Within a controller the reading order matters: parameters come before transitions, and a
 * layer's states before its default state and transitions, because those are checked against, or
 * stored as indices into, what was read earlier. The codecs let other loaded data refer to these
 * assets by name, and curves are evaluated here too.
 */
#include "engine/anim/animation_assets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"

namespace eng {
namespace {

// Walks a parsed asset and names the place of every error.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Does not return, so callers use a value straight after its check. An empty place stands for
  // the root and prints as "top level".
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw AssetError(file_ + ": " + (place.empty() ? std::string("top level") : place) + ": " + what);
  }
  // An object, whose members other than `known` are named in a warning.
  const json& Object(const json& j, const std::string& place, std::initializer_list<std::string_view> known) const {
    // An unknown member does not stop the load, so a misspelt optional member leaves that field at
    // its default.
    if (!j.is_object()) Fail(place, "expected an object, found " + JsonTypeName(j));
    WarnUnknownMembers(j, file_, place, known);
    return j;
  }
  // An object of any members (parameters by name).
  const json& Map(const json& j, const std::string& place) const {
    if (!j.is_object()) Fail(place, "expected an object, found " + JsonTypeName(j));
    return j;
  }
  const json& Array(const json& j, const std::string& place) const {
    if (!j.is_array()) Fail(place, "expected an array, found " + JsonTypeName(j));
    return j;
  }
  float Number(const json& j, const std::string& place) const {
    if (!j.is_number()) Fail(place, "expected a number, found " + JsonTypeName(j));
    const double v = j.get<double>();
    // Checked as a double before narrowing: 1e30 fits a float, while something like 1e40 would not
    // survive the cast.
    if (!std::isfinite(v) || std::abs(v) > 1e30) Fail(place, "number out of range");
    return static_cast<float>(v);
  }
  std::string Text(const json& j, const std::string& place) const {
    if (!j.is_string()) Fail(place, "expected a text, found " + JsonTypeName(j));
    return j.get<std::string>();
  }
  bool Bool(const json& j, const std::string& place) const {
    if (!j.is_boolean()) Fail(place, "expected a bool, found " + JsonTypeName(j));
    return j.get<bool>();
  }
  // A member that may be missing.
  const json* Member(const json& obj, const char* key) const {
    // The pointer refers into `obj`, so it is good only while the parsed document lives. A member
    // that is present but null is still returned, and then fails the type check unless the caller
    // tests for null.
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  const json& Required(const json& obj, const char* key, const std::string& place) const {
    const json* m = Member(obj, key);
    // The place names the missing member itself, as in "layers[0].states: missing".
    if (!m) Fail(Join(place, key), "missing");
    return *m;
  }
  static std::string Join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

std::string Index(const std::string& place, size_t i) { return place + "[" + std::to_string(i) + "]"; }

// Splits the property text into a target plus a shape name or an axis, then reads the keys in the
// order Evaluate relies on.
ClipCurve ReadCurve(const Reader& r, const json& j, const std::string& place) {
  r.Object(j, place, {"path", "property", "keys"});
  ClipCurve c;
  if (const json* p = r.Member(j, "path")) c.path = r.Text(*p, Reader::Join(place, "path"));
  const std::string propPlace = Reader::Join(place, "property");
  const std::string prop = r.Text(r.Required(j, "property", place), propPlace);
  // Every path either returns an axis or ends in Fail, so an axis outside 0 to 2 never reaches the
  // code that indexes vector components with it.
  auto axisOf = [&](const std::string& rest) {
    if (rest == "x") return 0;
    if (rest == "y") return 1;
    if (rest == "z") return 2;
    r.Fail(propPlace, "unknown axis in '" + Excerpt(prop) + "'");
  };
  // 11 is the length of the prefix, as 14 and 17 are below. The size test sends a bare
  // "blendShape." with no name on to the unknown property error.
  if (prop.starts_with("blendShape.") && prop.size() > 11) {
    c.target = ClipCurve::Target::BlendShape;
    c.shape = prop.substr(11);
  } else if (prop.starts_with("localPosition.")) {
    c.target = ClipCurve::Target::LocalPosition;
    c.axis = axisOf(prop.substr(14));
  } else if (prop.starts_with("localEulerAngles.")) {
    c.target = ClipCurve::Target::LocalEulerAngles;
    c.axis = axisOf(prop.substr(17));
  } else {
    r.Fail(propPlace, "unknown property '" + Excerpt(prop) + "'");
  }
  const std::string keysPlace = Reader::Join(place, "keys");
  const json& keys = r.Array(r.Required(j, "keys", place), keysPlace);
  if (keys.empty()) r.Fail(keysPlace, "a curve needs at least one key");
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string kp = Index(keysPlace, i);
    const json& k = r.Array(keys[i], kp);
    if (k.size() != 2) r.Fail(kp, "expected [time, value]");
    const float t = r.Number(k[0], kp + "[0]");
    const float v = r.Number(k[1], kp + "[1]");
    // Equal times are refused as well, since Evaluate divides by the gap between neighbouring
    // keys. The comparison is between floats, so two times that differ in the file but round to
    // the same float also fail.
    if (!c.keys.empty() && t <= c.keys.back().first) r.Fail(kp, "key times must ascend");
    c.keys.emplace_back(t, v);
  }
  return c;
}

std::string LoadNamed(Resources& resources, const std::string& name, const char* what) {
  auto text = resources.LoadText(name);
  // A missing asset throws the same type as a malformed one, so callers need a single catch.
  // `what` serves only the message.
  if (!text) throw AssetError(std::string(what) + " '" + Excerpt(name) + "' not found");
  return std::move(*text);
}

}  // namespace

float ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Outside the keys the curve holds its first or last value. These two returns also guarantee
  // that the search below finds a key on both sides.
  if (time <= keys.front().first) return keys.front().second;
  if (time >= keys.back().first) return keys.back().second;
  // Finds the first key later than `time`. With keys [0, 0], [0.5, 30], [1, 0] and time 0.25, b is
  // the key at 0.5 and a the one at 0, giving 0 + 30 * 0.25 / 0.5 = 15.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  return a.second + (b.second - a.second) * (time - a.first) / (b.first - a.first);
}

// While a layer is being read this sees just the states added so far, which is what the duplicate
// check depends on.
int AnimatorLayer::FindState(const std::string& state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimationClip> ReadAnimationClip(const std::string& text, const std::string& file) {
  Reader r(file);
  const json root = ParseAssetJson(text, file);
  r.Object(root, "", {"length", "loop", "curves"});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::filesystem::path(file).stem().string();
  if (const json* l = r.Member(root, "length")) clip->length = r.Number(*l, "length");
  // Tested even when the default length applies. The animator divides by the length and wraps
  // looping time with it, so zero must not get through.
  if (!(clip->length > 0)) r.Fail("length", "a clip's length must be above 0");
  if (const json* l = r.Member(root, "loop")) clip->loop = r.Bool(*l, "loop");
  // Curves are optional: a clip without them writes nothing but still has a length for exit times
  // to count against.
  if (const json* cs = r.Member(root, "curves")) {
    r.Array(*cs, "curves");
    for (size_t i = 0; i < cs->size(); ++i) clip->curves.push_back(ReadCurve(r, (*cs)[i], Index("curves", i)));
  }
  return clip;
}

std::shared_ptr<const AnimatorController> ReadAnimatorController(Resources& resources, const std::string& text,
                                                                 const std::string& file) {
  Reader r(file);
  const json root = ParseAssetJson(text, file);
  r.Object(root, "", {"parameters", "layers"});
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = std::filesystem::path(file).stem().string();
  if (const json* ps = r.Member(root, "parameters")) {
    r.Map(*ps, "parameters");
    for (auto& [key, value] : ps->items())
      ctl->parameters.emplace_back(key, r.Bool(value, "parameters." + Excerpt(key)));
  }
  // Transitions may test declared parameters only. An undeclared one would never match at run time
  // and the transition would silently never fire.
  auto known = [&](const std::string& p) {
    return std::any_of(ctl->parameters.begin(), ctl->parameters.end(), [&](auto& e) { return e.first == p; });
  };
  const json& layers = r.Array(r.Required(root, "layers", ""), "layers");
  for (size_t li = 0; li < layers.size(); ++li) {
    const std::string lp = Index("layers", li);
    const json& lj = r.Object(layers[li], lp, {"name", "ikPass", "states", "defaultState", "transitions"});
    AnimatorLayer layer;
    if (const json* n = r.Member(lj, "name")) layer.name = r.Text(*n, Reader::Join(lp, "name"));
    if (const json* ik = r.Member(lj, "ikPass")) layer.ikPass = r.Bool(*ik, Reader::Join(lp, "ikPass"));
    const std::string sp = Reader::Join(lp, "states");
    const json& states = r.Array(r.Required(lj, "states", lp), sp);
    // With at least one state, the default index 0 is valid even when "defaultState" is left out;
    // the animator indexes states without checking.
    if (states.empty()) r.Fail(sp, "a layer needs at least one state");
    for (size_t si = 0; si < states.size(); ++si) {
      const std::string p = Index(sp, si);
      const json& sj = r.Object(states[si], p, {"name", "speed", "clip"});
      AnimatorState s;
      s.name = r.Text(r.Required(sj, "name", p), Reader::Join(p, "name"));
      if (s.name.empty() || layer.FindState(s.name) >= 0) r.Fail(Reader::Join(p, "name"), "state names must be unique and not empty");
      if (const json* sp2 = r.Member(sj, "speed")) s.speed = r.Number(*sp2, Reader::Join(p, "speed"));
      // A null clip means the same as none at all.
      if (const json* c = r.Member(sj, "clip"); c && !c->is_null()) {
        const std::string clipName = r.Text(*c, Reader::Join(p, "clip"));
        try {
          s.clip = LoadAnimationClip(resources, clipName);
        } catch (const AssetError& e) {
          // The clip's own message follows the controller's place, so the error leads from the
          // state to the cause, as in "c.json: layers[0].states[2].clip: animation clip 'x' not
          // found".
          r.Fail(Reader::Join(p, "clip"), e.what());
        }
      }
      layer.states.push_back(std::move(s));
    }
    if (const json* d = r.Member(lj, "defaultState")) {
      const std::string name = r.Text(*d, Reader::Join(lp, "defaultState"));
      layer.defaultState = layer.FindState(name);
      if (layer.defaultState < 0) r.Fail(Reader::Join(lp, "defaultState"), "no state '" + Excerpt(name) + "'");
    }
    if (const json* ts = r.Member(lj, "transitions")) {
      const std::string tp = Reader::Join(lp, "transitions");
      r.Array(*ts, tp);
      for (size_t ti = 0; ti < ts->size(); ++ti) {
        const std::string p = Index(tp, ti);
        const json& tj = r.Object((*ts)[ti], p, {"from", "to", "when", "duration", "exitTime"});
        AnimatorTransition t;
        const std::string from = r.Text(r.Required(tj, "from", p), Reader::Join(p, "from"));
        // "*" keeps `from` at -1, the mark for any state. The lookup fails at once on -1, so a
        // mistyped name cannot turn into "any state".
        if (from != "*") {
          t.from = layer.FindState(from);
          if (t.from < 0) r.Fail(Reader::Join(p, "from"), "no state '" + Excerpt(from) + "'");
        }
        const std::string to = r.Text(r.Required(tj, "to", p), Reader::Join(p, "to"));
        t.to = layer.FindState(to);
        if (t.to < 0) r.Fail(Reader::Join(p, "to"), "no state '" + Excerpt(to) + "'");
        if (const json* w = r.Member(tj, "when")) {
          r.Map(*w, Reader::Join(p, "when"));
          // All the pairs must match for the transition to fire; with no "when" it waits on its
          // exit time alone, if it has one.
          for (auto& [key, value] : w->items()) {
            const std::string place = Reader::Join(p, "when." + Excerpt(key));
            if (!known(key)) r.Fail(place, "no parameter '" + Excerpt(key) + "'");
            t.when.emplace_back(key, r.Bool(value, place));
          }
        }
        // A negative duration becomes 0, an immediate switch, whereas a negative exit time is kept
        // and means none.
        if (const json* d = r.Member(tj, "duration")) t.duration = std::max(0.0f, r.Number(*d, Reader::Join(p, "duration")));
        if (const json* e = r.Member(tj, "exitTime")) t.exitTime = r.Number(*e, Reader::Join(p, "exitTime"));
        layer.transitions.push_back(std::move(t));
      }
    }
    ctl->layers.push_back(std::move(layer));
  }
  return ctl;
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(Resources& resources, const std::string& name) {
  // Each call parses again and returns a new clip, so two states naming one clip hold separate
  // objects. The suffix serves the messages and is stripped again when the clip takes its name.
  return ReadAnimationClip(LoadNamed(resources, name, "animation clip"), name + ".json");
}

std::shared_ptr<const AnimatorController> LoadAnimatorController(Resources& resources, const std::string& name) {
  return ReadAnimatorController(resources, LoadNamed(resources, name, "animator controller"), name + ".json");
}

// Null clears the reference. `out` is assigned only once the loader has returned, so a load that
// throws leaves the earlier value in place.
void Codec<std::shared_ptr<const AnimatorController>>::Read(const json& j, LoadContext& ctx,
                                                            std::shared_ptr<const AnimatorController>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an animator controller name, found " + JsonTypeName(j));
  try {
    out = LoadAnimatorController(Resources::Of(ctx.engine()), j.get<std::string>());
  } catch (const AssetError& e) {
    ctx.Fail(e.what());
  }
}

void Codec<std::shared_ptr<const AnimationClip>>::Read(const json& j, LoadContext& ctx,
                                                       std::shared_ptr<const AnimationClip>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an animation clip name, found " + JsonTypeName(j));
  try {
    out = LoadAnimationClip(Resources::Of(ctx.engine()), j.get<std::string>());
  } catch (const AssetError& e) {
    // The asset error's text, with its file and place, is passed on through the context that is
    // doing the loading.
    ctx.Fail(e.what());
  }
}

}  // namespace eng
