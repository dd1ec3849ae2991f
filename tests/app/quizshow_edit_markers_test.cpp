// quizshow --edit on the TV episode: the start markers of its episode tools
// are drawn over the set as circles in their actors' colours, where the
// studio's anchors stand; played, the same scene shows none of them.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quizshow_run.h"

namespace {

using apptest::TempDir;
namespace fs = std::filesystem;

// Pixels of exactly (r, g, b) within `half` pixels of (cx, cy).
int CountAround(const fs::path& png, int cx, int cy, int half, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  for (int y = std::max(0, cy - half); y < std::min(s->h, cy + half); ++y)
    for (int x = std::max(0, cx - half); x < std::min(s->w, cx + half); ++x) {
      Uint8 pr, pg, pb;
      SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &pr, &pg, &pb);
      n += pr == r && pg == g && pb == b;
    }
  SDL_FreeSurface(s);
  return n;
}

TEST(QuizshowEditMarkers, EditModeDrawsTheStartMarkersPlayDoesNot) {
  TempDir dir;
  struct Marker {
    float x, y;
    Uint8 r, g, b;
  };
  // Where the studio's anchors stand (the host on his riser); 72 px per
  // world unit about the centre.
  const Marker markers[] = {{0, 0.12f, 255, 235, 4}, {-3.6f, 0, 0, 255, 255}, {3.6f, 0, 255, 0, 255},
                            {-6.4f, 0, 0, 255, 0}, {6.4f, 0, 0, 255, 0}};
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "edit" : "play");
    const fs::path shot = dir / (edit ? "edit.png" : "play.png");
    std::vector<std::string> args = {"--headless", "--scene", "episodio_1", "--data-dir", (dir / "data").string(),
                                     "--dt", "0.015625", "--frames", "2", "--screenshot", shot.string()};
    if (edit) args.push_back("--edit");
    const auto r = apptest::RunQuizshow(args, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Marker& m : markers) {
      SCOPED_TRACE(m.x);
      const int cx = static_cast<int>(std::lround(640 + m.x * 72)), cy = static_cast<int>(std::lround(360 - m.y * 72));
      const int ring = CountAround(shot, cx, cy, 30, m.r, m.g, m.b);
      // A circle of 0.3 units is some 135 pixels round.
      if (!edit) {
        EXPECT_EQ(ring, 0);
        continue;
      }
      EXPECT_GT(ring, 60);
      // The circle is hollow: its middle shows the set.
      EXPECT_LT(CountAround(shot, cx, cy, 8, m.r, m.g, m.b), 4);
    }
  }
}

}  // namespace
