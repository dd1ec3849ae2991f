// The block pool objects and components come from: blocks of every size
// stay apart, are reused, keep the alignment asked for, and serve engines on
// several threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"

using namespace eng;

namespace {

// Sizes on both sides of the block steps and past the largest block.
TEST(CoreBlockPool, BlocksOfEverySizeStayApartAndAreReused) {
  for (size_t size : {1u, 15u, 16u, 17u, 136u, 1000u, 1024u, 1025u, 5000u}) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 600; ++i) {
      auto* p = static_cast<unsigned char*>(PoolAllocate(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
      std::memset(p, i & 0xff, size);
      blocks.push_back(p);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t b = 0; b < size; ++b)
        ASSERT_EQ(blocks[i][b], i & 0xff) << "block " << i << " of size " << size << " was overwritten";
    // Freed out of order and taken again: every block handed back is whole.
    for (size_t i = 0; i < blocks.size(); i += 2) PoolRelease(blocks[i], size);
    for (size_t i = 0; i < blocks.size(); i += 2) {
      blocks[i] = static_cast<unsigned char*>(PoolAllocate(size));
      std::memset(blocks[i], 0xab, size);
    }
    for (size_t i = 1; i < blocks.size(); i += 2)
      for (size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], i & 0xff) << size;
    for (auto* p : blocks) PoolRelease(p, size);
  }
}

class Wide : public Component {
 public:
  alignas(64) float lanes[16] = {};
};

TEST(CoreBlockPool, OverAlignedComponentsKeepTheirAlignment) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Pool");
  for (int i = 0; i < 8; ++i) {
    Wide* w = scene.CreateRoot("W")->AddComponent<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    w->lanes[15] = 1;
  }
  engine.Step(1.0f / 64);
}

class Tally : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Engines on their own threads build and drop scenes at the same time.
TEST(CoreBlockPool, EnginesOnSeveralThreadsShareIt) {
  std::vector<int> totals(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &totals] {
      for (int round = 0; round < 20; ++round) {
        Engine engine;
        Scene& scene = engine.scenes().CreateScene("Pool");
        std::vector<Tally*> made;
        for (int i = 0; i < 50; ++i) made.push_back(scene.CreateRoot("T")->AddComponent<Tally>());
        engine.Step(1.0f / 64);
        engine.Step(1.0f / 64);
        for (Tally* m : made) totals[t] += m->updates;
      }
    });
  for (auto& th : threads) th.join();
  for (int total : totals) EXPECT_EQ(total, 20 * 50 * 2);
}

}  // namespace
