// The bundled "Studio" scene, loaded as the game loads it, in play and in
// edit mode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/light.h"
#include "engine/ui/label.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/luci_strobo.h"
#include "engine/render/render_texture.h"
#include "studio/talvorin_monitor_canvas_rig.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"
#include "studio_test_support.h"

using namespace eng;
using studio::TvStudioController;
using studio_test::Emission;
using studio_test::World;

namespace {

// Spells the sign from its object names in letter order. The exclamation mark is tested first
// because its name holds a whole word where the others hold a letter.
std::string Word(const studio::LogoLedController& sign) {
  std::string out;
  for (auto& l : sign.letters) {
    const std::string& n = l->object()->name;  // "L03_P_Colore"
    // Drops the four characters of "L03_" and the seven of "_Colore". "L03_P_Colore" has 12
    // characters, so 12 - 4 - 7 = 1 is kept: "P". A name shorter than four characters makes substr
    // throw.
    out += n.find("Esclamativo") != std::string::npos ? "!" : n.substr(4, n.size() - 4 - 7);
  }
  return out;
}

TEST(StudioScene, PlaysEveryEffectFromItsStart) {
  // Declared before the world so that it is already capturing while the scene loads and the
  // components start.
  LogCapture log;
  World w;
  w.engine.scenes().SetSceneFolder(std::string(QS_CONTENT_DIR) + "/scenes");
  Scene& scene = w.engine.scenes().LoadSceneNow("Studio");
  TvStudioController* root = TvStudioController::Instance(w.engine);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->faretti.Count(), 8);
  ASSERT_NE(root->Logo(), nullptr);
  EXPECT_EQ(Word(*root->Logo()), "SAPIENTZIA!");
  ASSERT_NE(root->Monitor(), nullptr);
  EXPECT_EQ(root->Monitor()->labesCategoriaDomanda.size(), 3u);

  w.StepSeconds(2);
  // The streamed front() is evaluated only when the check fails, so it is not called on an empty
  // list.
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
  EXPECT_TRUE(root->faretti.IntensitySequenceRunning());
  EXPECT_TRUE(root->faretti.ColorSequenceRunning());
  EXPECT_TRUE(root->Logo()->SignEffectRunning());
  EXPECT_TRUE(root->Logo()->ExclamationRunning());
  EXPECT_EQ(root->Monitor()->labesCategoriaDomanda[0]->Text(), "Stòria");
  EXPECT_TRUE(root->Monitor()->Drifting());
  // Exactly one spotlight is lit by the running light, in the blend to red.
  int lit = 0;
  // The comparison binds tighter than +=, so each light adds 0 or 1. Emission returns -1 when the
  // block has no emission colour, which counts as unlit.
  for (auto& l : root->faretti.lights) lit += Emission(*l->GetComponent<Renderer>()).r > 0;
  EXPECT_EQ(lit, 1);

  // The strobes flash.
  Light* strobe = scene.Find("Studio/Strobo/Luce Strobo 1")->GetComponent<Light>();
  // Collects the distinct enabled states over 40 frames, 0.625 s at 1/64 s each. Size 2 means the
  // strobe was seen both on and off.
  std::set<bool> seen;
  for (int i = 0; i < 40; ++i) {
    w.Step();
    seen.insert(strobe->enabled());
  }
  EXPECT_EQ(seen.size(), 2u);

  root->SetNomiConcorrenti("Maria", "Giuanne");
  root->SetPunteggi(7, 12);
  EXPECT_EQ(scene.Find("Studio/Podio 2/Punteggio")->GetComponent<Label>()->Text(), "12");
}

TEST(StudioScene, InEditModeItLoadsAtRestWithTheEditorsLook) {
  LogCapture log;
  World w(Engine::Mode::Edit);
  w.engine.scenes().SetSceneFolder(std::string(QS_CONTENT_DIR) + "/scenes");
  Scene& scene = w.engine.scenes().LoadSceneNow("Studio");
  w.StepSeconds(1);
  TvStudioController* root = TvStudioController::Instance(w.engine);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->faretti.Count(), 8);
  EXPECT_FALSE(root->faretti.IntensitySequenceRunning());
  // The -1 fallback fails this too, so it also proves that an emission was written to each block
  // without play mode.
  for (auto& l : root->faretti.lights) EXPECT_GT(Emission(*l->GetComponent<Renderer>()).r, 0);
  EXPECT_FALSE(root->Logo()->SignEffectRunning());
  EXPECT_EQ(root->Monitor()->labesCategoriaDomanda[0]->Text(), "Benènnidos");
  EXPECT_GE(scene.Find("Studio/Monitor/Monitor 1")->GetComponent<RenderTexture>()->RenderCount(), 5u);
  // Strobes and props take no part in the editor.
  EXPECT_EQ(scene.Find("Studio/Strobo/Luce Strobo 1")->GetComponent<Light>()->intensity, 0);
  // The instant setters work there.
  ASSERT_TRUE(CallOperation(*root, "FarettiTurnOffAll"));
  w.Step();
  // Exactly 0 means black was written. A missing block value would read -1 and fail.
  for (auto& l : root->faretti.lights) EXPECT_EQ(Emission(*l->GetComponent<Renderer>()).r, 0);
  EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
