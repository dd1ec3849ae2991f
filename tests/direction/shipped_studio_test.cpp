// The shipped studio scenes store their spotlight and sign lists, so the
// lights are known before anything is enabled: a colour reset and a stop of
// every effect go back to the lamps' authored yellow (a light discovered
// before it was enabled would report white) and the sign keeps its letters.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "studio/logo_led_controller.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"

namespace {

constexpr float kDt = 1.0f / 64;
const eng::Color kAuthoredYellow{1, 0.94f, 0, 1};

TEST(ShippedStudio, ResetsGoBackToTheAuthoredColour) {
  for (const char* sceneName : {"Studio", "episodio_1"}) {
    SCOPED_TRACE(sceneName);
    eng::LogCapture log;
    eng::Engine engine;
    engine.scenes().LoadSceneNow(sceneName);
    studio::TvStudioController* root = studio::TvStudioController::Instance(engine);
    ASSERT_NE(root, nullptr);
    auto& faretti = root->faretti;
    ASSERT_EQ(faretti.Count(), 8);
    EXPECT_EQ(faretti.defaultColor, kAuthoredYellow);
    for (int i = 0; i < 64; ++i) engine.Step(kDt);  // the colour cycle has moved them off yellow

    for (const char* command : {"FarettiResetColors", "FarettiStopAllEffects"}) {
      SCOPED_TRACE(command);
      faretti.PlayColorCycle();
      for (int i = 0; i < 32; ++i) engine.Step(kDt);
      if (std::string(command) == "FarettiResetColors")
        root->FarettiResetColors();
      else
        root->FarettiStopAllEffects();
      for (int i = 0; i < faretti.Count(); ++i) EXPECT_EQ(faretti.GetColor(i), kAuthoredYellow) << "light " << i;
    }
    ASSERT_NE(root->Logo(), nullptr);
    EXPECT_EQ(root->Logo()->Count(), 11);
    for (auto& letter : root->Logo()->letters) EXPECT_TRUE(letter) << "every stored letter was found";
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
  }
}

}  // namespace
