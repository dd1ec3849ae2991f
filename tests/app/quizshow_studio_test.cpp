// The studio in the game: the bundled "Studio" scene played headless with a
// script that prints what the podiums and monitors say, and drawn in a real
// window on a virtual display in landscape and portrait (the PNGs stay next
// to the test binary for a person to look at).
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "quizshow_run.h"

namespace {

using apptest::Has;
using apptest::TempDir;
namespace fs = std::filesystem;

struct Shot {
  explicit Shot(const fs::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Shot() { SDL_FreeSurface(s); }
  Shot(const Shot&) = delete;
  SDL_Color At(int x, int y) const {
    SDL_Color c;
    SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  size_t Colours() const {
    std::set<Uint32> seen;
    for (int y = 0; y < s->h; y += 2)
      for (int x = 0; x < s->w; x += 2) seen.insert(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
    return seen.size();
  }
  SDL_Surface* s = nullptr;
};

bool Near(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) <= 6 && std::abs(c.g - g) <= 6 && std::abs(c.b - b) <= 6; }

TEST(QuizshowStudio, HeadlessRunShowsTheRunningLightPodiumsAndCaptions) {
  TempDir dir;
  const fs::path script = dir / "script.json";
  const fs::path shot = dir / "studio.png";
  apptest::WriteFile(script, R"([
    {"at": 2.0, "print": "Studio/Podio 1"},
    {"at": 2.0, "print": "Studio/Monitor/Canvas Monitor 2/Cornice/Categoria"},
    {"at": 2.125, "screenshot": ")" + shot.string() + R"("},
    {"at": 2.2, "quit": true}
  ])");
  const auto r = apptest::RunQuizshow({"--headless", "--scene", "Studio", "--content", QS_CONTENT_DIR, "--data-dir",
                                       (dir / "data").string(), "--dt", "0.015625", "--input", script.string()},
                                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  EXPECT_TRUE(Has(r.err, "[info] [input] Studio/Podio 1/Nome: \"Bonaria\"\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "[info] [input] Studio/Podio 1/Punteggio: \"0\"\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "Canvas Monitor 2/Cornice/Categoria: \"Stòria\"\n")) << r.err;

  Shot png(shot);
  ASSERT_NE(png.s, nullptr) << IMG_GetError();
  // 72 px per world unit about the centre: spotlight 0 at (-7, 4.65) is lit by
  // the running light, in the colour cycle's red; spotlight 1 is dark.
  EXPECT_TRUE(Near(png.At(136, 25), 250, 0, 0));  // emission 4: 1 - e^-4
  EXPECT_TRUE(Near(png.At(280, 25), 0, 0, 0));
  // The scrolling band along the bottom shows its picture.
  int band = 0;
  for (int x = 0; x < 1280; ++x) band += Near(png.At(x, 702), 220, 60, 120);
  EXPECT_GT(band, 100);
}

class QuizshowStudioOnXvfb : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(QuizshowStudioOnXvfb, Screenshot) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const auto [w, h] = GetParam();
  const fs::path shot = fs::absolute("xvfb_studio_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  const auto r = apptest::RunQuizshowOnXvfb(
      {"--scene", "Studio", "--content", QS_CONTENT_DIR, "--data-dir", (dir / "data").string(), "--dt", "0.015625",
       "--width", std::to_string(w), "--height", std::to_string(h), "--frames", "200", "--screenshot", shot.string()},
      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
  Shot png(shot);
  ASSERT_NE(png.s, nullptr);
  EXPECT_EQ(png.s->w, w);
  EXPECT_EQ(png.s->h, h);
  EXPECT_GT(png.Colours(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Studio, QuizshowStudioOnXvfb, ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}));

}  // namespace
