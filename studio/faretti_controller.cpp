/*
 * Finds the studio's emissive spotlights, keeps them as an indexed list and changes their colours,
 * at once or over time. Instant setters stop the colour effects they override before writing,
 * while fades run as one routine per light that writes the colour each frame. The codec in the
 * second half stores the settings and the light list under one shared set of keys, and reports
 * keys it does not know.
 */
#include "studio/faretti_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "studio/studio_time.h"
#include "studio/tv_studio_light.h"

namespace studio {

using eng::Color;
using eng::Ref;
using eng::Routine;

namespace {
bool IsEmissive(const eng::Renderer& r) { return r.sharedMaterial && r.sharedMaterial->IsKeywordEnabled("_EMISSION"); }
}  // namespace

void FarettiController::Init(eng::Component* owner) {
  host_ = owner;
  // A list loaded with the scene is kept, with its order and so its indices; the search runs only
  // when there is none.
  if (lights.empty()) FindLights();
}

void FarettiController::FindLights() {
  eng::Component* host = host_.get();
  // Checked before the list is cleared, so an unbound controller keeps its lights.
  if (!host) return;
  lights.clear();
  host->object()->Walk([&](eng::Object& o) {
    if (!o.name.starts_with(spotlightName)) return;
    for (eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>(true)) {
      if (!IsEmissive(*r)) continue;
      TvStudioLight* light = r->GetComponent<TvStudioLight>();
      if (!light) light = r->object()->AddComponent<TvStudioLight>();
      // The same light can turn up twice, for instance when a matching object lies below another
      // matching one. A duplicate would give one lamp two indices and two competing fades.
      if (std::none_of(lights.begin(), lights.end(), [light](auto& l) { return l.get() == light; }))
        lights.emplace_back(light);
    }
  });
  // Replaces the stored default colour with the first light's material colour; if nothing was
  // found the stored one stays.
  if (!lights.empty()) defaultColor = lights.front()->MaterialColor();
}

bool FarettiController::CanAnimate() const {
  eng::Component* host = host_.get();
  return host && IsPlaying(*host) && host->IsActiveAndEnabled();
}

// ---- colours ---------------------------------------------------------------

void FarettiController::StopColorEffects() {
  StopColorSequence();
  for (auto& [index, handle] : colorEffects_) Stop(handle);
  colorEffects_.clear();
}

void FarettiController::StopColorSequence() {
  Stop(colorSequenceEffect_);
  colorSequenceEffect_.Reset();
}

bool FarettiController::ColorSequenceRunning() const {
  return host_ && host_->IsRoutineRunning(colorSequenceEffect_);
}

void FarettiController::SetColor(int index, Color value) {
  TvStudioLight* light = ItemAt(index);
  if (!light) return;
  // A fade still running on this light would overwrite the new colour on its next step.
  StopEffect(colorEffects_, index);
  light->color = value;
}

void FarettiController::SetAllColor(Color value) {
  StopColorEffects();
  for (auto& l : lights)
    if (TvStudioLight* light = l.get()) light->color = value;
}

Color FarettiController::GetColor(int index) const {
  const TvStudioLight* light = ItemAt(index);
  return light ? light->color : Color{0, 0, 0, 1};
}

void FarettiController::SetAllPaletteColor(int paletteIndex) {
  // Needed before the clamp, whose upper bound would be -1 for an empty palette. With four
  // colours, index 7 gives the last one (3) and -1 gives the first.
  if (palette.empty()) return;
  SetAllColor(palette[static_cast<size_t>(std::clamp(paletteIndex, 0, static_cast<int>(palette.size()) - 1))]);
}

void FarettiController::StopAllEffects() {
  // Effects stop before the defaults are written, or a running one could change the levels and
  // colours again.
  StopIntensityEffects();
  StopColorEffects();
  for (auto& l : lights)
    if (TvStudioLight* light = l.get()) {
      light->intensity = defaultIntensity;
      light->color = defaultColor;
    }
}

void FarettiController::FadeColor(int index, Color target, float seconds) {
  if (TvStudioLight* light = ItemAt(index)) StartEffect(colorEffects_, index, ColorRoutine(light, target, seconds));
}

void FarettiController::FadeAllColor(Color target, float seconds) {
  StopColorSequence();  // also outside play
  for (int i = 0; i < Count(); ++i) FadeColor(i, target, seconds);
}

// Takes the light as a Ref because the routine outlives the call and the light may be destroyed
// between frames, hence the check after each wait. A duration of 0 or less skips the loop, and
// with it the division, and sets the target directly.
Routine FarettiController::ColorRoutine(Ref<TvStudioLight> light, Color target, float seconds) {
  const Color start = light->color;
  float t = 0;
  while (t < seconds) {
    light->color = Color::Lerp(start, target, std::clamp(t / seconds, 0.0f, 1.0f));
    co_await eng::NextFrame();
    if (!light) co_return;
    t += ScaledDeltaTime(*light);
  }
  // The loop's last blend is short of the end: with 0.5 s and t at 0.48 it reaches 96 %. This line
  // lands exactly on the target.
  light->color = target;
}

}  // namespace studio

namespace eng {

namespace {
// An absent key leaves the member at its current value. The pushed path gives errors inside the
// value their location and must be popped again before the next key.
template <class M>
bool ReadKey(const json& j, LoadContext& ctx, const char* key, M& member) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  ctx.Push(std::string(".") + key);
  Codec<M>::Read(*it, ctx, member);
  ctx.Pop();
  return true;
}
}  // namespace

// One list of the stored keys, used to read, write and re-point alike.
#define QS_FARETTI_KEYS(X)                                                                            \
  X(masterIntensity) X(spotlightName) X(defaultIntensity) X(animationIntensity) X(defaultColor)       \
  X(fadeTime) X(flickerTime) X(oneByOneStep) X(oneByOneLoop) X(oneByOneFlicker) X(runningStep)        \
  X(runningLoop) X(runningLastStaysOn) X(palette) X(colorBlendTime) X(colorHoldTime) X(lights)

// Counts the recognised keys and compares that with the object's size; only a difference, such as
// 5 keys with 4 recognised, starts the search that names the unknown one. A new setting must be
// added to the key list, or it is not saved and its key is rejected here.
void Codec<studio::FarettiController>::Read(const json& j, LoadContext& ctx, studio::FarettiController& out) {
  if (!j.is_object()) ctx.Fail("expected an object of spotlight settings, found " + JsonTypeName(j));
  size_t known = 0;
#define QS_READ(name) known += ReadKey(j, ctx, #name, out.name) ? 1 : 0;
  QS_FARETTI_KEYS(QS_READ)
#undef QS_READ
  if (known != j.size()) {
    static const char* names[] = {
#define QS_NAME(name) #name,
        QS_FARETTI_KEYS(QS_NAME)
#undef QS_NAME
    };
    for (auto& item : j.items()) {
      const std::string& key = item.key();  // a lambda may not capture a structured binding (clang 14)
      if (std::find_if(std::begin(names), std::end(names), [&](const char* n) { return key == n; }) == std::end(names))
        ctx.Fail("unknown spotlight setting '" + key + "'");
    }
  }
}

json Codec<studio::FarettiController>::Write(const studio::FarettiController& f) {
  json j = json::object();
#define QS_WRITE(name) j[#name] = Codec<decltype(f.name)>::Write(f.name);
  QS_FARETTI_KEYS(QS_WRITE)
#undef QS_WRITE
  return j;
}

void Codec<studio::FarettiController>::Remap(studio::FarettiController& f, const RefRemap& map) {
  // The lights are the only stored setting that holds object references, so nothing else needs
  // re-pointing.
  Codec<decltype(f.lights)>::Remap(f.lights, map);
}

#undef QS_FARETTI_KEYS

}  // namespace eng
