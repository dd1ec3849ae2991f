// The bundled TV episode "episodio_1" played from its first frame to its
// end: the director starts the timeline, every quiz game is started and
// stepped by signals, the scoreboard shows the stored totals, the end closes
// the quiz game and is announced, and two runs from one seed are the same.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "direction/regia_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/anim/virtual_camera.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/label.h"
#include "quiz/quiz_game_controller.h"

namespace {

// A power of two, so a float holds it exactly and adding steps brings no rounding. The loops below
// count 64 frames to a second: 64 * 110 frames are 110 seconds of game time.
constexpr float kDt = 1.0f / 64;

// What a viewer could tell of one run, sampled every quarter of a second.
struct EpisodeRun {
  // One entry per announcement, the name and the engine's frame count, in the order they came.
  std::vector<std::string> events;
  std::set<std::string> gamesSeen;
  // One line per sample; two runs are compared by this text alone.
  std::string trace;
  std::string totals;
  std::vector<std::string> warnings;
  bool allHiddenAtTheEnd = false;
};

// The text of the label at `path`, or "?" when the object or its label is missing, so a wrong path
// fails a comparison instead of crashing.
std::string TextOf(eng::Scene& scene, const std::string& path) {
  eng::Object* o = scene.Find(path);
  eng::Label* l = o ? o->GetComponent<eng::Label>() : nullptr;
  return l ? l->Text() : "?";
}

// The log capture, the seed and both connections come before the scene is loaded, so that whatever
// loading logs, draws at random or announces already falls within the run.
EpisodeRun PlayEpisode(uint32_t seed) {
  EpisodeRun run;
  eng::LogCapture log;
  eng::Random::Seed(seed);
  eng::Engine engine;
  using direction::RegiaController;
  eng::Connection a = RegiaController::PuntataAvviata.Connect([&](RegiaController&) {
    run.events.push_back("avviata " + std::to_string(engine.time().frameCount));
  });
  eng::Connection t = RegiaController::PuntataTerminata.Connect([&](RegiaController&) {
    run.events.push_back("terminata " + std::to_string(engine.time().frameCount));
  });
  eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
  const char* games[] = {"Canvas/ZuzizEzuvu", "Canvas/TreIndizi", "Canvas/LineaGiusta"};
  auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
  std::ostringstream trace;
  for (int frame = 1; frame <= 64 * 110; ++frame) {
    engine.Step(kDt);
    // Looked at on every frame, not only at the samples, so a game open for less than a quarter of
    // a second still counts.
    for (const char* g : games)
      if (scene.Find(g)->ActiveSelf()) run.gamesSeen.insert(g);
    // 16 of 64 frames are a quarter of a second, which makes 7040 / 16 = 440 lines.
    if (frame % 16 == 0) {
      trace << frame << ' ' << player->time();
      for (const char* g : games) trace << ' ' << scene.Find(g)->ActiveSelf() << TextOf(scene, std::string(g) + "/Game/TimerBox/Timer");
      trace << ' ' << TextOf(scene, "Canvas/Tabellone/Totale1") << '\n';
    }
  }
  run.trace = trace.str();
  run.totals = TextOf(scene, "Canvas/Tabellone/Totale1") + "-" + TextOf(scene, "Canvas/Tabellone/Totale2");
  run.allHiddenAtTheEnd = !scene.Find("Canvas/Tabellone")->ActiveSelf();
  for (const char* g : games) run.allHiddenAtTheEnd = run.allHiddenAtTheEnd && !scene.Find(g)->ActiveSelf();
  run.warnings = log.Warnings();
  // The handlers hold references to `run` and `engine`, locals of this call, so they must not
  // outlive it.
  a.Disconnect();
  t.Disconnect();
  return run;
}

TEST(EpisodeScene, PlaysFromStartToEnd) {
  const EpisodeRun run = PlayEpisode(11);
  ASSERT_EQ(run.events.size(), 2u) << ::testing::PrintToString(run.events);
  // 1 + 64 steps of 1/64 s: a change to kDt moves this number.
  EXPECT_EQ(run.events[0], "avviata 65") << "one second of game time after the first frame";
  // Only the prefix is compared, so the frame of the ending may shift as long as it falls within
  // the 110 seconds played.
  EXPECT_EQ(run.events[1].rfind("terminata ", 0), 0u);
  EXPECT_EQ(run.gamesSeen.size(), 3u) << "every quiz game was started";
  EXPECT_EQ(run.totals, "17-14") << "the scoreboard's totals are the episode's stored ones";
  EXPECT_TRUE(run.allHiddenAtTheEnd) << "the end closes the quiz game and the scoreboard";
  EXPECT_EQ(run.warnings, std::vector<std::string>{}) << "every signal found its target";
}

// Which camera a viewer sees, frame by frame: exactly one live at a time,
// the wide shot at the opening and the end, each speaker's camera while his
// voice plays, the dancers' cameras only while they are on stage and at
// every jingle.
TEST(EpisodeScene, TheCameraOnAirFollowsTheShow) {
  eng::LogCapture log;
  eng::Random::Seed(3);
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().LoadSceneNow("episodio_1");
  auto* player = scene.Find("Regia")->GetComponent<eng::TimelinePlayer>();
  const std::vector<eng::VirtualCamera*> cameras = eng::FindObjectsOfType<eng::VirtualCamera>(engine, true);
  const std::map<std::string, std::string> speakers = {{"Voce Presentatore", "Camera (Conduttore)"},
                                                       {"Voce Concorrente1", "Camera (Concorrente 1)"},
                                                       {"Voce Concorrente2", "Camera (Concorrente 2)"}};
  const auto isDancersCamera = [](const std::string& name) { return name.rfind("Ballerini", 0) == 0; };
  // Looked up on the first frame the player is playing, then kept for the checks after the loop.
  const eng::TimelineTrack* onStage = nullptr;
  std::map<std::string, int> speakerFrames, speakerFramesOnTheirCamera;
  std::set<size_t> jinglesFilmed;
  std::string first, last;
  bool started = false;
  for (int frame = 1; frame <= 64 * 102; ++frame) {
    engine.Step(kDt);
    int live = 0;
    for (eng::VirtualCamera* c : cameras) live += c->IsActiveAndEnabled();
    // Fatal, because the next line dereferences the camera on air.
    ASSERT_EQ(live, 1) << "frame " << frame;
    const std::string onAir = eng::VirtualCamera::OnAir(engine)->object()->name;
    // First and last are noted before the skip below, so they also cover frames where the timeline
    // is not playing.
    if (frame == 1) first = onAir;
    last = onAir;
    if (!player->IsPlaying()) continue;
    started = true;
    const double t = player->time();
    if (!onStage) onStage = player->PlayableAsset()->FindTrack("Palco Ballerini");
    ASSERT_NE(onStage, nullptr);
    for (const auto& [track, camera] : speakers)
      for (const eng::TimelineClip& clip : player->PlayableAsset()->FindTrack(track)->clips)
        if (clip.Covers(t)) {
          ++speakerFrames[track];
          // Adds 1 or 0, so the two counts stay equal only if the camera was right on every
          // counted frame. Two speakers talking at once would fail, as one camera cannot match
          // both.
          speakerFramesOnTheirCamera[track] += onAir == camera;
        }
    bool dancing = false;
    for (size_t j = 0; j < onStage->clips.size(); ++j)
      if (onStage->clips[j].Covers(t)) {
        dancing = true;
        // Kept by clip index: one frame on a dancers' camera is enough for a jingle to count as
        // filmed.
        if (isDancersCamera(onAir)) jinglesFilmed.insert(j);
      }
    // Holds one way only: another camera may be on air while the dancers are on stage.
    EXPECT_TRUE(dancing || !isDancersCamera(onAir)) << "the dancers' camera on an empty stage at " << t;
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(first, "Camera (Totale)");
  EXPECT_EQ(last, "Camera (Totale)");
  for (const auto& [track, frames] : speakerFrames) {
    SCOPED_TRACE(track);
    EXPECT_GT(frames, 64);
    EXPECT_EQ(speakerFramesOnTheirCamera[track], frames) << "the speaker is on air all the time he speaks";
  }
  // A speaker who never talks has no entry and so slips past the loop above; this count catches
  // him.
  EXPECT_EQ(speakerFrames.size(), 3u);
  EXPECT_EQ(jinglesFilmed.size(), onStage->clips.size()) << "every jingle is filmed by the dancers' cameras";
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
}

// Both runs share one process, so state left over from the first that changes the second's trace
// shows up here too.
TEST(EpisodeScene, OneSeedGivesTheSameRun) {
  EXPECT_EQ(PlayEpisode(5).trace, PlayEpisode(5).trace);
}

}  // namespace
