#pragma once
// What the lip syncs read of an audio source's own output, through the
// engine's audio: its newest output samples and their spectrum.
namespace eng {
class AudioSource;
}

namespace characters {

// The newest `count` output samples of channel 0 of `source`, oldest first;
// zeros and false when the engine has none for it.
bool SourceOutput(eng::AudioSource& source, float* out, int count);
// `bins` spectrum bins of channel 0 (Blackman-Harris window), 0 Hz to half
// the output rate; zeros and false when the engine has none.
bool SourceSpectrum(eng::AudioSource& source, float* out, int bins);

}  // namespace characters
