// Scripted play through the real quizshow binary on a tiny scene: clicks,
// typing, printed labels and the screenshot's pixels.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "quizshow_run.h"

namespace {

using apptest::Has;
using apptest::RunQuizshow;
using apptest::TempDir;
namespace fs = std::filesystem;

// Far from white and from the scene's blue background, so a sampled pixel can be matched to one
// source only.
constexpr SDL_Color kSwatch{230, 20, 40, 255};

// The tiny scene's content, with a sprite made here so the test can tell
// the picture from the image's own colour.
fs::path TinyContent(const TempDir& dir) {
  const fs::path content = apptest::MakeContent(dir);
  fs::create_directories(content / "images");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, kSwatch.r, kSwatch.g, kSwatch.b, kSwatch.a));
  // The result is kept so that the surface is freed before the check. The check is an EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  const int saved = IMG_SavePNG(s, (content / "images" / "swatch.png").string().c_str());
  SDL_FreeSurface(s);
  EXPECT_EQ(saved, 0) << IMG_GetError();
  return content;
}

// Owns one decoded picture for pixel checks. A file that fails to load leaves the surface null, so
// test ok() before calling w(), h() or At(). Copying is deleted because two owners would free the
// same surface.
class Png {
 public:
  explicit Png(const fs::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      // Converting to ARGB8888 gives four bytes a pixel whatever layout the PNG loads with, which
      // At() relies on.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  // SDL_FreeSurface accepts null, so a failed load needs no special case.
  ~Png() { SDL_FreeSurface(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  SDL_Color At(int x, int y) const {
    // The pitch is in bytes, hence the division by 4: with a pitch of 2560, pixel (5, 350) is
    // element 350 * 640 + 5 = 224005. Both coordinates must lie inside the picture.
    const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    SDL_Color c;
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult Near(SDL_Color got, SDL_Color want) {
  // Three steps per channel absorb rounding in colour conversion and blending. Alpha is not
  // compared.
  auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                       << ")";
}

TEST(QuizshowPlay, ScriptClicksTypesPrintsAndTheScreenshotShowsTheScene) {
  TempDir dir;
  const fs::path content = TinyContent(dir);
  const fs::path script = dir / "script.json";
  const fs::path shot = dir / "out.png";
  // Order matters: the click must give the field focus before the text arrives, and the two
  // entries at 0.5 must run as listed, so Backspace takes the last letter of "Nùgoro" and leaves
  // "Nùgor".
  apptest::WriteFile(script, R"([
    {"at": 0.25, "click": "Canvas/Start"},
    {"at": 0.5, "text": "Nùgoro"},
    {"at": 0.5, "key": "Backspace"},
    {"at": 0.75, "print": "Canvas/Name"},
    {"at": 0.75, "print": "Canvas/Title"},
    {"at": 0.8, "click": "Canvas/NoSuchButton"}
  ])");
  // Half the reference size, so the canvas scale is 0.5.
  const auto r = RunQuizshow({"--headless", "--scene", "Tiny", "--content", content.string(), "--data-dir",
                              (dir / "data").string(), "--frames", "64", "--dt", "0.015625", "--width", "640",
                              "--height", "360", "--input", script.string(), "--screenshot", shot.string()},
                             dir);
  // 64 frames of 0.015625 s make exactly 1 s, past the last entry at 0.8. Success here also shows
  // that a click on a missing object only warns and does not fail the run.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The click focused the field through the button's scene binding; typing went in.
  EXPECT_TRUE(Has(r.err, "[info] [input] Canvas/Name/Text: \"Nùgor\"\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "[info] [input] Canvas/Name/Placeholder: \"Iscrie su nùmene\" (inactive)\n")) << r.err;
  // The expected text stops before the closing quote, so the title may go on after it.
  EXPECT_TRUE(Has(r.err, "[info] [input] Canvas/Title: \"Zuziz Ezuvu: Nùgoro, Àlghero, Tàtari")) << r.err;
  EXPECT_TRUE(Has(r.err, "[warning] [input] click: no object at \"Canvas/NoSuchButton\"\n")) << r.err;

  Png png(shot);
  ASSERT_TRUE(png.ok()) << IMG_GetError();
  EXPECT_EQ(png.w(), 640);
  EXPECT_EQ(png.h(), 360);
  // Each channel is the fraction times 255, rounded: 25.5 to 26, 38.25 to 38 and 89.25 to 89.
  const SDL_Color background{26, 38, 89, 255};  // the Background image, 0.1 0.15 0.35
  const SDL_Color green{51, 204, 77, 255};
  EXPECT_TRUE(Near(png.At(5, 350), background)) << "corner";
  EXPECT_TRUE(Near(png.At(160, 180), kSwatch)) << "the sprite, not the image's white";
  // The timer: 100x100 at (430, 130), three quarters filled clockwise from the top.
  EXPECT_TRUE(Near(png.At(505, 155), green)) << "top right";
  // The timer's centre is (480, 180), and the four samples lie 25 px from it on both axes, in the
  // middle of each quarter and well away from the edges of the fill.
  EXPECT_TRUE(Near(png.At(505, 205), green)) << "bottom right";
  EXPECT_TRUE(Near(png.At(455, 205), green)) << "bottom left";
  EXPECT_TRUE(Near(png.At(455, 155), background)) << "top left stays empty";
  // The title's glyphs are drawn in its colour somewhere along its row.
  int titlePixels = 0;
  // The scan covers the title's row, y 15 to 44, over the full width, so it does not depend on
  // exact glyph positions. Blended glyph edges fall outside the tolerance and are not counted.
  for (int x = 0; x < 640; ++x)
    for (int y = 15; y < 45; ++y) titlePixels += Near(png.At(x, y), {255, 230, 102, 255}) ? 1 : 0;
  EXPECT_GT(titlePixels, 200);
}

TEST(QuizshowPlay, ScriptQuitEndsTheRunAndTheLastFrameIsSaved) {
  TempDir dir;
  const fs::path content = TinyContent(dir);
  const fs::path script = dir / "script.json";
  const fs::path shot = dir / "out.png";
  // The print is due after the quit, so its absence from the log shows that nothing ran past 0.5
  // s. No --frames is given, which leaves the quit to end the run.
  apptest::WriteFile(script, R"([{"at": 0.5, "quit": true}, {"at": 0.75, "print": "Canvas/Title"}])");
  const auto r = RunQuizshow({"--headless", "--scene", "Tiny", "--content", content.string(), "--data-dir",
                              (dir / "data").string(), "--input", script.string(), "--screenshot", shot.string()},
                             dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Has(r.err, "Canvas/Title")) << r.err;
  EXPECT_FALSE(Has(r.err, "stopping after")) << r.err;
  Png png(shot);
  ASSERT_TRUE(png.ok()) << IMG_GetError();
  // The size used when neither --width nor --height is given.
  EXPECT_EQ(png.w(), 1280);
  EXPECT_EQ(png.h(), 720);
}

TEST(QuizshowPlay, HeadlessRunWithoutAnEndStopsAtTheCap) {
  TempDir dir;
  const fs::path content = TinyContent(dir);
  // Neither --frames nor an input script is passed, so nothing but the cap can end this run.
  // Reaching it counts as success, with exit code 0.
  const auto r = RunQuizshow(
      {"--headless", "--scene", "Tiny", "--content", content.string(), "--data-dir", (dir / "data").string()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "after 60 s of game time with no episode underway")) << r.err;
}

// The fixture's episode lasts 70 s and its timeline repeats the director's
// start at 65 s: the run goes on past the cap to the episode's end.
TEST(QuizshowPlay, HeadlessRunOfAnEpisodeEndsWhenTheEpisodeEnds) {
  TempDir dir;
  const fs::path content = apptest::MakeContent(dir);
  const auto r = RunQuizshow({"--headless", "--dt", "0.015625", "--scene", "LongEpisode", "--content",
                              content.string(), "--data-dir", (dir / "data").string()},
                             dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The director logs this line, "the episode is already underway", when started a second time.
  // That start comes at 65 s, so finding it proves the run outlived the 60 s cap.
  EXPECT_TRUE(Has(r.err, "[Regia] La puntata è già in corso.")) << r.err;
}

}  // namespace
