/*
 * Checks how sound data becomes an AudioClip and how a sound name becomes a file. The
 * AudioClipTest cases write short ramps into a temporary folder or pass samples directly, then
 * compare the clip's format and contents with what went in. The fixture cases go through the audio
 * system's LoadClip, with the content root set to a temporary folder, and cover caching, refused
 * names and refused files. A failed load is expected to give a null clip and one warning, which a
 * LogCapture local to that case collects.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace eng {
namespace {

using namespace audiotest;

// One file to write and read back. Where lossless is false, as for Vorbis, the samples aren't
// compared, only the format, length and load state.
struct FormatCase {
  const char* file;
  int format;
  int channels;
  int rate;
  int frames;
  bool lossless;
};

TEST(AudioClipTest, DecodesWavFlacAndOggWithTheirFormat) {
  const FormatCase cases[] = {
      {"voice.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000, true},
      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 1000, true},
      {"theme.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050, 11025, true},
      {"gong.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 22050, false},
  };
  TempDir dir;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<float> samples = RampSamples(c.frames, c.channels);
    WriteSound(dir.path() / c.file, c.format, c.channels, c.rate, samples);

    auto clip = AudioClip::Load(dir.path() / c.file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.rate);
    EXPECT_EQ(clip->Samples(), c.frames);
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.frames) / c.rate);
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);
    if (c.lossless) {
      // The tolerance covers 16-bit rounding, whose step is 1/32768, about 3e-5. ASSERT ends the
      // test at the first bad sample instead of printing thousands of failures.
      for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(clip->Data()[i], samples[i], 1e-4) << "sample " << i;
    }
  }
}

TEST(AudioClipTest, GetDataReadsInterleavedFramesFromAnOffsetAndZeroFillsPastTheEnd) {
  auto clip = AudioClip::FromSamples("ramp", 2, 8000, RampSamples(100, 2));
  ASSERT_NE(clip, nullptr);

  // expectedReal is how many leading frames come from the 100-frame clip. Ten frames from offset
  // 95 are clip frames 95 to 99 and then five frames of zeros. From offset 100 on there are only
  // zeros, and the call still succeeds.
  struct Case {
    int frames, offset, expectedReal;
  };
  for (const Case c : {Case{10, 0, 10}, Case{10, 45, 10}, Case{10, 95, 5}, Case{10, 100, 0}, Case{4, 5000, 0},
                       Case{0, 3, 0}}) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + " frames " + std::to_string(c.frames));
    // Filled with 99 so that a sample left unwritten can't pass for a zero. With zero frames the
    // vector is empty and data() may be null, yet GetData has to return true.
    std::vector<float> out(static_cast<size_t>(c.frames) * 2, 99.0f);
    ASSERT_TRUE(clip->GetData(out.data(), c.frames, c.offset));
    for (int i = 0; i < c.frames; ++i)
      for (int ch = 0; ch < 2; ++ch) {
        const float expected = i < c.expectedReal ? Ramp(c.offset + i, ch) : 0.0f;
        EXPECT_EQ(out[static_cast<size_t>(i) * 2 + ch], expected) << "frame " << i << " channel " << ch;
      }
  }

  // A refused call must not write to the buffer, not even zeros.
  float untouched[4] = {7, 7, 7, 7};
  EXPECT_FALSE(clip->GetData(untouched, 2, -1));
  EXPECT_FALSE(clip->GetData(untouched, -2, 0));
  EXPECT_FALSE(clip->GetData(nullptr, 2, 0));
  for (float v : untouched) EXPECT_EQ(v, 7.0f);
}

TEST(AudioClipTest, MissingOrBrokenFileGivesNullAndAWarningNamingIt) {
  TempDir dir;
  const fs::path missing = dir.path() / "missing.wav";
  const fs::path broken = dir.path() / "broken.wav";
  std::ofstream(broken, std::ios::binary) << "RIFF\x10\0\0\0WAVEnot really a sound file";

  for (const fs::path& file : {missing, broken}) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(file), nullptr);
    ASSERT_EQ(log.Warnings().size(), 1u);
    // rfind with position 0 is a starts-with test; the reason inside the parentheses is left open.
    EXPECT_EQ(log.Warnings()[0].rfind("[Audio] Clip audio non caricata: \"" + file.string() + "\" (", 0), 0u)
        << log.Warnings()[0];
  }
}

TEST(AudioClipTest, FromSamplesRefusesInvalidFormats) {
  struct Case {
    int channels, rate;
    size_t samples;
  };
  // In order: no channels, 5 samples that don't divide into stereo frames, a zero rate, and 65
  // channels. The last has exactly one whole frame, so only its channel count can be the cause.
  for (const Case c : {Case{0, 8000, 4}, Case{2, 8000, 5}, Case{1, 0, 4}, Case{65, 8000, 65}}) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("bad", c.channels, c.rate, std::vector<float>(c.samples)), nullptr);
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
  // No samples at all is valid input and gives a clip of length 0.
  auto empty = AudioClip::FromSamples("empty", 1, 8000, {});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Samples(), 0);
  EXPECT_EQ(empty->Length(), 0.0);
}

class AudioLoadClipTest : public AudioSystemTest {
 protected:
  // Makes LoadClip("beep") read sounds/beep.wav under dir_.
  void SetUp() override {
    AudioSystemTest::SetUp();
    fs::create_directories(dir_.path() / "sounds");
    Resources::Of(engine_).SetRoot(dir_.path());
  }
  TempDir dir_;
};

TEST_F(AudioLoadClipTest, LoadsBySoundNameFromTheContentFolderOnce) {
  WriteSound(dir_.path() / "sounds" / "beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, RampSamples(4000, 1));

  auto first = audio_.LoadClip("beep");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "beep");
  EXPECT_DOUBLE_EQ(first->Length(), 0.5);
  EXPECT_EQ(audio_.LoadClip("beep"), first) << "the second load is served from the cache";
}

TEST_F(AudioLoadClipTest, MissingSoundWarnsWithItsPathAndIsFoundOnceItExists) {
  const fs::path file = dir_.path() / "sounds" / "late.wav";
  {
    LogCapture log;
    EXPECT_EQ(audio_.LoadClip("late"), nullptr);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("\"" + file.string() + "\""), std::string::npos) << log.Warnings()[0];
  }
  WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, RampSamples(800, 1));
  // The earlier failure must not be remembered: the same name has to be looked up on disk again.
  EXPECT_NE(audio_.LoadClip("late"), nullptr);
}

TEST_F(AudioLoadClipTest, NamesThatCouldLeaveTheSoundsFolderAreRejected) {
  // A real file one level up: a name reaching it must still be refused.
  WriteSound(dir_.path() / "secret.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, RampSamples(800, 1));
  // shown is the name as the warning prints it, with a zero byte turned into a question mark.
  struct Case {
    std::string name, shown;
  };
  // The first and last names could reach secret.wav if they were used as paths. The explicit
  // length 5 keeps the zero byte, at which a plain literal would end the string.
  for (const Case& c : {Case{"../secret", "../secret"}, Case{"..", ".."}, Case{"a/b", "a/b"},
                        Case{"a\\b", "a\\b"}, Case{"", ""}, Case{std::string("be\0ep", 5), "be?ep"},
                        Case{dir_.path().string() + "/secret", dir_.path().string() + "/secret"}}) {
    SCOPED_TRACE(c.shown);
    LogCapture log;
    EXPECT_EQ(audio_.LoadClip(c.name), nullptr);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[Audio] Nome di clip audio non valido: \"" + c.shown + "\"."});
  }
}

// Sound files that are not what they claim: none may block the start-up
// (a FIFO), read without end (a device) or be taken from outside the content.
TEST_F(AudioLoadClipTest, SpecialOversizedAndOutsideFilesAreRefusedNamingTheFile) {
  const fs::path sounds = dir_.path() / "sounds";
  WriteSound(sounds / "real.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, RampSamples(800, 1));
  TempDir outside;
  WriteSound(outside.path() / "secret.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, RampSamples(800, 1));
  // Opening a FIFO for reading normally blocks until a writer appears, so a load that opened it
  // before checking its type would hang here.
  ASSERT_EQ(::mkfifo((sounds / "pipe.wav").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", sounds / "zero.wav");
  fs::create_directory(sounds / "folder.wav");
  // The link itself lies inside sounds and only its target doesn't, so the check has to follow the
  // link.
  fs::create_symlink(outside.path() / "secret.wav", sounds / "away.wav");
  fs::create_symlink("real.wav", sounds / "alias.wav");
  std::ofstream(sounds / "huge.wav") << "RIFF";
  // One byte over the limit. truncate extends the file without writing data, which keeps the test
  // cheap.
  ASSERT_EQ(::truncate((sounds / "huge.wav").c_str(), AudioClip::kMaxFileBytes + 1), 0);  // sparse

  struct Case {
    const char* name;
    std::string reason;
  };
  for (const Case& c : {Case{"pipe", "not a regular file"}, Case{"zero", "not a regular file"},
                        Case{"folder", "is a directory"}, Case{"huge", "larger than 256 MB"},
                        Case{"away", "outside the folder " + dir_.path().string()}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(audio_.LoadClip(c.name), nullptr);
    const std::string file = (sounds / (std::string(c.name) + ".wav")).string();
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[Audio] Clip audio non caricata: \"" + file + "\" (" +
                                                       c.reason + ")."});
  }
  EXPECT_NE(audio_.LoadClip("alias"), nullptr) << "a symlink that stays inside the content folder is fine";
}

TEST(AudioClipTest, FromBytesDecodesAFileHeldInMemory) {
  TempDir dir;
  WriteSound(dir.path() / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, RampSamples(1000, 2));
  std::ifstream in(dir.path() / "a.wav", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto fromFile = AudioClip::Load(dir.path() / "a.wav");
  const auto fromBytes = AudioClip::FromBytes("a", bytes);
  ASSERT_NE(fromFile, nullptr);
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(fromBytes->Name(), "a");
  EXPECT_EQ(fromBytes->Channels(), 2);
  EXPECT_EQ(fromBytes->Frequency(), 8000);
  ASSERT_EQ(fromBytes->Samples(), fromFile->Samples());
  // 2000 floats are 1000 frames of 2 channels. The frame counts are asserted equal first, because
  // both buffers are read that far.
  EXPECT_TRUE(std::equal(fromBytes->Data(), fromBytes->Data() + 2000, fromFile->Data()));

  // An empty buffer, a WAV header cut before its sample data, and a RIFF start followed by junk.
  // The length 16 keeps the zero bytes, which would otherwise end the string after 5 characters.
  for (const std::string& broken : {std::string(), bytes.substr(0, 20), std::string("RIFF\x10\0\0\0WAVEjunk", 16)}) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromBytes("broken", broken), nullptr);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0].rfind("[Audio] Clip audio non caricata: \"broken\" (", 0), 0u) << log.Warnings()[0];
  }
}

}  // namespace
}  // namespace eng
