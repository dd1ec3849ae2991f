// quizshow: the game executable.
#include <cstdio>

#include "app/game_loop.h"
#include "app/options.h"

int main(int argc, char** argv) {
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
  // Tests that a code is present, not its value: the help text sets 0 and must stop here.
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), parsed.messageIsError ? stderr : stdout);
    return *parsed.exitCode;
  }
  return app::RunGame(parsed.options);
}
