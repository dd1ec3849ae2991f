/*
 * Turns a playing voice into blendshape weights once per LateUpdate. Analyze picks where the
 * samples come from, the level and four band energies become five targets from 0 to 1, drivers_
 * chases those targets, and the bindings scale the drivers into weights. Enabling and designer
 * edits just set dirty_; the next LateUpdate or UsesShape then rebuilds the bindings. Between
 * frames peak_ and bandAverage_ carry the recent loudness and tone of the voice, so one analysis
 * depends on those before it.
 */
#include "characters/character_audio_lip_sync.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "characters/audio_output_tap.h"
#include "characters/source_output.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace characters {

QS_COMPONENT(CharacterAudioLipSync, "CharacterAudioLipSync") {
  t.Order(1100)
      .Field("audioSource", &CharacterAudioLipSync::audioSource)
      .Tooltip("Vuoto: cerca un AudioSource nei figli.")
      .Field("renderers", &CharacterAudioLipSync::renderers)
      .Tooltip("Vuoto: cerca tutte le mesh nei figli, anche inattivi.")
      .Field("intensity", &CharacterAudioLipSync::intensity, "Livello")
      .Range(0, 1)
      .Field("gain", &CharacterAudioLipSync::gain, "Livello")
      .Tooltip("Amplifica il volume letto. Alzalo se la bocca si apre poco.")
      .Min(0)
      .Field("noiseThreshold", &CharacterAudioLipSync::noiseThreshold, "Livello")
      .Tooltip("Sotto questo volume la bocca resta chiusa (rumore di fondo, respiri).")
      .Range(0, 0.1)
      .Field("autoGain", &CharacterAudioLipSync::autoGain, "Livello")
      .Tooltip("Adatta il guadagno al picco recente della voce: utile se le clip hanno volumi diversi.")
      .Field("attackSeconds", &CharacterAudioLipSync::attackSeconds, "Morbidezza")
      .Tooltip("Secondi per aprire la bocca: basso = scatta sulle sillabe.")
      .Min(0.001)
      .Field("releaseSeconds", &CharacterAudioLipSync::releaseSeconds, "Morbidezza")
      .Tooltip("Secondi per chiuderla: un po' più lento, sembra più naturale.")
      .Min(0.001)
      .Field("roundBand", &CharacterAudioLipSync::roundBand, "Bande di frequenza (Hz)")
      .Field("openBand", &CharacterAudioLipSync::openBand, "Bande di frequenza (Hz)")
      .Field("wideBand", &CharacterAudioLipSync::wideBand, "Bande di frequenza (Hz)")
      .Field("sibilantBand", &CharacterAudioLipSync::sibilantBand, "Bande di frequenza (Hz)")
      .Field("shapes", &CharacterAudioLipSync::shapes, "Forme della bocca (nomi dei visemi del personaggio)")
      .Member("maxWeight", &CharacterAudioLipSync::MouthShape::maxWeight)
      .Range(0, 100)
      .Op("RefreshBindings", &CharacterAudioLipSync::RefreshBindings);
}

// A missing key leaves its member as it was, so a partial object keeps the defaults. The driver is
// range checked because LateUpdate uses it as an index into the five drivers_.
void from_json(const nlohmann::json& j, CharacterAudioLipSync::MouthShape& m) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected {\"blendShape\", \"driver\", \"maxWeight\"}", &j);
  if (auto it = j.find("blendShape"); it != j.end()) m.blendShape = it->get<std::string>();
  if (auto it = j.find("driver"); it != j.end()) {
    const int d = it->get<int>();
    if (d < 0 || d > 4) throw nlohmann::json::other_error::create(501, "driver must be 0..4", &j);
    m.driver = static_cast<CharacterAudioLipSync::Driver>(d);
  }
  if (auto it = j.find("maxWeight"); it != j.end()) m.maxWeight = it->get<float>();
}

void to_json(nlohmann::json& j, const CharacterAudioLipSync::MouthShape& m) {
  j = {{"blendShape", m.blendShape}, {"driver", static_cast<int>(m.driver)}, {"maxWeight", m.maxWeight}};
}

std::vector<CharacterAudioLipSync::MouthShape> CharacterAudioLipSync::DefaultShapes() {
  return {{"Mouth_Open", Driver::Volume, 55},
          {"V_Open", Driver::Open, 70},
          {"V_Wide", Driver::Wide, 50},
          {"V_Tight_O", Driver::Round, 60},
          {"V_Dental_Lip", Driver::Sibilant, 30}};
}

void CharacterAudioLipSync::RefreshBindings() {
  // Must come before the clear: the bindings are the record of what was written to the meshes.
  GiveBackNow(*this, bindings_);
  bindings_.clear();
  controlledNames_.clear();
  if (!audioSource) audioSource = eng::Ref<eng::AudioSource>(object()->GetComponentInChildren<eng::AudioSource>(true));
  AttachTap();
  timeline_.Rebind(engine());
  std::unordered_map<std::string, MouthShape, IgnoreCaseHash, IgnoreCaseEqual> byName;
  // A later row with the same name, ignoring case, replaces the earlier one: V_Open at 70 followed
  // by v_open at 40 binds at 40.
  for (auto& s : shapes) {
    const std::string_view n = ShapeNameOrEmpty(s.blendShape);
    if (!n.empty()) byName.insert_or_assign(std::string(n), s);
  }
  for (eng::SkinnedMesh* m : FindFaceMeshes(*this, renderers)) {
    const auto& mesh = *m->sharedMesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i) {
      const std::string_view n = ShapeNameOrEmpty(mesh.GetBlendShapeName(i));
      auto it = n.empty() ? byName.end() : byName.find(n);
      if (it == byName.end()) continue;
      Binding b;
      b.renderer = eng::Ref<eng::SkinnedMesh>(m);
      b.index = i;
      b.shape = it->second;
      bindings_.push_back(std::move(b));
      // Filled from shapes found on a mesh, so UsesShape is false for a configured name that no
      // mesh has.
      controlledNames_.emplace(n);
    }
  }
  // Cleared even when nothing was found, so the warnings below appear once per refresh and not
  // once per frame.
  dirty_ = false;
  if (!audioSource)
    eng::Log::Warning("CharacterAudioLipSync: nessun AudioSource assegnato o trovato nei figli.", object());
  if (bindings_.empty())
    eng::Log::Warning("CharacterAudioLipSync: nessun blendshape della bocca trovato. Controlla i nomi in Shapes.",
                      object());
}

void CharacterAudioLipSync::AttachTap() {
  tap_ = nullptr;
  tapSilentSeconds_ = 0;
  // -1 differs from a count of 0 or more, so the first TapIsReceiving after attaching reports
  // true.
  lastTapCount_ = -1;
  eng::AudioSource* src = audioSource.get();
  if (!EngineOf(*this).IsPlaying() || !src) return;
  eng::Object* o = src->object();
  AudioOutputTap* tap = o->GetComponent<AudioOutputTap>();
  // An existing tap is reused, so repeated refreshes do not stack taps on the source.
  if (!tap) tap = o->AddComponent<AudioOutputTap>();
  tap_ = eng::Ref<AudioOutputTap>(tap);
}

// May rebind, and so touch the meshes. CharacterEmotions calls it while building its own bindings,
// possibly before the first LateUpdate here.
bool CharacterAudioLipSync::UsesShape(std::string_view shapeName) {
  if (dirty_) RefreshBindings();
  return controlledNames_.contains(ShapeNameOrEmpty(shapeName));
}

// Follows the smoothed level, so control outlasts the voice: from level 1 with a release of 0.08 s
// it takes about 0.37 s to fall below 0.01. Does not rebind; it answers from the last refresh.
bool CharacterAudioLipSync::IsControllingShape(std::string_view shapeName) {
  return IsActiveAndEnabled() && IsSpeaking() && controlledNames_.contains(ShapeNameOrEmpty(shapeName));
}

void CharacterAudioLipSync::GiveBackWrites() { GiveBackAll(bindings_); }

void CharacterAudioLipSync::OnEnable() {
  dirty_ = true;
  JoinOverlays(*this, *this);
}

void CharacterAudioLipSync::OnDisable() {
  GiveBackNow(*this, bindings_);
  LeaveOverlays(*this);
  // Zeroed so that IsSpeaking turns false at once and the mouth starts closed when enabled again.
  drivers_.fill(0);
  for (auto& b : bindings_) b.current = 0;
}

// A frame can pass without new samples, so an unchanged count is tolerated until 0.1 s has added
// up: with 30 ms frames three are accepted and the fourth fails. Adds the frame time on each such
// call, so call it at most once per frame.
bool CharacterAudioLipSync::TapIsReceiving() {
  AudioOutputTap* tap = tap_.get();
  if (!tap) return false;
  const int64_t count = tap->SamplesWritten();
  if (count == lastTapCount_) {
    tapSilentSeconds_ += UnscaledDt(*this);
    return tapSilentSeconds_ < 0.1f;
  }
  lastTapCount_ = count;
  tapSilentSeconds_ = 0;
  return true;
}

// Rounds outward and clamps to the spectrum. At 48000 Hz a bin is 23.44 Hz, so 80..400 Hz gives
// bins 3..18 and 400..1000 Hz gives 17..43; neighbouring bands share edge bins. A band with its
// ends swapped shrinks to one bin. Clamping precedes the cast because converting an out-of-range
// double to int is undefined.
std::pair<int, int> CharacterAudioLipSync::BandBins(eng::Vec2 band, float hzPerBin) {
  const auto bin = [](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(SpectrumSize - 1))); };
  const int i0 = bin(std::floor(band.x / hzPerBin));
  return {i0, std::clamp(bin(std::ceil(band.y / hzPerBin)), i0, SpectrumSize - 1)};
}

float CharacterAudioLipSync::BandEnergy(eng::Vec2 band, float hzPerBin) const {
  const auto [i0, i1] = BandBins(band, hzPerBin);
  float sum = 0;
  for (int i = i0; i <= i1; ++i) sum += spectrum_[static_cast<size_t>(i)];
  return sum;
}

// Compares a band with its own running average, so bands of different width and strength can be
// weighed against each other; 1 means as strong as usual. The first energy seeds the average and
// yields 1. The average moves before the division: average 1, energy 3 and dt 0.02 give 3 / 1.02,
// about 2.94.
float CharacterAudioLipSync::Normalize(int band, float energy, float dt) {
  float& avg = bandAverage_[static_cast<size_t>(band)];
  if (avg <= 1e-9f) avg = energy;
  avg += (energy - avg) * std::clamp(dt * 0.5f, 0.0f, 1.0f);
  return avg <= 1e-9f ? 1.0f : energy / avg;
}

CharacterAudioLipSync::Targets CharacterAudioLipSync::FromLevelAndSpectrum(float rms, const float* spectrum,
                                                                          float rate, float dt) {
  Targets out{};
  // With 0 as the first argument std::max also turns a NaN level into 0, which counts as silence.
  // Returning here leaves the peak and averages untouched through pauses.
  float b = std::max(0.0f, rms - noiseThreshold);
  if (b <= 0) return out;
  b *= gain;
  if (autoGain) {
    // The peak jumps up with a loud frame and sinks slowly towards 0.1, which limits the boost to
    // ten times. With the default gain and threshold, rms 0.024 gives 0.24 and level 1; rms 0.014
    // just after gives 0.12 / 0.24, about 0.5.
    peak_ += (0.1f - peak_) * std::clamp(dt * 0.2f, 0.0f, 1.0f);
    if (b > peak_) peak_ = b;
    b /= std::max(peak_, 0.1f);
  }
  const float level = std::clamp(b, 0.0f, 1.0f);
  out[0] = level;
  // Without a rate the bins have no frequencies: the level alone.
  if (!(rate > 0)) return out;
  // BandEnergy reads spectrum_. The copy is skipped when the caller passed that same buffer, as
  // std::copy may not write onto its own source range.
  if (spectrum != spectrum_.data()) std::copy(spectrum, spectrum + SpectrumSize, spectrum_.begin());
  const float hzPerBin = rate * 0.5f / SpectrumSize;
  const float e[4] = {BandEnergy(roundBand, hzPerBin), BandEnergy(openBand, hzPerBin),
                      BandEnergy(wideBand, hzPerBin), BandEnergy(sibilantBand, hzPerBin)};
  // Leaves before Normalize, so an empty spectrum does not drag the averages down.
  if (e[0] + e[1] + e[2] + e[3] <= 1e-9f) return out;
  const float nRound = Normalize(0, e[0], dt), nOpen = Normalize(1, e[1], dt), nWide = Normalize(2, e[2], dt),
              nSib = Normalize(3, e[3], dt);
  // The indices follow Driver, not the order of the bands. An open band at its usual strength
  // gives 0.6 of the level and reaches the full level at about 1.67 times that.
  out[2] = level * std::clamp(0.6f * nOpen, 0.0f, 1.0f);
  // Round and wide pull against each other, so at most one is above zero: 1.8 against 0.6 gives
  // round 0.6 of the level and wide 0.
  out[1] = level * std::clamp((nRound - nWide) * 0.5f, 0.0f, 1.0f);
  out[3] = level * std::clamp((nWide - nRound) * 0.5f, 0.0f, 1.0f);
  // Needs more than the usual sibilant energy and is full at three times it. The square root lifts
  // quiet sounds: level 0.25 counts as 0.5.
  out[4] = std::sqrt(level) * std::clamp((nSib - 1) * 0.5f, 0.0f, 1.0f);
  return out;
}

namespace {
float Rms(const float* s, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / n));
}
}  // namespace

CharacterAudioLipSync::Targets CharacterAudioLipSync::AnalyzeWindow(const float* window, float rate, float dt) {
  // Loudness comes from the newest quarter of the window so the mouth reacts quickly; the spectrum
  // uses all 2048 samples for finer bins.
  const float* newest = window + (FftSize - 512);
  const float rms = Rms(newest, 512);
  // The same gate as in FromLevelAndSpectrum, tested early to spare the transform on silence.
  if (!(std::max(0.0f, rms - noiseThreshold) > 0)) return {};
  // Only the bins the bands read; the rest of spectrum_ is never looked at.
  const float hzPerBin = rate * 0.5f / SpectrumSize;
  int first = SpectrumSize, last = -1;
  for (eng::Vec2 band : {roundBand, openBand, wideBand, sibilantBand}) {
    const auto [i0, i1] = BandBins(band, hzPerBin);
    first = std::min(first, i0);
    last = std::max(last, i1);
  }
  analyzer_.fft.Compute(std::span<const float>(window, FftSize), spectrum_, first, last);
  return FromLevelAndSpectrum(rms, spectrum_.data(), rate, dt);
}

// Tries the timeline voice, then the tap, then the engine's own output. The timeline brings its
// own sample rate; the other two use the mixer's. The first two share fftRe_ as their buffer,
// which works because one source is used per call.
CharacterAudioLipSync::Targets CharacterAudioLipSync::Analyze(float dt) {
  eng::AudioSource* src = audioSource.get();
  if (!src) return {};
  const float rate = static_cast<float>(eng::AudioSystem::Of(engine()).Mixer().SampleRate());
  if (int timelineRate = 0; timeline_.Read(fftRe_, timelineRate, src))
    return AnalyzeWindow(fftRe_.data(), static_cast<float>(timelineRate), dt);
  if (TapIsReceiving()) {
    tap_->CopyLatest(fftRe_.data(), FftSize);
    return AnalyzeWindow(fftRe_.data(), rate, dt);
  }
  if (!src->IsPlaying()) return {};
  SourceOutput(*src, samples_.data(), 512);
  const float rms = Rms(samples_.data(), 512);
  if (!(std::max(0.0f, rms - noiseThreshold) > 0)) return {};
  SourceSpectrum(*src, spectrum_.data(), SpectrumSize);
  return FromLevelAndSpectrum(rms, spectrum_.data(), rate, dt);
}

void CharacterAudioLipSync::LateUpdate() {
  if (dirty_) RefreshBindings();
  const float dt = ScaledDt(*this);
  const Targets targets = Analyze(dt);
  for (size_t i = 0; i < drivers_.size(); ++i) {
    float& d = drivers_[i];
    // Rising drivers use the attack time, falling ones the release; the floor prevents a division
    // by zero.
    const float tau = std::max(d < targets[i] ? attackSeconds : releaseSeconds, 0.001f);
    // The exponential step gives the same curve at different frame rates: dt 0.015 with tau 0.03
    // covers about 39% of the gap, and dt 0 changes nothing.
    d += (targets[i] - d) * std::clamp(1 - std::exp(-dt / tau), 0.0f, 1.0f);
  }
  const float k = std::clamp(intensity, 0.0f, 1.0f);
  for (auto& b : bindings_) {
    if (!b.renderer) continue;
    b.current = k * drivers_[static_cast<size_t>(b.shape.driver)] * std::clamp(b.shape.maxWeight, 0.0f, 100.0f);
    // Driver 0.5 with maxWeight 70 and intensity 1 asks for 35; an animated weight of 50 stays 50.
    b.Write(std::max(b.Read(), b.current));
  }
}

}  // namespace characters
