// The director: its delayed start, starts from outside, the recording flag
// as its listeners see it, the end of a run whatever stopped the timeline,
// and a player that outlives it.
#include "direction/regia_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

using direction::RegiaController;
constexpr float kDt = 1.0f / 64;
const char* kTwoSeconds = R"({"duration": 2, "tracks": []})";

struct Options {
  bool autoStart = true;
  float delay = 1;
  bool player = true;
  bool timeline = true;  // the player has a timeline to play
};

// "Regia" with a two-second timeline and its director; the director's events
// write into `journal` with the recording flag each listener reads.
struct DirectorWorld {
  explicit DirectorWorld(const Options& o = {}) {
    regia = scene.CreateRoot("Regia");
    regia->SetActive(false);  // the fields are set before the components wake
    if (o.player) {
      player = regia->AddComponent<eng::TimelinePlayer>();
      if (o.timeline) player->timeline = eng::TimelineAsset::Parse("puntata", kTwoSeconds, "puntata.json", nullptr);
    }
    director = regia->AddComponent<RegiaController>();
    director->avviaAllaPartenza = o.autoStart;
    director->ritardoAvvio = o.delay;
    started = RegiaController::PuntataAvviata.Connect([this](RegiaController& r) {
      journal.push_back(std::string("avviata ") + (r.Registrando() ? "registrando" : "senza registrare"));
    });
    ended = RegiaController::PuntataTerminata.Connect([this](RegiaController& r) {
      journal.push_back(std::string("terminata ") + (r.Registrando() ? "registrando" : "senza registrare"));
    });
  }
  void Wake() { regia->SetActive(true); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  void StepSeconds(double s) { Step(static_cast<int>(s / kDt + 0.5)); }
  bool Playing() const { return player && player->IsPlaying(); }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("RegiaTest");
  eng::Object* regia = nullptr;
  eng::TimelinePlayer* player = nullptr;
  RegiaController* director = nullptr;
  std::vector<std::string> journal;
  eng::Connection started, ended;
};

using Lines = std::vector<std::string>;

TEST(RegiaController, DelayedStartWaitsOnGameTime) {
  const struct {
    float delay;
    double before, after;  // not yet playing at `before`, playing at `after`
  } cases[] = {{1, 1 - 2.0 * kDt, 1 + kDt}, {0.5f, 0.25, 0.5 + kDt}};
  for (const auto& c : cases) {
    DirectorWorld w({.delay = c.delay});
    w.Wake();
    w.StepSeconds(c.before);
    EXPECT_FALSE(w.Playing()) << c.delay;
    w.StepSeconds(c.after - c.before);
    EXPECT_TRUE(w.Playing()) << c.delay;
    EXPECT_EQ(w.journal, (Lines{"avviata senza registrare"}));
  }
  // No delay: the timeline plays from the scene's first frame.
  DirectorWorld w({.delay = 0});
  w.Wake();
  w.Step();
  EXPECT_TRUE(w.Playing());
  EXPECT_DOUBLE_EQ(w.player->time(), kDt) << "started in the first frame's start pass, so it played that frame";
}

TEST(RegiaController, PausedGameTimePostponesTheStart) {
  DirectorWorld w;
  w.Wake();
  w.engine.time().timeScale = 0;
  w.StepSeconds(3);
  EXPECT_FALSE(w.Playing());
  w.engine.time().timeScale = 1;
  w.StepSeconds(1.25);
  EXPECT_TRUE(w.Playing());
}

TEST(RegiaController, NoAutomaticStartWaitsForACall) {
  DirectorWorld w({.autoStart = false});
  w.Wake();
  w.StepSeconds(3);
  EXPECT_FALSE(w.Playing());
  w.director->AvviaPuntata(false);
  EXPECT_TRUE(w.Playing());
}

// The console and a binding without an argument start an episode without recording.
TEST(RegiaController, AStartWithoutArgumentDoesNotRecord) {
  DirectorWorld w({.autoStart = false});
  w.Wake();
  w.Step();
  const eng::ConsoleResult r = eng::RunConsoleCommand(w.engine, "RegiaController.AvviaPuntata");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message, "called RegiaController.AvviaPuntata(false) on Regia");
  EXPECT_TRUE(w.Playing());
  EXPECT_EQ(w.journal, (Lines{"avviata senza registrare"}));
}

TEST(RegiaController, ACallDuringTheDelayStartsAtOnceAndCancelsTheAutomaticStart) {
  DirectorWorld w;
  w.Wake();
  w.StepSeconds(0.5);
  w.director->AvviaPuntata(true);
  EXPECT_TRUE(w.Playing());
  EXPECT_TRUE(w.director->Registrando());
  w.StepSeconds(1);
  EXPECT_TRUE(w.log.Warnings().empty()) << "the automatic start never follows";
  EXPECT_EQ(w.journal, (Lines{"avviata registrando"}));
}

TEST(RegiaController, ASecondStartIsRefusedAndKeepsTheFlag) {
  DirectorWorld w({.autoStart = false});
  w.Wake();
  w.director->AvviaPuntata(true);
  w.director->AvviaPuntata(false);
  EXPECT_EQ(w.log.Warnings(), (Lines{"[Regia] La puntata è già in corso."}));
  EXPECT_TRUE(w.director->Registrando());
}

TEST(RegiaController, AStartBeforeTheFirstFrameLeavesTheDelayedStartToBeRefused) {
  DirectorWorld w;
  w.Wake();
  w.director->AvviaPuntata(false);  // before the director's first frame
  EXPECT_TRUE(w.Playing());
  w.StepSeconds(1.25);
  EXPECT_EQ(w.log.Warnings(), (Lines{"[Regia] La puntata è già in corso."}));
}

TEST(RegiaController, TheEndIsRaisedWhileStillRecordingThenTheFlagClears) {
  DirectorWorld w({.autoStart = false});
  w.Wake();
  w.director->AvviaPuntata(true);
  w.StepSeconds(2.5);
  EXPECT_FALSE(w.Playing());
  EXPECT_EQ(w.journal, (Lines{"avviata registrando", "terminata registrando"}));
  EXPECT_FALSE(w.director->Registrando());
  // Any stop ends the run, and each run is told once.
  w.director->AvviaPuntata(false);
  w.player->Stop();
  w.player->Play();
  w.player->Stop();
  EXPECT_EQ(w.journal,
            (Lines{"avviata registrando", "terminata registrando", "avviata senza registrare", "terminata senza registrare"}));
}

// Nothing to play is a failed start: a warning, no event, and the director is
// idle again, so a later start with something to play goes ahead.
TEST(RegiaController, WithNothingToPlayTheStartFailsBackToIdle) {
  const struct {
    Options options;
    Lines warnings;
  } cases[] = {
      {{.autoStart = false, .player = false},
       {"[Regia] Nessun TimelinePlayer su questo oggetto: la puntata non può partire."}},
      {{.autoStart = false, .timeline = false},
       {"[Timeline] Nessuna timeline da riprodurre.", "[Regia] La Timeline non è partita: la puntata non può partire."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warnings.back());
    DirectorWorld w(c.options);
    w.Wake();
    w.director->AvviaPuntata(true);
    EXPECT_EQ(w.log.Warnings(), c.warnings);
    EXPECT_FALSE(w.director->Registrando());
    EXPECT_TRUE(w.journal.empty());
    if (!w.player) continue;
    w.player->timeline = eng::TimelineAsset::Parse("puntata", kTwoSeconds, "puntata.json", nullptr);
    w.director->AvviaPuntata(true);
    EXPECT_TRUE(w.Playing());
    EXPECT_EQ(w.journal, (Lines{"avviata registrando"})) << "not refused as already running";
  }
}

TEST(RegiaController, APlayerThatOutlivesItsDirectorNoLongerCallsIt) {
  DirectorWorld w({.autoStart = false});
  w.Wake();
  w.director->AvviaPuntata(false);
  eng::Destroy(w.director);
  w.Step();  // destruction is deferred to the end of the frame
  w.player->Stop();
  EXPECT_EQ(w.journal, (Lines{"avviata senza registrare"})) << "no end from a director that is gone";
}

TEST(RegiaController, EventsTakeSubscriptionsFromManyThreads) {
  eng::StaticEvent<int> event;
  std::vector<std::thread> threads;
  std::atomic<int> calls{0};
  std::vector<std::vector<eng::Connection>> kept(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) kept[t].push_back(event.Connect([&](int) { ++calls; }));
    });
  for (auto& t : threads) t.join();
  event.Invoke(0);
  EXPECT_EQ(calls, 800) << "no subscription lost";
  EXPECT_EQ(event.ListenerCount(), 800u);
  for (auto& list : kept) list.clear();
  EXPECT_EQ(event.ListenerCount(), 0u) << "every connection let go of its listener";
}

}  // namespace
