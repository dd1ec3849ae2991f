// The recording driver in process: a recorded run starts its episode on the
// frame a played run does, with recording requested and no warning, and
// records from there to the end of the timeline.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "direction/audio_source_wav_recorder.h"
#include "direction/record_driver.h"
#include "direction/regia_controller.h"
#include "direction/wav_test_support.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

using direction::RegiaController;
using eng::audiotest::TempDir;
constexpr float kDt = 1.0f / 64;

// "Regia" with a two-second timeline and its director, beside a looping
// "Voce"; notes the frame the episode started in and whether it recorded.
constexpr const char* kTwoSeconds = R"({"duration": 2, "tracks": []})";

struct EpisodeWorld {
  EpisodeWorld(bool autoStart, float delay, const char* timeline = kTwoSeconds, bool loop = false) {
    eng::Object* regia = scene.CreateRoot("Regia");
    regia->SetActive(false);
    auto* player = regia->AddComponent<eng::TimelinePlayer>();
    if (timeline) player->timeline = eng::TimelineAsset::Parse("puntata", timeline, "puntata.json", nullptr);
    player->loop = loop;
    director = regia->AddComponent<RegiaController>();
    director->avviaAllaPartenza = autoStart;
    director->ritardoAvvio = delay;
    eng::Object* voce = scene.CreateRoot("Voce");
    auto* source = voce->AddComponent<eng::AudioSource>();
    source->clip = eng::AudioClip::FromSamples("voce", 2, 48000, std::vector<float>(48000 * 2, 0.25f));
    source->loop = true;
    source->playOnAwake = true;
    regia->SetActive(true);
    started = RegiaController::PuntataAvviata.Connect([this](RegiaController& r) {
      startFrame = engine.time().frameCount;
      recording = r.Registrando();
    });
  }
  ~EpisodeWorld() {
    direction::AudioSourceWavRecorder::Ferma(engine);
    engine.scenes().UnloadAll();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Puntata");
  RegiaController* director = nullptr;
  std::optional<int64_t> startFrame;
  bool recording = false;
  eng::Connection started;
};

// The driver wrote one file, a valid WAV lasting about `seconds`.
void ExpectOneFileLasting(const direction::RecordDriver& driver, double seconds) {
  ASSERT_EQ(driver.Files().size(), 1u);
  const auto wav = wavtest::ReadWav(driver.Files()[0]);
  ASSERT_TRUE(wav.ok) << wav.error;
  EXPECT_NEAR(static_cast<double>(wav.frames), seconds * 48000.0, 48000 * 2 * kDt);
}

TEST(RecordDriver, RecordedRunStartsOnTheFrameThePlayedRunDoes) {
  const struct {
    bool autoStart;
    float delay;
    std::optional<int64_t> played;  // the frame a played run starts in
  } cases[] = {{true, 1, 65}, {true, 0.5f, 33}, {true, 0.3f, 21}, {true, 0, 1}, {false, 1, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "autoStart " << c.autoStart << ", delay " << c.delay);
    {
      EpisodeWorld played(c.autoStart, c.delay);
      played.Step(100);
      EXPECT_EQ(played.startFrame, c.played);
      EXPECT_FALSE(played.recording);
    }
    TempDir dir;
    EpisodeWorld recorded(c.autoStart, c.delay);
    direction::RecordDriver driver(recorded.engine, dir.path());
    ASSERT_TRUE(driver.Start()) << driver.Error();
    recorded.Step(100);
    // A director that never starts on its own is started on the first frame.
    EXPECT_EQ(recorded.startFrame, c.played.value_or(1));
    EXPECT_TRUE(recorded.recording);
    EXPECT_EQ(recorded.log.Warnings(), std::vector<std::string>{});
    recorded.Step(200);  // past the timeline's two seconds
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), "");
    ExpectOneFileLasting(driver, 2.0);
  }
}

TEST(RecordDriver, ScenesThatCannotStartAnEpisodeAreErrors) {
  TempDir dir;
  {
    eng::LogCapture log;
    eng::Engine engine;
    engine.scenes().CreateScene("Vuota");
    direction::RecordDriver driver(engine, dir.path());
    EXPECT_FALSE(driver.Start());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), "la scena Vuota non ha un RegiaController");
  }
  {
    EpisodeWorld w(true, 1);
    w.director->object()->SetActive(false);
    direction::RecordDriver driver(w.engine, dir.path());
    EXPECT_FALSE(driver.Start());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), "la puntata non può partire: l'oggetto Regia non è attivo");
  }
  {
    // Started by someone else already: the driver's start is refused.
    EpisodeWorld w(true, 0);
    w.Step(1);
    direction::RecordDriver driver(w.engine, dir.path());
    EXPECT_TRUE(driver.Start());
    w.Step(2);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), "la puntata non è partita con la registrazione");
  }
}

// A timeline whose last clip ends at 1 s: however long its stored duration,
// or if it loops, the recording ends there, complete; a timeline that ends
// before its clip ends the recording at its own end.
TEST(RecordDriver, TheRecordingEndsWhereTheTimelineHasNothingMoreToPlay) {
  const char* kClipToOneSecond =
      R"({"duration": %s, "tracks": [{"name": "Ballerini", "kind": "activation", "clips": [{"start": 0.5, "end": 1}]}]})";
  const struct {
    const char* duration;
    bool loop;
    double length;
  } cases[] = {{"1e300", false, 1}, {"1.5", true, 1}, {"1", false, 1}, {"1.001", false, 1}, {"0.75", false, 0.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", loop " << c.loop);
    char text[256];
    std::snprintf(text, sizeof text, kClipToOneSecond, c.duration);
    TempDir dir;
    EpisodeWorld w(true, 0, text, c.loop);
    direction::RecordDriver driver(w.engine, dir.path());
    ASSERT_TRUE(driver.Start()) << driver.Error();
    EXPECT_DOUBLE_EQ(driver.EpisodeLength(), c.length);
    w.Step(100);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), "");
    ExpectOneFileLasting(driver, c.length);
  }
  // An episode of no length records nothing, and says so.
  TempDir dir;
  EpisodeWorld w(true, 0, R"({"duration": 0, "tracks": []})");
  direction::RecordDriver driver(w.engine, dir.path());
  ASSERT_TRUE(driver.Start());
  w.Step(3);
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(driver.Error(), "la puntata dura 0 s: nessun suono registrato");
}

// What ends a recording short of its episode is an error saying how much the
// files hold; the files stay valid.
TEST(RecordDriver, ARecordingShortOfTheEpisodeIsAnErrorSayingHowMuchItHolds) {
  const std::string kShort = "registrazione incompleta: registrati ";
  const std::string kValid = " di 2.0 s della puntata (i file restano WAV validi fin lì)";
  const struct {
    const char* what;
    float delay;
    int frames;
    bool stopTimeline;  // else the run ends
    std::string error;
    std::optional<double> seconds;  // of the one file; none when no file is written
  } cases[] = {
      {"the timeline is stopped halfway (a signal, the console)", 0, 64, true, kShort + "1.0 s" + kValid, 1.0},
      {"the run ends first (--frames, Ctrl-C)", 0, 32, false, kShort + "0.5 s" + kValid, 0.5},
      {"the run ends before the director's wait is over", 1, 10, false,
       "la corsa è finita prima che la puntata partisse: nessun file registrato", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    EpisodeWorld w(true, c.delay);
    direction::RecordDriver driver(w.engine, dir.path());
    ASSERT_TRUE(driver.Start());
    w.Step(c.frames);
    if (c.stopTimeline)
      w.director->Player()->Stop();
    else
      driver.EndRun();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(driver.Error(), c.error);
    w.Step(100);  // nothing starts or records later
    if (c.seconds)
      ExpectOneFileLasting(driver, *c.seconds);
    else
      EXPECT_TRUE(driver.Files().empty());
  }
}

// A player with nothing to play refuses the start: the run ends at once with
// an error instead of waiting for an episode that never ends.
TEST(RecordDriver, AnEpisodeWithNoTimelineFailsTheRecording) {
  TempDir dir;
  EpisodeWorld w(true, 0, nullptr);
  direction::RecordDriver driver(w.engine, dir.path());
  ASSERT_TRUE(driver.Start());
  w.Step(2);
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(driver.Error(), "la puntata non è partita con la registrazione");
  EXPECT_FALSE(w.director->EpisodeRunning());
  EXPECT_TRUE(driver.Files().empty());
}

}  // namespace
