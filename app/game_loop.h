#pragma once
#include "app/options.h"

namespace app {

// Opens the display, loads the scene and runs frames until the game quits,
// the frame count or the headless cap is reached, or the window closes.
// Returns the process exit code; errors are printed to stderr.
int RunGame(const Options& options);

}  // namespace app
