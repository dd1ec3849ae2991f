#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "engine/audio/spectrum.h"

namespace eng {
namespace {

// The textbook O(N²) transform in double precision: what the analyzer must
// agree with.
std::vector<double> NaiveSpectrum(const std::vector<float>& samples, int bins) {
  const int n = 2 * bins;
  const std::vector<float> window = BlackmanHarrisWindow(n);
  std::vector<double> out(static_cast<size_t>(bins));
  for (int k = 0; k < bins; ++k) {
    std::complex<double> sum = 0;
    for (int i = 0; i < n; ++i)
      sum += static_cast<double>(samples[i]) * window[i] * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
    out[static_cast<size_t>(k)] = std::abs(sum) / bins;
  }
  return out;
}

TEST(SpectrumTest, MatchesANaiveDftOfTheWindowedSamples) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (const int bins : {64, 256, 1024}) {
    SCOPED_TRACE(std::to_string(bins) + " bins");
    // Noise plus two tones, one between bins, so that leakage is compared too.
    std::vector<float> samples(static_cast<size_t>(2 * bins));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.3f * noise(random) + 0.5f * std::sin(0.1f * i) + 0.2f * std::cos(2.9f * i);
    SpectrumAnalyzer analyzer(bins);
    ASSERT_EQ(analyzer.WindowSize(), 2 * bins);
    std::vector<float> fast(static_cast<size_t>(bins) + 1, -1.0f);
    analyzer.Compute(samples, fast);
    EXPECT_EQ(fast.back(), -1.0f) << "wrote past its bins";
    const std::vector<double> slow = NaiveSpectrum(samples, bins);
    for (int k = 0; k < bins; ++k) ASSERT_NEAR(fast[k], slow[k], 2e-5) << "bin " << k;
    // A second run over the same input gives the same result: nothing left over.
    std::vector<float> again(static_cast<size_t>(bins));
    analyzer.Compute(samples, again);
    for (int k = 0; k < bins; ++k) ASSERT_EQ(again[k], fast[k]);
    // A range of bins: those equal to the full transform's, the rest untouched
    // (the ends are clamped into the bins).
    for (auto [first, last] : {std::pair{3, 40}, std::pair{-5, 2}, std::pair{bins - 2, bins + 9}}) {
      std::vector<float> part(static_cast<size_t>(bins), -1.0f);
      analyzer.Compute(samples, part, first, last);
      for (int k = 0; k < bins; ++k)
        ASSERT_EQ(part[k], k >= first && k <= last ? fast[k] : -1.0f) << "bin " << k << " of " << first << ".." << last;
    }
  }
}

TEST(SpectrumTest, ASineAtABinCentrePeaksThereAtTheWindowsMean) {
  // 48 kHz, 1024 bins of 23.4375 Hz: bin 40 is 937.5 Hz.
  constexpr int kBins = 1024;
  constexpr double kRate = 48000;
  std::vector<float> samples(2 * kBins);
  for (int i = 0; i < 2 * kBins; ++i) samples[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 937.5 * i / kRate));
  SpectrumAnalyzer analyzer(kBins);
  std::vector<float> bins(kBins);
  analyzer.Compute(samples, bins);
  const auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
  EXPECT_EQ(peak, 40);
  EXPECT_NEAR(bins[40], 0.35875, 2e-3);
  // The window's side lobes are below -92 dB: four bins away is nearly nothing.
  EXPECT_LT(bins[36], 1e-4);
  EXPECT_LT(bins[44], 1e-4);
}

TEST(SpectrumTest, BlackmanHarrisWindowShape) {
  const std::vector<float> w = BlackmanHarrisWindow(2048);
  ASSERT_EQ(w.size(), 2048u);
  EXPECT_NEAR(w.front(), 0.00006, 1e-6);
  EXPECT_NEAR(w.back(), 0.00006, 1e-6);
  for (size_t i = 0; i < w.size(); ++i) ASSERT_NEAR(w[i], w[w.size() - 1 - i], 1e-6) << "symmetric";
  EXPECT_NEAR(w[1023], 1.0, 1e-5);
  EXPECT_EQ(BlackmanHarrisWindow(1), std::vector<float>{1.0f});
  EXPECT_TRUE(BlackmanHarrisWindow(0).empty());
}

TEST(SpectrumTest, BinCountsArePowersOfTwoFrom64To4096) {
  struct Case {
    int bins;
    bool valid;
  };
  for (const Case c : {Case{64, true}, Case{128, true}, Case{1024, true}, Case{4096, true}, Case{32, false},
                       Case{8192, false}, Case{1000, false}, Case{0, false}, Case{-64, false}})
    EXPECT_EQ(SpectrumAnalyzer::ValidBinCount(c.bins), c.valid) << c.bins;
}

}  // namespace
}  // namespace eng
