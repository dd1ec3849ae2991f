// The studio and character views draw what the frame packet holds: a small
// set built in code, extracted, drawn with the software renderer on a memory
// surface and read back pixel by pixel.
#include "app/studio_view.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/character_view.h"
#include "app/ui_renderer.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/property_id.h"
#include "engine/render/renderer.h"

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kDt = 1.0f / 64;

// 340 x 200 pixels: 20 pixels a world unit, the world's origin in the middle.
class StudioViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 340, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ui_ = std::make_unique<app::UiRenderer>(engine_, renderer_, std::filesystem::path(QS_CONTENT_DIR) / "images");
    view_ = std::make_unique<app::StudioView>(renderer_, *ui_);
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
  SDL_Color At(Vec3 world) const {
    const int x = static_cast<int>(170 + world.x * 20), y = static_cast<int>(100 - world.y * 20);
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
  std::unique_ptr<app::StudioView> view_;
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
  app::CharacterView people(renderer_);
  engine_.Step(kDt);
  engine_.render().Extract(engine_.time().frameCount, {340, 200});
  EXPECT_FALSE(people.Draw(engine_.render().packet())) << "no rigs";

  eng::Object* body = scene_.CreateRoot("Presentatore");
  eng::Object* head = body->CreateChild("Testa");
  head->transform.SetLocalPosition({0, 1.6f, 0});
  auto rig = eng::ReadRig(R"({"meshes": [{"name": "Viso", "blendShapes": ["Viso.Mouth_Open"]}],
                              "humanoid": {"Head": "Testa", "LeftEye": "Testa/OcchioS"}})",
                          "rig_prova.json");
  body->AddComponent<eng::Animator>()->rig = rig;
  head->AddComponent<eng::SkinnedMesh>()->SetSharedMesh(rig->meshes[0]);
  // The stage frames the one rig: its head lands at a fixed place of the view.
  const auto headPixel = [&] {
    ui_->Clear();
    engine_.Step(kDt);
    engine_.render().Extract(engine_.time().frameCount, {340, 200});
    EXPECT_TRUE(people.Draw(engine_.render().packet()));
    for (int y = 0; y < 200; ++y) {  // the first skin-coloured row down the column through the head
      SDL_Color c;
      SDL_GetRGBA(static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + 119], surface_->format, &c.r,
                  &c.g, &c.b, &c.a);
      if (Near(c, 240, 204, 170)) return y;
    }
    return -1;
  };
  const int top = headPixel();
  ASSERT_GE(top, 0) << "a head in skin colour";
  head->transform.SetLocalPosition({0, 1.2f, 0});  // the head drops: same framing, lower head
  EXPECT_GT(headPixel(), top);
}

}  // namespace
