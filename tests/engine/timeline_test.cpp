// Timelines: reading the files (every rule broken gives its place), and the
// player's own rules: signals once as the playhead passes, pause, stop, the
// end, looping, local clip time, mute, bindings, animation and activation
// tracks, and the stopped notification.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

using eng::json;
// 1/64 is exact in binary, so adding up frames brings no rounding: 0.25 s is exactly 16 steps.
// Several tests below rely on landing precisely on a signal or a clip edge.
constexpr double kDt = 1.0 / 64;

// Writes every call it gets into a journal shared by the test.
struct Probe : eng::Component {
  float level = 0;
  eng::Color tint{0, 0, 0, 1};
  // Stays null on probes that a test adds to other objects; Note then drops the line.
  std::vector<std::string>* journal = nullptr;
  int animationApplied = 0;
  bool noteHook = false;  // the hook notes itself in the journal

  void Note(const std::string& line) {
    if (journal) journal->push_back(line);
  }
  void Ping() { Note("Ping"); }
  void Count(int n) { Note("Count " + std::to_string(n)); }
  void Say(std::string text) { Note("Say " + text); }
  void StopPlayer() {
    // Noted before Stop, so that the journal shows the operation ahead of the "stopped" line that
    // Stop itself brings about.
    Note("StopPlayer");
    if (auto* p = object()->GetComponent<eng::TimelinePlayer>()) p->Stop();
  }

 protected:
  void OnAnimationApplied() override {
    ++animationApplied;
    if (noteHook) Note("animation applied");
  }
};

// Timeline files refer to the component by this registered name, not by the C++ one. The fields
// and operations listed here are those the tests reach by name; the remaining members are for
// direct access.
QS_COMPONENT(Probe, "TestTimelineProbe") {
  t.Field("level", &Probe::level)
      .Field("tint", &Probe::tint)
      .Op("Ping", &Probe::Ping)
      .Op("Count", &Probe::Count)
      .Op("Say", &Probe::Say)
      .Op("StopPlayer", &Probe::StopPlayer);
}

// One second of a constant 0.5 at the output rate.
std::shared_ptr<const eng::AudioClip> OneSecondClip(const std::string& name) {
  // Serves as the asset loader for Parse. It accepts any name, so no audio files are needed and
  // every clip is exactly one second long.
  return eng::AudioClip::FromSamples(name, 1, 48000, std::vector<float>(48000, 0.5f));
}

std::shared_ptr<eng::TimelineAsset> Parse(const json& doc) {
  // The document goes through text, so the real parser runs. "prova" is the name used in warnings
  // while playing, "prova.json" the one used in faults of the file.
  return eng::TimelineAsset::Parse("prova", doc.dump(), "prova.json", OneSecondClip);
}

json Signal(double time, const std::string& op, json arg = nullptr) {
  json s = {{"time", time}, {"type", "TestTimelineProbe"}, {"op", op}};
  // A null argument leaves the key out entirely, which is how a signal without an argument is
  // written.
  if (!arg.is_null()) s["arg"] = std::move(arg);
  return s;
}

json SignalTrack(json signals, const std::string& name = "Regia") {
  return {{"name", name}, {"kind", "signal"}, {"signals", std::move(signals)}};
}
// A braced list is always the array of signals: clang reads a one-element
// list given for a json parameter as that element itself.
json SignalTrack(std::initializer_list<json> signals, const std::string& name = "Regia") {
  json list = json::array();
  for (const json& s : signals) list.push_back(s);
  return SignalTrack(std::move(list), name);
}

// One scene with a "Stage" object that carries the player and a probe; every
// track is bound to Stage unless a test binds it elsewhere.
struct TimelineWorld {
  explicit TimelineWorld(const json& doc) {
    stage = scene.CreateRoot("Stage");
    probe = stage->AddComponent<Probe>();
    probe->journal = &journal;
    player = stage->AddComponent<eng::TimelinePlayer>();
    // The timeline comes before the bindings, because the loop below asks it for the track names.
    player->timeline = Parse(doc);
    for (const auto& track : player->timeline->Tracks()) player->SetBinding(track.name, stage);
    // The listener captures this, so a world has to stay where it was built and cannot be copied
    // or moved.
    listening = player->stopped.Connect([this](eng::TimelinePlayer&) { journal.push_back("stopped"); });
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(static_cast<float>(kDt));
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.125 s gives 8.5, cut to 8 steps.
  void StepSeconds(double s) { Step(static_cast<int>(s / kDt + 0.5)); }

  // The scene reference below is initialised from the engine, so the engine must be declared
  // first. It is also destroyed last, after the connection and the journal.
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("TimelineTest");
  std::vector<std::string> journal;
  eng::Connection listening;
  eng::Object* stage = nullptr;
  Probe* probe = nullptr;
  eng::TimelinePlayer* player = nullptr;
};

TEST(TimelineFile, BrokenFilesNameTheFileAndThePlace) {
  const json clip = {{"start", 0}, {"end", 1}};
  // Places use zero-based indices and blame the later of two clashing items: with clips at 0..2
  // and 1..3 it is clips[1]. Equal key times are refused, since keys must strictly increase.
  // 4294967296 is 2^32, too large for an int argument.
  const struct {
    json doc;
    const char* message;
  } cases[] = {
      {json::array(), "prova.json: top level: expected an object"},
      {{{"tracks", {{{"name", "A"}, {"kind", "video"}}}}},
       "prova.json: tracks[0].kind: unknown track kind \"video\" (signal, audio, animation, activation)"},
      {{{"tracks", {{{"kind", "signal"}}}}}, "prova.json: tracks[0].name: missing"},
      {{{"tracks", {{{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", 2}, {"end", 3}}, clip}}}}}},
       "prova.json: tracks[0].clips[1]: clips are sorted by start and do not overlap"},
      {{{"tracks", {{{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", 0}, {"end", 2}}, {{"start", 1}, {"end", 3}}}}}}}},
       "prova.json: tracks[0].clips[1]: clips are sorted by start and do not overlap"},
      {{{"tracks", {{{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", 1}, {"end", 1}}}}}}}},
       "prova.json: tracks[0].clips[0].end: a clip ends after it starts"},
      {{{"tracks", {{{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", -1}, {"end", 1}}}}}}}},
       "prova.json: tracks[0].clips[0].start: negative time"},
      {{{"tracks", {{{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", "0"}, {"end", 1}}}}}}}},
       "prova.json: tracks[0].clips[0].start: expected a number"},
      {{{"tracks", {{{"name", "A"}, {"kind", "audio"}, {"clips", {clip}}}}}}, "prova.json: tracks[0].clips[0].asset: missing"},
      {{{"tracks", {SignalTrack({Signal(2, "Ping"), Signal(1, "Ping")})}}},
       "prova.json: tracks[0].signals[1]: signals are sorted by time"},
      {{{"tracks", {SignalTrack({{{"time", 1}, {"type", "TestTimelineProbe"}}})}}},
       "prova.json: tracks[0].signals[0].op: missing"},
      {{{"tracks", {SignalTrack({Signal(1, "Count", {1, 2})})}}},
       "prova.json: tracks[0].signals[0].arg: a signal's argument is none, true or false, a number or a text"},
      {{{"tracks", {SignalTrack({Signal(1, "Count", 4294967296LL)})}}},
       "prova.json: tracks[0].signals[0].arg: integer out of range"},
      {{{"tracks", {SignalTrack(json::array()), SignalTrack(json::array())}}}, "prova.json: tracks[1].name: two tracks named \"Regia\""},
      {{{"tracks",
         {{{"name", "L"},
           {"kind", "animation"},
           {"clips", {{{"start", 0}, {"end", 1}, {"curves", {{{"type", "T"}, {"field", "f"}, {"keys", {{1, 0}, {1, 2}}}}}}}}}}}}},
       "prova.json: tracks[0].clips[0].curves[0].keys[1]: key times must increase"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.doc);
      // Reached when Parse did not throw; without it a broken file that was accepted would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.doc.dump();
    } catch (const eng::TimelineError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.doc.dump();
    }
  }
  // Text that is not JSON, and a number too large for a double.
  for (const char* text : {"{\"tracks\": [", "{\"duration\": 1e400}"}) {
    // The largest double is about 1.8e308, so 1e400 has no finite value. No loader is needed, as
    // neither text names an asset.
    EXPECT_THROW(eng::TimelineAsset::Parse("prova", text, "prova.json", nullptr), eng::TimelineError) << text;
  }
}

TEST(TimelineFile, DurationIsTheLastEndUnlessGiven) {
  // The signal at 7 lies beyond the clip's end at 4.5, so the content ends at 7. A duration of 4.5
  // therefore cuts off the signal, while 10 adds three empty seconds.
  const json tracks = {SignalTrack({Signal(7, "Ping")}),
                       {{"name", "A"}, {"kind", "activation"}, {"clips", {{{"start", 1}, {"end", 4.5}}}}}};
  EXPECT_EQ(Parse({{"tracks", tracks}})->Duration(), 7);
  EXPECT_EQ(Parse({{"tracks", tracks}, {"duration", 10}})->Duration(), 10);
  EXPECT_EQ(Parse(json::object())->Duration(), 0);
  EXPECT_EQ(Parse({{"tracks", tracks}, {"duration", 4.5}})->Duration(), 4.5) << "a given end may cut the last clips";
  // The content's end stays where the last signal fires, whatever the duration.
  for (const json& duration : {json(4.5), json(10)})
    EXPECT_EQ(Parse({{"tracks", tracks}, {"duration", duration}})->ContentEnd(), 7) << duration;
  EXPECT_EQ(Parse(json::object())->ContentEnd(), 0);
  // A duration that would end a timeline before it starts, or keep a player
  // going for ages, gives way to the last clip or signal, with a warning.
  const struct {
    json duration;
    const char* warning;
  } unmeant[] = {
      {0, "[Timeline] prova.json: duration: 0 s, la timeline finisce all'ultima clip o all'ultimo segnale, 7.000 s."},
      {1e300, "[Timeline] prova.json: duration: oltre un giorno, la timeline finisce all'ultima clip o all'ultimo "
              "segnale, 7.000 s."},
  };
  for (const auto& c : unmeant) {
    eng::LogCapture log;
    // Both odd durations are replaced by 7, the end of the content, and the file still loads with
    // a single warning.
    EXPECT_EQ(Parse({{"tracks", tracks}, {"duration", c.duration}})->Duration(), 7) << c.duration;
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{c.warning});
  }
  // A negative duration is an error, unlike the zero and oversized ones above, which are replaced
  // with a warning.
  EXPECT_THROW(Parse({{"tracks", tracks}, {"duration", -1}}), eng::TimelineError);
  EXPECT_EQ(Parse({{"tracks", json::array()}, {"duration", 0}})->Duration(), 0) << "nothing to play, nothing cut";
}

TEST(TimelineClip, LocalTimeFollowsClipInSpeedAndLoop) {
  // The clips touch at 4 and at 6. This is no overlap, because a clip covers its start but not its
  // end.
  auto asset = Parse({{"tracks",
                       {{{"name", "V"},
                         {"kind", "audio"},
                         {"clips",
                          {{{"start", 2}, {"end", 4}, {"asset", "a"}},
                           {{"start", 4}, {"end", 6}, {"asset", "b"}, {"clipIn", 0.25}, {"speed", 2}},
                           {{"start", 6}, {"end", 9}, {"asset", "c"}, {"loop", true}}}}}}}});
  const auto& clips = asset->Tracks()[0].clips;
  // Local time is clipIn plus the time since the start multiplied by speed: the second clip at 4.5
  // gives 0.25 + 0.5 * 2 = 1.25. The looping clip wraps at the length of its one-second sound, so
  // at 8.75 it is 2.75 s in and reads 0.75.
  const struct {
    int clip;
    double t;
    double local;
  } cases[] = {
      {0, 2, 0}, {0, 3.5, 1.5}, {1, 4, 0.25}, {1, 4.5, 1.25}, {2, 6.5, 0.5}, {2, 7.25, 0.25}, {2, 8.75, 0.75},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(clips[c.clip].LocalTime(c.t), c.local) << c.clip << " at " << c.t;
  EXPECT_TRUE(clips[0].Covers(2));
  EXPECT_FALSE(clips[0].Covers(4)) << "a clip's end is not under it";
}

TEST(TimelinePlayer, SignalsFireOnceAsThePlayheadPassesThem) {
  TimelineWorld w({{"tracks", {SignalTrack({Signal(0, "Ping"), Signal(0.5, "Count", 3), Signal(0.5, "Say", "ciao"),
                                            Signal(1, "Count", -1)})}},
                   {"duration", 2}});
  w.player->Play();
  EXPECT_TRUE(w.journal.empty()) << "nothing plays inside Play";
  w.Step();
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping"})) << "a signal at 0 fires on the first frame";
  // One step plus 32 puts the playhead at 33/64, just past 0.5. The two signals that share that
  // time fire in the order of the file.
  w.StepSeconds(0.5);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping", "Count 3", "Say ciao"}));
  w.StepSeconds(2);
  // The last signal and the end both fall within this stretch, and the notification comes after
  // the signals.
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping", "Count 3", "Say ciao", "Count -1", "stopped"}));
  EXPECT_EQ(w.player->state(), eng::TimelinePlayer::State::Stopped);
  EXPECT_EQ(w.player->time(), 0);
}

TEST(TimelinePlayer, PauseHoldsTheTimeAndStopStartsAgain) {
  TimelineWorld w({{"tracks", {SignalTrack({Signal(0.25, "Ping")})}}, {"duration", 1}});
  w.player->Play();
  w.StepSeconds(0.125);
  w.player->Pause();
  const double held = w.player->time();
  w.StepSeconds(1);
  EXPECT_EQ(w.player->time(), held);
  EXPECT_TRUE(w.journal.empty());
  w.player->Play();
  // Play after Pause goes on from 0.125, so these 16 frames reach 0.375 and pass the signal at
  // 0.25. Starting over from 0 is reserved for a stopped player.
  w.StepSeconds(0.25);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping"}));
  w.player->Stop();
  w.player->Stop();  // a stopped player says nothing more
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping", "stopped"}));
  w.player->Play();
  // Sixteen frames end exactly at 0.25, and the signal must already have fired: a frame includes
  // the time it ends on.
  w.StepSeconds(0.25);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Ping", "stopped", "Ping"})) << "a new run plays its signals again";
}

TEST(TimelinePlayer, LoopWrapsAndNoSignalFiresTwiceInAFrame) {
  TimelineWorld w({{"tracks", {SignalTrack({Signal(0, "Count", 0), Signal(0.25, "Count", 1)})}}, {"duration", 0.5}});
  w.player->loop = true;
  w.player->Play();
  // This makes 80 frames, or two and a half passes of 0.5 s. The third pass has just reached 0.25,
  // so both signals have fired three times.
  w.StepSeconds(1.25);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Count 0", "Count 1", "Count 0", "Count 1", "Count 0", "Count 1"}));
  EXPECT_TRUE(w.player->IsPlaying());
  // A frame longer than the whole timeline still plays each signal once.
  w.journal.clear();
  // The step asks for four passes' worth of time at once. Replaying the signals for each pass
  // would give eight lines instead of two.
  w.engine.Step(2);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"Count 0", "Count 1"}));
}

TEST(TimelinePlayer, MutedTracksAndMissingTargetsPlayNothing) {
  json muted = SignalTrack({Signal(0.25, "Ping")}, "Muta");
  muted["muted"] = true;
  TimelineWorld w({{"tracks",
                    {muted, SignalTrack({Signal(0.25, "Ping")}, "Slegata"), SignalTrack({Signal(0.5, "Missing")}, "Regia"),
                     SignalTrack({{{"time", 0.75}, {"type", "NoSuchType"}, {"op", "Ping"}}}, "Tipo")}},
                   {"duration", 1}});
  // The world bound every track to Stage, so a track without a target has to be unbound
  // explicitly.
  w.player->SetBinding("Slegata", nullptr);
  eng::LogCapture log;
  w.player->Play();
  w.StepSeconds(1.5);
  // None of the three faults stops the playback, and the timeline still runs to its end.
  EXPECT_EQ(w.journal, (std::vector<std::string>{"stopped"}));
  // The warnings come in the order of the signals, with the signal's own time rather than the
  // frame's. The muted track gives none, so it is skipped before its signals are looked at.
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{
                "[Timeline] prova, traccia \"Slegata\", 0.250 s: nessun oggetto collegato alla traccia.",
                "[Timeline] prova, traccia \"Regia\", 0.500 s: il componente TestTimelineProbe non ha l'operazione Missing.",
                "[Timeline] prova, traccia \"Tipo\", 0.750 s: nessun componente NoSuchType su \"Stage\".",
            }));
}

TEST(TimelinePlayer, StoppedNotification) {
  TimelineWorld w({{"tracks", {SignalTrack({Signal(0.25, "StopPlayer")})}}, {"duration", 1}});
  // A listener that removes itself while it runs, beside one that stays.
  int once = 0;
  // Declared before it is assigned, because the listener captures it by reference in order to
  // disconnect itself.
  eng::Connection self;
  self = w.player->stopped.Connect([&](eng::TimelinePlayer&) {
    ++once;
    self.Disconnect();
  });
  w.player->Play();
  w.StepSeconds(0.5);
  // The stop comes from inside the player's own signal pass, so the player has to cope with being
  // stopped halfway through a frame.
  EXPECT_EQ(w.journal, (std::vector<std::string>{"StopPlayer", "stopped"})) << "a signal may stop its own player";
  w.player->Play();
  w.StepSeconds(0.5);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"StopPlayer", "stopped", "StopPlayer", "stopped"}));

  // Going down with the scene says nothing.
  w.player->Play();
  w.journal.clear();
  // This takes down the scene with the stage, the player and the probe. The journal belongs to the
  // world, so it can still be read afterwards.
  w.engine.scenes().UnloadAll();
  EXPECT_TRUE(w.journal.empty());
}

TEST(TimelinePlayer, AnimationTracksWriteFieldsThenTheHook) {
  TimelineWorld w({{"tracks",
                    {{{"name", "Luci"},
                      {"kind", "animation"},
                      {"clips",
                       {{{"start", 0.5},
                         {"end", 1.5},
                         {"curves",
                          {{{"type", "TestTimelineProbe"}, {"field", "level"}, {"keys", {{0, 0}, {0.5, 1}}}},
                           {{"type", "TestTimelineProbe"},
                            {"field", "tint"},
                            {"keys", {{0, {0, 0, 0, 1}}, {1, {1, 0.5, 0, 1}}}}}}}}}}}}},
                   {"duration", 2}});
  w.player->Play();
  w.StepSeconds(0.25);
  EXPECT_EQ(w.probe->level, 0);
  EXPECT_EQ(w.probe->animationApplied, 0) << "before its clip a track writes nothing";
  w.StepSeconds(0.5);  // 0.25 s into the clip
  // Key times count from the start of the clip. At 0.25 s, level is halfway to its key at 0.5 and
  // reads 0.5, while green is a quarter of the way to 0.5 and reads 0.125.
  EXPECT_FLOAT_EQ(w.probe->level, 0.5f);
  EXPECT_FLOAT_EQ(w.probe->tint.g, 0.125f);
  const int frames = w.probe->animationApplied;
  // The playhead is inside the clip from frame 32 (0.5 s) to frame 48 (0.75 s), both included,
  // which makes 17 frames. Calling the hook for each field would double that.
  EXPECT_EQ(frames, 17) << "once a frame for both fields, from the clip's first frame";
  w.StepSeconds(0.5);
  // The playhead is at 1.25, so 0.75 s into the clip and past the last level key at 0.5.
  EXPECT_FLOAT_EQ(w.probe->level, 1) << "after the last key the value holds";
}

json LevelClip(double start, double end, json curve) {
  return {{"start", start}, {"end", end}, {"curves", {std::move(curve)}}};
}

// The defaults describe a curve that works: an empty path means the bound object itself, and a
// single key holds level at 0.5 throughout.
json LevelCurve(const std::string& path = "", const std::string& type = "TestTimelineProbe",
                const std::string& field = "level", json keys = {{0, 0.5}}) {
  return {{"path", path}, {"type", type}, {"field", field}, {"keys", std::move(keys)}};
}

// The clips must already be an array, which is why callers with a single clip wrap it in
// json::array.
json AnimationTrack(json clips, const std::string& name = "Luci") {
  return {{"name", name}, {"kind", "animation"}, {"clips", std::move(clips)}};
}

// A curve that names no type, field or object, or a field it cannot write, is
// one warning naming the file and the curve, as the track is bound; the rest
// of the track plays.
TEST(TimelinePlayer, CurvesThatNameNothingAreToldOnceWhenBound) {
  // Each case breaks one step of the search: type, field, object, a field of the wrong kind, then
  // an object without the component. tint is a colour of four parts, so a curve of single numbers
  // cannot drive it.
  const struct {
    json curve;
    std::string warning;
  } cases[] = {
      {LevelCurve("", "NoSuchType"), "tipo di componente sconosciuto \"NoSuchType\"."},
      {LevelCurve("", "TestTimelineProbe", "livello"), "il componente TestTimelineProbe non ha il campo \"livello\"."},
      {LevelCurve("Faro"), "nessun oggetto \"Faro\" sotto \"Stage\"."},
      {LevelCurve("", "TimelinePlayer", "loop"), "il campo \"loop\" di TimelinePlayer non si anima con 1 numero."},
      {LevelCurve("", "TestTimelineProbe", "tint"), "il campo \"tint\" di TestTimelineProbe non si anima con 1 numero."},
      {LevelCurve("Vuoto"), "nessun componente TestTimelineProbe su \"Stage/Vuoto\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    // The broken curve in the second clip, a good one in the first.
    TimelineWorld w({{"tracks", {AnimationTrack({LevelClip(0, 0.5, LevelCurve()), LevelClip(0.5, 1, c.curve)})}},
                     {"duration", 1}});
    // Has no components, and it must exist before Play for the last case to get as far as the
    // missing component rather than the missing object.
    w.stage->CreateChild("Vuoto");
    eng::LogCapture log;
    w.player->Play();
    // After one frame the playhead is at 1/64, long before the broken clip starts at 0.5.
    w.Step();
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[Timeline] prova.json: tracks[0].clips[1].curves[0]: " + c.warning})
        << "said when the track is bound, before the clip comes";
    EXPECT_FLOAT_EQ(w.probe->level, 0.5f);
    // Runs through the broken clip and past the end, where a check repeated in each frame would
    // add more warnings.
    w.StepSeconds(1);
    EXPECT_EQ(log.Warnings().size(), 1u) << "and once";
  }
}

// A curve's component is found once; when its object is renamed, moved or
// destroyed the curve finds what its path names now.
TEST(TimelinePlayer, CurvesFollowTheirObjectWhenItIsRenamedOrDestroyed) {
  // json::array: a one-element braced list would be the element itself to clang.
  TimelineWorld w({{"tracks", {AnimationTrack(json::array({LevelClip(
                                  0, 4, LevelCurve("Faro", "TestTimelineProbe", "level", {{0, 0}, {4, 4}}))}))}},
                   {"duration", 4}});
  eng::Object* faro = w.stage->CreateChild("Faro");
  auto* first = faro->AddComponent<Probe>();
  eng::LogCapture log;
  w.player->Play();
  w.StepSeconds(0.5);
  // The curve makes level equal to the playhead, so the values can be read as times. The tolerance
  // of 0.02 allows for a frame, which is about 0.016 s.
  EXPECT_NEAR(first->level, 0.5f, 0.02f);
  faro->name = "Faro vecchio";
  // The new object takes over the name in the path, so the curve must switch to it although the
  // old target is still alive.
  eng::Object* other = w.stage->CreateChild("Faro");
  auto* second = other->AddComponent<Probe>();
  w.StepSeconds(0.5);
  EXPECT_NEAR(first->level, 0.5f, 0.02f) << "a renamed object is no longer the curve's";
  EXPECT_NEAR(second->level, 1.0f, 0.02f);
  faro->name = "Faro";
  // Renaming first and destroying afterwards leaves a single "Faro" by the next frame.
  eng::Destroy(other);
  w.StepSeconds(0.5);
  // The value jumps from 0.5 straight to 1.5, because it is computed from the playhead and not
  // added up while the curve was writing elsewhere.
  EXPECT_NEAR(first->level, 1.5f, 0.02f) << "the path names the first object again";
  EXPECT_TRUE(log.Warnings().empty());
}

// The written components' hook runs once at the end of the animation phase,
// after the animation systems, as for any other writer.
TEST(TimelinePlayer, AnimationHookRunsAfterTheAnimationPhase) {
  TimelineWorld w({{"tracks", {AnimationTrack(json::array({LevelClip(0, 1, LevelCurve())}))}}, {"duration", 1}});
  w.engine.AddSystem(eng::Phase::Animation, "test", [&] { w.journal.push_back("animation phase"); });
  w.engine.AddSystem(eng::Phase::Late, "test", [&] { w.journal.push_back("late phase"); });
  // Off by default, so that the hook does not add lines to the journals the other tests compare
  // exactly.
  w.probe->noteHook = true;
  w.player->Play();
  w.Step();
  EXPECT_EQ(w.journal, (std::vector<std::string>{"animation phase", "animation applied", "late phase"}));
}

// A track's fault at each of its signals is said at the first, and a long
// track name only by its start.
TEST(TimelinePlayer, RepeatedSignalWarningsAreSaidOnce) {
  // The name is over a million bytes long, so a warning that quoted it in full would be just as
  // long.
  const std::string name = "Regia" + std::string(1 << 20, 'x');
  json signals = json::array();
  for (int i = 0; i < 21; ++i) signals.push_back(Signal(0.01 * i, "Ping"));
  TimelineWorld w({{"tracks", {SignalTrack(signals, name), SignalTrack({Signal(0.1, "Nessuna"), Signal(0.2, "Nessuna")})}},
                   {"duration", 1}});
  w.player->SetBinding(name, nullptr);
  eng::LogCapture log;
  w.player->Play();
  w.StepSeconds(1);
  const std::vector<std::string> warnings = log.Warnings();
  // The 21 signals of the unbound track and the two with an unknown operation make 23 faults but
  // two warnings, one for each track.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("[Timeline] prova, traccia \"Regiaxxx", 0), 0u);
  // The shortened name ends with a size in bytes, and the time given is that of the first faulty
  // signal.
  EXPECT_NE(warnings[0].find(" bytes)\", 0.000 s: nessun oggetto collegato alla traccia."), std::string::npos);
  EXPECT_LT(warnings[0].size(), 400u);
  EXPECT_EQ(warnings[1], "[Timeline] prova, traccia \"Regia\", 0.100 s: il componente TestTimelineProbe non ha l'operazione Nessuna.");
}

TEST(TimelinePlayer, ActivationTracksShowTheirObjectWhileCovered) {
  TimelineWorld w({{"tracks", {{{"name", "Ballerini"}, {"kind", "activation"}, {"clips", {{{"start", 0.25}, {"end", 0.5}}}}}}},
                   {"duration", 1}});
  eng::Object* dancers = w.scene.CreateRoot("Ballerini");
  // The world had bound this track to Stage, which carries the player. Rebinding it before Play
  // keeps the track from hiding the player's own object.
  w.player->SetBinding("Ballerini", dancers);
  w.player->Play();
  w.Step();
  // The object starts out active, so the track has to hide it before its clip, not just after.
  EXPECT_FALSE(dancers->ActiveSelf());
  // The playhead goes to 17/64, just inside the clip at 0.25, and the next 16 frames take it to
  // 33/64, just past the end at 0.5.
  w.StepSeconds(0.25);
  EXPECT_TRUE(dancers->ActiveSelf());
  w.StepSeconds(0.25);
  EXPECT_FALSE(dancers->ActiveSelf());
}

// Audio tracks sound through the bound source: its filters hear the clip,
// while the source's own clip, playing state and time stay as they were.
TEST(TimelinePlayer, AudioTracksSoundThroughTheBoundSource) {
  TimelineWorld w({{"tracks", {{{"name", "Voce"}, {"kind", "audio"}, {"clips", {{{"start", 0.25}, {"end", 0.75}, {"asset", "voce"}}}}}}},
                   {"duration", 1}});
  auto* source = w.stage->AddComponent<eng::AudioSource>();
  // The source must not start by itself, as its own sound would be mistaken for the timeline's.
  source->playOnAwake = false;
  // Filters run on the mixer thread: the test reads the sum after each frame.
  auto heard = std::make_shared<std::atomic<double>>(0.0);
  source->AddFilter([heard](float* data, int frames, int channels) {
    double sum = 0;
    for (int i = 0; i < frames * channels; ++i) sum += data[i];
    *heard = *heard + sum;
  });
  // Reads the sum and resets it, so each call tells what was heard since the one before.
  const auto heardNow = [&] {
    const double h = *heard;
    *heard = 0;
    return h;
  };
  w.player->Play();
  w.StepSeconds(0.125);
  EXPECT_EQ(heardNow(), 0) << "silent before the clip";
  // Now at 0.375, inside the clip. The checks after this one show that the source itself still has
  // no clip and does not count as playing.
  w.StepSeconds(0.25);
  EXPECT_GT(heardNow(), 0) << "the source's filters hear the clip";
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_EQ(source->Time(), 0);
  w.player->Pause();
  w.Step();
  // Discards what was heard before the pause and during the frame after it, so the next reading
  // covers the paused time alone.
  heardNow();
  w.StepSeconds(0.25);
  EXPECT_EQ(heardNow(), 0) << "a paused timeline is silent";
  w.player->Play();
  w.StepSeconds(0.125);
  EXPECT_GT(heardNow(), 0) << "and sounds again from where it was";
  // Goes from 0.5 to 1.0, past the clip's end at 0.75. The reading that follows throws away the
  // rest of the clip, so the last frame is judged by itself.
  w.StepSeconds(0.5);
  heardNow();
  w.Step();
  EXPECT_EQ(heardNow(), 0) << "silent after the clip";
  EXPECT_EQ(eng::AudioSystem::Of(w.engine).Mixer().VoiceCount(), 1) << "only the source's own voice is left";
}

}  // namespace
