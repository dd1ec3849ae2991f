#pragma once
// The engine's timeline phase: every enabled TimelinePlayer advances once a
// frame on scaled time, in the order it was enabled.
#include <vector>

#include "engine/core/entity.h"

namespace eng {

class Engine;
class TimelinePlayer;

class TimelineSystem {
 public:
  // The system of `engine`; it runs in the engine's Timeline phase.
  static TimelineSystem& Of(Engine& engine);

  void Add(TimelinePlayer* player);
  void Remove(TimelinePlayer* player);
  void Tick(double dt);

 private:
  std::vector<Ref<TimelinePlayer>> players_;
};

}  // namespace eng
