#pragma once
// The magnitude spectrum of a voice window: 2048 samples under a four-term
// Blackman-Harris window, a real FFT (kissfft), and 1024 bins from 0 Hz to
// half the rate, each |X[k]| / 1024. Everything is allocated once.
#include <array>
#include <memory>

namespace characters {

class VoiceSpectrum {
 public:
  static constexpr int kWindow = 2048;
  static constexpr int kBins = 1024;

  VoiceSpectrum();
  ~VoiceSpectrum();
  VoiceSpectrum(const VoiceSpectrum&);
  VoiceSpectrum& operator=(const VoiceSpectrum&) = delete;

  // `samples` holds kWindow values, oldest first; `bins` receives kBins.
  void Compute(const float* samples, float* bins);
  const std::array<float, kWindow>& Window() const { return window_; }

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
  std::array<float, kWindow> window_{};
  std::array<float, kWindow> scratch_{};
};

}  // namespace characters
