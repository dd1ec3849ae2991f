// The bundled TV episode through the quizshow binary: a headless run with a
// fixed step and a seed prints the same lines every time and leaves
// screenshots of the episode next to the test binary (the wide shot, the
// opening, the dancers' cut, the host's close-up, a question, the clues, the
// scoreboard); the window under Xvfb shows it too.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "quizshow_run.h"

namespace {

using apptest::TempDir;
namespace fs = std::filesystem;

// Prints that a viewer would read at a few moments of the episode, and the end.
std::string PrintScript(const std::string& extra = "") {
  return R"([{"at": 8, "print": "Canvas/Tabellone/Nome1"},
             {"at": 22, "print": "Canvas/ZuzizEzuvu/Game/Question"},
             {"at": 22, "print": "Studio/Podio 1"},
             {"at": 50, "print": "Canvas/TreIndizi/Game/Clues"},
             {"at": 97, "print": "Canvas/Tabellone/Totale1"},
             {"at": 97, "print": "Canvas/Tabellone/Totale2"})" +
         extra + R"(,
             {"at": 104, "quit": true}])";
}

std::vector<std::string> Args(const TempDir& dir, const fs::path& script, const std::string& dt) {
  return {"--scene", "episodio_1", "--content", QS_CONTENT_DIR, "--data-dir", (dir / "data").string(), "--dt",
          dt, "--seed", "7", "--input", script.string()};
}

bool IsScreenshot(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.string().c_str());
  const bool ok = s && s->w == 1280 && s->h == 720;
  if (s) SDL_FreeSurface(s);
  return ok;
}

const std::pair<double, const char*> kMoments[] = {{2.5, "episodio_totale.png"},
                                                    {3.5, "episodio_apertura.png"},
                                                    {4.6, "episodio_ballerini.png"},
                                                    {9.4, "episodio_primo_piano.png"},
                                                    {20, "episodio_domanda.png"},
                                                    {50, "episodio_indizi.png"},
                                                    {71.5, "episodio_punteggio.png"}};

TEST(QuizshowEpisode, HeadlessRunWithASeedRepeatsExactly) {
  TempDir dir;
  const fs::path script = dir / "script.json";
  std::string shots;
  for (const auto& [at, name] : kMoments)
    shots += ",\n{\"at\": " + std::to_string(at) + ", \"screenshot\": \"" + fs::absolute(name).string() + "\"}";
  apptest::WriteFile(script, PrintScript(shots));
  auto args = Args(dir, script, "0.015625");
  args.insert(args.begin(), "--headless");
  const auto first = apptest::RunQuizshow(args, dir);
  const auto second = apptest::RunQuizshow(args, dir);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, second.err);
  EXPECT_NE(first.err.find("[input] Canvas/Tabellone/Nome1: \"Maria Giuanna Serra\""), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("[input] Canvas/Tabellone/Totale1: \"17\""), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("[input] Canvas/Tabellone/Totale2: \"14\""), std::string::npos) << first.err;
  EXPECT_EQ(first.err.find("[warning]"), std::string::npos) << first.err;
  for (const auto& [at, name] : kMoments) EXPECT_TRUE(IsScreenshot(fs::absolute(name))) << name;
}

TEST(QuizshowEpisode, OpeningInAWindowOnXvfb) {
  if (!apptest::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const fs::path script = dir / "script.json";
  const fs::path shot = fs::absolute("xvfb_episodio_apertura.png");
  // Every frame is drawn in a window: a coarse step keeps the run short.
  apptest::WriteFile(script, R"([{"at": 3.5, "screenshot": ")" + shot.string() + R"("}, {"at": 3.6, "quit": true}])");
  const auto r = apptest::RunQuizshowOnXvfb(Args(dir, script, "0.0625"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(IsScreenshot(shot));
}

}  // namespace
