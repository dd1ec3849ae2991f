// quizshow-tool's designer commands end to end: `describe` prints what the
// designer view shows of a type.
#include <gtest/gtest.h>

#include <string>

#include "quizshow_run.h"

namespace {

using apptest::RunTool;
using apptest::TempDir;

TEST(QuizshowToolDescribe, PrintsFieldsInOrderWithTheirMetadataAndTheMenu) {
  TempDir dir;
  const auto r = RunTool({"describe", "KenBurnsEffect"}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // In declaration order, each with type, default, bounds, heading and tooltip.
  const char* inOrder[] = {
      "KenBurnsEffect\nfields:\n  [Framings]\n  clampToEdges : bool = true\n"
      "      \"Keep the image edges outside its starting area (no empty borders while panning).\"\n",
      "    from.zoom : float = 1  (minimum 1)\n",
      "  duration : float = 8  (minimum 0.01)\n      \"Duration mode: seconds for one movement from 'from' to "
      "'to'.\"\n",
      "  [Random]\n  randomize : bool = false\n",
      "  randomZoomRange : vec2 = [1,1.4]  (minimum 1, max at least min)\n",
      "  randomSeed : int = 0  hidden from the designer\n",
      "menu:\n  \"Reset Image\"\n  \"New Random Loop\"\n  \"Always Different Random Loop\"\n  \"Preview From\"\n"
      "  \"Preview To\"\n"};
  size_t at = 0;
  for (const char* part : inOrder) {
    const size_t found = r.out.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\n--- in ---\n" << r.out;
    at = found + 1;
  }
  const auto unknown = RunTool({"describe", "Nessuno"}, dir);
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("unknown component type 'Nessuno'"), std::string::npos) << unknown.err;
}

}  // namespace
