/*
 * Passes a request on to the engine's audio source and fills the buffer with zeros when that read
 * fails, so a caller with a positive count finds no stale values in it.
 */
#include "characters/source_output.h"

#include <algorithm>
#include <span>

#include "engine/audio/audio_source.h"

namespace characters {

bool SourceOutput(eng::AudioSource& source, float* out, int count) {
  if (count <= 0) return false;
  if (source.ReadOutput(std::span<float>(out, static_cast<size_t>(count)), 0)) return true;
  std::fill(out, out + count, 0.0f);
  return false;
}

bool SourceSpectrum(eng::AudioSource& source, float* out, int bins) {
  if (bins <= 0) return false;
  if (source.ReadSpectrum(std::span<float>(out, static_cast<size_t>(bins)), 0)) return true;
  std::fill(out, out + bins, 0.0f);
  return false;
}

}  // namespace characters
