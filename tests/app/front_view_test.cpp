// How a frame is framed: through its filming camera in perspective, with a
// screen narrower than 16:9 widening the view halfway to the shot's width;
// without a camera, the fitted front view.
#include "app/front_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace {

using eng::Vec2;
using eng::Vec3;

TEST(FrontView, PictureProjectionFramesThroughTheMainCameraForEveryScreenShape) {
  eng::RenderWorld world;
  EXPECT_NEAR(app::PictureProjection(world, {340, 200}).Project({8.5f, 5, 0}).pixel.x, 340, 0.01f)
      << "no camera: x -8.5..8.5 fills the width";
  eng::CameraProxy main;
  main.id = 7;
  main.lens.fieldOfView = 60;
  world.Pool<eng::CameraProxy>().Create(main);
  const float halfHeight = 10 * std::tan(30 * eng::kDegToRad);  // at depth 10
  struct Case {
    Vec2 screen;
    Vec3 point;
    Vec2 pixel;
  };
  const Case cases[] = {
      // 16:9 as shot: the field of view spans the height.
      {{1280, 720}, {halfHeight * 16 / 9, halfHeight, 10}, {1280, 0}},
      // 9:16: the width shows what the shot's height did (halfway between the shot's width and a crop).
      {{720, 1280}, {halfHeight, 0, 10}, {720, 640}},
      // 4:3: the same rule, the width sqrt(4/3 * 16/9) half-heights.
      {{1024, 768}, {halfHeight * std::sqrt(4.0f / 3 * 16 / 9), 0, 10}, {1024, 384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    const eng::ProjectedPoint at = app::PictureProjection(world, c.screen).Project(c.point);
    ASSERT_TRUE(at.drawn);
    EXPECT_NEAR(at.pixel.x, c.pixel.x, 0.5f);
    EXPECT_NEAR(at.pixel.y, c.pixel.y, 0.5f);
  }
}

}  // namespace
