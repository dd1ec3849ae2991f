// Input: the bytes of a sound file. Decoding either refuses them with a
// warning or gives a clip whose samples, channels and rate are consistent
// and readable from any offset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry&) {});
    return true;
  }();
  (void)quiet;
  const auto clip = eng::AudioClip::FromBytes("fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
  if (!clip) return 0;
  if (clip->Channels() < 1 || clip->Frequency() < 1 || clip->Samples() < 0) std::abort();
  std::vector<float> out(static_cast<std::size_t>(clip->Channels()) * 16);
  for (int offset : {0, clip->Samples() / 2, clip->Samples() > 8 ? clip->Samples() - 8 : 0, clip->Samples()})
    if (!clip->GetData(out.data(), 16, offset)) std::abort();
  return 0;
}
