/*
 * Runs the audio system on its two kinds of device and checks what moves the mixer on. With the
 * null device, time passes only when a test calls Update or Advance, so frame counts are exact.
 * With SDL's dummy driver a device thread renders by itself, so those tests choose the driver
 * before Init, share atomics with their filters and poll with a deadline. The later tests change
 * voices and filters during rendering, above all to check that a removed filter has finished and
 * isn't called again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio_test_support.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using namespace audiotest;
using Clock = std::chrono::steady_clock;

// Sets SDL_AUDIODRIVER for the test and restores what was there.
class ScopedAudioDriver {
 public:
  // Has to be constructed before Init opens the device, or the choice of driver comes too late.
  // The old value is copied first because setenv may invalidate the pointer that getenv returned.
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    // An empty old_ stands for nothing to restore, so the variable is removed.
    if (old_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

// Polls `done` for up to `seconds` of wall time.
template <class F>
bool WaitFor(F done, double seconds = 5.0) {
  // The condition is tested before the deadline in each round, so one that already holds succeeds
  // at once, and one that comes true during the last sleep still counts.
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Closes the device when a test ends, even early, before the locals that its
// filters use are gone.
struct CloseAudioAtExit {
  // Declare it after the locals that filters capture: destructors run in reverse order, so the
  // device is closed while those locals still exist.
  AudioSystem& audio;
  ~CloseAudioAtExit() { audio.Shutdown(); }
};

using AudioNullDeviceTest = AudioSystemTest;

TEST_F(AudioNullDeviceTest, IsTheDefaultAndPlaysSourcesFrameByFrame) {
  EXPECT_FALSE(audio_.UsingRealDevice());
  AudioMixer& mixer = audio_.Mixer();
  EXPECT_EQ(mixer.SampleRate(), 48000);
  EXPECT_EQ(mixer.Channels(), 2);

  // 0.5 s at 8 kHz, stepped at 1/64 s: still playing after 31 frames, ended
  // after the 32nd; the looping twin never ends.
  const VoiceId once = mixer.CreateVoice();
  const VoiceId looping = mixer.CreateVoice();
  for (VoiceId v : {once, looping}) {
    mixer.SetClip(v, ConstantClip(0.5f, 4000, 8000));
    mixer.Play(v);
  }
  mixer.SetLoop(looping, true);
  // A step is 750 frames at 48 kHz and the clip fills 24000: 31 steps reach 23250, and the 32nd
  // reaches the end exactly.
  for (int frame = 1; frame <= 31; ++frame) audio_.Update(1.0 / 64);
  EXPECT_TRUE(mixer.IsPlaying(once));
  audio_.Update(1.0 / 64);
  EXPECT_FALSE(mixer.IsPlaying(once));
  for (int frame = 0; frame < 200; ++frame) audio_.Update(1.0 / 64);
  EXPECT_TRUE(mixer.IsPlaying(looping));
  EXPECT_DOUBLE_EQ(mixer.DspTime(), 232.0 / 64);
}

TEST_F(AudioNullDeviceTest, CarriesFractionsOfAFrameBetweenSteps) {
  struct Case {
    int rate;
    double dt;
    int steps;
  };
  // At 44100 Hz a step of 1/64 s is 689.0625 frames: 64 steps must give 44100, where dropping the
  // fractions would give 44096. At 8000 Hz a step of 0.0001 s is 0.8 of a frame, so without the
  // carry 25 steps would give no frames instead of 20.
  for (const Case c : {Case{44100, 1.0 / 60, 60}, Case{48000, 1.0 / 60, 600}, Case{44100, 1.0 / 64, 64},
                       Case{8000, 0.0001, 25}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz");
    AudioMixer mixer(c.rate);
    NullAudioDevice device(mixer);
    EXPECT_FALSE(device.IsRealtime());
    for (int i = 0; i < c.steps; ++i) device.Advance(c.dt);
    // The 1e-6 keeps floor from losing a frame when rounding puts the product just below a whole
    // number; 1/60 has no exact binary form.
    const double expectedFrames = std::floor(c.dt * c.steps * c.rate + 1e-6);
    EXPECT_NEAR(mixer.DspTime() * c.rate, expectedFrames, 1e-6);
  }

  AudioMixer mixer;
  NullAudioDevice device(mixer);
  // Negative, zero, NaN and infinite steps must leave the clock where it is.
  for (double dt : {-1.0, 0.0, std::nan(""), HUGE_VAL}) device.Advance(dt);
  EXPECT_EQ(mixer.DspTime(), 0.0);
}

TEST_F(AudioNullDeviceTest, InitWithTheNullDeviceTakesTheRateAndKeepsVoicesAndLevels) {
  AudioMixer& mixer = audio_.Mixer();
  const VoiceId v = mixer.CreateVoice();
  mixer.SetFloat("FxVolume", -12.0f);
  // Passing false asks for the null device. Init keeps the same mixer object, so references and
  // voice handles taken before it still work.
  audio_.Init(false, 22050);
  EXPECT_FALSE(audio_.UsingRealDevice());
  EXPECT_EQ(&audio_.Mixer(), &mixer);
  EXPECT_EQ(mixer.SampleRate(), 22050);
  EXPECT_TRUE(mixer.IsValid(v));
  float dB = 0;
  ASSERT_TRUE(mixer.GetFloat("FxVolume", &dB));
  EXPECT_EQ(dB, -12.0f);

  // Shutdown, unlike Init, takes the mixer back to its defaults: 48000 Hz, no voices, 0 dB. The
  // mixer object itself lives on and can still be asked.
  audio_.Shutdown();
  EXPECT_EQ(mixer.SampleRate(), 48000);
  EXPECT_FALSE(mixer.IsValid(v));
  ASSERT_TRUE(mixer.GetFloat("FxVolume", &dB));
  EXPECT_EQ(dB, 0.0f);
}

using AudioSdlDeviceTest = AudioSystemTest;

TEST_F(AudioSdlDeviceTest, TheDummyDriverOpensAndRendersOnItsOwnThread) {
  ScopedAudioDriver driver("dummy");
  audio_.Init(true, 48000);
  ASSERT_TRUE(audio_.UsingRealDevice());
  auto* sdl = dynamic_cast<SdlAudioDevice*>(&audio_.Device());
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(sdl->DriverName(), "dummy");

  AudioMixer& mixer = audio_.Mixer();
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, ConstantClip(0.5f, 800, 8000));  // 0.1 s
  std::atomic<int> filterFrames{0};
  std::atomic<bool> sawSamples{false};
  std::atomic<bool> onMainThread{false};
  const auto mainThread = std::this_thread::get_id();
  // Runs on the device thread, hence the atomics. The exact comparison with 0.5 works because the
  // clip is constant and nothing scales it.
  mixer.AddFilter(v, [&](float* data, int frames, int) {
    filterFrames += frames;
    if (data[0] == 0.5f) sawSamples = true;
    if (std::this_thread::get_id() == mainThread) onMainThread = true;
  });
  CloseAudioAtExit closeFirst{audio_};
  mixer.Play(v);

  // If Update did render here, the filter would run on the main thread and set onMainThread.
  audio_.Update(10.0);  // a real device renders by itself, whatever the frame time
  EXPECT_TRUE(WaitFor([&] { return !mixer.IsPlaying(v); })) << "the clip never ended";
  EXPECT_TRUE(sawSamples);
  EXPECT_FALSE(onMainThread);
  // 0.1 s is 4800 frames at 48 kHz. The count can be higher because the block in which the clip
  // ends is filled up with silence.
  EXPECT_GE(filterFrames.load(), 4800);
  EXPECT_GE(mixer.DspTime(), 0.1);
  EXPECT_TRUE(WaitFor([&] { return mixer.DspTime() > 0.2; })) << "the clock stopped";
}

TEST_F(AudioSdlDeviceTest, ADeviceThatCannotOpenFallsBackToTheNullDevice) {
  ScopedAudioDriver driver("no-such-driver");
  LogCapture log;
  audio_.Init(true);
  EXPECT_FALSE(audio_.UsingRealDevice());
  ASSERT_EQ(log.Warnings().size(), 2u);
  EXPECT_EQ(log.Warnings()[0].rfind("[Audio] Dispositivo audio non aperto: ", 0), 0u) << log.Warnings()[0];
  EXPECT_EQ(log.Warnings()[1], "[Audio] Uso il dispositivo audio nullo.");

  // The fallback plays like the default null device.
  AudioMixer& mixer = audio_.Mixer();
  const VoiceId v = mixer.CreateVoice();
  // 480 frames at 48 kHz are 0.01 s, so a single Update of that length must end the clip.
  mixer.SetClip(v, ConstantClip(0.5f, 480, 48000));
  mixer.Play(v);
  audio_.Update(0.01);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

// The main thread keeps changing voices, groups and filters while the device
// thread renders. Run under ThreadSanitizer to check the locking.
TEST_F(AudioSdlDeviceTest, MainThreadChangesWhileTheDeviceRenders) {
  ScopedAudioDriver driver("dummy");
  audio_.Init(true, 48000);
  ASSERT_TRUE(audio_.UsingRealDevice());
  AudioMixer& mixer = audio_.Mixer();

  auto clip = ConstantClip(0.1f, 480, 48000);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 8; ++i) {
    voices.push_back(mixer.CreateVoice());
    mixer.SetClip(voices.back(), clip);
    // Even voices loop and odd ones run out after 0.01 s, so voices also stop by themselves
    // between the changes.
    mixer.SetLoop(voices.back(), i % 2 == 0);
  }
  std::atomic<long> filterCalls{0};
  std::atomic<long> lateCalls{0};
  CloseAudioAtExit closeFirst{audio_};
  // A fixed seed repeats the order of operations; their number, and how they meet the device
  // thread, still vary from run to run.
  std::mt19937 random(1234);
  const char* groups[] = {"Master", "Music", "Fx"};
  const char* parameters[] = {"MasterVolume", "MusicVolume", "FxVolume"};

  const double startClock = mixer.DspTime();
  const auto end = Clock::now() + std::chrono::milliseconds(600);
  long operations = 0;
  while (Clock::now() < end) {
    const VoiceId v = voices[random() % voices.size()];
    switch (random() % 9) {
      case 0: mixer.Play(v); break;
      case 1: mixer.Stop(v); break;
      case 2: mixer.SetVolume(v, static_cast<float>(random() % 100) / 100.0f); break;
      case 3: mixer.SetGroup(v, groups[random() % 3]); break;
      case 4: mixer.SetFloat(parameters[random() % 3], -static_cast<float>(random() % 80)); break;
      case 5: {
        // About half of these filters stay on their voice, so filterCalls must outlive the device.
        const FilterId f = mixer.AddFilter(v, [&](float*, int, int) { ++filterCalls; });
        if (random() % 2) mixer.RemoveFilter(v, f);
        break;
      }
      case 6: {
        // The slot is refilled at once, so the other cases always pick a live voice.
        const size_t slot = random() % voices.size();
        mixer.DestroyVoice(voices[slot]);
        voices[slot] = mixer.CreateVoice();
        mixer.SetClip(voices[slot], clip);
        break;
      }
      case 7: mixer.SetTime(v, 0.005); break;
      default: (void)mixer.IsPlaying(v); (void)mixer.Time(v); break;
    }
    ++operations;
  }
  EXPECT_GT(operations, 1000);
  EXPECT_GT(mixer.DspTime(), startClock) << "the device kept rendering";

  // Once RemoveFilter has returned, the filter is never called again.
  const VoiceId v = voices[0];
  // The random changes may have left this voice stopped or not looping, so it is set up again.
  // Play comes last because SetClip stops a voice.
  mixer.SetClip(v, clip);
  mixer.SetLoop(v, true);
  mixer.Play(v);
  const FilterId f = mixer.AddFilter(v, [&](float*, int, int) { ++lateCalls; });
  // Waits for a first call, so that the filter removed below is one in real use.
  EXPECT_TRUE(WaitFor([&] { return lateCalls.load() > 0; }));
  mixer.RemoveFilter(v, f);
  const long atRemoval = lateCalls.load();
  const double clockAtRemoval = mixer.DspTime();
  // Lets another 0.05 s be rendered; without it an unchanged count could just mean that the device
  // had not run yet.
  EXPECT_TRUE(WaitFor([&] { return mixer.DspTime() > clockAtRemoval + 0.05; }));
  EXPECT_EQ(lateCalls.load(), atRemoval);
}

// The main thread reads output rings and spectra, and starts and stops
// voices, while the device thread fills the rings. Run under ThreadSanitizer
// to check the locking; every sample read is one the voice really played.
TEST_F(AudioSdlDeviceTest, OutputReadsWhileTheDeviceRenders) {
  ScopedAudioDriver driver("dummy");
  audio_.Init(true, 48000);
  ASSERT_TRUE(audio_.UsingRealDevice());
  CloseAudioAtExit closeFirst{audio_};
  AudioMixer& mixer = audio_.Mixer();

  std::vector<VoiceId> voices;
  for (int i = 0; i < 4; ++i) {
    voices.push_back(mixer.CreateVoice());
    mixer.SetClip(voices.back(), ConstantClip(0.5f, 4800, 48000));
    mixer.SetLoop(voices.back(), true);
    mixer.Play(voices.back());
  }
  std::vector<float> samples(2048);
  long wrongSamples = 0;
  long heardSound = 0;
  std::mt19937 random(99);
  const auto end = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < end) {
    const VoiceId v = voices[random() % voices.size()];
    switch (random() % 6) {
      case 0: mixer.Stop(v); break;
      case 1: mixer.Play(v); break;
      default: {
        const auto count = static_cast<size_t>(1 + random() % samples.size());
        ASSERT_TRUE(mixer.ReadOutput(v, std::span<float>(samples.data(), count), static_cast<int>(random() % 2)));
        // Zeros are legitimate, from a stopped voice or a ring not yet filled. A value other than
        // 0 or 0.5 would be a sample that no voice here played.
        for (size_t i = 0; i < count; ++i) {
          if (samples[i] == 0.5f) ++heardSound;
          else if (samples[i] != 0.0f) ++wrongSamples;
        }
      }
    }
  }
  EXPECT_EQ(wrongSamples, 0);
  EXPECT_GT(heardSound, 0) << "the rings never filled";
}

// A filter caught in the middle of a call: removing it (or destroying its
// voice) waits until that call has returned, and it is never called again.
TEST_F(AudioSdlDeviceTest, RemovalWaitsForARunningFilterAndItNeverRunsAgain) {
  ScopedAudioDriver driver("dummy");
  audio_.Init(true, 48000);
  ASSERT_TRUE(audio_.UsingRealDevice());
  CloseAudioAtExit closeFirst{audio_};
  AudioMixer& mixer = audio_.Mixer();
  const auto clip = ConstantClip(0.25f, 4800, 48000);

  for (const bool destroyVoice : {false, true}) {
    SCOPED_TRACE(destroyVoice ? "DestroyVoice" : "RemoveFilter");
    const VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, clip);
    mixer.SetLoop(v, true);
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    const FilterId f = mixer.AddFilter(v, [&](float*, int, int) {
      inside = true;
      // 20 ms leaves the main thread time to ask for the removal while this call is still running.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Counted before inside is cleared, so once inside reads false this call is in the total.
      ++calls;
      inside = false;
    });
    mixer.Play(v);
    ASSERT_TRUE(WaitFor([&] { return inside.load(); })) << "the filter never ran";
    if (destroyVoice)
      mixer.DestroyVoice(v);
    else
      mixer.RemoveFilter(v, f);
    EXPECT_FALSE(inside.load()) << "removal returned while the filter was running";
    const int atRemoval = calls.load();
    const double clockAtRemoval = mixer.DspTime();
    EXPECT_TRUE(WaitFor([&] { return mixer.DspTime() > clockAtRemoval + 0.05; }));
    EXPECT_EQ(calls.load(), atRemoval);
    // Needed after the RemoveFilter round; after the DestroyVoice round the handle is already dead
    // and the call does nothing.
    mixer.DestroyVoice(v);
  }
}

// The same contract with a mixer thread the test drives itself: blocks of
// every length, filters added and removed from the main thread in between.
TEST(AudioMixerThreadTest, FiltersAddedAndRemovedWhileAThreadRenders) {
  AudioMixer mixer;
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, ConstantClip(0.5f, 480, 48000));
  mixer.SetLoop(v, true);
  mixer.Play(v);
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<float> out(static_cast<size_t>(AudioMixer::kMaxBlockFrames) * 4 * AudioMixer::kChannels);
    // Lengths start at 1 and stay at or below 2 × kMaxBlockFrames + 36, which fits the buffer of
    // four blocks. Some are longer than a block, so Render has to split them before it calls the
    // filter.
    for (int frames = 1; !stop; frames = frames % (2 * AudioMixer::kMaxBlockFrames) + 37)
      mixer.Render(out.data(), frames);
  });

  std::atomic<long> wrongBlocks{0};
  long lateCalls = 0;
  for (int round = 0; round < 300; ++round) {
    // Each filter owns a counter that dies right after its removal: a call
    // after RemoveFilter has returned would write to a dead counter.
    auto counter = std::make_unique<std::atomic<long>>(0);
    std::atomic<long>* seen = counter.get();
    const FilterId f = mixer.AddFilter(v, [seen, &wrongBlocks](float* data, int frames, int channels) {
      if (channels != AudioMixer::kChannels || frames < 1 || frames > AudioMixer::kMaxBlockFrames ||
          data[0] != 0.5f)
        ++wrongBlocks;
      ++*seen;
    });
    ASSERT_NE(f, 0u);
    // Every third filter gets time to be called; the others may be removed before their first
    // call.
    if (round % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    mixer.RemoveFilter(v, f);
    const long atRemoval = seen->load();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    lateCalls += seen->load() - atRemoval;
    counter.reset();
  }
  // The join comes before the totals are read and before the mixer is destroyed.
  stop = true;
  device.join();
  EXPECT_EQ(lateCalls, 0);
  EXPECT_EQ(wrongBlocks.load(), 0);
}

}  // namespace
}  // namespace eng
