// quizshow --edit on the TV episode: the start markers of its episode tools
// are drawn over the set as circles in their actors' colours, where the
// studio's anchors stand as the main camera films them; played, the same
// scene shows none of them.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/render/projection.h"
#include "quizshow_run.h"

namespace {

using apptest::TempDir;
namespace fs = std::filesystem;

// Pixels of exactly (r, g, b) within `half` pixels of (cx, cy).
int CountAround(const fs::path& png, int cx, int cy, int half, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  for (int y = std::max(0, cy - half); y < std::min(s->h, cy + half); ++y)
    for (int x = std::max(0, cx - half); x < std::min(s->w, cx + half); ++x) {
      Uint8 pr, pg, pb;
      SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &pr, &pg, &pb);
      n += pr == r && pg == g && pb == b;
    }
  SDL_FreeSurface(s);
  return n;
}

// The episode scene's root objects, and a vector member of one.
nlohmann::json EpisodeObjects() {
  const fs::path file = fs::path(QS_CONTENT_DIR) / "scenes" / "episodio_1.json";
  return eng::ParseJson(eng::ReadFileText(file, 64 << 20).text)["objects"];
}
const nlohmann::json& Named(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o["name"] == name) return o;
  throw std::runtime_error("no object " + name);
}
eng::Vec3 Vector(const nlohmann::json& object, const char* key) {
  const auto& v = object[key];
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// How the episode's main camera (a Camera with no target texture) films a 1280 x 720 screen.
eng::Projection MainCameraView(const nlohmann::json& objects) {
  const nlohmann::json& camera = Named(Named(objects, "Camere")["children"], "Camera Principale");
  eng::CameraPose pose{Vector(camera, "position"), eng::Quat::Euler(Vector(camera, "rotation")), {}};
  for (const auto& c : camera["components"])
    if (c["type"] == "Camera" && c.contains("fieldOfView")) pose.lens.fieldOfView = c["fieldOfView"].get<float>();
  return eng::Projection::Perspective(pose, {1280, 720});
}

TEST(QuizshowEditMarkers, EditModeDrawsTheStartMarkersPlayDoesNot) {
  TempDir dir;
  struct Marker {
    const char* anchor;
    Uint8 r, g, b;
  };
  // The studio's anchors: the host on his riser, the contestants, the dancers.
  const Marker markers[] = {{"Conduttore", 255, 235, 4}, {"Concorrente 1", 0, 255, 255}, {"Concorrente 2", 255, 0, 255},
                            {"Ballerino 1", 0, 255, 0}, {"Ballerino 2", 0, 255, 0}};
  const nlohmann::json objects = EpisodeObjects();
  const nlohmann::json& anchors = Named(Named(objects, "Studio")["children"], "Ancore")["children"];
  const eng::Projection view = MainCameraView(objects);
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "edit" : "play");
    const fs::path shot = dir / (edit ? "edit.png" : "play.png");
    std::vector<std::string> args = {"--headless", "--scene", "episodio_1", "--data-dir", (dir / "data").string(),
                                     "--dt", "0.015625", "--frames", "2", "--screenshot", shot.string()};
    if (edit) args.push_back("--edit");
    const auto r = apptest::RunQuizshow(args, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Marker& m : markers) {
      SCOPED_TRACE(m.anchor);
      const eng::ProjectedPoint at = view.Project(Vector(Named(anchors, m.anchor), "position"));
      ASSERT_TRUE(at.drawn);
      const int cx = static_cast<int>(std::lround(at.pixel.x)), cy = static_cast<int>(std::lround(at.pixel.y));
      // A circle of 0.3 units, some 2 pi 0.3 pixels-per-unit round; most of it shows.
      const float radius = 0.3f * at.pixelsPerUnit;
      const int ring = CountAround(shot, cx, cy, static_cast<int>(radius) + 4, m.r, m.g, m.b);
      if (!edit) {
        EXPECT_EQ(ring, 0);
        continue;
      }
      EXPECT_GT(ring, static_cast<int>(2 * eng::kPi * radius * 0.6f));
      // The circle is hollow: its middle shows the set, crossed only by the marker's line.
      EXPECT_LT(CountAround(shot, cx, cy, static_cast<int>(radius / 2), m.r, m.g, m.b), static_cast<int>(radius));
    }
  }
}

}  // namespace
