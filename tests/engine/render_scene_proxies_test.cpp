/*
 * Changes live scene objects and checks the records the render world extracts from them:
 * renderers, lights, cameras, render textures, skinned meshes and the UI's world items. The usual
 * path is to change a component, step the engine, extract, then read the proxies or the packet's
 * serial. The serial is the main measure: it has to differ after a visible change and stay equal
 * after a change that shows nothing. Proxies are read afresh after each frame, because an
 * extraction may rewrite or move them. The fixture builds one small set for several tests, while
 * the transform watcher and the skinned mesh get engines of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/anim_proxies.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/anim/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/property_id.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_proxies.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_producer.h"

using namespace eng;

namespace {

// A power of two, so the step is exact in binary floating point.
constexpr float kDt = 1.0f / 64;

// The colour must be set before returning, because callers receive a pointer to const. It has no
// _EmissionColor, which the emission checks rely on.
std::shared_ptr<const Material> Wood() {
  auto m = std::make_shared<Material>("Legno");
  m->SetColor(PropertyId("_Color"), {0.5f, 0.25f, 0, 1});
  return m;
}

// A small set: a prop on a stand, a strobe, a monitor and the camera aimed
// at it, stepped and extracted one frame at a time.
class SceneProxies : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the scenes are unloaded while the engine is still
  // whole.
  void TearDown() override { engine.scenes().UnloadAll(); }

  // Extraction follows the step so that it sees what the step changed. Callers compare the
  // returned serial with an earlier one; its size has no meaning here.
  uint64_t Frame() {
    engine.Step(kDt);
    engine.render().Extract(engine.time().frameCount, engine.screenSize);
    return engine.render().packet().serial;
  }
  template <class P>
  std::span<const P> Items() const {
    // A view of the render world's own storage, not a copy: fetch it again after each Frame, or
    // copy it to compare across frames.
    return engine.render().Items<P>();
  }
  // Finds the prop through its interned name and returns null when it has no proxy, which is how
  // the tests see that it is not drawn.
  const RendererProxy* Prop() const {
    for (const RendererProxy& p : Items<RendererProxy>())
      if (engine.render().strings().Get(p.name) == "Sgabello") return &p;
    return nullptr;
  }

  // Members are initialised in the order they are declared, and the later ones use the earlier:
  // the lambdas below read propObject and screen. Reordering these lines would use pointers before
  // they are set.
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Set");
  Object* stand = scene.CreateRoot("Pedana");
  Object* propObject = stand->CreateChild("Sgabello");
  Renderer* prop = [this] {
    auto* r = propObject->AddComponent<Renderer>();
    r->sharedMaterial = Wood();
    return r;
  }();
  Light* strobe = scene.CreateRoot("Strobo")->AddComponent<Light>();
  RenderTexture* screen = scene.CreateRoot("Schermo")->AddComponent<RenderTexture>();
  Camera* camera = [this] {
    auto* c = scene.CreateRoot("Telecamera")->AddComponent<Camera>();
    c->targetTexture = screen;
    return c;
  }();
};

TEST_F(SceneProxies, SerialChangesExactlyWhenTheSetChanges) {
  const int color = PropertyId("_Color");
  const int emission = PropertyId("_EmissionColor");
  PropertyBlock red;
  red.SetColor(color, {1, 0, 0, 1});
  red.SetColor(emission, {4, 0, 0, 1});
  // Settles the freshly built set, so that the first case, which changes nothing, has a steady
  // serial to compare with.
  Frame();
  // The change runs before the frame and the check after it; shows says whether the serial must
  // move.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shows;
    std::function<void()> check = [] {};
  };
  // The cases run in order and each starts from what the ones before it left, so none can be moved
  // or removed alone. The implied tag, for example, shows nothing only because "Lamp" was set just
  // before it.
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a property block", [&] { prop->SetPropertyBlock(&red); }, true,
       [&] {
         // A failed ASSERT returns from this lambda only; the remaining cases still run.
         ASSERT_TRUE(Prop());
         EXPECT_EQ(Prop()->base, (Color{1, 0, 0, 1}));
         EXPECT_TRUE(Prop()->hasEmission);
         EXPECT_EQ(Prop()->emission, (Color{4, 0, 0, 1}));
       }},
      {"the same block again", [&] { prop->SetPropertyBlock(&red); }, false},
      {"the block cleared", [&] { prop->SetPropertyBlock(nullptr); }, true,
       [&] {
         EXPECT_EQ(Prop()->base, (Color{0.5f, 0.25f, 0, 1})) << "the material shows again";
         // The material has no emission colour, so the flag must fall with the block and not keep
         // the block's last value.
         EXPECT_FALSE(Prop()->hasEmission);
       }},
      {"the parent moved", [&] { stand->transform.SetLocalPosition({2, 1, 0}); }, true,
       [&] { EXPECT_EQ(Prop()->position, (Vec3{2, 1, 0})); }},
      {"the parent set where it is", [&] { stand->transform.SetLocalPosition({2, 1, 0}); }, false},
      {"moved twice between frames",
       [&] {
         propObject->transform.SetLocalPosition({0, 5, 0});
         propObject->transform.SetLocalScale({3, 2, 1});
       },
       true,
       [&] {
         // The parent's {2, 1, 0} from the earlier case plus the local {0, 5, 0}. Both writes must
         // arrive in one frame.
         EXPECT_EQ(Prop()->position, (Vec3{2, 6, 0}));
         EXPECT_EQ(Prop()->scale, (Vec3{3, 2, 1}));
       }},
      {"a draw tag", [&] { prop->SetDrawTag("Lamp"); }, true,
       [&] { EXPECT_EQ(engine.render().strings().Get(Prop()->tag), "Lamp"); }},
      {"a tag implied under the designer's", [&] { prop->SetImpliedDrawTag("Letter"); }, false},
      {"the renderer disabled", [&] { prop->SetEnabled(false); }, true, [&] { EXPECT_EQ(Prop(), nullptr); }},
      {"moved while not drawn", [&] { stand->transform.SetLocalPosition({-1, 0, 0}); }, false},
      {"the renderer enabled", [&] { prop->SetEnabled(true); }, true,
       [&] {
         ASSERT_TRUE(Prop());
         // The parent's {-1, 0, 0} plus the local {0, 5, 0}: the move made while the renderer was
         // disabled was not reported then, but must not be lost.
         EXPECT_EQ(Prop()->position, (Vec3{-1, 5, 0})) << "written afresh where it now is";
       }},
      {"the light's intensity", [&] { strobe->intensity = 6; }, true,
       [&] { EXPECT_EQ(Items<LightProxy>()[0].intensity, 6); }},
      {"the light switched off", [&] { strobe->SetEnabled(false); }, true,
       [&] {
         // Enabled and active are separate fields: switching off the component clears the first,
         // hiding its object clears the second, and the proxy remains in both cases.
         ASSERT_EQ(Items<LightProxy>().size(), 1u) << "a dark light is still drawn";
         EXPECT_FALSE(Items<LightProxy>()[0].enabled);
         EXPECT_TRUE(Items<LightProxy>()[0].active);
       }},
      {"the light's object hidden", [&] { strobe->object()->SetActive(false); }, true,
       [&] { EXPECT_FALSE(Items<LightProxy>()[0].active); }},
      {"one render into the monitor", [&] { camera->RenderOnce(); }, true,
       [&] { EXPECT_EQ(Items<RenderTextureProxy>()[0].renders, 1u); }},
      {"the camera aimed elsewhere", [&] { camera->targetTexture = nullptr; }, true,
       [&] { EXPECT_EQ(Items<CameraProxy>()[0].target, 0u); }},
      {"the prop's object destroyed", [&] { Destroy(propObject); }, true,
       [&] {
         EXPECT_EQ(Prop(), nullptr);
         // The renderer is the only part of this set that holds texts in the table, so it must be
         // empty once the prop is gone.
         EXPECT_EQ(engine.render().strings().size(), 0u) << "its name and tag are released";
       }},
      {"nothing again", [] {}, false},
  };
  uint64_t last = engine.render().packet().serial;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const uint64_t now = Frame();
    // Only inequality is tested; how far the serial moves is left open.
    EXPECT_EQ(now != last, c.shows);
    c.check();
    last = now;
  }
}

// A component can leave in the same frame in which it asked to be written. Its pending write must
// leave with it, or the extraction would reach a destroyed object.
TEST_F(SceneProxies, WritersThatGoBeforeTheirWriteAreForgotten) {
  Frame();
  const size_t writers = engine.render().WriterCount();
  // Queued by a move, then gone in the same frame: the extraction must not reach them.
  stand->transform.SetLocalPosition({1, 0, 0});
  prop->SetPropertyBlock(nullptr);
  // Takes the prop with it, since the prop is a child of the stand.
  Destroy(stand);
  screen->MarkRendered(0);
  screen->SetEnabled(false);
  Frame();
  // The two that left are the prop's renderer, destroyed with its parent, and the disabled
  // monitor.
  EXPECT_EQ(engine.render().WriterCount(), writers - 2);
  EXPECT_EQ(Prop(), nullptr);
  EXPECT_TRUE(Items<RenderTextureProxy>().empty());
  // A copy draws on its own: destroying the original leaves the copy's proxy.
  Object* original = scene.CreateRoot("Sgabello");
  original->AddComponent<Renderer>()->sharedMaterial = Wood();
  Object* copy = Instantiate(*original, nullptr);
  Frame();
  EXPECT_EQ(Items<RendererProxy>().size(), 2u);
  Destroy(original);
  // Original and copy share name and material, so the move is what proves that the surviving proxy
  // belongs to the copy.
  copy->transform.SetLocalPosition({0, 3, 0});
  Frame();
  ASSERT_EQ(Items<RendererProxy>().size(), 1u);
  EXPECT_EQ(Items<RendererProxy>()[0].position, (Vec3{0, 3, 0}));
}

TEST_F(SceneProxies, InvalidateWritesEveryProxyAgainToTheSameValues) {
  prop->SetDrawTag("Lamp");
  Frame();
  // Copied into a vector because the span would show the rewritten values after Invalidate, and
  // the comparison would then prove nothing.
  const std::vector<RendererProxy> before(Items<RendererProxy>().begin(), Items<RendererProxy>().end());
  const size_t texts = engine.render().strings().size();
  const uint64_t serial = engine.render().packet().serial;
  engine.render().Invalidate();
  Frame();
  // Rewriting counts as a change even though every renderer value comes out equal.
  EXPECT_NE(engine.render().packet().serial, serial);
  const std::vector<RendererProxy> after(Items<RendererProxy>().begin(), Items<RendererProxy>().end());
  EXPECT_EQ(after, before);
  EXPECT_EQ(engine.render().strings().size(), texts) << "no text interned twice";
}

// A watcher is called when a transform that has been read goes out of date. Later moves find it
// already out of date and stay silent until the next read.
TEST(TransformWatcher, HearsOncePerReadOfAnyMoveAboveIt) {
  struct Counter : TransformWatcher {
    int calls = 0;
    void TransformChanged() override { ++calls; }
  } counter;
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("T");
  Object* root = scene.CreateRoot("Radice");
  Object* leaf = root->CreateChild("Foglia");
  leaf->transform.position();  // read: armed
  leaf->transform.AddWatcher(&counter);
  leaf->transform.AddWatcher(&counter);
  // Two moves of the root and a scale of the leaf make three changes after one read, and so one
  // call.
  root->transform.SetLocalPosition({1, 0, 0});
  root->transform.SetLocalPosition({2, 0, 0});
  leaf->transform.SetLocalScale({2, 2, 2});
  EXPECT_EQ(counter.calls, 1) << "many moves before a read call once, and a watcher added twice once";
  // This read arms the watcher again; without it the new parent below would not be heard.
  EXPECT_EQ(leaf->transform.position(), (Vec3{2, 0, 0}));
  Object* other = scene.CreateRoot("Altra");
  leaf->SetParent(other);
  EXPECT_EQ(counter.calls, 2) << "a new parent is a move";
  // Armed once more, so that the silence after the removal is due to the removal and not to a
  // transform nobody had read.
  leaf->transform.position();
  leaf->transform.RemoveWatcher(&counter);
  other->transform.SetLocalPosition({5, 0, 0});
  EXPECT_EQ(counter.calls, 2) << "removed: no more calls";
}

// A humanoid character with one face mesh, and the camera filming it.
TEST(SkinnedMeshProxy, CarriesTheWeightsAndTheBonePoseOfItsRig) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Personaggio");
  Object* body = scene.CreateRoot("Presentatore");
  body->transform.SetLocalPosition({1, 0, 0});
  Object* head = body->CreateChild("Testa");
  head->transform.SetLocalPosition({0, 1.5f, 0});
  Object* eye = head->CreateChild("OcchioS");
  // Bones are named by object paths below the animator's object, so "Testa/OcchioS" must match the
  // hierarchy built above.
  auto rig = ReadRig(R"({"meshes": [{"name": "Viso", "blendShapes": ["Viso.Mouth_Open", "Viso.Eye_Blink"]}],
                         "humanoid": {"Head": "Testa", "LeftEye": "Testa/OcchioS"}})",
                     "rig_prova.json");
  auto* animator = body->AddComponent<Animator>();
  animator->rig = rig;
  auto* mesh = head->AddComponent<SkinnedMesh>();
  mesh->SetSharedMesh(rig->meshes[0]);
  auto* film = scene.CreateRoot("Ripresa")->AddComponent<VirtualCamera>();
  const auto frame = [&] {
    engine.Step(kDt);
    engine.render().Extract(engine.time().frameCount, engine.screenSize);
    return engine.render().packet().serial;
  };
  uint64_t serial = frame();
  // Returns a copy of the current first proxy on every call, so no expectation holds on to a
  // record from an earlier frame. It needs at least one proxy, hence the ASSERT before its first
  // use.
  auto proxy = [&] { return engine.render().Items<SkinnedMeshProxy>()[0]; };
  ASSERT_EQ(engine.render().Items<SkinnedMeshProxy>().size(), 1u);
  // The proxy names its rig by the animator's id, so meshes on one character can be tied to the
  // same pose.
  EXPECT_EQ(proxy().rig, animator->Id());
  EXPECT_EQ(proxy().root, (Vec3{1, 0, 0}));
  EXPECT_TRUE(proxy().HasBone(HumanBone::Head));
  // The rig maps no right eye. A bone that is missing has to be reported as missing, not as one at
  // the origin.
  EXPECT_FALSE(proxy().HasBone(HumanBone::RightEye));
  // The body's {1, 0, 0} plus the head's local {0, 1.5, 0}: bone positions are in world space.
  EXPECT_EQ(proxy().Bone(HumanBone::Head), (Vec3{1, 1.5f, 0}));
  EXPECT_EQ(frame(), serial) << "an idle character changes nothing";

  // Index 1 is the second blend shape of the rig, the blink. The untouched first one stays 0, so
  // the weights read {0, 80}.
  mesh->SetBlendShapeWeight(1, 80);
  serial = frame();
  EXPECT_EQ(proxy().weights, (std::vector<float>{0, 80}));
  EXPECT_EQ(proxy().material, nullptr);
  mesh->sharedMaterial = std::make_shared<Material>("Abito");
  EXPECT_NE(frame(), serial) << "a new look";
  EXPECT_EQ(proxy().material, mesh->sharedMaterial);
  // The eye is a child of the object that carries the mesh, so this change must reach the proxy
  // through the rig; the mesh's own transform has not moved.
  eye->transform.SetLocalEulerAngles({0, 20, 0});
  EXPECT_NE(frame(), serial) << "a bone turned";
  EXPECT_EQ(proxy().boneLocalEuler[static_cast<size_t>(HumanBone::LeftEye)].y, 20);

  const VirtualCameraProxy* onAir = OnAir(engine.render().Items<VirtualCameraProxy>());
  ASSERT_NE(onAir, nullptr);
  film->fieldOfView = 25;
  frame();
  // OnAir is asked again, as the pointer from before the frame may no longer be the current
  // record.
  EXPECT_EQ(OnAir(engine.render().Items<VirtualCameraProxy>())->lens.fieldOfView, 25);
  film->SetEnabled(false);
  mesh->SetEnabled(false);
  frame();
  EXPECT_EQ(OnAir(engine.render().Items<VirtualCameraProxy>()), nullptr);
  EXPECT_TRUE(engine.render().Items<SkinnedMeshProxy>().empty());
  engine.scenes().UnloadAll();
}

// The UI's world items: what a monitor's canvas shows, labels outside canvases.
TEST_F(SceneProxies, WorldCanvasesAndLooseLabelsAreInThePacket) {
  Object* ui = scene.CreateRoot("Grafica");
  auto* canvas = ui->AddComponent<Canvas>();
  // This camera films into the monitor, which makes the canvas a world canvas, listed under the
  // camera's id.
  canvas->worldCamera = camera;
  Object* caption = ui->CreateChild("Didascalia");
  caption->AddComponent<RectTransform>();
  auto* text = caption->AddComponent<Label>();
  text->SetText("Stòria");
  // Has no canvas above it, so its label is placed by the object's world position.
  Object* podium = scene.CreateRoot("Podio");
  podium->transform.SetLocalPosition({-3, -2, 0});
  auto* name = podium->AddComponent<Label>();
  name->SetText("Bonaria");
  Frame();
  const UiProducer& producer = UiProducer::Of(engine);
  ASSERT_EQ(producer.WorldCanvases().size(), 1u);
  const WorldCanvasItems& shown = producer.WorldCanvases()[0];
  EXPECT_EQ(shown.camera, camera->Id());
  ASSERT_EQ(shown.items.size(), 1u);
  EXPECT_EQ(engine.render().strings().Get(shown.items[0].name), "Stòria");
  EXPECT_TRUE(producer.Items().empty()) << "a world-space canvas is not drawn on the screen";
  ASSERT_EQ(producer.WorldLabels().size(), 1u) << "only the label outside any canvas";
  EXPECT_EQ(engine.render().strings().Get(producer.WorldLabels()[0].text), "Bonaria");
  EXPECT_EQ(producer.WorldLabels()[0].position, (Vec3{-3, -2, 0}));

  // The version belongs to one canvas and the serial to the whole packet, so a reader can skip a
  // canvas that is unchanged while other things move.
  const uint64_t version = producer.WorldCanvases()[0].version;
  uint64_t serial = Frame();
  EXPECT_EQ(producer.WorldCanvases()[0].version, version) << "unchanged content keeps its version";
  text->SetText("Geografia");
  EXPECT_NE(Frame(), serial);
  EXPECT_NE(producer.WorldCanvases()[0].version, version);
  serial = engine.render().packet().serial;
  // A loose label has no canvas version to raise, so its change is checked through the serial
  // alone.
  name->SetText("Efis");
  EXPECT_NE(Frame(), serial);
  EXPECT_EQ(engine.render().strings().Get(producer.WorldLabels()[0].text), "Efis");
  name->SetEnabled(false);
  canvas->worldCamera = nullptr;  // now a screen canvas
  Frame();
  EXPECT_TRUE(producer.WorldLabels().empty());
  EXPECT_TRUE(producer.WorldCanvases().empty());
  // The caption alone: the same canvas now feeds the screen list, and the podium's label is
  // disabled.
  EXPECT_EQ(producer.Items().size(), 1u);
}

}  // namespace
