#pragma once
// The game's run from parsed options to exit code: one engine (in edit mode
// with --edit), the display (a window, or an offscreen surface with
// --headless), the settings file, the F1 console, an input script, a
// recording, then frames until something ends the run.
//
// What ends it: the game quits (a scene's quit, the script's "quit", the
// window closing, SIGINT or SIGTERM headless), --frames frames, a recording
// done, or headless with nothing else to end it, the scene's episode ending
// (or the game-time cap when no episode is running or about to start).
// Frames step on --dt (headless: a fixed default step) of game time, else on
// measured real time.
//
// Exit codes: 0 done; 1 a scene that cannot load, a recording that cannot
// start or whose files failed, a screenshot that could not be saved, or any
// other error (printed to stderr as "quizshow: ..."); 2 an input script that
// cannot be read. The settings are flushed however the run ends.
#include "app/options.h"

namespace app {

// Opens the display, loads the scene and runs frames until the game quits,
// the frame count or the headless cap is reached, or the window closes.
// Returns the process exit code; errors are printed to stderr.
int RunGame(const Options& options);

}  // namespace app
