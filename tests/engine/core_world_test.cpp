// An engine is a world: its scenes, objects and components know it, and two
// engines in one process keep everything apart.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

using namespace eng;

namespace {

class WorldProbe : public Component {
 public:
  int value = 0;
};
QS_COMPONENT(WorldProbe, "TestWorldProbe") { t.Field("value", &WorldProbe::value); }

// Built by hand, loaded from a file, cloned: every way in lands in the
// world that made the scene, never in another engine that happens to live.
TEST(CoreWorld, ScenesObjectsAndComponentsKnowTheirEngine) {
  Engine a;
  Engine b;
  Scene& built = a.scenes().CreateScene("Built");
  Object* root = built.CreateRoot("Root");
  Object* child = root->CreateChild("Child");
  WorldProbe* probe = child->AddComponent<WorldProbe>();
  Scene& loaded = b.scenes().LoadSceneFromText(
      "Loaded", R"({"objects":[{"name":"L","components":[{"type":"TestWorldProbe","value":3}]}]})", "loaded.json");
  Object* clone = Instantiate(*root, nullptr);

  EXPECT_EQ(&built.engine(), &a);
  EXPECT_EQ(&child->engine(), &a);
  EXPECT_EQ(&probe->engine(), &a);
  EXPECT_EQ(&clone->Find("Child")->GetComponent<WorldProbe>()->engine(), &a);
  EXPECT_EQ(&loaded.engine(), &b);
  EXPECT_EQ(&loaded.Find("L")->GetComponent<WorldProbe>()->engine(), &b);
}

}  // namespace
