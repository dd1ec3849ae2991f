// The monitor rig: category announcements with their fade, the drift and
// its bounces, resets, the editor's look and the editor refresh.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "monitor_support.h"

using namespace eng;
using studio_test::Monitors;
using studio_test::World;

namespace {

// Smoothstep: 0, 0.5 and 1 map to themselves, with zero slope at both ends. At a quarter of the
// fade it gives 0.156.
float Smooth(float x) { return 3 * x * x - 2 * x * x * x; }

TEST(MonitorRig, AnnouncementFadesInCentredThenDrifts) {
  World w;
  Monitors m(w, {"Benènnidos", "Puntata"});
  m.rig->durataFadeCategoria = 0.5f;
  m.Activate();
  ASSERT_TRUE(m.rig->Drifting());
  // Some drift first, so that the centring checked below has an offset to undo.
  w.Step(5);
  m.rig->CategoriaStoria();
  EXPECT_FALSE(m.rig->Drifting());
  EXPECT_TRUE(m.rig->FadeInCorso());
  for (Label* l : m.labels) {
    EXPECT_EQ(l->Text(), "Stòria");
    EXPECT_EQ(l->color.a, 0);
  }
  const Rect box = m.Box(0);  // centred in its 200 x 100 container (centre 0, 0)
  EXPECT_NEAR(box.x + box.w / 2, 0, 1e-4);
  EXPECT_NEAR(box.y + box.h / 2, 0, 1e-4);
  // Width is counted per code point at 0.55 of the font size: 6 * 11 = 66. Counting bytes would
  // give 77, as the accented letter takes two in UTF-8.
  EXPECT_NEAR(box.w, 6 * 0.55f * 20, 1e-3) << "six code points";

  // Half of the 0.5 s fade, which lasts 32 frames; the second batch of 16 ends it and sets the
  // drift going.
  w.Step(16);
  EXPECT_FLOAT_EQ(m.labels[1]->color.a, Smooth(0.5f));
  m.rig->AvviaMovimentoLabel();  // during the fade: starts nothing
  m.rig->FermaMovimentoLabel();  // and this does not stop the fade
  EXPECT_FALSE(m.rig->Drifting());
  w.Step(16);
  EXPECT_EQ(m.labels[1]->color.a, 1);
  EXPECT_FALSE(m.rig->FadeInCorso());
  EXPECT_TRUE(m.rig->Drifting());
}

TEST(MonitorRig, ASecondAnnouncementRestartsTheFadeAndZeroDurationShowsAtOnce) {
  World w;
  Monitors m(w, {"A"});
  m.rig->durataFadeCategoria = 0.5f;
  m.Activate();
  m.rig->CategoriaArti();
  w.Step(20);
  m.rig->SetCategoriaDomanda("Cultura pop");
  EXPECT_EQ(m.labels[0]->color.a, 0);
  EXPECT_EQ(m.labels[0]->Text(), "Cultura pop");
  // A full 32 frames from the second announcement. The first fade was 20 frames in, and its
  // remaining 12 play no part.
  w.Step(32);
  EXPECT_EQ(m.labels[0]->color.a, 1);

  m.rig->durataFadeCategoria = 0;
  m.rig->SetCategoriaDomanda("");  // any text, the empty one included
  // No step in between: with zero duration the call itself sets full opacity and resumes the
  // drift.
  EXPECT_EQ(m.labels[0]->color.a, 1);
  EXPECT_TRUE(m.rig->Drifting());
}

TEST(MonitorRig, DriftStaysInsideItsContainerAndTurnsAtCorners) {
  World w;
  Monitors m(w, {"Sport"});
  m.Activate();
  Random::Seed(3);
  const Rect c = m.labels[0]->object()->Parent()->GetComponent<RectTransform>()->LocalRect();
  // 400 frames are 6.25 s, or 750 units of path at speed 120. The 55-wide box has 145 units of
  // horizontal play, so it must turn several times.
  for (int i = 0; i < 400; ++i) {
    w.Step();
    const Rect b = m.Box(0);
    ASSERT_GE(b.x, c.x - 1e-3f);
    ASSERT_LE(b.Right(), c.Right() + 1e-3f);
    ASSERT_GE(b.y, c.y - 1e-3f);
    ASSERT_LE(b.Bottom(), c.Bottom() + 1e-3f);
  }
  // Past a corner: pushed flush on both axes in one frame, then away on both.
  const Rect b0 = m.Box(0);
  const Vec2 p0 = m.Rect(0)->LocalPosition();
  // Places the box 10 units beyond the left and top edges. One frame moves it about 1.33 per axis,
  // so it is still outside after that move whichever way it was heading.
  m.Rect(0)->SetLocalPosition({p0.x + (c.x - b0.x) - 10, p0.y + (c.y - b0.y) - 10});
  w.Step();
  EXPECT_NEAR(m.Box(0).x, c.x, 1e-3);
  EXPECT_NEAR(m.Box(0).y, c.y, 1e-3);
  w.Step();
  // The drift runs diagonally, so each axis gets 120 * 0.707 / 64, about 1.33 units a frame.
  const float step = 120 * std::sqrt(0.5f) / 64;
  EXPECT_NEAR(m.Box(0).x, c.x + step, 1e-3);
  EXPECT_NEAR(m.Box(0).y, c.y + step, 1e-3);
}

TEST(MonitorRig, ABoxWiderThanItsContainerIsPushedToEitherSideInTurn) {
  World w;
  Monitors m(w, {"Una scritta lunga lunga lunga"}, {60, 100});
  // Without wrapping the 29 characters stay on one line, 319 units wide in a container of 60.
  m.labels[0]->wrap = false;
  m.Activate();
  const Rect c = m.labels[0]->object()->Parent()->GetComponent<RectTransform>()->LocalRect();
  w.Step();
  const bool leftFirst = std::fabs(m.Box(0).x - c.x) < 1e-3f;
  for (int i = 0; i < 4; ++i) {
    w.Step();
    const bool left = std::fabs(m.Box(0).x - c.x) < 1e-3f;
    const bool right = std::fabs(m.Box(0).Right() - c.Right()) < 1e-3f;
    EXPECT_TRUE(left != right);
    // The sides alternate each frame: i = 0 must be opposite to the first push, i = 1 the same as
    // it, and so on.
    EXPECT_EQ(left, (i % 2 == 1) == leftFirst);
  }
}

TEST(MonitorRig, ResetRestoresAuthoredTextsOrTheDefaultAndDriftsAgain) {
  World w;
  Monitors m(w, {"Uno", "Due"});
  m.rig->muoviLabelAllAvvio = false;
  m.Activate();
  EXPECT_FALSE(m.rig->Drifting());
  m.rig->ImpostaTestoLabel("Tutti");
  // With two labels, -1 and 2 are out of range and must change nothing. The call without an index
  // writes to all labels.
  m.rig->ImpostaTestoLabel(-1, "x");
  m.rig->ImpostaTestoLabel(2, "x");
  m.rig->ImpostaTestoLabel(1, "Solo");
  EXPECT_EQ(m.labels[0]->Text(), "Tutti");
  EXPECT_EQ(m.labels[1]->Text(), "Solo");
  m.rig->labesCategoriaDomanda.pop_back();  // saved texts pair over the shorter list
  m.rig->ResetCategoriaDomanda();
  EXPECT_EQ(m.labels[0]->Text(), "Uno");
  EXPECT_EQ(m.labels[1]->Text(), "Solo");
  // A reset starts the drift even though starting it on activation was turned off above.
  EXPECT_TRUE(m.rig->Drifting());

  m.rig->defaultLabelText = "Benènnidos";
  m.rig->ResetCategoriaDomanda();
  // A default text that is not empty wins over the saved ones.
  EXPECT_EQ(m.labels[0]->Text(), "Benènnidos");

  // Disabled and enabled again: the texts saved the first time stay.
  m.rig->defaultLabelText = "";
  // Were the texts saved again on enabling, the reset would bring back this one instead of "Uno".
  m.labels[0]->SetText("Cambiato");
  m.rig->SetEnabled(false);
  m.rig->SetEnabled(true);
  m.rig->ResetCategoriaDomanda();
  EXPECT_EQ(m.labels[0]->Text(), "Uno");
}

TEST(MonitorRig, DisablingDuringAFadeStopsItSoItNeverWritesAgain) {
  World w;
  Monitors m(w, {"A"});
  m.rig->durataFadeCategoria = 0.5f;
  m.Activate();
  m.rig->CategoriaNatura();
  w.Step(8);
  m.rig->SetEnabled(false);
  // Disabling a quarter of the way in jumps to full opacity, so the caption is not left half
  // transparent.
  EXPECT_EQ(m.labels[0]->color.a, 1);
  EXPECT_FALSE(m.rig->FadeInCorso());
  w.Step(8);
  EXPECT_EQ(m.labels[0]->color.a, 1) << "no orphaned fade writes the opacity";
  m.rig->SetEnabled(true);
  m.rig->durataFadeCategoria = 1;
  m.rig->CategoriaSport();
  // The old fade would have ended after 32 frames; the new one needs 64 and is at 0.625 here, with
  // opacity about 0.68.
  w.Step(40);  // past the end of the old fade
  EXPECT_TRUE(m.rig->FadeInCorso()) << "the new fade's state is its own";
  EXPECT_LT(m.labels[0]->color.a, 1);
}

TEST(MonitorRig, InTheEditorAnnouncementsShowAtOnceAndCamerasRefreshFiveTimesASecond) {
  World w(Engine::Mode::Edit);
  Monitors m(w, {"Uno", "Due", "Tre"});
  m.rig->defaultLabelText = "Predefinito";
  // Two ways for a camera to miss the refresh: its object is inactive, or it has no texture to
  // render into.
  m.cameras[1]->object()->SetActive(false);
  m.cameras[2]->targetTexture = nullptr;
  m.Activate();
  EXPECT_EQ(m.labels[0]->Text(), "Uno") << "the default text goes on only in play or on reset";
  m.rig->CategoriaChimica();
  EXPECT_EQ(m.labels[0]->Text(), "Chìmica");
  EXPECT_EQ(m.labels[0]->color.a, 1);
  EXPECT_FALSE(m.rig->Drifting());
  m.rig->ResetCategoriaDomanda();
  EXPECT_EQ(m.labels[2]->Text(), "Predefinito");
  EXPECT_FALSE(m.rig->Drifting());

  w.Step();  // the first late pass refreshes at once
  EXPECT_EQ(m.textures[0]->RenderCount(), 1u);
  EXPECT_TRUE(m.textures[0]->IsCreated());
  w.Step(63);  // 1 s in all
  // A fifth of a second is 12.8 frames, so the refreshes fall on frames 1, 14, 27, 40 and 53.
  EXPECT_EQ(m.textures[0]->RenderCount(), 5u);
  EXPECT_EQ(m.textures[1]->RenderCount(), 0u) << "an inactive camera is skipped";
  EXPECT_EQ(m.textures[2]->RenderCount(), 0u);
}

}  // namespace
