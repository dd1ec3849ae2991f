#include "app/text_cache.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

namespace {

using app::TextCache;
using app::TextFormat;

// A software renderer on a memory surface: no display needed.
class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, MeasuresLinesWrappingAndEmptyText) {
  TextCache cache(renderer_);
  const TextFormat plain{32, false, 0, app::TextAlign::Left};
  const SDL_Point one = cache.Measure("Nùgoro e Àlghero", plain);
  EXPECT_GT(one.x, 100);
  EXPECT_GT(one.y, 20);
  const SDL_Point two = cache.Measure("Nùgoro e\nÀlghero", plain);
  EXPECT_LT(two.x, one.x);
  EXPECT_GE(two.y, 2 * one.y - 2) << "a newline starts a second line";
  TextFormat wrapped = plain;
  wrapped.wrapWidth = one.x / 2;
  const SDL_Point w = cache.Measure("Nùgoro e Àlghero", wrapped);
  EXPECT_LE(w.x, wrapped.wrapWidth);
  EXPECT_GT(w.y, one.y);
  TextFormat bold = plain;
  bold.bold = true;
  EXPECT_GT(cache.Measure("Nùgoro e Àlghero", bold).x, one.x);
  const SDL_Point none = cache.Measure("", plain);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(cache.Get("", plain).texture, nullptr);
}

TEST_F(TextCacheTest, ReusesTexturesAndEvictsTheLeastRecentlyUsed) {
  TextCache cache(renderer_, 2);
  const TextFormat f{24, false, 0, app::TextAlign::Left};
  SDL_Texture* a = cache.Get("a", f).texture;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.Get("a", f).texture, a) << "same text and format: the same texture";
  cache.Get("b", f);
  cache.Get("a", f);  // "b" is now the oldest
  cache.Get("c", f);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.Get("a", f).texture, a) << "the recently used text survived";
  TextFormat other = f;
  other.align = app::TextAlign::Centre;
  cache.Get("a", other);
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, StaysWithinItsByteBudget) {
  const size_t budget = 1024 * 1024;
  TextCache cache(renderer_, 1000, budget);
  const TextFormat f{48, false, 0, app::TextAlign::Left};
  for (int i = 0; i < 50; ++i) {
    cache.Get("Su tempus de sa festa " + std::to_string(i), f);
    EXPECT_LE(cache.bytes(), budget) << i;
  }
  EXPECT_GT(cache.size(), 1u);
  EXPECT_LT(cache.size(), 50u);
  // A text bigger than the whole budget is still drawn.
  TextCache tiny(renderer_, 10, 16);
  EXPECT_NE(tiny.Get("Casteddu", f).texture, nullptr);
  EXPECT_EQ(tiny.size(), 1u);
}

}  // namespace
