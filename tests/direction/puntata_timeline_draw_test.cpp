// The start markers as the editor draws them: per set marker a wire sphere
// of 0.3 where it stands in the world and a line 0.6 along the way it faces,
// in its actor's colour; nothing for an unset marker, nothing in play, and
// nothing for a timeline the scene does not show.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "direction/puntata_timeline.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/editor_draw.h"

namespace {

using direction::PuntataTimeline;
using eng::Color;
using eng::Vec3;

const Color kConduttore{1, 235.0f / 255, 4.0f / 255, 1};
const Color kConcorrenteUno{0, 1, 1, 1};
const Color kBallerino{0, 1, 0, 1};

// "Strumenti" with a PuntataTimeline whose markers stand under "Palco"
// (moved, so world positions differ from local ones). The second contestant
// and the second dancer have no marker.
struct MarkerWorld {
  explicit MarkerWorld(eng::Engine::Mode mode) : engine(mode) {
    eng::Object* palco = scene.CreateRoot("Palco");
    palco->transform.SetLocalPosition({0, -2, 0});
    auto marker = [&](const char* name, Vec3 at, float yaw) {
      eng::Object* o = palco->CreateChild(name);
      o->transform.SetLocalPosition(at);
      o->transform.SetLocalEulerAngles({0, yaw, 0});
      return eng::Ref<eng::Object>(o);
    };
    strumenti = scene.CreateRoot("Strumenti");
    timeline = strumenti->AddComponent<PuntataTimeline>();
    timeline->conduttore.segnaposto = marker("Ancora Conduttore", {0, 0, 1}, 90);
    timeline->concorrenteUno.segnaposto = marker("Ancora Concorrente Uno", {-3, 0, 0}, 0);
    timeline->ballerini[0].segnaposto = marker("Ancora Ballerino 1", {-5, 0, 0}, 180);
    timeline->ballerini[2].segnaposto = marker("Ancora Ballerino 3", {5, 0, 0}, 0);
  }
  const eng::EditorDraw& Extract() {
    engine.render().Extract(engine.time().frameCount, engine.screenSize);
    return engine.render().Producer<eng::EditorDrawProducer>()->Shapes();
  }

  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Segnaposto");
  eng::Object* strumenti = nullptr;
  PuntataTimeline* timeline = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(PuntataTimelineDraw, EachSetMarkerIsASphereAndALineInItsActorsColour) {
  MarkerWorld w(eng::Engine::Mode::Edit);
  const eng::EditorDraw& shapes = w.Extract();
  const struct {
    Vec3 at, facing;
    Color color;
  } want[] = {
      {{0, -2, 1}, {1, 0, 0}, kConduttore},
      {{-3, -2, 0}, {0, 0, 1}, kConcorrenteUno},
      {{-5, -2, 0}, {0, 0, -1}, kBallerino},
      {{5, -2, 0}, {0, 0, 1}, kBallerino},
  };
  ASSERT_EQ(shapes.Spheres().size(), std::size(want));
  ASSERT_EQ(shapes.Lines().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const eng::EditorWireSphere& s = shapes.Spheres()[i];
    const eng::EditorLine& l = shapes.Lines()[i];
    ExpectNear(s.centre, want[i].at);
    EXPECT_EQ(s.radius, 0.3f);
    EXPECT_EQ(s.color, want[i].color);
    ExpectNear(l.from, want[i].at);
    ExpectNear(l.to, want[i].at + want[i].facing * 0.6f);
    EXPECT_EQ(l.color, want[i].color);
  }

  // Unchanged, the next extraction reports nothing new; a marker cleared goes.
  const uint64_t serial = w.engine.render().packet().serial;
  w.Extract();
  EXPECT_EQ(w.engine.render().packet().serial, serial);
  w.timeline->conduttore.segnaposto = nullptr;
  EXPECT_EQ(w.Extract().Spheres().size(), 3u);
  EXPECT_NE(w.engine.render().packet().serial, serial);
}

TEST(PuntataTimelineDraw, NothingIsDrawnInPlayOrForATimelineTheSceneDoesNotShow) {
  {
    MarkerWorld w(eng::Engine::Mode::Play);
    w.engine.Step(1.0f / 64);
    EXPECT_TRUE(w.Extract().Empty());
  }
  {
    MarkerWorld w(eng::Engine::Mode::Edit);
    w.strumenti->SetActive(false);
    EXPECT_TRUE(w.Extract().Empty());
  }
  {
    MarkerWorld w(eng::Engine::Mode::Edit);
    w.timeline->SetEnabled(false);
    EXPECT_TRUE(w.Extract().Empty());
  }
  {
    // Markers that are all unset draw nothing.
    MarkerWorld w(eng::Engine::Mode::Edit);
    w.timeline->conduttore.segnaposto = w.timeline->concorrenteUno.segnaposto = nullptr;
    for (auto& b : w.timeline->ballerini) b.segnaposto = nullptr;
    EXPECT_TRUE(w.Extract().Empty());
  }
}

}  // namespace
