// The spotlight element: emission written through the property block from
// intensity, colour, the material's hue and brightness and the root's master.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/reflection.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"
#include "studio_test_support.h"

using namespace eng;
using studio::TvStudioController;
using studio::TvStudioLight;
using studio_test::EmissiveMaterial;
using studio_test::Emission;
using studio_test::World;

namespace {

// Compares each channel to within 4 units in the last place, alpha included, since the light
// scales alpha as well. A NaN channel fails.
void ExpectColor(Color got, Color want) {
  EXPECT_FLOAT_EQ(got.r, want.r);
  EXPECT_FLOAT_EQ(got.g, want.g);
  EXPECT_FLOAT_EQ(got.b, want.b);
  EXPECT_FLOAT_EQ(got.a, want.a);
}

// A light on its own (no studio root above it).
struct Lone {
  // The world comes first because the initializers below use it, and it is destroyed last. Make
  // returns an inactive object, so a test can set the material and fields before activation runs
  // the light's enable code.
  World w;
  Object* o = w.Make("Faro");
  Renderer* r = o->AddComponent<Renderer>();
  TvStudioLight* light = o->AddComponent<TvStudioLight>();
};

// One row: material and intensity go in before activation, materialColor is the hue expected from
// the material, and written is the emission expected in the property block.
struct EmissionCase {
  const char* what;
  std::shared_ptr<const Material> material;
  float intensity;
  Color materialColor;
  Color written;
};

// The material's largest colour channel becomes the strength and the rest is hue: {2, 1, 0, 1}
// gives strength 2 and hue {1, 0.5, 0, 1}. The written value is hue x strength x intensity, so
// alpha becomes 1 x 2 x 1 = 2. Without a usable emission the hue is white and the strength 1.
TEST(TvStudioLight, EmissionTable) {
  const EmissionCase cases[] = {
      {"hue and strength split", EmissiveMaterial({2, 1, 0, 1}), 1, {1, 0.5f, 0, 1}, {2, 1, 0, 2}},
      {"intensity scales all four channels", EmissiveMaterial({2, 1, 0, 1}), 0.5f, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}},
      {"negative intensity is dark", EmissiveMaterial({2, 1, 0, 1}), -1, {1, 0.5f, 0, 1}, {0, 0, 0, 0}},
      {"no emission property: white, strength 1", EmissiveMaterial({}, true, false), 2, {1, 1, 1, 1}, {2, 2, 2, 2}},
      {"black emission: white, strength 1", EmissiveMaterial({0, 0, 0, 1}), 1, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"no material at all", nullptr, 3, {1, 1, 1, 1}, {3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lone l;
    l.r->sharedMaterial = c.material;
    l.light->intensity = c.intensity;
    // No frame is stepped afterwards, so the values checked below must come from activation
    // itself.
    l.o->SetActive(true);
    ExpectColor(l.light->MaterialColor(), c.materialColor);
    ExpectColor(Emission(*l.r), c.written);
    EXPECT_FLOAT_EQ(l.light->intensity, c.intensity);  // the field keeps what it was given
    EXPECT_TRUE(l.light->colorInitialized);
  }
}

TEST(TvStudioLight, NeverChangesTheSharedMaterialAndKeepsOtherBlockValues) {
  Lone l;
  auto material = EmissiveMaterial({2, 1, 0, 1});
  l.r->sharedMaterial = material;
  PropertyBlock other;
  other.SetColor(PropertyId("_Tint"), {0.1f, 0.2f, 0.3f, 1});
  // Set before activation, so the light meets a block that already holds a value and has to merge
  // its emission into it.
  l.r->SetPropertyBlock(&other);
  l.o->SetActive(true);
  l.light->intensity = 4;
  l.w.Step();
  ExpectColor(material->GetColor(TvStudioLight::EmissionColorId()), {2, 1, 0, 1});
  PropertyBlock b;
  l.r->GetPropertyBlock(b);
  ExpectColor(b.GetColor(PropertyId("_Tint")), {0.1f, 0.2f, 0.3f, 1});
  // Hue {1, 0.5, 0, 1} x strength 2 x intensity 4.
  ExpectColor(Emission(*l.r), {8, 4, 0, 8});
}

// The child is given just a renderer. Activating the root is what puts a light on it and lists it
// in faretti, which is why the light is fetched afterwards.
TEST(TvStudioLight, LatePassWritesOnlyWhatChanged) {
  World w;
  Object* root = w.Make("Studio");
  auto* studioRoot = root->AddComponent<TvStudioController>();
  Renderer* r = w.MakeRenderer("Faro Soffitto 1", root, EmissiveMaterial({1, 1, 1, 1}));
  root->SetActive(true);
  ASSERT_EQ(studioRoot->faretti.Count(), 1);
  TvStudioLight* light = studioRoot->faretti.lights[0].get();

  w.Step();
  // Taken after one full frame, so writes from activation and the first late pass are not counted
  // as idle ones.
  const uint64_t idle = r->BlockWrites();
  w.Step(3);
  EXPECT_EQ(r->BlockWrites(), idle) << "an idle light writes nothing";

  studioRoot->faretti.masterIntensity = 2;  // only the master changes
  w.Step();
  ExpectColor(Emission(*r), {2, 2, 2, 2});

  studioRoot->faretti.masterIntensity = 0;
  w.Step();
  ExpectColor(Emission(*r), {0, 0, 0, 0});
  // The master is a factor applied on writing. The light's own intensity stays 1, so raising the
  // master again restores the old look.
  EXPECT_FLOAT_EQ(light->intensity, 1);
  studioRoot->faretti.masterIntensity = 1;
  w.Step();

  const uint64_t before = r->BlockWrites();
  // The squared distance is about 2.5e-11, so the late pass treats the colour as unchanged and
  // skips the write.
  light->color.r -= 5e-6f;  // squared distance below 1e-10
  w.Step();
  EXPECT_EQ(r->BlockWrites(), before);
  // Passing true forces the write past that threshold, so the tiny difference reaches the block.
  light->Apply(true);
  EXPECT_EQ(r->BlockWrites(), before + 1);
  EXPECT_FLOAT_EQ(Emission(*r).r, 1 - 5e-6f);
}

// A colour or intensity that went NaN is written once, like any change, and
// not again every frame while it stays as it is.
TEST(TvStudioLight, ANaNLeftAsItWasIsWrittenOnce) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(TvStudioLight&);
  } cases[] = {
      {"colour", [](TvStudioLight& l) { l.color.g = std::numeric_limits<float>::quiet_NaN(); }},
      {"intensity", [](TvStudioLight& l) { l.intensity = std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Object* root = w.Make("Studio");
    auto* studioRoot = root->AddComponent<TvStudioController>();
    Renderer* r = w.MakeRenderer("Faro Soffitto 1", root, EmissiveMaterial({1, 1, 1, 1}));
    root->SetActive(true);
    ASSERT_EQ(studioRoot->faretti.Count(), 1);
    studioRoot->faretti.masterIntensity = 0;  // with an infinite intensity: 0 x inf, a NaN factor
    // Lets the master's change to 0 be written first. Otherwise that change alone could account
    // for the single write counted below.
    w.Step();
    c.spoil(*studioRoot->faretti.lights[0]);
    const uint64_t before = r->BlockWrites();
    w.Step();
    EXPECT_EQ(r->BlockWrites(), before + 1);
    // NaN is unequal even to itself, so a plain comparison with the last written value would
    // report a change in each of these frames.
    w.Step(3);
    EXPECT_EQ(r->BlockWrites(), before + 1);
  }
}

// No frame is stepped after activation, so both values must be written by the notifications
// themselves. The master stays 3 in the second half, giving 1 x 2 x 3 = 6.
TEST(TvStudioLight, AnimationAndDesignerHooksWriteInTheSameFrame) {
  World w;
  Object* root = w.Make("Studio");
  auto* studioRoot = root->AddComponent<TvStudioController>();
  Renderer* r = w.MakeRenderer("Faro Soffitto 1", root, EmissiveMaterial({1, 0, 0, 1}));
  root->SetActive(true);
  studioRoot->faretti.masterIntensity = 3;  // as a timeline would write it
  NotifyAnimationApplied(*studioRoot);
  ExpectColor(Emission(*r), {3, 0, 0, 3});
  studioRoot->faretti.lights[0]->intensity = 2;
  NotifyDesignerChanged(*studioRoot->faretti.lights[0]);
  ExpectColor(Emission(*r), {6, 0, 0, 6});
}

TEST(TvStudioLight, DisableClearsTheBlockAndEnableKeepsTheColour) {
  Lone l;
  l.r->sharedMaterial = EmissiveMaterial({0, 2, 0, 1});
  l.o->SetActive(true);
  l.light->color = {1, 0, 1, 1};
  l.light->SetEnabled(false);
  EXPECT_FALSE(l.r->HasPropertyBlock());
  l.light->SetEnabled(true);
  ExpectColor(l.light->color, {1, 0, 1, 1});
  ExpectColor(Emission(*l.r), {2, 0, 2, 2});
}

TEST(TvStudioLight, AStoredColourSurvivesAChangedMaterial) {
  Lone l;
  l.r->sharedMaterial = EmissiveMaterial({0, 0, 4, 1});
  // With this flag set, enabling leaves the stored colour alone instead of taking the material's
  // hue. The strength still comes from the material: {1, 1, 0, 1} x 4 = {4, 4, 0, 4}.
  l.light->colorInitialized = true;  // as loaded from a scene file
  l.light->color = {1, 1, 0, 1};
  l.o->SetActive(true);
  ExpectColor(l.light->color, {1, 1, 0, 1});
  ExpectColor(l.light->MaterialColor(), {0, 0, 1, 1});
  ExpectColor(Emission(*l.r), {4, 4, 0, 4});
}

TEST(TvStudioLight, RunsInTheEditor) {
  World w(Engine::Mode::Edit);
  Object* o = w.Make("Faro");
  Renderer* r = o->AddComponent<Renderer>();
  r->sharedMaterial = EmissiveMaterial({1, 1, 1, 1});
  auto* light = o->AddComponent<TvStudioLight>();
  o->SetActive(true);
  // Changed after activation, so it can reach the block only if the light's per-frame pass also
  // runs in edit mode.
  light->intensity = 2;
  w.Step();
  ExpectColor(Emission(*r), {2, 2, 2, 2});
}

}  // namespace
