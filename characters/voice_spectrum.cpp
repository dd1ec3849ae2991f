/*
 * Windows a block of samples, transforms it and scales the magnitudes. The window is worked out
 * once at construction, while the work buffers are overwritten by each computation, so one object
 * serves one thread at a time.
 */
#include "characters/voice_spectrum.h"

#include <cmath>
#include <numbers>

#include <kiss_fftr.h>

namespace characters {

struct VoiceSpectrum::Plan {
  kiss_fftr_cfg cfg = kiss_fftr_alloc(kWindow, 0, nullptr, nullptr);
  std::array<kiss_fft_cpx, kWindow / 2 + 1> out{};
  ~Plan() { kiss_fftr_free(cfg); }
};

VoiceSpectrum::VoiceSpectrum() : plan_(std::make_unique<Plan>()) {
  for (int i = 0; i < kWindow; ++i) {
    const float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / (kWindow - 1);
    window_[static_cast<size_t>(i)] =
        0.35875f - 0.48829f * std::cos(a) + 0.14128f * std::cos(2 * a) - 0.01168f * std::cos(3 * a);
  }
}

VoiceSpectrum::~VoiceSpectrum() = default;

// The copy gets a plan of its own, since each destructor frees its plan.
VoiceSpectrum::VoiceSpectrum(const VoiceSpectrum& other) : plan_(std::make_unique<Plan>()), window_(other.window_) {}

void VoiceSpectrum::Compute(const float* samples, float* bins) {
  for (int i = 0; i < kWindow; ++i) scratch_[static_cast<size_t>(i)] = samples[i] * window_[static_cast<size_t>(i)];
  kiss_fftr(plan_->cfg, scratch_.data(), plan_->out.data());
  for (int k = 0; k < kBins; ++k) {
    const kiss_fft_cpx c = plan_->out[static_cast<size_t>(k)];
    // With this scale a full-scale sine centred on a bin reads about 0.36, the window's mean. The
    // last FFT value, at half the rate, is left out.
    bins[k] = std::sqrt(c.r * c.r + c.i * c.i) / kBins;
  }
}

}  // namespace characters
