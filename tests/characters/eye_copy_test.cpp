/*
 * Checks the copying of one eye's look onto the other. Partner maps a left shape name to its right
 * counterpart, and the component uses such pairs in either direction, along with the rotation of
 * the two eye objects, on each step.
 */
#include <gtest/gtest.h>

#include "characters/character_eye_copy.h"
#include "face_test_support.h"

using namespace face_test;
using characters::CharacterEyeCopy;

TEST(CharacterEyeCopy, PartnersInTheThreeNamingFamilies) {
  const struct {
    const char* left;
    const char* right;
  } cases[] = {
      {"Left_Eyeball_Look_Up", "Right_Eyeball_Look_Up"},
      {"Eye_L_Look_L", "Eye_R_Look_L"},  // the rest is carried over, even when it names a side
      {"eyeLookInLeft", "eyeLookOutRight"},
      {"eyeLookOutLeft", "eyeLookInRight"},
      {"eyeLookUpLeft", "eyeLookUpRight"},
      {"eyelookinleft", ""},  // letter case counts
      {"Right_Eyeball_Look_Up", ""},
      {"Mouth_Open", ""},
  };
  // In the eyeLook family In and Out swap, because both eyes turning the same way means one turns
  // inwards and the other outwards. A name that is not a left one gives an empty string.
  for (auto& c : cases) EXPECT_EQ(CharacterEyeCopy::Partner(c.left), c.right) << c.left;
}

TEST(CharacterEyeCopy, CopiesTheGoodSideOntoTheOther) {
  World w;
  eng::Object* ch = w.Character({"eyeLookInLeft", "eyeLookOutLeft", "eyeLookInRight", "eyeLookOutRight",
                                 "head.Eye_L_Look_Down", "Eye_R_Look_Down", "Left_Eyeball_Look_Up"});
  eng::Object* l = ch->CreateChild("OcchioSx");
  eng::Object* r = ch->CreateChild("OcchioDx");
  auto* copy = ch->AddComponent<CharacterEyeCopy>();
  copy->occhioSinistro = eng::Ref<eng::Object>(l);
  copy->occhioDestro = eng::Ref<eng::Object>(r);
  SetWeight(ch, "eyeLookInLeft", 30);
  SetWeight(ch, "eyeLookOutLeft", 10);
  SetWeight(ch, "head.Eye_L_Look_Down", 25);
  l->transform.SetLocalEulerAngles({5, 12, 0});
  w.Step();
  // Two eyeLook pairs and one Eye_L/Eye_R pair, the last found although only its left name has a
  // mesh prefix.
  EXPECT_EQ(copy->CoppieBlendshape(), 3);  // the scheme-1 left shape has no partner
  EXPECT_FLOAT_EQ(Weight(ch, "eyeLookOutRight"), 30);
  EXPECT_FLOAT_EQ(Weight(ch, "eyeLookInRight"), 10);
  EXPECT_FLOAT_EQ(Weight(ch, "Eye_R_Look_Down"), 25);
  EXPECT_LT(eng::Quat::Angle(r->transform.localRotation(), eng::Quat::Euler({5, 12, 0})), 1e-3f);

  // With the right eye as source the same pairs run backwards: 70 on eyeLookOutRight arrives at
  // eyeLookInLeft.
  copy->sorgente = CharacterEyeCopy::Occhio::Destro;
  copy->copiaRotazione = false;
  SetWeight(ch, "eyeLookOutRight", 70);
  r->transform.SetLocalEulerAngles({0, -3, 0});
  w.Step();
  EXPECT_FLOAT_EQ(Weight(ch, "eyeLookInLeft"), 70);
  EXPECT_LT(eng::Quat::Angle(l->transform.localRotation(), eng::Quat::Euler({5, 12, 0})), 1e-3f);  // rotation not copied
}
