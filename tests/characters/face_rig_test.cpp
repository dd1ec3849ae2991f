/*
 * Checks the helpers the face components share: shortening and comparing shape names, comparing
 * weights, and binding shapes to meshes. The name and number helpers are tested with tables, the
 * binding through the blink and eye copy components on a real character.
 */
#include <gtest/gtest.h>

#include <limits>

#include "characters/character_auto_blink.h"
#include "characters/character_eye_copy.h"
#include "characters/face_rig.h"
#include "face_test_support.h"

using namespace face_test;

TEST(FaceRig, ShortNamesAndApproximateEquality) {
  const struct {
    const char* name;
    const char* shortName;
  } names[] = {{"Mouth_Open", "Mouth_Open"}, {"CC_Base_Body.Mouth_Open", "Mouth_Open"}, {"a.b:c.V_Open", "V_Open"},
               {"Body:", ""}, {"", ""}};
  // What counts is the text after the last '.' or ':', so "a.b:c.V_Open" gives V_Open and "Body:"
  // gives nothing.
  for (auto& n : names) EXPECT_EQ(characters::ShapeName(n.name), n.shortName) << n.name;
  EXPECT_EQ(characters::ShapeNameOrEmpty("   "), "");
  EXPECT_TRUE(characters::Approximately(0, 0));
  EXPECT_TRUE(characters::Approximately(100, 100.00001f));
  EXPECT_FALSE(characters::Approximately(100, 100.001f));
  EXPECT_FALSE(characters::Approximately(0, 1e-30f));
  EXPECT_TRUE(characters::Approximately(0, std::numeric_limits<float>::denorm_min()));
}

TEST(FaceRig, BlankNamesAndAsciiCaseFolding) {
  const struct {
    const char* text;
    bool blank;
  } blanks[] = {{"", true}, {" \t\n\v\f\r", true}, {" x ", false}, {"\x85", false}, {"_", false}};
  for (auto& b : blanks) EXPECT_EQ(characters::IsBlank(b.text), b.blank) << b.text;
  // The signs @ [ ` { sit right beside the letter ranges and differ by 32 as upper and lower case
  // do, so folding that merely flips that bit would wrongly match "@" with "`". Bytes beyond ASCII
  // are not folded at all.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } pairs[] = {{"Mouth_Open", "mOUTH_oPEN", true}, {"V_Open", "V_Ope", false}, {"[@`{", "[@`{", true},
               {"@", "`", false}, {"[", "{", false}, {"\xC3\x80", "\xC3\xA0", false}};
  characters::ShapeNameSet set{"Mouth_Open", "[@`{"};
  for (auto& p : pairs) {
    EXPECT_EQ(characters::EqualsIgnoreCase(p.a, p.b), p.equal) << p.a << " / " << p.b;
    if (p.equal) {
      // Names that compare equal must hash alike, or the set would look in the wrong bucket and
      // miss them.
      EXPECT_EQ(characters::IgnoreCaseHash{}(p.a), characters::IgnoreCaseHash{}(p.b)) << p.a;
      EXPECT_TRUE(set.contains(std::string_view(p.b))) << p.b;
    }
  }
}

TEST(FaceRig, MeshesUnderInactiveChildrenBindAndARepeatedMeshBindsOnce) {
  World w;
  eng::Object* ch = w.Character({"Eye_Blink_L", "eyeLookInLeft", "eyeLookOutRight"});
  ch->Find("Face")->SetActive(false);
  auto* blink = ch->AddComponent<characters::CharacterAutoBlink>();
  blink->RefreshBindings();
  EXPECT_EQ(blink->ControlledShapeCount(), 1);
  auto* mesh = MeshOf(ch);
  // The same mesh twice and a null entry: the blink counts its one shape once and passes over the
  // null.
  blink->renderers = {eng::Ref<eng::SkinnedMesh>(mesh), eng::Ref<eng::SkinnedMesh>(mesh), nullptr};
  blink->RefreshBindings();
  EXPECT_EQ(blink->ControlledShapeCount(), 1);
  auto* eyes = ch->AddComponent<characters::CharacterEyeCopy>();
  eyes->renderers = blink->renderers;
  eyes->Aggiorna();
  // The mesh has one pair, eyeLookInLeft with eyeLookOutRight, counted once for each of its two
  // entries.
  EXPECT_EQ(eyes->CoppieBlendshape(), 2);  // the eye copy takes a repeated mesh again
}
