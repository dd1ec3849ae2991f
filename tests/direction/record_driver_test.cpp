// The recording driver in process: a recorded run starts its episode on the
// frame a played run does, with recording requested and no warning, and
// records from there to the end of the timeline.
#include <gtest/gtest.h>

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
struct EpisodeWorld {
  EpisodeWorld(bool autoStart, float delay) {
    eng::Object* regia = scene.CreateRoot("Regia");
    regia->SetActive(false);
    auto* player = regia->AddComponent<eng::TimelinePlayer>();
    player->timeline = eng::TimelineAsset::Parse("puntata", R"({"duration": 2, "tracks": []})", "puntata.json", nullptr);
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
    ASSERT_TRUE(driver.Avvia()) << driver.Errore();
    recorded.Step(100);
    // A director that never starts on its own is started on the first frame.
    EXPECT_EQ(recorded.startFrame, c.played.value_or(1));
    EXPECT_TRUE(recorded.recording);
    EXPECT_EQ(recorded.log.Warnings(), std::vector<std::string>{});
    recorded.Step(200);  // past the timeline's two seconds
    EXPECT_TRUE(driver.Finito());
    EXPECT_EQ(driver.Errore(), "");
    ASSERT_EQ(driver.File().size(), 1u);
    const auto wav = wavtest::ReadWav(driver.File()[0]);
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_NEAR(static_cast<double>(wav.frames), 2 * 48000.0, 48000 * 2 * kDt);
  }
}

TEST(RecordDriver, ScenesThatCannotStartAnEpisodeAreErrors) {
  TempDir dir;
  {
    eng::LogCapture log;
    eng::Engine engine;
    engine.scenes().CreateScene("Vuota");
    direction::RecordDriver driver(engine, dir.path());
    EXPECT_FALSE(driver.Avvia());
    EXPECT_TRUE(driver.Finito());
    EXPECT_EQ(driver.Errore(), "la scena Vuota non ha un RegiaController");
  }
  {
    EpisodeWorld w(true, 1);
    w.director->object()->SetActive(false);
    direction::RecordDriver driver(w.engine, dir.path());
    EXPECT_FALSE(driver.Avvia());
    EXPECT_TRUE(driver.Finito());
    EXPECT_EQ(driver.Errore(), "la puntata non può partire: l'oggetto Regia non è attivo");
  }
  {
    // Started by someone else already: the driver's start is refused.
    EpisodeWorld w(true, 0);
    w.Step(1);
    direction::RecordDriver driver(w.engine, dir.path());
    EXPECT_TRUE(driver.Avvia());
    w.Step(2);
    EXPECT_TRUE(driver.Finito());
    EXPECT_EQ(driver.Errore(), "la puntata non è partita con la registrazione");
  }
}

}  // namespace
