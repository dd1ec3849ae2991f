#include "characters/source_output.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace characters {

bool SourceOutput(const eng::AudioSource&, float* out, int count) {
  std::fill(out, out + std::max(0, count), 0.0f);
  return false;
}

bool SourceSpectrum(const eng::AudioSource&, float* out, int bins) {
  std::fill(out, out + std::max(0, bins), 0.0f);
  return false;
}

}  // namespace characters
