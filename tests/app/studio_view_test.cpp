// The TV picture draws what the frame packet holds, as its camera films it:
// a small set built in code, extracted, drawn with the software renderer on
// a memory surface and read back pixel by pixel.
#include "app/tv_picture.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ui_renderer.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/anim/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/property_id.h"
#include "engine/render/renderer.h"

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kDt = 1.0f / 64;

// 340 x 200 pixels; without a camera the front view: 20 pixels a world
// unit, the world's origin in the middle.
class StudioViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 340, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ui_ = std::make_unique<app::UiRenderer>(engine_, renderer_, std::filesystem::path(QS_CONTENT_DIR) / "images");
    view_ = std::make_unique<app::TvPicture>(renderer_, *ui_);
  }
  void TearDown() override {
    engine_.scenes().UnloadAll();
    view_.reset();
    ui_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    TTF_Quit();
  }

  // Steps a frame, extracts it and draws it; whether the view found a set.
  bool Draw() {
    engine_.Step(kDt);
    engine_.render().Extract(engine_.time().frameCount, {340, 200});
    ui_->Clear();
    return view_->Draw(engine_.render().packet(), 0);
  }
  SDL_Color At(Vec3 world) const { return Pixel(static_cast<int>(170 + world.x * 20), static_cast<int>(100 - world.y * 20)); }
  SDL_Color Pixel(int x, int y) const {
    SDL_Color c;
    SDL_GetRGBA(static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x], surface_->format, &c.r,
                &c.g, &c.b, &c.a);
    return c;
  }
  eng::Renderer* Shape(const char* name, Vec3 at, Vec3 size) {
    eng::Object* o = scene_.CreateRoot(name);
    o->transform.SetLocalPosition(at);
    o->transform.SetLocalScale(size);
    return o->AddComponent<eng::Renderer>();
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<app::UiRenderer> ui_;
  std::unique_ptr<app::TvPicture> view_;
  eng::Engine engine_;
  eng::Scene& scene_ = engine_.scenes().CreateScene("Set");
};

bool Near(SDL_Color c, int r, int g, int b) {
  return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

::testing::AssertionResult Shows(SDL_Color c, int r, int g, int b) {
  if (Near(c, r, g, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                       << "), wanted about (" << r << ", " << g << ", " << b << ")";
}

TEST_F(StudioViewTest, DrawsTheSetFromThePacketAndFollowsItsChanges) {
  EXPECT_FALSE(Draw()) << "no renderers, lights or monitors: no set to draw";

  const int base = eng::PropertyId("_Color"), emission = eng::PropertyId("_EmissionColor");
  eng::PropertyBlock green;
  green.SetColor(base, {0, 1, 0, 1});
  eng::Renderer* podium = Shape("Podio", {-5, -3, 0}, {2, 1, 1});
  podium->SetPropertyBlock(&green);
  eng::Renderer* lamp = Shape("Faro", {5, 3, 0}, {1, 1, 1});
  lamp->SetDrawTag("Lamp");
  eng::PropertyBlock glow;
  glow.SetColor(emission, {0, 0, 8, 1});
  lamp->SetPropertyBlock(&glow);
  eng::Object* strobe = scene_.CreateRoot("Strobo");
  strobe->transform.SetLocalPosition({0, 3, 0});
  strobe->AddComponent<eng::Light>()->SetEnabled(false);

  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(At({-5, -3, 0}), 0, 255, 0)) << "a plain renderer in its base colour";
  EXPECT_TRUE(Shows(At({5, 3, 0}), 0, 0, 255)) << "a lamp in its tone-mapped emission";
  EXPECT_TRUE(Shows(At({0, 3, 0}), 51, 51, 56)) << "a switched-off light is a dark housing";
  const SDL_Color wall = At({-7, 1, 0});

  // The podium goes, the lamp turns red, the light flashes white.
  eng::Destroy(podium->object());
  glow.SetColor(emission, {8, 0, 0, 1});
  lamp->SetPropertyBlock(&glow);
  strobe->GetComponent<eng::Light>()->SetEnabled(true);
  strobe->GetComponent<eng::Light>()->intensity = 8;
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(At({-5, -3, 0}), 31, 26, 36)) << "the floor where the podium stood";
  EXPECT_TRUE(Shows(At({5, 3, 0}), 255, 0, 0));
  EXPECT_TRUE(Shows(At({0, 3, 0}), 255, 255, 255));
  EXPECT_TRUE(Shows(At({-7, 1, 0}), wall.r, wall.g, wall.b)) << "the back wall is untouched";

  // A renderer tagged "Letter" draws as a lit box: its emission, not its base.
  lamp->SetDrawTag("Letter");
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(At({5, 3, 0}), 255, 0, 0));
  lamp->SetDrawTag("");
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(At({5, 3, 0}), 77, 77, 89)) << "untagged, no base colour: the plain grey";
}

// A character's head is drawn where its rig's head bone stands, and it
// follows the bone.
TEST_F(StudioViewTest, CharactersFollowTheirBonesInThePacket) {
  EXPECT_FALSE(Draw()) << "no rigs, no set";

  eng::Object* body = scene_.CreateRoot("Presentatore");
  eng::Object* head = body->CreateChild("Testa");
  head->transform.SetLocalPosition({0, 1.6f, 0});
  auto rig = eng::ReadRig(R"({"meshes": [{"name": "Viso", "blendShapes": ["Viso.Mouth_Open"]}],
                              "humanoid": {"Head": "Testa", "LeftEye": "Testa/OcchioS"}})",
                          "rig_prova.json");
  body->AddComponent<eng::Animator>()->rig = rig;
  head->CreateChild("OcchioS");  // eyes: not a dancer, the default look of a person
  head->AddComponent<eng::SkinnedMesh>()->SetSharedMesh(rig->meshes[0]);
  // The front view: the head lands where the bone stands, in the column of the world's x = 0.
  const auto headPixel = [&] {
    EXPECT_TRUE(Draw());
    for (int y = 0; y < 200; ++y)  // the first row of hair down the column through the head
      if (Near(Pixel(170, y), 92, 60, 40)) return y;
    return -1;
  };
  const int top = headPixel();
  ASSERT_GE(top, 0) << "a head with the default look's hair";
  EXPECT_NEAR(top, 100 - 1.87f * 20, 2) << "the top of the hair 0.27 above the bone at y 1.6";
  head->transform.SetLocalPosition({0, 1.2f, 0});  // the head drops: same framing, lower head
  EXPECT_GT(headPixel(), top);
}

// Filmed through a camera, what is nearer hides what is farther, whichever
// the scene lists first.
TEST_F(StudioViewTest, ANearPieceHidesAFarOneWhateverTheSceneOrder) {
  eng::Object* cam = scene_.CreateRoot("Principale");
  cam->transform.SetLocalPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>();
  const int base = eng::PropertyId("_Color");
  eng::PropertyBlock red, blue;
  red.SetColor(base, {1, 0, 0, 1});
  blue.SetColor(base, {0, 0, 1, 1});
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near one listed first" : "far one listed first");
    eng::Renderer* near = nullptr;
    eng::Renderer* far = nullptr;
    for (int i = 0; i < 2; ++i) {
      if ((i == 0) == nearFirst) near = Shape("Vicino", {0, 0, 0}, {2, 2, 0.2f});
      else far = Shape("Lontano", {0, 0, 5}, {8, 8, 0.2f});
    }
    near->SetPropertyBlock(&red);
    far->SetPropertyBlock(&blue);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Shows(Pixel(170, 100), 255, 0, 0)) << "the near one in front";
    EXPECT_TRUE(Shows(Pixel(170, 60), 0, 0, 255)) << "the far one around it";
    // 60 degrees of view: 2 units at depth 9.9 span 2 * 100 / (9.9 tan 30) = 35 pixels.
    EXPECT_TRUE(Shows(Pixel(170 + 15, 100), 255, 0, 0));
    EXPECT_TRUE(Shows(Pixel(170 + 20, 100), 0, 0, 255)) << "perspective: the near square's edge";
    eng::Destroy(near->object());
    eng::Destroy(far->object());
  }
}

// Cutting between two virtual cameras moves where a known object lands;
// with neither on air the main camera films.
TEST_F(StudioViewTest, ACutBetweenCamerasMovesWhereAnObjectLands) {
  eng::PropertyBlock red;
  red.SetColor(eng::PropertyId("_Color"), {1, 0, 0, 1});
  Shape("Bersaglio", {0, 0, 0}, {1, 1, 1})->SetPropertyBlock(&red);
  auto camera = [&](const char* name, Vec3 at) {
    eng::Object* o = scene_.CreateRoot(name);
    o->transform.SetLocalPosition(at);
    return o;
  };
  eng::Object* main = camera("Principale", {0, 0, -10});
  main->AddComponent<eng::Camera>()->fieldOfView = 20;
  eng::Object* a = camera("Camera A", {0, 0, -10});
  a->AddComponent<eng::VirtualCamera>();
  eng::Object* b = camera("Camera B", {3, 0, -10});
  b->AddComponent<eng::VirtualCamera>();
  b->SetActive(false);
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(Pixel(170, 100), 255, 0, 0)) << "camera A: the target in the middle";
  a->SetActive(false);
  b->SetActive(true);
  ASSERT_TRUE(Draw());
  // 40 degrees of view: 100 / (10 tan 20) = 27.5 pixels a unit at depth 10, 3 units to the left.
  EXPECT_FALSE(Shows(Pixel(170, 100), 255, 0, 0)) << "camera B: the middle is empty";
  EXPECT_TRUE(Shows(Pixel(170 - 82, 100), 255, 0, 0)) << "camera B: the target left of the middle";
  b->SetActive(false);
  ASSERT_TRUE(Draw());
  // The main camera's 20 degrees: 100 / (9.5 tan 10) = 59 pixels a unit, so the cube's front spans 59.
  EXPECT_TRUE(Shows(Pixel(170 + 26, 100), 255, 0, 0)) << "the main camera's narrow lens";
  EXPECT_FALSE(Shows(Pixel(170 + 34, 100), 255, 0, 0));
}

// A monitor's screen shows what its camera films.
TEST_F(StudioViewTest, AMonitorShowsWhatItsCameraSees) {
  eng::PropertyBlock green;
  green.SetColor(eng::PropertyId("_Color"), {0, 1, 0, 1});
  Shape("Ripreso", {10, 0, 0}, {3, 3, 1})->SetPropertyBlock(&green);  // off the front view's picture
  eng::Object* screen = scene_.CreateRoot("Monitor");
  screen->transform.SetLocalScale({4, 3, 0.1f});
  auto* texture = screen->AddComponent<eng::RenderTexture>();
  eng::Object* cam = scene_.CreateRoot("Camera Monitor");
  cam->transform.SetLocalPosition({10, 0, -6});
  cam->AddComponent<eng::Camera>()->targetTexture = eng::Ref<eng::RenderTexture>(texture);
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(At({0, 0, 0}), 0, 255, 0)) << "the filmed box in the middle of the screen";
  EXPECT_TRUE(Shows(At({-1.9f, 1.4f, 0}), 0, 0, 0)) << "nothing else in its view";
}


// Each character is drawn in the look its mesh's material gives (hair,
// skin, clothes and their cut), and in the default look without one; a
// dancer's default is a dress.
TEST_F(StudioViewTest, CharactersWearTheLookOfTheirMaterial) {
  auto rig = eng::ReadRig(R"({"meshes": [{"name": "Viso", "blendShapes": ["Viso.Mouth_Open"]}],
                              "humanoid": {"Head": "Testa", "LeftEye": "Testa/OcchioS"}})",
                          "rig_prova.json");
  eng::Object* body = scene_.CreateRoot("Concorrente");
  eng::Object* head = body->CreateChild("Testa");
  head->transform.SetLocalPosition({0, 1.6f, 0});
  head->CreateChild("OcchioS");
  body->AddComponent<eng::Animator>()->rig = rig;
  auto* mesh = body->CreateChild("Corpo")->AddComponent<eng::SkinnedMesh>();
  mesh->SetSharedMesh(rig->meshes[0]);
  // A close shot: 100 pixels a metre at the character, the head's bone in the middle.
  eng::Object* cam = scene_.CreateRoot("Ripresa");
  cam->transform.SetLocalPosition({0, 1.6f, -2});
  cam->AddComponent<eng::VirtualCamera>()->fieldOfView = 2 * std::atan(0.5f) * eng::kRadToDeg;
  const auto at = [&](float x, float y) {
    return Pixel(static_cast<int>(170 + x * 100), static_cast<int>(100 - (y - 1.6f) * 100));
  };

  auto look = std::make_shared<eng::Material>("Aspetto");
  look->SetColor(eng::PropertyId("_Color"), {0, 1, 0, 1});
  look->SetColor(eng::PropertyId("_HairColor"), {0, 0, 1, 1});
  look->SetColor(eng::PropertyId("_SkinColor"), {1, 0.8f, 0.6f, 1});
  look->EnableKeyword("HAIR_SHORT");
  look->EnableKeyword("OUTFIT_SWEATER");
  mesh->sharedMaterial = look;
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(at(0, 1.6f + 0.25f), 0, 0, 255)) << "hair on top of the head";
  EXPECT_TRUE(Shows(at(0.1f, 1.6f + 0.08f), 255, 204, 153)) << "the forehead's skin";
  EXPECT_TRUE(Shows(at(0, 1.6f - 0.55f), 0, 255, 0)) << "the sweater";

  look->EnableKeyword("HAIR_LONG");
  look->EnableKeyword("GLASSES");
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(at(0.2f, 1.6f - 0.2f), 0, 0, 255)) << "long hair down to the shoulders";

  mesh->sharedMaterial = nullptr;
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(Shows(at(0, 1.6f + 0.25f), 92, 60, 40)) << "the default look's hair";
  EXPECT_TRUE(Shows(at(0, 1.6f - 0.55f), 60, 90, 170)) << "the default look's clothes";
}

}  // namespace
