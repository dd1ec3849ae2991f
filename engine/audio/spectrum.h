#pragma once
// Magnitude spectrum of a block of samples: a four-term Blackman-Harris window
// and a real FFT (kissfft).
//
// An analyzer is made for one bin count and owns everything it needs, so
// Compute() allocates nothing. Bin k covers k × rate / (2 × bins) Hz, from 0 Hz
// up to just below half the sample rate, and holds |X_k| / bins, X being the
// transform of the 2 × bins windowed samples: a full-scale sine at the centre
// of a bin reads about 0.36 there (the window's mean, 0.35875). Main thread,
// or any one thread at a time.
#include <memory>
#include <span>
#include <vector>

namespace eng {

// The symmetric four-term Blackman-Harris window of `size` points
// (0.35875 - 0.48829 cos a + 0.14128 cos 2a - 0.01168 cos 3a, a = 2πi/(size-1)).
std::vector<float> BlackmanHarrisWindow(int size);

class SpectrumAnalyzer {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 4096;
  // A power of two from kMinBins to kMaxBins.
  static bool ValidBinCount(int bins);

  // `bins` must be a valid bin count.
  explicit SpectrumAnalyzer(int bins);
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  int Bins() const { return bins_; }
  // Samples one Compute() reads: 2 × Bins().
  int WindowSize() const { return 2 * bins_; }

  // Reads WindowSize() samples, oldest first, and writes Bins() magnitudes.
  void Compute(std::span<const float> samples, std::span<float> bins);
  // The same transform, but only bins `first` to `last` (clamped into
  // 0..Bins()-1) are written; the others are left as they were. For a reader
  // that looks at a few bands.
  void Compute(std::span<const float> samples, std::span<float> bins, int first, int last);

 private:
  struct Plan;
  int bins_;
  std::vector<float> window_;
  std::vector<float> windowed_;
  std::unique_ptr<Plan> plan_;
};

}  // namespace eng
