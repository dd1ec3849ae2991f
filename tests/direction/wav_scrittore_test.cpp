// The WAV writer: its header, alignment with the audio clock, the channel
// layout of the file, files that stay valid while they grow, the 4 GiB limit
// and write errors.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "direction/wav_scrittore.h"
#include "direction/wav_test_support.h"
#include "engine/audio_test_support.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using direction::WavError;
using direction::WavScrittore;
using eng::audiotest::TempDir;
using wavtest::ManualClock;
using wavtest::ReadWav;

std::vector<float> Frames(int frames, int channels, float base) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < out.size(); ++i) out[i] = base + static_cast<float>(i) / 1024.0f;
  return out;
}

TEST(WavScrittore, HeaderBytesAreTheFormatsLittleEndianLayout) {
  const std::vector<uint8_t> expected = {
      'R', 'I', 'F', 'F', 0x74, 0x00, 0x00, 0x00,  // 36 + 10 frames x 2 ch x 4
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',      //
      0x10, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,  // 16, float, 2 channels
      0x80, 0xBB, 0x00, 0x00,                      // 48000
      0x00, 0xDC, 0x05, 0x00,                      // 384000 bytes per second
      0x08, 0x00, 0x20, 0x00,                      // 8 bytes per frame, 32 bits
      'd', 'a', 't', 'a', 0x50, 0x00, 0x00, 0x00};  // 80 bytes of data: the samples start at 44
  const auto h = WavScrittore::Header(10, 2, 48000);
  EXPECT_EQ(std::vector<uint8_t>(h.begin(), h.end()), expected);

  // An empty file's sizes are 36 and 0.
  const auto empty = WavScrittore::Header(0, 2, 48000);
  const std::vector<uint8_t> e(empty.begin(), empty.end());
  EXPECT_EQ(wavtest::U32At(e, 4), 36u);
  EXPECT_EQ(wavtest::U32At(e, 40), 0u);

  // Past 4 GiB both sizes stay at 2^32 - 1.
  const auto big = WavScrittore::Header(int64_t{1} << 31, 2, 48000);
  const std::vector<uint8_t> v(big.begin(), big.end());
  EXPECT_EQ(wavtest::U32At(v, 4), 0xFFFFFFFFu);
  EXPECT_EQ(wavtest::U32At(v, 40), 0xFFFFFFFFu);
}

TEST(WavScrittore, ChannelsFollowTheSpeakerMode) {
  using M = eng::SpeakerMode;
  const std::vector<std::pair<M, int>> table = {{M::Mono, 1},       {M::Stereo, 2},     {M::Quad, 4},
                                                {M::Surround, 5},   {M::Surround51, 6}, {M::Surround71, 8}};
  for (const auto& [mode, channels] : table) EXPECT_EQ(WavScrittore::Canali(mode), channels);
}

TEST(WavScrittore, StopWithoutStartWritesNothingAndStopTwiceIsHarmless) {
  TempDir dir;
  ManualClock clock;
  const fs::path file = dir.path() / "mai.wav";
  {
    WavScrittore w(file.string(), clock);
    w.Scrivi(Frames(4, 2, 0), 2);
    w.Svuota();
    w.Ferma();
    EXPECT_FALSE(fs::exists(file));
  }
  EXPECT_FALSE(fs::exists(file));

  WavScrittore w(file.string(), clock);
  w.Avvia(0);
  clock.Set(0.01);
  w.Ferma();
  const auto size = fs::file_size(file);
  w.Ferma();
  w.Scrivi(Frames(4, 2, 0), 2);
  w.Svuota();
  EXPECT_EQ(fs::file_size(file), size);
  EXPECT_THROW(w.Avvia(0), WavError);  // a writer records one file once
}

TEST(WavScrittore, NoBufferAtAllGivesSilenceUpToTheStopTime) {
  TempDir dir;
  ManualClock clock;
  const fs::path file = dir.path() / "a" / "b" / "silenzio.wav";  // missing folders are made
  clock.Set(3.0);
  WavScrittore w(file.string(), clock);
  w.Avvia(3.0);
  clock.Set(3.5);
  w.Svuota();
  w.Ferma();
  wavtest::ExpectConsistent(file, 2, 24000);
  const auto r = ReadWav(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, 24000);
  EXPECT_EQ(r.rate, 48000);
  for (float s : r.samples) ASSERT_EQ(s, 0.0f);
}

// Each buffer lands at the frame the clock says, with silence where nothing came.
TEST(WavScrittore, BuffersLandWhereTheAudioClockPutsThem) {
  struct Case {
    const char* what;
    double firstAt;    // clock at the first buffer, seconds after the start
    double secondAt;   // clock at the second buffer
    int64_t silence1;  // frames of silence before the first buffer
    int64_t silence2;  // and before the second (after the first's 480 frames)
    int rate = 48000;
  };
  const Case cases[] = {
      {"in step", 0.0, 0.01, 0, 0},
      {"first buffer 0.02 s late", 0.02, 0.03, 960, 0},
      {"a 0.5 s pause", 0.0, 0.51, 0, 24000},
      {"clock behind: queued in full, nothing trimmed", 0.0, 0.0, 0, 0},
      // At 64 Hz these times are exact in binary.
      {"a half frame rounds to even", 0.5 / 64, 7.5 + 0.5 / 64, 0, 0, 64},
      {"one and a half frames round to even", 1.5 / 64, 7.5 + 1.5 / 64, 2, 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ManualClock clock(c.rate);
    const fs::path file = dir.path() / "x.wav";
    clock.Set(0.25);
    WavScrittore w(file.string(), clock);
    w.Avvia(0.25);
    const auto a = Frames(480, 2, 0.25f), b = Frames(480, 2, -0.5f);
    clock.Set(0.25 + c.firstAt);
    w.Scrivi(a, 2);
    clock.Set(0.25 + c.secondAt);
    w.Scrivi(b, 2);
    w.Svuota();
    EXPECT_EQ(w.FrameScritti(), c.silence1 + 480 + c.silence2 + 480);
    w.Ferma();
    const auto r = ReadWav(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(r.frames, c.silence1 + 960 + c.silence2);
    const size_t s1 = static_cast<size_t>(c.silence1) * 2, s2 = static_cast<size_t>(c.silence2) * 2;
    for (size_t i = 0; i < s1; ++i) ASSERT_EQ(r.samples[i], 0.0f) << i;
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(r.samples[s1 + i], a[i]) << i;
    for (size_t i = 0; i < s2; ++i) ASSERT_EQ(r.samples[s1 + a.size() + i], 0.0f) << i;
    for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(r.samples[s1 + a.size() + s2 + i], b[i]) << i;
  }
}

TEST(WavScrittore, SourceChannelsMapOntoTheFilesLayout) {
  struct Case {
    const char* what;
    eng::SpeakerMode mode;
    int sourceChannels;
    std::vector<float> in;
    std::vector<float> out;
  };
  using M = eng::SpeakerMode;
  const Case cases[] = {
      {"stereo as it is", M::Stereo, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"mono fills both channels", M::Stereo, 1, {1, 2}, {1, 1, 2, 2}},
      {"stereo into mono keeps the first", M::Mono, 2, {1, 2, 3, 4}, {1, 3}},
      {"stereo into 5.1 repeats the second", M::Surround51, 2, {1, 2}, {1, 2, 2, 2, 2, 2}},
      {"a trailing partial frame is dropped", M::Stereo, 2, {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
      {"no channels is ignored", M::Stereo, 0, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ManualClock clock(48000, c.mode);
    const fs::path file = dir.path() / "ch.wav";
    WavScrittore w(file.string(), clock);
    w.Avvia(0);
    w.Scrivi(c.in, c.sourceChannels);
    w.Svuota();
    w.Ferma();  // the clock stands at 0: no padding
    const auto r = ReadWav(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.channels, WavScrittore::Canali(c.mode));
    EXPECT_EQ(r.samples, c.out);
  }
}

// A reader (or a crash) at any moment sees a header that matches the data.
TEST(WavScrittore, TheFileIsValidAfterEveryDrain) {
  TempDir dir;
  ManualClock clock;
  const fs::path file = dir.path() / "cresce.wav";
  WavScrittore w(file.string(), clock);
  w.Avvia(0);
  wavtest::ExpectConsistent(file, 2, 0);
  w.Scrivi(Frames(256, 2, 0), 2);
  wavtest::ExpectConsistent(file, 2, 0);  // queued, not yet drained
  int64_t frames = 0;
  for (int i = 0; i < 5; ++i) {
    clock.AdvanceFrames(256);
    w.Scrivi(Frames(256, 2, 0.1f), 2);
    w.Svuota();
    frames = w.FrameScritti();
    wavtest::ExpectConsistent(file, 2, frames);
  }
  EXPECT_EQ(frames, 6 * 256);
  const auto r = ReadWav(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, frames);
}

TEST(WavScrittore, DataStopsAtTheLimitWithOneWarning) {
  TempDir dir;
  ManualClock clock;
  const fs::path file = dir.path() / "limite.wav";
  eng::LogCapture log;
  WavScrittore w(file.string(), clock, 100 * 8 + 4);  // room for 100 stereo frames and half of one more
  w.Avvia(0);
  w.Scrivi(Frames(60, 2, 0), 2);
  w.Scrivi(Frames(60, 2, 0), 2);
  w.Svuota();
  w.Scrivi(Frames(60, 2, 0), 2);
  w.Svuota();
  clock.Set(1.0);
  w.Ferma();  // no padding past the limit either
  wavtest::ExpectConsistent(file, 2, 100);
  const std::string warning = "[WavScrittore] " + file.string() +
                              ": raggiunto il limite di 4 GiB del formato WAV, i campioni successivi vengono scartati.";
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{warning});
  EXPECT_EQ(w.WriteError(), "reached the 4 GiB limit of the WAV format; later samples were dropped")
      << "a recording missing samples is not a whole one";
}

TEST(WavScrittore, AFolderOrFileThatCannotBeMadeFailsTheStartNamingThePath) {
  TempDir dir;
  ManualClock clock;
  std::ofstream(dir.path() / "file") << "x";
  const std::vector<fs::path> bad = {dir.path() / "file" / "sotto.wav", dir.path()};
  for (const fs::path& path : bad) {
    WavScrittore w(path.string(), clock);
    try {
      w.Avvia(0);
      ADD_FAILURE() << path;
    } catch (const WavError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    w.Scrivi(Frames(4, 2, 0), 2);  // still ignored
    w.Svuota();
    w.Ferma();
    EXPECT_FALSE(w.IsOpen());
  }
}

// A link or special file inside the recording folder would send the samples
// elsewhere (or block): the start is refused, naming the path, and what the
// link leads to is left as it was.
TEST(WavScrittore, APathThatLeadsElsewhereIsRefusedAndLeftAlone) {
  TempDir dir;
  const fs::path outside = dir.path() / "fuori.txt";
  std::ofstream(outside) << "da non toccare";
  const fs::path symlink = dir.path() / "Concorrente2_Voce.wav", hardlink = dir.path() / "Presentatore_Voce.wav",
                 fifo = dir.path() / "Regia_Musica.wav";
  fs::create_symlink(outside, symlink);
  fs::create_hard_link(outside, hardlink);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {symlink, ": is a symbolic link; a recording does not write through a link"},
      {hardlink, ": has another hard link; a recording does not write through a link"},
      {fifo, ": is not a regular file"},
  };
  ManualClock clock;
  for (const auto& [path, reason] : cases) {
    WavScrittore w(path.string(), clock);
    try {
      w.Avvia(0);
      ADD_FAILURE() << path;
    } catch (const WavError& e) {
      EXPECT_EQ(std::string(e.what()), path.string() + reason);
    }
    EXPECT_FALSE(w.IsOpen());
  }
  std::ifstream in(outside);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "da non toccare");
  EXPECT_TRUE(fs::is_symlink(symlink));
}

// A full disk, played by a file-size limit in a child process: the writer
// warns with its path, keeps a header that matches what reached the disk, and
// closes; a second writer goes on.
TEST(WavScrittore, AWriteErrorClosesThatFileOnlyWithAValidHeader) {
  TempDir dir;
  const fs::path broken = dir.path() / "pieno.wav";
  const fs::path other = dir.path() / "altro.wav";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ManualClock clock;
    eng::LogCapture log;
    WavScrittore a(broken.string(), clock), b(other.string(), clock);
    a.Avvia(0);
    b.Avvia(0);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = WavScrittore::kHeaderBytes + 1000 * 8 + 3;  // the second drain crosses it
    rlimit rl{limit, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    for (int i = 0; i < 3; ++i) {
      a.Scrivi(Frames(1000, 2, 0), 2);
      b.Scrivi(Frames(100, 2, 0), 2);
      a.Svuota();  // the second fails: warns, closes
      b.Svuota();
    }
    a.Ferma();
    b.Ferma();
    int code = a.IsOpen() ? 10 : 0;
    if (a.WriteError() != "File too large" || !b.WriteError().empty()) code |= 40;
    const auto w = log.Warnings();
    if (w.size() != 1 || w[0].rfind("[WavScrittore] Errore di scrittura su " + broken.string() + ": ", 0) != 0)
      code |= 20;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const auto r = ReadWav(broken);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, 1000);
  wavtest::ExpectConsistent(broken, 2, 1000);
  wavtest::ExpectConsistent(other, 2, 300);
}

}  // namespace
