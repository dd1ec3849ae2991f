// The studio root: single instance in play and edit, podium labels, the
// lookups of the sign and the rig, the discovery of the spotlights.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"
#include "engine/ui/label.h"
#include "studio/logo_led_controller.h"
#include "studio/talvorin_monitor_canvas_rig.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"
#include "studio_test_support.h"

using namespace eng;
using studio::TvStudioController;
using studio::TvStudioLight;
using studio_test::EmissiveMaterial;
using studio_test::World;

namespace {

const char* kDuplicate = "[TvStudioController] Esiste già un TvStudioController: rimuovo questo duplicato.";

TEST(StudioRoot, InPlayTheFirstRootStaysAndADuplicateRemovesOnlyItsComponent) {
  LogCapture log;
  World w;
  Object* a = w.Make("StudioA");
  auto* first = a->AddComponent<TvStudioController>();
  Object* b = w.Make("StudioB");
  Object* bChild = b->CreateChild("Podio");
  b->AddComponent<TvStudioController>();
  a->SetActive(true);
  b->SetActive(true);
  EXPECT_EQ(TvStudioController::Instance(w.engine), first);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{kDuplicate});
  EXPECT_EQ(log.Entries().back().context, "StudioB");
  w.Step();
  EXPECT_EQ(b->GetComponent<TvStudioController>(), nullptr);
  EXPECT_FALSE(b->IsDestroyed());
  EXPECT_EQ(b->Find("Podio"), bChild);
  EXPECT_EQ(TvStudioController::Instance(w.engine), first);
}

// A root found by Instance() before it was ever enabled is the first root:
// one enabled after that is the duplicate, and the found one, once enabled,
// stays without a warning.
TEST(StudioRoot, InPlayARootFoundByInstanceStaysWhenAnotherIsEnabledLater) {
  LogCapture log;
  World w;
  Object* a = w.Make("StudioA");
  auto* found = a->AddComponent<TvStudioController>();
  ASSERT_EQ(TvStudioController::Instance(w.engine), found);
  Object* b = w.Make("StudioB");
  b->AddComponent<TvStudioController>();
  b->SetActive(true);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{kDuplicate});
  EXPECT_EQ(log.Entries().back().context, "StudioB");
  a->SetActive(true);
  w.Step();
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(b->GetComponent<TvStudioController>(), nullptr);
  EXPECT_EQ(a->GetComponent<TvStudioController>(), found);
  EXPECT_EQ(TvStudioController::Instance(w.engine), found);
}

TEST(StudioRoot, InTheEditorTheRootEnabledLastTakesOverSilently) {
  LogCapture log;
  World w(Engine::Mode::Edit);
  Object* a = w.Make("StudioA");
  a->AddComponent<TvStudioController>();
  Object* b = w.Make("StudioB");
  auto* second = b->AddComponent<TvStudioController>();
  a->SetActive(true);
  b->SetActive(true);
  w.Step();
  EXPECT_EQ(TvStudioController::Instance(w.engine), second);
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_NE(a->GetComponent<TvStudioController>(), nullptr);
}

TEST(StudioRoot, InstanceFindsAnInactiveRootAndSearchesAgainAfterADestroy) {
  World w;
  Object* a = w.Make("Studio");
  auto* root = a->AddComponent<TvStudioController>();
  Object* label = w.Make("Nome", a);
  auto* nome = label->AddComponent<Label>();
  root->concorrenteUnoPodioLabel = nome;
  // Never activated: found anyway, and its labels can be written.
  ASSERT_EQ(TvStudioController::Instance(w.engine), root);
  root->SetNomiConcorrenti("Maria", "Giuanne");
  EXPECT_EQ(nome->Text(), "Maria");

  Destroy(root);
  w.Step();
  EXPECT_EQ(TvStudioController::Instance(w.engine), nullptr);
  Object* b = w.Make("Other");
  auto* other = b->AddComponent<TvStudioController>();
  EXPECT_EQ(TvStudioController::Instance(w.engine), other);
}

TEST(StudioRoot, PodiumLabels) {
  World w;
  Object* s = w.Make("Studio");
  auto* root = s->AddComponent<TvStudioController>();
  auto label = [&](const char* name) { return w.Make(name, s)->AddComponent<Label>(); };
  Label* uno = label("Uno");
  Label* unoPunti = label("UnoPunti");
  Label* duePunti = label("DuePunti");
  root->concorrenteUnoPodioLabel = uno;
  root->concorrenteUnoPodioPunteggioLabel = unoPunti;
  root->concorrenteDuePodioPunteggioLabel = duePunti;
  s->SetActive(true);

  root->SetNomiConcorrenti("Bonaria", "Efis");  // the second name label is missing
  EXPECT_EQ(uno->Text(), "Bonaria");
  root->SetPunteggi(12, -3);
  EXPECT_EQ(unoPunti->Text(), "12");
  EXPECT_EQ(duePunti->Text(), "-3");
  ASSERT_TRUE(CallOperation(*root, "ResetPunteggi"));
  EXPECT_EQ(unoPunti->Text(), "0");
  EXPECT_EQ(duePunti->Text(), "0");
}

TEST(StudioRoot, LogoAndMonitorLookups) {
  World w;
  Object* s = w.Make("Studio");
  auto* root = s->AddComponent<TvStudioController>();
  Object* sign = w.Make("Logo", w.Make("Insegna", s));  // inactive child of an inactive child
  auto* logo = sign->AddComponent<studio::LogoLedController>();
  Object* elsewhere = w.Make("Monitors");
  auto* rig = elsewhere->AddComponent<studio::TalvorinMonitorCanvasRig>();
  EXPECT_EQ(root->Logo(), logo);
  EXPECT_EQ(root->Monitor(), rig);
}

TEST(StudioRoot, FindLightsTakesEmissiveRenderersBelowMatchingObjectsInHierarchyOrder) {
  World w;
  Object* s = w.Make("Studio");
  auto* root = s->AddComponent<TvStudioController>();
  Object* rig = s->CreateChild("Faro Soffitto A");
  Renderer* first = w.MakeRenderer("Lampada 1", rig, EmissiveMaterial({0, 2, 1, 1}));
  w.MakeRenderer("Struttura", rig, EmissiveMaterial({1, 1, 1, 1}, false));  // no "_EMISSION"
  Object* nested = rig->CreateChild("Faro Soffitto B");  // below two matching objects
  Renderer* second = w.MakeRenderer("Lampada 2", nested, EmissiveMaterial({1, 1, 1, 1}));
  w.MakeRenderer("Faro Pavimento", s, EmissiveMaterial({1, 1, 1, 1}));  // prefix does not match
  s->SetActive(true);

  auto& f = root->faretti;
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f.lights[0]->object(), first->object());
  EXPECT_EQ(f.lights[1]->object(), second->object());
  // Found while the root was enabled, before the lights were: a light not
  // yet enabled reports white. Found again once they are, the first light's
  // material hue becomes the default colour.
  EXPECT_EQ(f.defaultColor, (Color{1, 1, 1, 1}));
  ASSERT_TRUE(CallOperation(*root, "FindLights"));
  EXPECT_EQ(f.defaultColor, (Color{0, 1, 0.5f, 1}));

  // A stored list is used unchanged; the editor reset rebuilds it.
  f.lights.pop_back();
  s->SetActive(false);
  s->SetActive(true);
  EXPECT_EQ(f.Count(), 1);
  NotifyEditorReset(*root);
  EXPECT_EQ(f.Count(), 2);
}

}  // namespace

namespace {

TEST(StudioRoot, ATimelineAnimatingTheMasterIntensityRelightsEveryLightInThatFrame) {
  World w;
  Object* s = w.Make("Studio");
  auto* root = s->AddComponent<TvStudioController>();
  Object* ceiling = s->CreateChild("Faro Soffitto");
  Renderer* a = w.MakeRenderer("A", ceiling, EmissiveMaterial({1, 1, 1, 1}));
  Renderer* b = w.MakeRenderer("B", ceiling, EmissiveMaterial({0, 2, 0, 1}));
  auto* player = s->AddComponent<TimelinePlayer>();
  s->SetActive(true);
  const json doc = {
      {"duration", 2},
      {"tracks",
       {{{"name", "Luci"},
         {"kind", "animation"},
         {"clips",
          {{{"start", 0},
            {"end", 2},
            {"curves",
             {{{"type", "TvStudioController"}, {"field", "faretti.masterIntensity"}, {"keys", {{0, 1}, {1, 3}}}}}}}}}}}}};
  player->timeline = TimelineAsset::Parse("luci", doc.dump(), "luci.json", nullptr);
  player->SetBinding("Luci", s);
  player->Play();
  w.Step(32);  // half a second: master 2
  EXPECT_FLOAT_EQ(root->faretti.masterIntensity, 2);
  EXPECT_FLOAT_EQ(studio_test::Emission(*a).r, 2);
  EXPECT_FLOAT_EQ(studio_test::Emission(*b).g, 4);
}

}  // namespace
