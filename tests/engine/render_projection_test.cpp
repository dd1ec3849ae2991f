// Where world points land through a camera, and which camera films the
// screen: the lens fields from a scene file reach the proxies, a virtual
// camera on air wins over the main camera, a camera into a texture is none.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim_proxies.h"
#include "engine/anim/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

using namespace eng;

namespace {

// One camera, one world point and where it should land. Pixels count from the top left with y
// downwards, while world y points up.
struct Case {
  const char* what;
  Vec3 cameraAt;
  Vec3 cameraEuler;  // degrees
  Lens lens;
  Vec2 output;
  Vec3 point;
  bool drawn;
  Vec2 pixel;  // checked when drawn
  // Distance along the viewing axis, not straight-line distance; negative behind the camera.
  // Checked for points that are not drawn as well.
  float depth;
  // Output height divided by the height of the picture at that depth: with kWide, 100 pixels over
  // 2 * 10 units gives 5. The width plays no part.
  float pixelsPerUnit;
};

// 90 degrees of view: at depth d the picture is 2d world units high.
constexpr Lens kWide{90, 0.3f, 1000};

// Traced by hand: {10, 0, 10} at 5 pixels a unit lands at x = 100 + 50 = 150. The narrow lens has
// a half angle whose tangent is 0.5, so at depth 10 the picture is 10 units high, 10 pixels a
// unit, and a point 1 unit up lands at y = 50 - 10 = 40. The pitched camera is sqrt(25 + 75) = 10
// units from the origin. A point exactly on the near plane is still drawn.
const Case kCases[] = {
    {"on the axis: the centre", {0, 0, 0}, {}, kWide, {200, 100}, {0, 0, 10}, true, {100, 50}, 10, 5},
    {"right of the axis, half the half-width", {0, 0, 0}, {}, kWide, {200, 100}, {10, 0, 10}, true, {150, 50}, 10, 5},
    {"the top edge", {0, 0, 0}, {}, kWide, {200, 100}, {0, 10, 10}, true, {100, 0}, 10, 5},
    {"twice as far: half the size", {0, 0, 0}, {}, kWide, {200, 100}, {10, 0, 20}, true, {125, 50}, 20, 2.5f},
    {"the camera moved", {3, 2, -10}, {}, kWide, {200, 100}, {3, 2, 0}, true, {100, 50}, 10, 5},
    {"turned right (yaw 90) it looks along +x", {0, 0, 0}, {0, 90, 0}, kWide, {200, 100}, {10, 0, 0}, true,
     {100, 50}, 10, 5},
    {"turned right, its right is -z", {0, 0, 0}, {0, 90, 0}, kWide, {200, 100}, {10, 0, -5}, true, {125, 50}, 10, 5},
    {"pitched down 30 from above, aimed at the origin", {0, 5, -8.660254f}, {30, 0, 0}, kWide, {200, 100},
     {0, 0, 0}, true, {100, 50}, 10, 5},
    {"a narrow lens magnifies", {0, 0, 0}, {}, {2 * 26.565051f, 0.3f, 1000}, {200, 100}, {0, 1, 10}, true,
     {100, 40}, 10, 10},
    {"portrait: the same height, half the width", {0, 0, 0}, {}, kWide, {100, 200}, {5, 5, 10}, true, {100, 50},
     10, 10},
    {"behind the camera", {0, 0, 0}, {}, kWide, {200, 100}, {0, 0, -5}, false, {}, -5, 0},
    {"beside the camera, at depth 0", {0, 0, 0}, {}, kWide, {200, 100}, {1, 0, 0}, false, {}, 0, 0},
    {"nearer than the near plane", {0, 0, 0}, {}, kWide, {200, 100}, {0, 0, 0.2f}, false, {}, 0.2f, 0},
    {"on the near plane", {0, 0, 0}, {}, kWide, {200, 100}, {0, 0, 0.3f}, true, {100, 50}, 0.3f, 50 / 0.3f},
    {"beyond the far plane", {0, 0, 0}, {}, {90, 0.3f, 50}, {200, 100}, {0, 0, 60}, false, {}, 60, 0},
    {"turned round (yaw 180), the old front is behind", {0, 0, 0}, {0, 180, 0}, kWide, {200, 100}, {0, 0, 10},
     false, {}, -10, 0},
};

TEST(Projection, WorldPointsThroughKnownCamerasLandOnKnownPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Projection p = Projection::Perspective({c.cameraAt, Quat::Euler(c.cameraEuler), c.lens}, c.output);
    const ProjectedPoint at = p.Project(c.point);
    EXPECT_EQ(at.drawn, c.drawn);
    EXPECT_NEAR(at.depth, c.depth, 1e-3f);
    // Pixel and scale mean nothing for a clipped point, so only the flag and the depth are
    // compared there.
    if (!c.drawn) continue;
    EXPECT_NEAR(at.pixel.x, c.pixel.x, 0.05f);
    EXPECT_NEAR(at.pixel.y, c.pixel.y, 0.05f);
    // The tolerance is relative because the expected scales run from 2.5 up to about 167 on the
    // near plane.
    EXPECT_NEAR(at.pixelsPerUnit, c.pixelsPerUnit, 0.01f * c.pixelsPerUnit);
  }
}

TEST(Projection, OrthographicKeepsTheSizeAtEveryDepthAndStillClips) {
  // 5 units above and below the axis on 340 x 200 pixels: 20 pixels a unit.
  const Projection p = Projection::Orthographic({{0, 0, -10}, {}, {60, 0.3f, 100}}, 5, {340, 200});
  // The camera stands at z = -10, so these are depths 10 and 50. Both must give the same pixel:
  // centre 170, 100, then 2 units right is +40 and 1 unit up is -20.
  for (float z : {0.0f, 40.0f}) {
    const ProjectedPoint at = p.Project({2, 1, z});
    EXPECT_TRUE(at.drawn);
    EXPECT_NEAR(at.pixel.x, 210, 0.01f);
    EXPECT_NEAR(at.pixel.y, 80, 0.01f);
    EXPECT_NEAR(at.pixelsPerUnit, 20, 1e-3f);
    EXPECT_NEAR(at.depth, z + 10, 1e-4f);
  }
  // z = -11 is depth -1, and z = 95 below is depth 105, past the far plane at 100.
  EXPECT_FALSE(p.Project({0, 0, -11}).drawn) << "behind";
  EXPECT_FALSE(p.Project({0, 0, 95}).drawn) << "beyond the far plane";
}

TEST(Projection, DegenerateLensesStayFinite) {
  // In turn: no field of view, both planes at 0, near beyond far, and an angle over a full turn
  // with a negative near plane. Only finite numbers are required; whether the point counts as
  // drawn is left open.
  for (Lens lens : {Lens{0, 0.3f, 1000}, Lens{60, 0, 0}, Lens{60, 5, 1}, Lens{400, -1, 10}}) {
    const ProjectedPoint at = Projection::Perspective({{}, {}, lens}, {100, 100}).Project({0.5f, 0.5f, 3});
    EXPECT_TRUE(std::isfinite(at.pixel.x) && std::isfinite(at.pixel.y) && std::isfinite(at.pixelsPerUnit))
        << lens.fieldOfView << " " << lens.nearClipPlane << " " << lens.farClipPlane;
  }
}

// The lens fields load from a scene file, reach both proxies with the
// cameras' world rotation, and the on-air rule picks what films the screen.
TEST(Projection, TheFilmingCameraIsTheVirtualOneOnAirElseTheMainCamera) {
  Engine engine;
  Scene& scene = engine.scenes().LoadSceneFromText("Cameras", R"({"objects": [
    {"name": "Monitor", "components": [{"type": "RenderTexture"}]},
    {"name": "Camera Monitor", "position": [9, 9, 9],
     "components": [{"type": "Camera", "targetTexture": "Monitor"}]},
    {"name": "Principale", "position": [0, 2, -10], "rotation": [10, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 35, "nearClipPlane": 0.5, "farClipPlane": 80}]},
    {"name": "Primo piano", "position": [1, 1.6, -2],
     "components": [{"type": "VirtualCamera", "fieldOfView": 20, "farClipPlane": 30}]}
  ]})", "cameras.json");
  // Proxies are filled by Extract, so a change to a component can be seen only after a whole
  // frame. Pointers taken from Items are used before the next one.
  const auto frame = [&] {
    engine.Step(1.0f / 64);
    engine.render().Extract(engine.time().frameCount, {1280, 720});
  };
  frame();
  // "Camera Monitor" comes first in the scene but has a target texture, so the main camera must be
  // "Principale".
  const CameraProxy* main = MainCamera(engine.render().Items<CameraProxy>());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->lens, (Lens{35, 0.5f, 80}));
  EXPECT_EQ(main->position, (Vec3{0, 2, -10}));
  // Rotations are compared by the angle between them, which tolerates the rounding of the
  // conversion from Euler angles.
  EXPECT_LT(Quat::Angle(main->rotation, Quat::Euler({10, 0, 0})), 0.01f);

  std::optional<CameraPose> filming = FilmingCamera(engine.render());
  ASSERT_TRUE(filming.has_value());
  EXPECT_EQ(filming->position, (Vec3{1, 1.6f, -2})) << "the virtual camera on air";
  // The scene gives this camera no near plane, so 0.3 is the component's default.
  EXPECT_EQ(filming->lens, (Lens{20, 0.3f, 30}));

  scene.Find("Primo piano")->SetActive(false);
  frame();
  filming = FilmingCamera(engine.render());
  ASSERT_TRUE(filming.has_value());
  EXPECT_EQ(filming->position, (Vec3{0, 2, -10})) << "no virtual camera: the main camera";

  // Only "Camera Monitor" is left now. The answer must be an empty optional, not a fallback to
  // that camera.
  scene.Find("Principale")->SetActive(false);
  frame();
  EXPECT_FALSE(FilmingCamera(engine.render()).has_value()) << "a camera into a texture films no screen";
  engine.scenes().UnloadAll();
}

}  // namespace
