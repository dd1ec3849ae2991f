// The console end to end: a headless run of the studio whose input script
// opens the console with F1 and types studio commands into it; the log says
// what each did or why it could not, and the studio shows their effect.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "quizshow_run.h"

namespace {

using apptest::Has;
using apptest::TempDir;
namespace fs = std::filesystem;

TEST(QuizshowConsole, TypedStudioCommandsRunAndSayWhatHappened) {
  TempDir dir;
  const fs::path script = dir / "script.json";
  const fs::path shot = dir / "console.png";
  apptest::WriteFile(script, R"([
    {"at": 1.0, "key": "F1"},
    {"at": 1.1, "text": "Regia:LogoRegiaController.MonitorImpostaTestoLabel \"Buona sera\""},
    {"at": 1.2, "key": "Enter"},
    {"at": 1.3, "text": "TvStudioController.FarettiTurnOffAll"},
    {"at": 1.4, "key": "Enter"},
    {"at": 1.5, "text": "TvStudioController.Nessuna"},
    {"at": 1.6, "key": "Enter"},
    {"at": 1.7, "key": "F1"},
    {"at": 1.8, "print": "Studio/Monitor/Canvas Monitor 2/Cornice/Categoria"},
    {"at": 1.9, "screenshot": ")" + shot.string() + R"("},
    {"at": 2.0, "quit": true}
  ])");
  const auto r = apptest::RunQuizshow({"--headless", "--scene", "Studio", "--data-dir", (dir / "data").string(), "--dt",
                                       "0.015625", "--input", script.string()},
                                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {
           "[info] console: called LogoRegiaController.MonitorImpostaTestoLabel(\"Buona sera\") on Regia\n",
           "[info] console: called TvStudioController.FarettiTurnOffAll() on Studio\n",
           "[warning] console: TvStudioController has no operation \"Nessuna\"\n",
           // The monitor's caption took the typed text...
           "[info] [input] Studio/Monitor/Canvas Monitor 2/Cornice/Categoria: \"Buona sera\"\n",
       })
    EXPECT_TRUE(Has(r.err, line)) << line << r.err;

  // ...and every spotlight went dark, the running light's too.
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  for (int i = 0; i < 8; ++i) {
    const int x = 136 + 144 * i, y = 25;  // spotlight i at (-7 + 2i, 4.65), 72 px per unit
    Uint8 red, green, blue;
    SDL_GetRGB(static_cast<const Uint32*>(png->pixels)[y * png->pitch / 4 + x], png->format, &red, &green, &blue);
    EXPECT_LT(red + green + blue, 30) << "spotlight " << i;
  }
  SDL_FreeSurface(png);
}

// In edit mode the console runs a component's menu command by caption,
// shows a type's designer view and clamps a value it sets.
TEST(QuizshowConsole, InEditModeMenuCommandsRunByCaptionAndSetValuesAreClamped) {
  TempDir dir;
  const fs::path script = dir / "script.json";
  apptest::WriteFile(script, R"([
    {"at": 0.1, "key": "F1"},
    {"at": 0.2, "text": "menu Studio/Monitor/Canvas Monitor 2/Fondale:KenBurnsEffect \"Reset Image\""},
    {"at": 0.3, "key": "Enter"},
    {"at": 0.4, "text": "set Studio/Logo:LogoLedController.runningStep -1"},
    {"at": 0.5, "key": "Enter"},
    {"at": 0.6, "text": "help LogoLedController"},
    {"at": 0.7, "key": "Enter"},
    {"at": 0.8, "quit": true}
  ])");
  const auto r = apptest::RunQuizshow({"--headless", "--edit", "--scene", "Studio", "--data-dir", (dir / "data").string(),
                                       "--dt", "0.015625", "--input", script.string()},
                                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {
           "[info] console: ran KenBurnsEffect \"Reset Image\" on Studio/Monitor/Canvas Monitor 2/Fondale\n",
           "[warning] console: clamped runningStep: -1 is below the minimum 0.01, set to 0.01\n",
           "[info] console: set LogoLedController.runningStep = 0.01 on Studio/Logo\\n",  // as the designer view shows it
       })
    EXPECT_TRUE(Has(r.err, line)) << line << r.err;
}

}  // namespace
