// Transforms: the world pose of a chain of objects follows every change of
// a local value, of an ancestor and of the tree itself; and the math the
// transforms stand on (quaternions, matrices) holds its identities.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "tests/engine/core_test_support.h"

using namespace eng;
using core_test::World;

namespace {

// An absolute tolerance. The largest coordinates here are about 20, where neighbouring floats are
// some 0.000002 apart, so there is room for the rounding of several chained products.
constexpr float kEps = 1e-4f;

// Checks each axis by itself, so that a failure shows which one is off.
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.z, want.z, kEps) << what;
}

// Same rotation: q and -q turn alike.
void ExpectSameRotation(Quat got, Quat want, const char* what) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // with either sign. A cosine is flat near 1, so this tolerance corresponds to about 1.6 degrees.
  // Both inputs must have length one, or the product says nothing about the angle.
  EXPECT_NEAR(std::fabs(Quat::Dot(got, want)), 1.0f, kEps) << what;
}

// The entries 0, 5, 10 and 15 are the diagonal of a 4x4 matrix whether it is stored by rows or by
// columns.
void ExpectIdentity(const Mat4& m, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f, kEps) << what << " at " << i;
}

}  // namespace

// A three-link chain, changed one way per row; the grandchild's world pose is checked.
struct ChainCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; all they may change
  // comes in as the four objects.
  void (*change)(Object& root, Object& mid, Object& leaf, Object& other);
  Vec3 leafPosition;
  Vec3 leafForward;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// Root at (10, 0, 0); Mid at (0, 0, 5) under it; Leaf at (0, 1, 0) under Mid.
// Other is a root at (0, 0, -3) turned 180 degrees about y.
const ChainCase kChain[] = {
    {"AtRest", [](Object&, Object&, Object&, Object&) {}, {10, 1, 5}, {0, 0, 1}},
    {"RootMoves", [](Object& r, Object&, Object&, Object&) { r.transform.SetLocalPosition({0, 2, 0}); },
     {0, 3, 5}, {0, 0, 1}},
    {"RootTurnsAboutY", [](Object& r, Object&, Object&, Object&) { r.transform.SetLocalEulerAngles({0, 90, 0}); },
     {15, 1, 0}, {1, 0, 0}},
    {"RootScales", [](Object& r, Object&, Object&, Object&) { r.transform.SetLocalScale({2, 3, 4}); },
     {10, 3, 20}, {0, 0, 1}},
    {"ParentTurnsThenChildTurns",
     [](Object& r, Object& m, Object&, Object&) {
       // Turns Mid's offset (0, 0, 5) into (5, 0, 0), which puts Mid at (15, 0, 0).
       r.transform.SetLocalEulerAngles({0, 90, 0});
       // The same pitch sends Mid's up to (0, 0, -1), which Root's turn makes (-1, 0, 0). Leaf,
       // one unit along Mid's up, ends at (14, 0, 0).
       m.transform.SetLocalEulerAngles({-90, 0, 0});  // pitch up: forward becomes up
     },
     {14, 0, 0}, {0, 1, 0}},
    {"ScaleThenTurnKeepsAxes",
     [](Object& r, Object&, Object&, Object&) {
       // The order of these two setters does not matter, as scale acts before rotation: Leaf at
       // (0, 1, 5) in Root's space becomes (0, 2, 10), then (0, 2, -10), and Root's position adds
       // 10 on x.
       r.transform.SetLocalScale({2, 2, 2});
       r.transform.SetLocalEulerAngles({0, 180, 0});
     },
     {10, 2, -10}, {0, 0, -1}},
    {"MidSetsWorldPosition", [](Object&, Object& m, Object&, Object&) { m.transform.SetPosition({0, 0, 0}); },
     {0, 1, 0}, {0, 0, 1}},
    {"LeafSetsWorldRotationUnderTurnedRoot",
     [](Object& r, Object&, Object& l, Object&) {
       r.transform.SetLocalEulerAngles({0, 90, 0});
       // Asks for a world rotation, so the local one must cancel Root's 90 degrees. Leaf's
       // position does not change, as it turns about its own origin.
       l.transform.SetRotation(Quat::Identity());
     },
     {15, 1, 0}, {0, 0, 1}},
    {"ReparentKeepingLocal", [](Object&, Object& m, Object&, Object& o) { m.SetParent(&o); }, {0, 1, -8},
     {0, 0, -1}},
    {"ReparentKeepingWorld", [](Object&, Object& m, Object&, Object& o) { m.SetParent(&o, -1, true); },
     {10, 1, 5}, {0, 0, 1}},
    {"ReparentToRootKeepingLocal", [](Object&, Object& m, Object&, Object&) { m.SetParent(nullptr); },
     {0, 1, 5}, {0, 0, 1}},
    {"ReparentUnderScaledKeepingWorld",
     [](Object&, Object& m, Object&, Object& o) {
       // Mid keeps its world place (10, 0, 5) under a parent at (0, 0, -3) that is turned by 180
       // degrees and twice as large. Its local position must become (-5, 0, -4) and its local
       // scale 0.5, or Leaf would not stay one unit above it.
       o.transform.SetLocalScale({2, 2, 2});
       m.SetParent(&o, -1, true);
     },
     {10, 1, 5}, {0, 0, 1}},
    {"MoveAfterReparentFollowsNewParent",
     [](Object&, Object& m, Object&, Object& o) {
       m.SetParent(&o);
       // Moves the new parent after the change of parent. Leaf goes from (0, 1, -8) to (0, 1, -5)
       // only if Mid and Leaf are now refreshed through Other.
       o.transform.SetLocalPosition({0, 0, 0});
     },
     {0, 1, -5}, {0, 0, -1}},
    {"LeafLooksAtPoint", [](Object&, Object&, Object& l, Object&) { l.transform.LookAt({10, 1, 0}); }, {10, 1, 5},
     {0, 0, -1}},
    {"LeafLooksAtUnderTurnedRoot",
     [](Object& r, Object&, Object& l, Object&) {
       r.transform.SetLocalEulerAngles({0, 90, 0});
       // The target is a world point. Leaf stands at (15, 1, 0), so it must face world +z although
       // its parent is turned by 90 degrees.
       l.transform.LookAt({15, 1, 10});
     },
     {15, 1, 0}, {0, 0, 1}},
    {"LookAtOwnPositionTurnsNothing",
     [](Object&, Object&, Object& l, Object&) { l.transform.LookAt(l.transform.position()); }, {10, 1, 5},
     {0, 0, 1}},
};

class CoreTransformChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(CoreTransformChain, LeafWorldPoseFollows) {
  const ChainCase& c = GetParam();
  World w;
  Object* root = w.scene.CreateRoot("Root");
  Object* mid = root->CreateChild("Mid");
  Object* leaf = mid->CreateChild("Leaf");
  Object* other = w.scene.CreateRoot("Other");
  root->transform.SetLocalPosition({10, 0, 0});
  mid->transform.SetLocalPosition({0, 0, 5});
  leaf->transform.SetLocalPosition({0, 1, 0});
  other->transform.SetLocalPosition({0, 0, -3});
  other->transform.SetLocalEulerAngles({0, 180, 0});
  // Read first, so that the caches are warm and must be invalidated.
  (void)leaf->transform.position();
  (void)leaf->transform.rotation();
  // Many rows change an ancestor while the checks below read the leaf, so the figures come out
  // right only if the change is passed down the tree.
  c.change(*root, *mid, *leaf, *other);
  ExpectNear(leaf->transform.position(), c.leafPosition, "position");
  ExpectNear(leaf->transform.forward(), c.leafForward, "forward");
  ExpectNear(leaf->transform.TransformPoint({}), c.leafPosition, "TransformPoint of the origin");
  ExpectNear(leaf->transform.InverseTransformPoint(c.leafPosition), {}, "InverseTransformPoint");
  // Reads both matrices after the change, so one that was refreshed while the other stayed stale
  // would show here.
  ExpectIdentity(leaf->transform.localToWorld() * leaf->transform.worldToLocal(), "world * inverse");
}

INSTANTIATE_TEST_SUITE_P(Table, CoreTransformChain, ::testing::ValuesIn(kChain),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreTransform, WorldReadsAndWritesRoundTripAndDirectionsIgnoreScale) {
  World w;
  Object* root = w.scene.CreateRoot("Root");
  Object* child = root->CreateChild("Child");
  root->transform.SetLocalPosition({1, 2, 3});
  root->transform.SetLocalEulerAngles({30, 40, 50});
  // The same scale on all axes. An uneven one under a turned parent would shear the child, and its
  // world pose would no longer split into a rotation and a scale.
  root->transform.SetLocalScale({2, 2, 2});
  const Quat want = Quat::Euler({10, 20, 30});
  child->transform.SetPosition({-4, 5, 6});
  child->transform.SetRotation(want);
  ExpectNear(child->transform.position(), {-4, 5, 6}, "world position as set");
  ExpectSameRotation(child->transform.rotation(), want, "world rotation as set");
  ExpectNear(child->transform.TransformDirection({0, 0, 1}), want * Vec3{0, 0, 1}, "direction: rotation only");
  // The child's own scale is 1, so the length of 2 comes from Root; the direction above keeps
  // length 1.
  ExpectNear(child->transform.TransformVector({0, 0, 1}), want * Vec3{0, 0, 2}, "vector: rotation and scale");
  ExpectNear(child->transform.InverseTransformDirection(child->transform.up()), {0, 1, 0}, "inverse direction");
  ExpectNear(child->transform.lossyScale(), {2, 2, 2}, "lossy scale");
}

TEST(CoreTransform, ClonesCopyLocalPoseAndFollowTheirNewParent) {
  World w;
  Object* a = w.scene.CreateRoot("A");
  Object* b = w.scene.CreateRoot("B");
  Object* item = a->CreateChild("Item");
  a->transform.SetLocalPosition({5, 0, 0});
  b->transform.SetLocalPosition({0, 7, 0});
  item->transform.SetLocalPosition({1, 0, 0});
  item->transform.SetLocalEulerAngles({0, -90, 0});
  (void)item->transform.position();
  // The clone takes the local position (1, 0, 0) and is placed under B at (0, 7, 0), hence (1, 7,
  // 0). Item's world position was read just before, so a cached (6, 0, 0) copied along with it
  // would be noticed.
  Object* copy = Instantiate(*item, b);
  ASSERT_NE(copy, nullptr);
  ExpectNear(copy->transform.position(), {1, 7, 0}, "clone under B");
  EXPECT_EQ(copy->transform.localEulerAngles(), (Vec3{0, -90, 0})) << "angles as given, not as 270";
  ExpectNear(item->transform.position(), {6, 0, 0}, "the original stays");
  b->transform.SetLocalPosition({0, 0, 0});
  ExpectNear(copy->transform.position(), {1, 0, 0}, "clone follows B");
}

TEST(CoreTransform, SceneFileRotationAsEulerOrQuaternion) {
  World w;
  // Four spellings of one turn of 90 degrees about y. A half angle of 45 degrees gives 0.70710678
  // for both y and w; three numbers under "localRotation" are read as Euler angles; [0, 2, 0, 2]
  // has the right direction but must be scaled to length one.
  Scene& s = w.engine.scenes().LoadSceneFromText("Rot", R"({"objects": [
    {"name": "Euler", "rotation": [0, 90, 0]},
    {"name": "Quat", "localRotation": [0, 0.70710678, 0, 0.70710678]},
    {"name": "QuatEuler", "localRotation": [0, 90, 0]},
    {"name": "Unnormalised", "localRotation": [0, 2, 0, 2], "position": [1, 2, 3]}]})",
                                                 "rot.json");
  for (const char* name : {"Euler", "Quat", "QuatEuler", "Unnormalised"}) {
    Object* o = s.Find(name);
    ASSERT_NE(o, nullptr) << name;
    ExpectNear(o->transform.forward(), {1, 0, 0}, name);
    // The dot product of a quaternion with itself is its squared length, so this checks that the
    // stored rotation is normalised.
    EXPECT_NEAR(Quat::Dot(o->transform.localRotation(), o->transform.localRotation()), 1.0f, kEps) << name;
  }
  ExpectNear(s.Find("Unnormalised")->transform.position(), {1, 2, 3}, "position read beside a rotation");
}

// ---- the math under the transforms ----

TEST(CoreMath, EulerOrderAndAxes) {
  // Each single-axis turn moves the axes the way a left-handed, y-up space does.
  ExpectNear(Quat::Euler({0, 90, 0}) * Vec3::Forward(), {1, 0, 0}, "yaw turns forward to the right");
  ExpectNear(Quat::Euler({90, 0, 0}) * Vec3::Forward(), {0, -1, 0}, "pitch 90 turns forward down");
  ExpectNear(Quat::Euler({0, 0, 90}) * Vec3::Right(), {0, 1, 0}, "roll turns right to up");
  // z first, then x, then y.
  const Quat q = Quat::Euler({20, 30, 40});
  // The right-hand factor acts first, so turning about z, x and then y is written y * x * z.
  const Quat composed = Quat::AngleAxis(30, Vec3::Up()) * Quat::AngleAxis(20, Vec3::Right()) *
                        Quat::AngleAxis(40, Vec3::Forward());
  ExpectSameRotation(q, composed, "Euler order");
  // Composition applies the right-hand factor first.
  const Quat yaw = Quat::AngleAxis(90, Vec3::Up()), pitch = Quat::AngleAxis(90, Vec3::Right());
  ExpectNear((yaw * pitch) * Vec3::Forward(), yaw * (pitch * Vec3::Forward()), "(a*b)v = a(bv)");
  // Pitch takes forward to (0, -1, 0), which a turn about y leaves alone. The other order would
  // give (1, 0, 0), so the two cannot be confused.
  ExpectNear((yaw * pitch) * Vec3::Forward(), {0, -1, 0}, "pitch then yaw");
}

TEST(CoreMath, EulerRoundTripsAwayFromGimbalLock) {
  const Vec3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-45, 170, -100}, {80, 359, 1},
                        {-80, 45, 270}, {5, -179, 179}, {270, 10, 20}};
  for (Vec3 e : cases) {
    const Quat q = Quat::Euler(e);
    // The angles may come back in another form, for example a pitch of -45 has to return as
    // something from 0 up to 360, so rotations are compared and not numbers.
    const Vec3 back = q.EulerAngles();
    ExpectSameRotation(Quat::Euler(back), q, "rotation survives the round trip");
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      // The upper end is excluded: a tiny negative angle plus 360 can round to exactly 360 in a
      // float, which must be given as 0.
      EXPECT_LT(a, 360.0f);
    }
  }
  // At the lock the angles differ but the rotation does not.
  for (Vec3 e : {Vec3{90, 30, 40}, Vec3{-90, 30, 40}}) {
    // With a pitch of 90 degrees either way, y and z turn about the same line, so many pairs of
    // them describe one rotation.
    const Quat q = Quat::Euler(e);
    ExpectSameRotation(Quat::Euler(q.EulerAngles()), q, "gimbal lock");
  }
}

TEST(CoreMath, SlerpEndsMidpointAndShortWay) {
  const Quat a = Quat::AngleAxis(0, Vec3::Up()), b = Quat::AngleAxis(90, Vec3::Up());
  ExpectSameRotation(Quat::Slerp(a, b, 0), a, "t = 0");
  ExpectSameRotation(Quat::Slerp(a, b, 1), b, "t = 1");
  ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up()), "midpoint");
  ExpectSameRotation(Quat::Slerp(a, b, 0.25f), Quat::AngleAxis(22.5f, Vec3::Up()), "constant speed");
  ExpectSameRotation(Quat::Slerp(a, b, 7), b, "t clamped");
  // -b is the same rotation as b: the path must not go the long way round.
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and negB is negative, so one of them must change sign first. Without that
  // the halfway point would be a turn of -135 degrees instead of 45.
  ExpectSameRotation(Quat::Slerp(a, negB, 0.5f), Quat::AngleAxis(45, Vec3::Up()), "short way");
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 45.0f, 1e-2f);
  // Nearly equal inputs must not divide by zero.
  const Quat near = Quat::AngleAxis(0.001f, Vec3::Up());
  // The angle between the inputs is almost zero, and the usual formula divides by its sine; 0 / 0
  // would give NaN.
  const Quat mid = Quat::Slerp(a, near, 0.5f);
  EXPECT_FALSE(std::isnan(mid.w));
}

TEST(CoreMath, InversesUndo) {
  const Quat q = Quat::Euler({33, -71, 12});
  ExpectSameRotation(q * q.Inverse(), Quat::Identity(), "q * q^-1");
  ExpectNear(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}, "rotate back");
  // Uses a different scale on each axis, so an inverse that undid scale and rotation in the wrong
  // order would not give the identity.
  const Mat4 m = Mat4::TRS({1, -2, 3}, q, {2, 0.5f, 3});
  ExpectIdentity(m * m.Inverse(), "M * M^-1");
  ExpectIdentity(m.Inverse() * m, "M^-1 * M");
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6}, "point back");
  ExpectNear(m.MultiplyPoint({0, 0, 0}), {1, -2, 3}, "translation in m[12..14]");
  ExpectNear(m.MultiplyVector({0, 0, 0}), {0, 0, 0}, "vectors ignore translation");
  // Subtracting the image of the origin removes the translation. What is left is the x axis
  // stretched to 2 and then turned.
  ExpectNear(m.MultiplyPoint({1, 0, 0}) - m.MultiplyPoint({}), q * Vec3{2, 0, 0}, "scale before rotation");
  // A y scale of zero flattens space, so the determinant is 0. The result must be a matrix of
  // zeros and not one of infinities.
  Mat4 singular = Mat4::TRS({}, Quat::Identity(), {1, 0, 1});
  for (float v : singular.Inverse().m) EXPECT_EQ(v, 0.0f) << "a singular matrix has no inverse";
}

TEST(CoreMath, LookRotationFacesForwardWithUpKept) {
  struct Case {
    // The given up need not be at right angles to forward, so the up that results can differ from
    // it and is listed apart.
    Vec3 forward, up, wantUp;
  };
  // In the third row forward leans 45 degrees towards up. Removing from (0, 1, 0) its share along
  // forward, (0.5, 0.5, 0), leaves (-0.5, 0.5, 0), which has 0.7071 in each part at length one.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}},
      {{1, 1, 0}, {0, 1, 0}, {-0.70710678f, 0.70710678f, 0}},
      {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::LookRotation(c.forward, c.up);
    ExpectNear(q * Vec3::Forward(), c.forward.Normalized(), "forward");
    ExpectNear(q * Vec3::Up(), c.wantUp, "up");
  }
  // Up along forward still gives a proper rotation facing forward.
  const Quat q = Quat::LookRotation({0, 1, 0}, {0, 1, 0});
  // With up along forward their cross product is zero and the roll is undefined, so only the
  // facing and the length are checked.
  ExpectNear(q * Vec3::Forward(), {0, 1, 0}, "straight up");
  EXPECT_NEAR(Quat::Dot(q, q), 1.0f, kEps);
  ExpectSameRotation(Quat::LookRotation({}, Vec3::Up()), Quat::Identity(), "no forward");
}

TEST(CoreMath, HsvToRgbSectorsAndWrap) {
  struct Case {
    float h, s, v;
    Color want;
  };
  // Hue is a fraction of a full turn, with pure and mixed colours at each sixth. It wraps: 1 is
  // red like 0, and -1/3 is blue like 2/3. For 1/12, halfway from red to yellow, the colour is (1,
  // 0.5, 0), and a value of 0.5 halves it to (0.5, 0.25, 0).
  const Case cases[] = {
      {0, 1, 1, {1, 0, 0, 1}},           {1.0f / 3, 1, 1, {0, 1, 0, 1}}, {2.0f / 3, 1, 1, {0, 0, 1, 1}},
      {1.0f / 6, 1, 1, {1, 1, 0, 1}},    {0.5f, 1, 1, {0, 1, 1, 1}},     {5.0f / 6, 1, 1, {1, 0, 1, 1}},
      {0.25f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}}, {1.0f, 1, 1, {1, 0, 0, 1}}, {-1.0f / 3, 1, 1, {0, 0, 1, 1}},
      {1.0f / 12, 1, 0.5f, {0.5f, 0.25f, 0, 1}},
  };
  for (const Case& c : cases) {
    const Color got = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.want.r, kEps) << c.h;
    EXPECT_NEAR(got.g, c.want.g, kEps) << c.h;
    EXPECT_NEAR(got.b, c.want.b, kEps) << c.h;
    EXPECT_EQ(got.a, 1.0f);
  }
}
