/*
 * Checks how text is laid out, cached and turned into textures, on a renderer that paints into
 * memory. The fixture starts the font library and the renderer for each test, and each test builds
 * its own caches on that renderer, so no texture carries over from one test to the next. Measure
 * gives sizes and Get gives textures. Exact sizes are compared with other measurements or with the
 * font library itself. The eviction tests limit a cache by entries and by bytes, and the last test
 * bounds the size and time of huge texts.
 */
#include "app/text_cache.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
  // The caches are locals of the test bodies, so they are gone before the renderer they draw with
  // is destroyed. The renderer goes before the surface because it paints into that surface's
  // pixels.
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
  // The third field is the wrap width; 0 means that only newlines break the text.
  const TextFormat plain{32, false, 0, app::TextAlign::Left};
  const SDL_Point one = cache.Measure("Nùgoro e Àlghero", plain);
  EXPECT_GT(one.x, 100);
  EXPECT_GT(one.y, 20);
  const SDL_Point two = cache.Measure("Nùgoro e\nÀlghero", plain);
  EXPECT_LT(two.x, one.x);
  // The second line adds the font's line skip, which can differ a little from one line's height,
  // hence the two pixels of slack.
  EXPECT_GE(two.y, 2 * one.y - 2) << "a newline starts a second line";
  TextFormat wrapped = plain;
  wrapped.wrapWidth = one.x / 2;
  const SDL_Point w = cache.Measure("Nùgoro e Àlghero", wrapped);
  EXPECT_LE(w.x, wrapped.wrapWidth);
  EXPECT_GT(w.y, one.y);
  TextFormat bold = plain;
  bold.bold = true;
  EXPECT_GT(cache.Measure("Nùgoro e Àlghero", bold).x, one.x);
  // Empty text has no size and no texture, so whoever draws the result of Get must expect a null
  // texture.
  const SDL_Point none = cache.Measure("", plain);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(cache.Get("", plain).texture, nullptr);
}

// Lines break at spaces: a word moves whole to the next line while it fits
// a line alone, and only a word wider than the line breaks inside itself.
TEST_F(TextCacheTest, WrapsAtSpacesAndSplitsOnlyAWordWiderThanTheLine) {
  TextCache cache(renderer_);
  const TextFormat plain{30, false, 0, app::TextAlign::Left};
  auto width = [&](const char* text) { return cache.Measure(text, plain).x; };
  const int line = cache.Measure("Giuanna", plain).y;
  // Distance from the top of one line to the top of the next. A block of n lines is one line
  // height plus n - 1 skips, so the three-line case expects line + 2 * skip.
  const int skip = cache.Measure("Giuanna\nSerra", plain).y - line;
  // The wrap widths are measured from the words themselves, so the cases hold whatever the font's
  // metrics. The limit is inclusive: a word exactly as wide as the line stays whole, and one pixel
  // less splits it in two.
  struct Case {
    const char* text;
    int wrapWidth;
    int lines;
  } cases[] = {
      {"Maria Giuanna Serra", width("Maria Giuanna Serra"), 1},
      {"Maria Giuanna Serra", width("Maria Giuanna"), 2},    // "Serra" moves down whole
      {"Maria Giuanna Serra", width("Giuanna"), 3},          // one word a line, none split
      {"Benènnidos", width("Benènnidos"), 1},
      {"Benènnidos", width("Benènnidos") - 1, 2},
      {"In direta", width("direta") + 1, 2},
  };
  for (const Case& c : cases) {
    const SDL_Point size = cache.Measure(c.text, TextFormat{30, false, c.wrapWidth, app::TextAlign::Left});
    EXPECT_EQ(size.y, line + skip * (c.lines - 1)) << c.text << " at " << c.wrapWidth;
    EXPECT_LE(size.x, c.wrapWidth) << c.text;
  }
}

TEST_F(TextCacheTest, ReusesTexturesAndEvictsTheLeastRecentlyUsed) {
  // Room for two entries, so the third distinct text must push one out.
  TextCache cache(renderer_, 2);
  const TextFormat f{24, false, 0, app::TextAlign::Left};
  SDL_Texture* a = cache.Get("a", f).texture;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.Get("a", f).texture, a) << "same text and format: the same texture";
  cache.Get("b", f);
  cache.Get("a", f);  // "b" is now the oldest
  cache.Get("c", f);
  EXPECT_EQ(cache.size(), 2u);
  // Had the earlier lookup not refreshed "a", it would have been the oldest when "c" came in, and
  // would have been evicted instead of "b".
  EXPECT_EQ(cache.Get("a", f).texture, a) << "the recently used text survived";
  TextFormat other = f;
  other.align = app::TextAlign::Centre;
  // The same text with another alignment must not grow the cache past its two entries either.
  cache.Get("a", other);
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, StaysWithinItsByteBudget) {
  const size_t budget = 1024 * 1024;
  // With room for 1000 entries and only 50 texts, the byte budget is the limit that can bite. The
  // number in each text makes it distinct, so no call finds an earlier entry.
  TextCache cache(renderer_, 1000, budget);
  const TextFormat f{48, false, 0, app::TextAlign::Left};
  for (int i = 0; i < 50; ++i) {
    cache.Get("Su tempus de sa festa " + std::to_string(i), f);
    EXPECT_LE(cache.bytes(), budget) << i;
  }
  // Fewer than 50 entries shows that some were evicted; more than one shows that eviction stops
  // once the rest fits, rather than emptying the cache.
  EXPECT_GT(cache.size(), 1u);
  EXPECT_LT(cache.size(), 50u);
  // A text bigger than the whole budget is still drawn.
  TextCache tiny(renderer_, 10, 16);
  EXPECT_NE(tiny.Get("Casteddu", f).texture, nullptr);
  // The entry just asked for stays even though it alone exceeds the 16 bytes.
  EXPECT_EQ(tiny.size(), 1u);
}

}  // namespace

namespace {

// The layout gives the same block as the font library's own wrapped renderer
// did for ordinary texts, so labels look as they did.
TEST_F(TextCacheTest, OrdinaryTextsLayOutAsTheLibrarysWrappedRenderer) {
  TextCache cache(renderer_);
  // Same font file and size as the format measured below, otherwise the two blocks could not be
  // compared.
  TTF_Font* font = TTF_OpenFont(TextCache::kRegularFont, 24);
  ASSERT_NE(font, nullptr);
  const char* texts[] = {"Nùgoro e Àlghero",
                         "Chi ha scritto la Divina Commedia?",
                         "una\ndue righe",
                         "parola lunghissimasenzaspazi e corta",
                         "  spazi  in  mezzo  ",
                         "a\n\nb"};
  for (const char* text : texts)
    for (int wrap : {0, 60, 150, 400}) {
      SCOPED_TRACE(std::string(text) + " / " + std::to_string(wrap));
      SDL_Surface* old = TTF_RenderUTF8_Blended_Wrapped(font, text, SDL_Color{255, 255, 255, 255}, wrap);
      ASSERT_NE(old, nullptr) << TTF_GetError();
      const SDL_Point size = cache.Measure(text, TextFormat{24, false, wrap, app::TextAlign::Left});
      // Only the block's size is compared, not its pixels.
      EXPECT_EQ(size.y, old->h);
      EXPECT_EQ(size.x, old->w);
      SDL_FreeSurface(old);
    }
  TTF_CloseFont(font);
}

// Texts of 10 MB (a damaged episode, table or settings file): the block
// holds only the lines that start inside the box, and is laid out and drawn
// in time that follows them, not the text.
TEST_F(TextCacheTest, HugeTextsDrawOnlyWhatTheBoxShowsInBoundedTime) {
  std::string words, oneWord(10 << 20, 'x'), lines;
  while (words.size() < (10u << 20)) words += "parola ";
  while (lines.size() < (10u << 20)) lines += "riga\n";
  TextCache cache(renderer_);
  // Line skip of the same font at the size drawn below, used as the tolerance on the block's
  // height.
  const int lineSkip = [] {
    TTF_Font* f = TTF_OpenFont(TextCache::kRegularFont, 20);
    const int skip = TTF_FontLineSkip(f);
    TTF_CloseFont(f);
    return skip;
  }();
  struct Case {
    const char* what;
    const std::string& text;
    int wrap;
    int maxWidth;
    bool fillsTheBox;
  };
  const Case cases[] = {{"words, wrapped", words, 400, 400, true},
                        {"one word, wrapped", oneWord, 400, 400, true},
                        {"one word, unwrapped", oneWord, 0, 8192, false},
                        {"short lines", lines, 0, 400, true}};
  // The clock starts after the big strings are built, so only the cache's work is timed.
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextFormat format{20, false, c.wrap, app::TextAlign::Centre, 300};
    // The block is used only before the next Get, which may evict entries.
    const TextCache::Rendered& block = cache.Get(c.text, format);
    ASSERT_NE(block.texture, nullptr);
    EXPECT_LE(block.w, c.maxWidth);
    // The unwrapped word is a single line and cannot fill a box 300 high, so it has no lower
    // bound.
    if (c.fillsTheBox) {
      EXPECT_GT(block.h, 300 - lineSkip);
    }
    // A line that starts just above the bottom edge is kept whole and may hang out by up to one
    // line.
    EXPECT_LE(block.h, 300 + lineSkip) << "lines past the box are not laid out";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0) << "drawing a huge text must not take time in proportion to it";
}

}  // namespace
