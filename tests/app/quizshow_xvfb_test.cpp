// The real game in a real window on a virtual X display: the bundled main
// menu and a quiz game, each saved as a PNG next to the test binary so a
// person can look at them after a run.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "quizshow_run.h"
#include "support/more_episodes.h"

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

// The colour of one pixel of a PNG; 0 when it does not load or lies outside.
Uint32 PixelAt(const fs::path& file, int x, int y) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  Uint32 c = 0;
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) c = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
  SDL_FreeSurface(s);
  return c;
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

// Six episodes on the episode page, at a landscape and a portrait screen:
// the six buttons are there, and the fifth, which lies below the list's view
// until it is scrolled to, is not drawn over the card.
TEST_F(QuizshowOnXvfb, SixEpisodeButtonsInAScrollingList) {
  const fs::path content = testsupport::ContentWithEpisodes(dir / "content", 6);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const fs::path shot = fs::absolute("xvfb_six_episodes_" + size + ".png");
    const fs::path script = dir / ("script_" + size + ".json");
    const std::string pages = "Canvas/Intro/Card/Inner/Pages/";
    apptest::WriteFile(script, R"([{"at": 1.6, "click": "Canvas/Main/Column/Play"},
      {"at": 3.0, "click": ")" + pages + R"(Benvenuto/Next"},
      {"at": 3.5, "click": ")" + pages + R"(Regole/Next"},
      {"at": 4.5, "print": ")" + pages + R"(Puntate/Scroll/Buttons"},
      {"at": 4.5, "screenshot": ")" + shot.string() + R"("},
      {"at": 4.6, "quit": true}])");
    std::vector<std::string> args = {"--content", content.string(), "--data-dir", (dir / "data").string(),
                                     "--dt", "0.015625", "--width", std::to_string(w), "--height",
                                     std::to_string(h), "--input", script.string()};
    const auto r = RunQuizshowOnXvfb(args, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    for (int i = 1; i <= 6; ++i)
      EXPECT_NE(r.err.find("\"Puntata " + std::to_string(i) + "\""), std::string::npos) << size << r.err;
    // The card (620 tall) is centred; the list's view starts 119 below its
    // top. Rows are 72 tall, 20 apart, 10 from the top: the first button's
    // face at row 0, the fifth's hidden part at row 4, both near the right
    // end (the back button is at the left, below the list).
    const int viewTop = (h - 620) / 2 + 119, right = w / 2 + 220;
    const Uint32 first = PixelAt(shot, right, viewTop + 10 + 36);
    const Uint32 fifth = PixelAt(shot, right, viewTop + 10 + 4 * 92 + 40);
    EXPECT_NE(first, 0u) << size;
    EXPECT_NE(first, fifth) << size << ": the fifth button shows outside the list's view";
  }
}

}  // namespace
