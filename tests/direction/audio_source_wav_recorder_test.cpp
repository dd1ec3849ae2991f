// Per-source recording through the engine's null audio device: sources that
// start at different moments line up on one common start, channels keep
// their order, lists are checked before anything is made, a recording ends
// however its scene goes, files survive a SIGKILL, and the writer holds up
// against a producer thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "direction/audio_source_wav_recorder.h"
#include "direction/autorecorder.h"
#include "direction/wav_test_support.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace {

namespace fs = std::filesystem;
using direction::AudioSourceWavRecorder;
using direction::AudioSourceWavTap;
using direction::WavError;
using eng::audiotest::TempDir;
using wavtest::ReadWav;

// 1/64 is exact in binary and 48000 / 64 leaves no remainder, so step times add up without
// rounding and a test can state a length as steps times 750.
constexpr float kDt = 1.0f / 64;  // 750 frames at 48 kHz
constexpr int kRate = 48000;

// A scene "Studio" whose sources loop a stereo clip of (left, right) values.
struct RecordWorld {
  RecordWorld() {
    scene = &engine.scenes().CreateScene("Studio");
  }
  // Runs on an early return from a failed ASSERT too, and after tests that have called Ferma
  // themselves, so Ferma must accept an engine with no recording. Both calls sit in the body
  // because the engine member is destroyed only after it.
  ~RecordWorld() {
    AudioSourceWavRecorder::Ferma(engine);
    engine.scenes().UnloadAll();
  }
  eng::AudioSource* Source(const std::string& name, float left, float right, bool active = true) {
    eng::Object* o = scene->CreateRoot(name);
    // The object stays inactive while the clip and the loop flag are set, so the source first
    // becomes active with both in place. With active = false it stays that way, and the test picks
    // the moment its sound begins.
    o->SetActive(false);
    auto* s = o->AddComponent<eng::AudioSource>();
    std::vector<float> samples;
    // 12000 left/right pairs, a quarter of a second. Looping keeps the level constant for as long
    // as a test runs, so a zero sample in a file means silence or padding.
    for (int i = 0; i < kRate / 4; ++i) samples.insert(samples.end(), {left, right});
    s->clip = eng::AudioClip::FromSamples(name, 2, kRate, samples);
    s->loop = true;
    o->SetActive(active);
    return s;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  double Clock() { return eng::AudioSystem::Of(engine).Mixer().DspTime(); }

  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

// Samples are interleaved, so dividing the index by the channel count gives the frame: in stereo,
// index 192000 is frame 96000. A file with no sound gives -1, which no expected frame equals.
int64_t FirstNonZeroFrame(const wavtest::WavRead& r) {
  for (size_t i = 0; i < r.samples.size(); ++i)
    if (r.samples[i] != 0.0f) return static_cast<int64_t>(i) / r.channels;
  return -1;
}

TEST(AudioSourceWavRecorder, SourcesStartedApartLineUpOnOneCommonStart) {
  TempDir dir;
  RecordWorld w;
  auto* a = w.Source("A", 0.25f, -0.25f);
  auto* b = w.Source("B", 0.5f, -0.5f, false);
  w.Steps(3);  // the clock has moved on before the recording starts
  // Read with no step between it and Avvia, so it is the clock value the recording starts from.
  // The three steps moved the clock by 2250 frames; a length counted from before them would be too
  // long by that much.
  const double start = w.Clock();
  AudioSourceWavRecorder::Avvia(w.engine, {a, b}, {(dir.path() / "a.wav").string(), (dir.path() / "b.wav").string()});
  eng::Object* hidden = w.scene->Find(AudioSourceWavRecorder::kNomeOggetto);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->hiddenInHierarchy);
  EXPECT_TRUE(hidden->notSaved);
  ASSERT_NE(a->object()->GetComponent<AudioSourceWavTap>(), nullptr);
  EXPECT_TRUE(a->object()->GetComponent<AudioSourceWavTap>()->notSaved);

  w.Steps(128);  // 2 s
  b->object()->SetActive(true);
  // B was in the list from the beginning but inactive for 128 steps, so its file must open with
  // 128 * 750 = 96000 silent frames instead of starting at its first sound.
  const double bStarts = w.Clock();
  w.Steps(64);
  const double stop = w.Clock();
  AudioSourceWavRecorder::Ferma(w.engine);
  EXPECT_EQ(AudioSourceWavRecorder::Istanza(w.engine), nullptr);

  const auto ra = ReadWav(dir.path() / "a.wav"), rb = ReadWav(dir.path() / "b.wav");
  ASSERT_TRUE(ra.ok && rb.ok) << ra.error << rb.error;
  const int64_t length = std::llround((stop - start) * kRate);
  EXPECT_EQ(ra.frames, length);
  EXPECT_EQ(rb.frames, length);  // both padded up to the stop time
  EXPECT_EQ(FirstNonZeroFrame(ra), 0);
  EXPECT_EQ(FirstNonZeroFrame(rb), std::llround((bStarts - start) * kRate));
  EXPECT_EQ(FirstNonZeroFrame(rb), 128 * 750);
  // Channel order: left then right, as the source plays them.
  EXPECT_EQ(ra.samples[0], 0.25f);
  EXPECT_EQ(ra.samples[1], -0.25f);
  const size_t bFirst = static_cast<size_t>(FirstNonZeroFrame(rb)) * 2;
  EXPECT_EQ(rb.samples[bFirst], 0.5f);
  EXPECT_EQ(rb.samples[bFirst + 1], -0.5f);
  wavtest::ExpectConsistent(dir.path() / "a.wav", 2, length);
  // Istanza is null as soon as Ferma returns, but the hidden object and the tap are only required
  // to be gone after one more step.
  w.Steps(1);
  EXPECT_EQ(w.scene->Find(AudioSourceWavRecorder::kNomeOggetto), nullptr);
  EXPECT_EQ(a->object()->GetComponent<AudioSourceWavTap>(), nullptr);
}

TEST(AudioSourceWavRecorder, BadListsAreRejectedBeforeAnythingIsMade) {
  TempDir dir;
  RecordWorld w;
  auto* a = w.Source("A", 0.25f, 0.25f);
  auto* b = w.Source("B", 0.5f, 0.5f);
  // The folder x does not exist yet, so finding it absent after each case shows that the lists
  // were turned down before any folder was made.
  const std::string pa = (dir.path() / "x" / "a.wav").string();
  struct Case {
    const char* what;
    std::vector<eng::AudioSource*> sources;
    std::vector<std::string> paths;
  };
  // Each row breaks one rule and keeps the others: the null source, for instance, comes with two
  // different paths. In the last row the paths differ as text, "x/a.wav" against "x/./a.wav", yet
  // name the same file, so comparing the strings is not enough.
  const Case cases[] = {
      {"a path missing", {a, b}, {pa}},
      {"a source missing", {a, nullptr}, {pa, pa + "2"}},
      {"an empty path", {a, b}, {pa, ""}},
      {"one path twice", {a, b}, {pa, pa}},
      {"one file spelt twice", {a, b}, {pa, (dir.path() / "x" / "." / "a.wav").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(AudioSourceWavRecorder::Avvia(w.engine, c.sources, c.paths), WavError);
    EXPECT_EQ(AudioSourceWavRecorder::Istanza(w.engine), nullptr);
    EXPECT_EQ(w.scene->Find(AudioSourceWavRecorder::kNomeOggetto), nullptr);
    EXPECT_EQ(a->object()->GetComponent<AudioSourceWavTap>(), nullptr);
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
  }
}

TEST(AudioSourceWavRecorder, AFolderThatCannotBeMadeStopsTheLaterWritersOnly) {
  TempDir dir;
  RecordWorld w;
  auto* a = w.Source("A", 0.25f, 0.25f);
  auto* b = w.Source("B", 0.5f, 0.5f);
  // A regular file stands where b.wav would need a folder, so these lists pass the checks on their
  // content and the failure comes only when the outputs are set up.
  std::ofstream(dir.path() / "file") << "x";
  const fs::path good = dir.path() / "a.wav";
  EXPECT_THROW(AudioSourceWavRecorder::Avvia(w.engine, {a, b}, {good.string(), (dir.path() / "file" / "b.wav").string()}),
               WavError);
  // The throw leaves the recording in place with the writer for A running, so the caller still has
  // to end it with Ferma. The 8 steps that follow give 6000 frames.
  ASSERT_NE(AudioSourceWavRecorder::Istanza(w.engine), nullptr);
  w.Steps(8);
  AudioSourceWavRecorder::Ferma(w.engine);
  const auto r = ReadWav(good);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, 8 * 750);
}

TEST(AudioSourceWavRecorder, ARecordingEndsHoweverItsSceneGoes) {
  TempDir dir;
  const fs::path first = dir.path() / "uno.wav", second = dir.path() / "due.wav";
  {
    SCOPED_TRACE("a second Avvia finishes the first recording, a shared path is overwritten");
    RecordWorld w;
    auto* a = w.Source("A", 0.25f, 0.25f);
    auto* b = w.Source("B", 0.5f, 0.5f);
    AudioSourceWavRecorder::Avvia(w.engine, {a, b}, {first.string(), second.string()});
    w.Steps(4);
    AudioSourceWavRecorder::Avvia(w.engine, {a}, {second.string()});
    // Checked before any Ferma: the second Avvia alone must have finished the first file at 4 *
    // 750 = 3000 frames. The second path ends up with 1500 frames, not 4500, since the new
    // recording replaces the old content.
    wavtest::ExpectConsistent(first, 2, 4 * 750);
    w.Steps(2);
    EXPECT_EQ(a->object()->GetComponents<AudioSourceWavTap>().size(), 1u);
    AudioSourceWavRecorder::Ferma(w.engine);
    wavtest::ExpectConsistent(second, 2, 2 * 750);
  }
  {
    SCOPED_TRACE("unloading the scene finishes every file");
    RecordWorld w;
    auto* a = w.Source("A", 0.25f, 0.25f);
    AudioSourceWavRecorder::Avvia(w.engine, {a}, {first.string()});
    w.Steps(5);
    w.engine.scenes().UnloadAll();
    EXPECT_EQ(AudioSourceWavRecorder::Istanza(w.engine), nullptr);
    wavtest::ExpectConsistent(first, 2, 5 * 750);
  }
  {
    SCOPED_TRACE("a source destroyed while recording keeps what it gave, padded to the stop");
    RecordWorld w;
    auto* a = w.Source("A", 0.25f, 0.25f);
    auto* b = w.Source("B", 0.5f, 0.5f);
    AudioSourceWavRecorder::Avvia(w.engine, {a, b}, {first.string(), second.string()});
    w.Steps(3);
    eng::Destroy(b->object());
    w.Steps(5);
    AudioSourceWavRecorder::Ferma(w.engine);
    const auto rb = ReadWav(second);
    ASSERT_TRUE(rb.ok);
    EXPECT_EQ(rb.frames, 8 * 750);
    // Index 2 * 750 * 2 = 3000 is the left sample of frame 1500, the start of the third step, when
    // B still existed. The last sample is padding from the five steps after Destroy.
    EXPECT_NE(rb.samples[2 * 750 * 2], 0.0f);
    EXPECT_EQ(rb.samples.back(), 0.0f);
  }
  {
    SCOPED_TRACE("two engines record apart: stopping one leaves the other's files growing");
    RecordWorld w, other;
    auto* a = w.Source("A", 0.25f, 0.25f);
    auto* b = other.Source("B", 0.5f, 0.5f);
    AudioSourceWavRecorder::Avvia(w.engine, {a}, {first.string()});
    AudioSourceWavRecorder::Avvia(other.engine, {b}, {second.string()});
    w.Steps(2);
    other.Steps(2);
    AudioSourceWavRecorder::Ferma(w.engine);
    EXPECT_EQ(AudioSourceWavRecorder::Istanza(w.engine), nullptr);
    ASSERT_NE(AudioSourceWavRecorder::Istanza(other.engine), nullptr);
    other.Steps(3);
    AudioSourceWavRecorder::Ferma(other.engine);
    wavtest::ExpectConsistent(first, 2, 2 * 750);
    wavtest::ExpectConsistent(second, 2, 5 * 750);
  }
  {
    SCOPED_TRACE("empty lists: an empty recording that Ferma removes");
    RecordWorld w;
    AudioSourceWavRecorder::Avvia(w.engine, {}, {});
    EXPECT_NE(w.scene->Find(AudioSourceWavRecorder::kNomeOggetto), nullptr);
    AudioSourceWavRecorder::Ferma(w.engine);
    w.Steps(1);
    EXPECT_EQ(w.scene->Find(AudioSourceWavRecorder::kNomeOggetto), nullptr);
  }
}

TEST(Autorecorder, CurrentEpisodeAndSceneNames) {
  auto one = std::make_shared<flow::Episodio>();
  one->idpuntata = 12;
  auto two = std::make_shared<flow::Episodio>();
  two->idpuntata = 3;
  direction::Autorecorder rec;
  rec.puntate = {one, two};
  // Indexes 0 and 1 are the whole list; -1 and 2 lie just outside it on either side and must give
  // null.
  for (const auto& [index, expected] : std::vector<std::pair<int, flow::EpisodioRef>>{
           {0, one}, {1, two}, {-1, nullptr}, {2, nullptr}}) {
    rec.indicePuntataCorrente = index;
    EXPECT_EQ(rec.PuntataCorrente(), expected) << index;
  }
  EXPECT_EQ(direction::Autorecorder::NomeScena(one.get()), "episodio_12");
  EXPECT_EQ(direction::Autorecorder::NomeScena(two.get()), "episodio_3");
  EXPECT_EQ(direction::Autorecorder::NomeScena(nullptr), std::nullopt);
}

// A child records, reports what each writer has written after every frame,
// and is killed with SIGKILL: each file reads back with exactly that many frames.
TEST(RecordingKilled, FilesHoldWhatWasWrittenBeforeTheKill) {
  TempDir dir;
  const fs::path fa = dir.path() / "a.wav", fb = dir.path() / "b.wav";
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The engine is built only in the child, after the fork. The child must not return from this
  // block: that would run the destructor's Ferma, which finishes the files, and carry on the
  // parent's tests in a second process.
  if (pid == 0) {
    ::close(pipefd[0]);
    RecordWorld w;
    auto* a = w.Source("A", 0.25f, 0.25f);
    auto* b = w.Source("B", 0.5f, -0.5f);
    AudioSourceWavRecorder::Avvia(w.engine, {a, b}, {fa.string(), fb.string()});
    for (int i = 0; i < 40; ++i) {
      w.Steps(1);
      if (i == 10) b->Stop();  // one source falls silent: its file still grows at the next sound
      if (i == 20) b->Play();
      int64_t counts[2] = {};
      // Writers come back in the order of the source list, so counts[0] belongs to a.wav and
      // counts[1] to b.wav, matching files[] in the parent.
      const auto writers = AudioSourceWavRecorder::Istanza(w.engine)->Scrittori();
      for (int k = 0; k < 2; ++k) counts[k] = writers[static_cast<size_t>(k)]->FrameScritti();
      if (::write(pipefd[1], counts, sizeof counts) != static_cast<ssize_t>(sizeof counts)) ::_exit(3);
    }
    for (;;) ::pause();  // still recording when the kill comes
  }
  ::close(pipefd[1]);
  int64_t counts[2] = {};
  // Each full read overwrites counts, so the last report remains. Should the child exit early,
  // read returns 0, because the parent has closed its own write end, and the loop ends short of
  // 40. The assertion on that waits until the child has been killed and reaped.
  int reports = 0;
  while (reports < 40 && ::read(pipefd[0], counts, sizeof counts) == static_cast<ssize_t>(sizeof counts)) ++reports;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(pipefd[0]);
  ASSERT_EQ(reports, 40);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  const fs::path files[2] = {fa, fb};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(files[k].string());
    const auto r = ReadWav(files[k]);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(counts[k], 0);
    EXPECT_EQ(r.frames, counts[k]);
    wavtest::ExpectConsistent(files[k], 2, counts[k]);
  }
}

// A producer thread plays the mixer while the main thread drains and finally
// stops: nothing is lost, nothing arrives after the stop, the file matches.
// Run under ThreadSanitizer in CI.
TEST(WavScrittoreStress, ProducerThreadAgainstDrainsAndStop) {
  TempDir dir;
  wavtest::ManualClock clock;
  const fs::path file = dir.path() / "stress.wav";
  direction::WavScrittore writer(file.string(), clock);
  writer.Avvia(0);
  std::atomic<bool> stop{false};
  std::atomic<int64_t> offered{0};
  // Bounded, so a producer that runs far ahead of a starved main thread on
  // a busy machine cannot fill the disk; it then waits for the stop.
  constexpr int64_t kMaxOffered = 2'000'000;
  std::thread mixer([&] {
    std::vector<float> block(256 * 2, 0.125f);
    while (!stop.load()) {
      if (offered.load() >= kMaxOffered) {
        std::this_thread::yield();
        continue;
      }
      // The count goes up last, so the frames in offered have already been handed to the writer
      // and the clock covers them. At most one block of 256 can be handed over but not yet
      // counted.
      writer.Scrivi(block, 2);
      clock.AdvanceFrames(256);
      offered.fetch_add(256);
    }
  });
  while (offered.load() < 200000) {
    writer.Svuota();
    std::this_thread::yield();
  }
  writer.Ferma();
  const int64_t written = writer.FrameScritti();
  // Read after Ferma while the producer is still running, so it is at or past the count at the
  // stop. The upper bound adds 256 for a block whose clock advance had happened but whose count
  // had not.
  const int64_t atStop = offered.load();
  stop.store(true);
  mixer.join();
  // Every block queued before the stop was written; the stop pads at most to the clock.
  EXPECT_GE(written, 200000);
  EXPECT_LE(written, atStop + 256);
  const auto r = ReadWav(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frames, written);
  wavtest::ExpectConsistent(file, 2, written);
  for (size_t i = 0; i < r.samples.size(); i += 97) ASSERT_TRUE(r.samples[i] == 0.125f || r.samples[i] == 0.0f);
}

// Taps re-attached on the main thread while a real device thread mixes (the
// SDL dummy driver): the recorder's hand-over between taps is race-free.
TEST(AudioSourceWavRecorderThreads, TapsComeAndGoWhileTheDeviceMixes) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  {
    RecordWorld w;
    eng::AudioSystem::Of(w.engine).Init(true, kRate);
    auto* a = w.Source("A", 0.25f, 0.25f);
    const fs::path file = dir.path() / "t.wav";
    AudioSourceWavRecorder::Avvia(w.engine, {a}, {file.string()});
    for (int i = 0; i < 60; ++i) {
      // Off at step 5 and on at step 7 of every ten: six rounds in 60 steps, each with two steps
      // in which the source is inactive.
      if (i % 10 == 5) a->object()->SetActive(false);
      if (i % 10 == 7) a->object()->SetActive(true);  // a fresh tap at the next late pass
      w.Steps(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    AudioSourceWavRecorder::Ferma(w.engine);
    const auto r = ReadWav(file);
    ASSERT_TRUE(r.ok) << r.error;
    // The device thread mixes at its own pace, so no length is predicted; the file is only checked
    // against its own frame count.
    wavtest::ExpectConsistent(file, 2, r.frames);
  }
  if (old)
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
