#pragma once
// LampBank: the machine a set of numbered lamps shares (the spotlights, the
// LED sign's letters). Self holds the list (Self::Items()), the host its
// routines run on (Self::Host()), the play gate (Self::CanAnimate()), what
// the "all" operations stop (Self::StopForAll()) and the designer values read
// by name: masterIntensity, defaultIntensity, animationIntensity, fadeTime,
// flickerTime, oneByOneStep, oneByOneFlicker, oneByOneLoop, runningStep,
// runningLoop, runningLastStaysOn.
//
// The bank keeps per lamp at most one running intensity effect (a fade, a
// flicker or a blink) and one sequence for the whole set (one by one or the
// running light). Timed effects start only while Self::CanAnimate() holds.
// Every index is checked against the current list and entries whose lamp is
// gone are skipped, also by the sequences while the list changes under them.
//
// A copy starts with no effects: a clone never holds (and stops) the
// original's routines.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "studio/intensity_routines.h"

namespace studio {

// The loop modes of the sequences, as both lamp sets store them.
enum class LampLoop : int { None = 0, Restart = 1, Yoyo = 2 };

template <class Self, class Item>
class LampBank {
 public:
  LampBank() = default;
  LampBank(const LampBank&) {}
  LampBank& operator=(const LampBank&) { return *this; }

  int Count() const { return static_cast<int>(self().Items().size()); }
  void ApplyAll() {
    for (auto& l : self().Items())
      if (Item* item = l.get()) item->Apply(true);
  }

  // Levels (editor and play; they start no routine).
  void SetMaster(float value) { self().masterIntensity = std::max(0.0f, value); }
  void SetIntensity(int index, float value) {
    Item* item = ItemAt(index);
    if (!item) return;
    StopEffect(effects_, index);
    item->intensity = std::max(0.0f, value);
  }
  void SetAllIntensity(float value) {
    self().StopForAll();
    for (auto& l : self().Items())
      if (Item* item = l.get()) item->intensity = std::max(0.0f, value);
  }
  float GetIntensity(int index) const {
    const Item* item = ItemAt(index);
    return item ? item->intensity : 0;
  }
  void TurnOn(int index) { SetIntensity(index, self().defaultIntensity); }
  void TurnOff(int index) { SetIntensity(index, 0); }
  void TurnOnAll() { SetAllIntensity(self().defaultIntensity); }
  void TurnOffAll() { SetAllIntensity(0); }

  // Timed effects (play only).
  void FadeTo(int index, float target, float seconds) {
    if (Item* item = ItemAt(index)) StartEffect(effects_, index, FadeIntensity<Item>(item, target, seconds));
  }
  void FadeIn(int index) { FadeTo(index, self().defaultIntensity, self().fadeTime); }
  void FadeOut(int index) { FadeTo(index, 0, self().fadeTime); }
  void FadeAllTo(float target, float seconds) {
    for (int i = 0; i < Count(); ++i) FadeTo(i, target, seconds);
  }
  void FadeInAll() { FadeAllTo(self().defaultIntensity, self().fadeTime); }
  void FadeOutAll() { FadeAllTo(0, self().fadeTime); }
  void Flicker(int index, float seconds) {
    if (Item* item = ItemAt(index))
      StartEffect(effects_, index,
                  FlickerIntensity<Item>(item, seconds, self().animationIntensity, self().defaultIntensity));
  }
  void Flicker(int index) { Flicker(index, self().flickerTime); }
  void FlickerAll() {
    for (int i = 0; i < Count(); ++i) Flicker(i, self().flickerTime);
  }
  void Blink(int index, int times, float interval) {
    if (Item* item = ItemAt(index))
      StartEffect(effects_, index,
                  BlinkIntensity<Item>(item, times, interval, self().animationIntensity, self().defaultIntensity));
  }
  void PlayRunningLight() { StartSequence(RunningRoutine()); }

 protected:
  using Effects = std::map<int, eng::RoutineHandle>;

  // The lamp at `index`, or null when the index is outside the list or the
  // entry's lamp is gone.
  Item* ItemAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return self().Items()[static_cast<size_t>(index)].get();
  }
  bool SequenceRunning() const {
    const eng::Component* host = self().Host();
    return host && host->IsRoutineRunning(sequence_);
  }

  // Effect slots: `map` holds at most one routine per index.
  void StartEffect(Effects& map, int index, eng::Routine routine) {
    if (!self().CanAnimate()) return;
    StopEffect(map, index);
    map[index] = self().Host()->StartRoutine(std::move(routine));
  }
  void StopEffect(Effects& map, int index) {
    auto it = map.find(index);
    if (it == map.end()) return;
    Stop(it->second);
    map.erase(it);
  }
  void StopItemEffect(int index) { StopEffect(effects_, index); }
  void Stop(eng::RoutineHandle& handle) {
    if (handle)
      if (eng::Component* host = self().Host()) host->StopRoutine(handle);
  }
  // Stops the sequence and every lamp's intensity effect.
  void StopIntensityEffects() {
    Stop(sequence_);
    sequence_.Reset();
    for (auto& [index, handle] : effects_) Stop(handle);
    effects_.clear();
  }
  void SetItemOff(int index) {
    StopEffect(effects_, index);
    if (Item* item = ItemAt(index)) item->intensity = 0;
  }

  // Starts `routine` as the sequence, after Self::StopForAll().
  void StartSequence(eng::Routine routine) {
    if (!self().CanAnimate()) return;
    self().StopForAll();
    sequence_ = self().Host()->StartRoutine(std::move(routine));
    // A run that ended within its first step (no lamps) leaves no handle.
    if (!self().Host()->IsRoutineRunning(sequence_)) sequence_.Reset();
  }

  // One by one at `step` seconds; `read()` gives the flicker flag, the loop
  // mode and the step the flicker length follows, each time they are used.
  template <class Read>
  eng::Routine OneByOneRoutine(float step, Read read) {
    for (auto& l : self().Items())
      if (Item* item = l.get()) item->intensity = 0;
    for (;;) {
      if (Count() == 0) {
        sequence_.Reset();
        co_return;
      }
      // The count is read at every step: the list may change under the run.
      for (int i = 0; i < Count(); ++i) {
        if (read().flicker) Flicker(i, std::min(self().flickerTime, 2 * read().flickerStep));
        else if (Item* item = ItemAt(i)) item->intensity = self().animationIntensity;
        co_await eng::Seconds(step);
      }
      const LampLoop loop = read().loop;
      if (loop == LampLoop::Yoyo) {
        for (int i = Count() - 1; i >= 0; --i) {
          SetItemOff(i);
          co_await eng::Seconds(step);
        }
      } else if (loop == LampLoop::Restart) {
        for (int i = 0; i < Count(); ++i) SetItemOff(i);
        co_await eng::Seconds(step);
      } else {
        // Flickering lamps settle at defaultIntensity by themselves.
        if (!read().flicker) FadeAllTo(self().defaultIntensity, self().fadeTime);
        sequence_.Reset();
        co_return;
      }
    }
  }
  // What OneByOneRoutine's read() gives.
  struct OneByOnePass {
    bool flicker;
    LampLoop loop;
    float flickerStep;
  };

  eng::Routine RunningRoutine() {
    const int count = Count();  // fixed for the run; entries past the list are skipped
    if (count == 0) {
      sequence_.Reset();
      co_return;
    }
    const float step = self().runningStep;
    int current = 0, direction = 1;
    for (;;) {
      for (int j = 0; j < count; ++j)
        if (Item* item = ItemAt(j)) item->intensity = j == current ? self().animationIntensity : 0;
      co_await eng::Seconds(step);
      const LampLoop loop = static_cast<LampLoop>(self().runningLoop);
      const int next = current + direction;
      if (next >= 0 && next < count) {
        current = next;
      } else if (loop == LampLoop::Restart) {
        current = 0;
      } else if (loop == LampLoop::Yoyo && count >= 2) {
        direction = -direction;
        current += direction;
      } else {
        if (Item* item = ItemAt(current)) item->intensity = self().runningLastStaysOn ? self().defaultIntensity : 0;
        sequence_.Reset();
        co_return;
      }
    }
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }

  Effects effects_;               // per lamp index
  eng::RoutineHandle sequence_;   // one by one, chase or running light
};

}  // namespace studio
