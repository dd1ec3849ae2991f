// The real game in a real window on a virtual X display: the bundled main
// menu and a quiz game, each saved as a PNG next to the test binary so a
// person can look at them after a run.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "quizshow_run.h"

namespace {

using apptest::RunQuizshowOnXvfb;
using apptest::TempDir;
namespace fs = std::filesystem;

// Distinct colours of a PNG of the expected size; 0 when it does not load.
size_t ColourCount(const fs::path& file, int w, int h) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::set<Uint32> colours;
  if (s->w == w && s->h == h)
    for (int y = 0; y < s->h; y += 2)
      for (int x = 0; x < s->w; x += 2) colours.insert(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
  SDL_FreeSurface(s);
  return colours.size();
}

class QuizshowOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  }
  TempDir dir;
  std::vector<std::string> Common() const {
    return {"--content", QS_CONTENT_DIR, "--data-dir", (dir / "data").string(), "--dt", "0.015625"};
  }
};

TEST_F(QuizshowOnXvfb, MainMenuScreenshot) {
  const fs::path shot = fs::absolute("xvfb_mainmenu.png");
  auto args = Common();
  args.insert(args.end(), {"--scene", "MainMenu", "--frames", "150", "--screenshot", shot.string()});
  const auto r = RunQuizshowOnXvfb(args, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  // Text, gradients and buttons: a blank or failed frame has a handful at most.
  EXPECT_GT(ColourCount(shot, 1280, 720), 50u);
}

TEST_F(QuizshowOnXvfb, QuizGameScreenshot) {
  const fs::path shot = fs::absolute("xvfb_quizgame.png");
  const fs::path script = dir / "script.json";
  // The start button frees once the 3 s intro music has played.
  apptest::WriteFile(script, R"([{"at": 3.5, "click": "Canvas/ZuzizEzuvu/Intro/Panel/StartButton"},
                                 {"at": 4.0, "print": "Canvas/ZuzizEzuvu/Game/TimerBox/Timer"},
                                 {"at": 4.5, "screenshot": ")" + shot.string() + R"("},
                                 {"at": 4.6, "quit": true}])");
  auto args = Common();
  args.insert(args.end(), {"--scene", "ZuzizEzuvuDemo", "--input", script.string()});
  const auto r = RunQuizshowOnXvfb(args, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find(R"([input] Canvas/ZuzizEzuvu/Game/TimerBox/Timer: "03:00")"), std::string::npos) << r.err;
  EXPECT_GT(ColourCount(shot, 1280, 720), 50u);
}

}  // namespace
