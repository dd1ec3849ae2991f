// The voice as timelines play it: the window of clip data that ends at the
// playhead, which players are read, and how clips under the playhead mix.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "characters/timeline_voice_reader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace {

using json = nlohmann::json;
constexpr int kWindow = 2048;
using Tracks = std::vector<json>;

// Frame i of every clip holds i (and, in stereo, i + 1000 on the right), so
// a window shows where in the clip it was read.
std::shared_ptr<const eng::AudioClip> Clip(const std::string& name) {
  const int channels = name == "stereo" ? 2 : 1;
  const int frames = name == "short" ? 1000 : 48000;
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<float>(i + 1000 * c));
  return eng::AudioClip::FromSamples(name, channels, 48000, std::move(samples));
}

json AudioTrack(const std::string& name, const json& clip, bool muted = false) {
  return {{"name", name}, {"kind", "audio"}, {"muted", muted}, {"clips", json::array({clip})}};
}

json ClipAt(const std::string& asset, double start, double end, bool loop = false) {
  return {{"start", start}, {"end", end}, {"asset", asset}, {"loop", loop}};
}

struct ReaderWorld {
  // A vector, not a json: a one-element brace list would not make an array.
  explicit ReaderWorld(const std::vector<json>& tracks) {
    voice = scene.CreateRoot("Voce");
    source = voice->AddComponent<eng::AudioSource>();
    other = scene.CreateRoot("Altro")->AddComponent<eng::AudioSource>();
    player = scene.CreateRoot("Regia")->AddComponent<eng::TimelinePlayer>();
    player->timeline = eng::TimelineAsset::Parse("voci", json{{"tracks", json(tracks)}}.dump(), "voci.json", Clip);
    for (const auto& t : player->timeline->Tracks()) player->SetBinding(t.name, t.name == "Altro" ? other->object() : voice);
    reader.Rebind(engine);
  }
  // Moves the playhead to `t` (playing) and reads.
  bool ReadAt(double t) {
    if (!player->IsPlaying()) player->Play();
    player->Advance(t - player->time());
    return reader.Read(window, rate, source);
  }

  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("ReaderTest");
  eng::Object* voice = nullptr;
  eng::AudioSource* source = nullptr;
  eng::AudioSource* other = nullptr;
  eng::TimelinePlayer* player = nullptr;
  characters::TimelineVoiceReader reader;
  std::vector<float> window = std::vector<float>(kWindow, -1.0f);
  int rate = -1;
};

TEST(TimelineVoiceReader, NoPlayersReadNothingAndLeaveTheWindow) {
  eng::Engine engine;
  characters::TimelineVoiceReader reader;
  reader.Rebind(engine);
  std::vector<float> window(kWindow, -1.0f);
  int rate = 5;
  EXPECT_FALSE(reader.Read(window, rate, nullptr));
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(window.front(), -1.0f);
}

TEST(TimelineVoiceReader, APlayerIsReadOnlyWhileItsTimeMoves) {
  ReaderWorld w(Tracks{AudioTrack("Voce", ClipAt("mono", 0, 1))});
  EXPECT_FALSE(w.ReadAt(0.5)) << "seen for the first time";
  EXPECT_EQ(w.window.front(), -1.0f) << "nothing read: the window is left as it was";
  EXPECT_TRUE(w.ReadAt(0.6));
  EXPECT_EQ(w.rate, 48000);
  EXPECT_FALSE(w.ReadAt(0.6 + 1e-7)) << "moved by 1e-6 s or less";
  w.player->Pause();
  EXPECT_FALSE(w.reader.Read(w.window, w.rate, w.source)) << "paused";
}

TEST(TimelineVoiceReader, TheWindowEndsAtThePlayhead) {
  const struct {
    const char* asset;
    double start, t;
    bool loop;
    float first;  // the window's first value, or -2 when nothing is read
  } cases[] = {
      {"mono", 0, 0.5, false, 24000 - kWindow},
      {"mono", 0, 0.01, false, 0},              // pos 480: the clip's first 2048 frames
      {"mono", 0, 0.99, false, 47520 - kWindow},
      {"stereo", 0, 0.5, false, 24000 - kWindow + 500},  // mean of left and right
      {"mono", 0, 1.25, true, 12000 - kWindow},          // a looping clip wraps by its length
      {"short", 0, 0.01, false, -2},                     // shorter than the window: never read
      {"mono", 0.5, 0.5, false, -2},                     // starts at the playhead: read from 0...
  };
  for (const auto& c : cases) {
    ReaderWorld w(Tracks{AudioTrack("Voce", ClipAt(c.asset, c.start, 3, c.loop))});
    w.ReadAt(c.t / 2);
    const bool read = w.ReadAt(c.t);
    if (c.first == -2) {
      EXPECT_FALSE(read) << c.asset << " at " << c.t;
      continue;
    }
    ASSERT_TRUE(read) << c.asset << " at " << c.t;
    EXPECT_FLOAT_EQ(w.window.front(), c.first) << c.asset << " at " << c.t;
    EXPECT_FLOAT_EQ(w.window.back(), c.first + kWindow - 1) << c.asset << " at " << c.t;
  }
}

TEST(TimelineVoiceReader, OnlyUnmutedTracksOfThisSourceWithAClipUnderThePlayhead) {
  const struct {
    json track;
    bool read;
  } cases[] = {
      {AudioTrack("Voce", ClipAt("mono", 0, 1), true), false},  // muted
      {AudioTrack("Altro", ClipAt("mono", 0, 1)), false},       // another source
      {AudioTrack("Voce", ClipAt("mono", 0, 0.5)), false},      // ends at the playhead
      {AudioTrack("Voce", ClipAt("mono", 0.5, 1)), true},       // starts at it (pos 0 is skipped, so later)
  };
  for (const auto& c : cases) {
    ReaderWorld w(Tracks{c.track});
    w.ReadAt(0.25);
    EXPECT_EQ(w.ReadAt(c.track["clips"][0]["start"] == 0.5 ? 0.6 : 0.5), c.read) << c.track.dump();
  }
}

TEST(TimelineVoiceReader, OverlappingClipsOnTracksOfOneSourceAdd) {
  ReaderWorld w(Tracks{AudioTrack("Voce", ClipAt("mono", 0, 1)), AudioTrack("Voce bis", ClipAt("mono", 0.25, 1))});
  w.player->SetBinding("Voce bis", w.voice);
  w.ReadAt(0.3);
  ASSERT_TRUE(w.ReadAt(0.5));
  // 0.5 s into the first clip (frame 24000) and 0.25 s into the second (12000).
  EXPECT_FLOAT_EQ(w.window.back(), (24000 - 1) + (12000 - 1));
}

TEST(TimelineVoiceReader, PlayersAreTakenAtRebindingAndOnlyInPlay) {
  ReaderWorld w(Tracks{AudioTrack("Voce", ClipAt("mono", 0, 1))});
  EXPECT_EQ(w.reader.PlayerCount(), 1u);
  eng::Engine edit(eng::Engine::Mode::Edit);
  characters::TimelineVoiceReader editReader;
  editReader.Rebind(edit);
  EXPECT_EQ(editReader.PlayerCount(), 0u);
}

}  // namespace
