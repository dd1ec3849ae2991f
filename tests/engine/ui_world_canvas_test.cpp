// World-space canvases: laid out on their camera's texture, left out of the
// screen's draw list and hit tests, drawn on their own.
#include <gtest/gtest.h>

#include "engine/ui/hit_test.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace eng;

namespace {

// Puts a world-space and a screen canvas in one scene, so that anything leaking from one to the
// other shows up as an extra item or a hit.
TEST(UiWorldCanvas, LaysOutOnItsTextureAndDrawsOnlyOnItsOwn) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("S");
  auto* tex = scene.CreateRoot("Texture")->AddComponent<RenderTexture>();
  tex->width = 480;
  tex->height = 270;
  auto* cam = scene.CreateRoot("Camera")->AddComponent<Camera>();
  cam->targetTexture = tex;
  Object* world = scene.CreateRoot("Monitor");
  auto* canvas = world->AddComponent<Canvas>();
  // The same size as the texture, which makes the scale exactly 1 and the panel's rectangle the
  // texture's own.
  canvas->referenceResolution = {480, 270};
  canvas->worldCamera = cam;
  Object* panel = world->CreateChild("Panel");
  panel->AddComponent<RectTransform>()->SetStretch();
  panel->AddComponent<Image>()->color = {1, 0, 0, 1};
  Object* screen = scene.CreateRoot("Screen");
  screen->AddComponent<Canvas>();
  Object* button = screen->CreateChild("Button");
  button->AddComponent<RectTransform>()->SetFixed({0, 0}, {10, 10}, {5, 5});
  button->AddComponent<Image>();

  EXPECT_EQ(canvas->ScaleFactor(), 1);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->WorldRect(), (Rect{0, 0, 480, 270}));
  const auto onScreen = BuildDrawList(engine);
  ASSERT_EQ(onScreen.size(), 1u);
  // The panel is red and the button keeps the default white, so the colour tells which canvas the
  // one item came from.
  EXPECT_EQ(onScreen[0].color, (Color{1, 1, 1, 1}));
  // The point is inside the panel's 480x270 but well away from the small button, so a hit could
  // only come from the world canvas.
  EXPECT_EQ(HitTest(engine, {200, 100}), nullptr) << "a world-space canvas takes no pointer";
  const auto own = BuildCanvasDrawList(*canvas);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].rect, (Rect{0, 0, 480, 270}));

  world->SetActive(false);
  EXPECT_TRUE(BuildCanvasDrawList(*canvas).empty());
  // The camera stays assigned; losing its texture is enough to change the surface.
  cam->targetTexture = nullptr;  // no texture: lays out on the screen
  EXPECT_EQ(canvas->Surface(), engine.screenSize);
}

}  // namespace
