#pragma once
// Shared by the core tests: an engine with one empty scene, stepped at a
// dyadic frame length so clocks add up exactly, and a journal that the test
// components write their calls into.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace core_test {

inline constexpr float kDt = 1.0f / 64;

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The journal of the running test; each fixture points it at its own.
inline Journal*& CurrentJournal() {
  static Journal* journal = nullptr;
  return journal;
}

inline void Note(std::string line) {
  if (Journal* j = CurrentJournal()) j->Add(std::move(line));
}

struct World;
// The world of the running test, for callbacks that note the frame.
inline World*& CurrentWorld() {
  static World* world = nullptr;
  return world;
}

struct World {
  World() {
    CurrentJournal() = &journal;
    CurrentWorld() = this;
  }
  ~World() {
    CurrentJournal() = nullptr;
    CurrentWorld() = nullptr;
  }
  World(const World&) = delete;

  // Steps `frames` frames; each ends with a "frame N" line in the journal.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.Step(kDt);
      journal.Add("frame " + std::to_string(engine.time().frameCount));
    }
  }

  Journal journal;
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("CoreTest");
};

}  // namespace core_test
