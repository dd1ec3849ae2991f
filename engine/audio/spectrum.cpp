/*
 * Turns blocks of samples into bin magnitudes. The constructor builds the window, a scratch buffer
 * and the kissfft plan once; Compute() then windows the samples into the scratch, transforms them
 * into the plan's output and scales the requested bins into the caller's span. Each call
 * overwrites scratch and output, so calls on one analyzer must not overlap.
 */
#include "engine/audio/spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace eng {

std::vector<float> BlackmanHarrisWindow(int size) {
  std::vector<float> w(static_cast<size_t>(std::max(size, 0)));
  if (size == 1) w[0] = 1.0f;
  if (size < 2) return w;
  // Dividing by size - 1 puts the last point at a full turn, so both ends match; one point would
  // divide by zero, hence the early return.
  const double step = 2.0 * std::numbers::pi / (size - 1);
  for (int i = 0; i < size; ++i) {
    const double a = step * i;
    w[static_cast<size_t>(i)] =
        static_cast<float>(0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a));
  }
  return w;
}

struct SpectrumAnalyzer::Plan {
  kiss_fftr_cfg cfg = nullptr;
  std::vector<kiss_fft_cpx> out;
  ~Plan() { kiss_fftr_free(cfg); }
};

bool SpectrumAnalyzer::ValidBinCount(int bins) {
  // A power of two shares no bit with its predecessor: 64 & 63 is 0, but 96 & 95 is 64.
  return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

SpectrumAnalyzer::SpectrumAnalyzer(int bins)
    : bins_(bins), window_(BlackmanHarrisWindow(2 * bins)), windowed_(static_cast<size_t>(2 * bins)),
      plan_(std::make_unique<Plan>()) {
  assert(ValidBinCount(bins));
  plan_->cfg = kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr);
  // A real transform of 2 × bins samples yields bins + 1 values; the last, at half the sample
  // rate, is not copied out.
  plan_->out.resize(static_cast<size_t>(bins) + 1);
}

// Defined here because unique_ptr needs the complete Plan to delete it.
SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::Compute(std::span<const float> samples, std::span<float> bins) {
  Compute(samples, bins, 0, bins_ - 1);
}

void SpectrumAnalyzer::Compute(std::span<const float> samples, std::span<float> bins, int first, int last) {
  assert(samples.size() >= windowed_.size() && bins.size() >= static_cast<size_t>(bins_));
  for (size_t i = 0; i < windowed_.size(); ++i) windowed_[i] = samples[i] * window_[i];
  kiss_fftr(plan_->cfg, windowed_.data(), plan_->out.data());
  const float scale = 1.0f / static_cast<float>(bins_);
  first = std::max(first, 0);
  last = std::min(last, bins_ - 1);
  for (int k = first; k <= last; ++k) {
    const kiss_fft_cpx c = plan_->out[static_cast<size_t>(k)];
    bins[static_cast<size_t>(k)] = std::sqrt(c.r * c.r + c.i * c.i) * scale;
  }
}

}  // namespace eng
