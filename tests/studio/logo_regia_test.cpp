// The command bridge: its thirty-six commands against a real sign and rig,
// and the lookups with their warnings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "monitor_support.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/logo_regia_controller.h"
#include "studio/tv_studio_controller.h"

using namespace eng;
using studio::LogoLedController;
using studio::LogoRegiaController;
using studio::TalvorinMonitorCanvasRig;
using studio::TvStudioController;
using studio_test::EmissiveMaterial;
using studio_test::Monitors;
using studio_test::World;

namespace {

// The tests compare the whole message, prefix and accents included, so a change of wording in the
// bridge has to be made here too.
const char* kNoSign = "[LogoRegia] Nessun LogoLedController trovato nel TvStudioController: il logo non verrà comandato.";
const char* kNoRig = "[LogoRegia] Nessun TalvorinMonitorCanvasRig trovato: i monitor non verranno comandati.";

// A studio root with a sign of three letters (the last an exclamation mark)
// and, outside the root, a monitor rig with one caption; the bridge on its
// own object, past its first frame.
struct Studio {
  // The sign and the rig are active before the bridge is, and the closing step runs the bridge's
  // first frame, in which it warns about targets it cannot find. The letters sort as A, B,
  // Esclamativo, so index 2 is the mark.
  Studio() {
    Object* s = w.Make("Studio");
    s->AddComponent<TvStudioController>();
    Object* logo = w.Make("Logo", s);
    sign = logo->AddComponent<LogoLedController>();
    for (const char* n : {"A_Colore", "B_Colore", "Esclamativo_Colore"})
      w.MakeRenderer(n, logo, EmissiveMaterial({1, 1, 1, 1}));
    // 1.5 differs from the starting level of 1 and from the effect level of 3, so a check can tell
    // which of them a command used. Both lengths of 0.25 s are 16 frames.
    sign->defaultIntensity = 1.5f;
    sign->fadeTime = 0.25f;
    sign->flickerTime = 0.25f;
    s->SetActive(true);
    logo->SetActive(true);
    monitors.rig->durataFadeCategoria = 0.25f;
    monitors.Activate();
    bridge = w.Make("Regia")->AddComponent<LogoRegiaController>();
    bridge->object()->SetActive(true);
    w.Step();
  }
  float L(int i) const { return sign->GetIntensity(i); }
  // Members are initialised in the order they are declared: monitors needs w, and rig is read from
  // monitors. All of them are ready before the constructor's body runs.
  World w;
  LogoLedController* sign;
  Monitors monitors{w, {"Autore"}};
  TalvorinMonitorCanvasRig* rig = monitors.rig;
  LogoRegiaController* bridge;
};

// One command called by name. The optional before step puts the studio in a state where the
// command makes a visible difference, and holds is checked after the given number of frames.
struct Command {
  const char* name;
  Arg arg;
  std::function<void(Studio&)> before;  // may be empty
  int frames;                           // stepped after the command
  std::function<bool(Studio&)> holds;
};

bool All(Studio& s, float v) { return s.L(0) == v && s.L(1) == v && s.L(2) == v; }
// The closure keeps the bare pointer, so the text must outlive it; the table passes string
// literals, which last for the whole program.
std::function<bool(Studio&)> Caption(const char* text) {
  return [text](Studio& s) { return s.monitors.labels[0]->Text() == text; };
}
void Dark(Studio& s) { s.sign->SetAllIntensity(0); }

TEST(LogoRegia, ThirtySixCommandsReachTheSignAndTheRig) {
  // With 0 frames the effect must be there when the call returns. Fades get 16 frames, their full
  // 0.25 s. Flickers get 24: 16 for their length and 8 for a last wait that runs over. Commands
  // for one letter also check that letter 0 keeps its level.
  const Command commands[] = {
      {"TurnOnAll", {}, Dark, 0, [](Studio& s) { return All(s, 1.5f); }},
      {"TurnOffAll", {}, {}, 0, [](Studio& s) { return All(s, 0); }},
      {"FadeInAll", {}, Dark, 16, [](Studio& s) { return All(s, 1.5f); }},
      {"FadeOutAll", {}, {}, 16, [](Studio& s) { return All(s, 0); }},
      {"FlickerAll", {}, Dark, 24, [](Studio& s) { return All(s, 1.5f); }},
      {"PlayExclamationBlink", {}, {}, 1, [](Studio& s) { return s.sign->ExclamationRunning() && s.L(2) == 0; }},
      {"PlayOneByOne", {}, {}, 0, [](Studio& s) { return s.sign->SignEffectRunning() && s.L(0) == 3 && s.L(1) == 0; }},
      {"PlayRunningLight", {}, {}, 0, [](Studio& s) { return s.sign->SignEffectRunning() && s.L(0) == 3; }},
      {"StopAllEffects", {}, [](Studio& s) { s.sign->PlayRunningLight(); }, 0,
       [](Studio& s) { return !s.sign->SignEffectRunning() && All(s, 1.5f); }},
      {"TurnOn", 1, Dark, 0, [](Studio& s) { return s.L(0) == 0 && s.L(1) == 1.5f; }},
      {"TurnOff", 1, {}, 0, [](Studio& s) { return s.L(0) == 1 && s.L(1) == 0; }},
      {"FadeIn", 1, Dark, 16, [](Studio& s) { return s.L(0) == 0 && s.L(1) == 1.5f; }},
      {"FadeOut", 1, {}, 16, [](Studio& s) { return s.L(0) == 1 && s.L(1) == 0; }},
      {"Flicker", 1, Dark, 24, [](Studio& s) { return s.L(0) == 0 && s.L(1) == 1.5f; }},
      {"SetMaster", -3.0f, {}, 0, [](Studio& s) { return s.sign->masterIntensity == 0; }},
      {"SetAllIntensity", 0.75f, {}, 0, [](Studio& s) { return All(s, 0.75f); }},
      {"Chase", 0.0f, {}, 0, [](Studio& s) { return s.sign->SignEffectRunning(); }},
      {"MonitorSetCategoriaDomanda", std::string("Quiz"), {}, 0,
       [](Studio& s) { return s.monitors.labels[0]->Text() == "Quiz" && s.rig->FadeInCorso(); }},
      {"MonitorImpostaTestoLabel", std::string("Ciao"), {}, 0, Caption("Ciao")},
      {"MonitorResetCategoriaDomanda", {}, [](Studio& s) { s.rig->CategoriaArti(); }, 0,
       [](Studio& s) { return s.monitors.labels[0]->Text() == "Autore" && s.rig->Drifting(); }},
      {"MonitorAvviaMovimentoLabel", {}, [](Studio& s) { s.rig->FermaMovimentoLabel(); }, 0,
       [](Studio& s) { return s.rig->Drifting(); }},
      {"MonitorFermaMovimentoLabel", {}, {}, 0, [](Studio& s) { return !s.rig->Drifting(); }},
      {"MonitorCategoriaGeografia", {}, {}, 0, Caption("Geografia")},
      {"MonitorCategoriaStoria", {}, {}, 0, Caption("Stòria")},
      {"MonitorCategoriaArti", {}, {}, 0, Caption("Arti")},
      {"MonitorCategoriaLiteradura", {}, {}, 0, Caption("Literadura")},
      {"MonitorCategoriaCinema", {}, {}, 0, Caption("Cìnema")},
      {"MonitorCategoriaMusica", {}, {}, 0, Caption("Mùsica")},
      {"MonitorCategoriaCorpus", {}, {}, 0, Caption("Corpus")},
      {"MonitorCategoriaNatura", {}, {}, 0, Caption("Natura")},
      {"MonitorCategoriaChimica", {}, {}, 0, Caption("Chìmica")},
      {"MonitorCategoriaAstronomia", {}, {}, 0, Caption("Astrònomia")},
      {"MonitorCategoriaScientzia", {}, {}, 0, Caption("Scièntzia")},
      {"MonitorCategoriaMesuaras", {}, {}, 0, Caption("Mesuaras")},
      {"MonitorCategoriaSport", {}, {}, 0, Caption("Sport")},
      {"MonitorCategoriaCulturaPop", {}, {}, 0, Caption("Cultura pop")},
  };
  // A row added or removed without changing this count stops the build.
  static_assert(std::size(commands) == 36);
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    // The capture starts before the studio is built, so the empty warning list at the end also
    // covers the bridge's first frame.
    LogCapture log;
    Studio s;
    if (c.before) c.before(s);
    // The call goes through the reflected operation name, so the string and the kind of argument
    // must match what the bridge registers. A failed call ends the whole test, not just this row.
    ASSERT_TRUE(CallOperation(*s.bridge, c.name, c.arg));
    s.w.Step(c.frames);
    EXPECT_TRUE(c.holds(s));
    EXPECT_TRUE(log.Warnings().empty());
  }
}

TEST(LogoRegia, MissingTargetsWarnAtStartAndAtEachCommand) {
  LogCapture log;
  World w;
  auto* bridge = w.Make("Regia")->AddComponent<LogoRegiaController>();
  bridge->object()->SetActive(true);
  // The first frame looks for both targets and warns once for each, the sign before the rig, with
  // the bridge's object name as context.
  w.Step();
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{kNoSign, kNoRig}));
  EXPECT_EQ(log.Entries().front().context, "Regia");
  log.Clear();
  bridge->TurnOnAll();
  // Without a sign the index plays no part, so 99 gives the same warning as a valid one. Repeated
  // warnings are not merged: two sign commands give two.
  bridge->TurnOn(99);
  bridge->MonitorCategoriaSport();
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{kNoSign, kNoSign, kNoRig}));

  // A studio that appears later is found by the next command.
  log.Clear();
  Object* s = w.Make("Studio");
  s->AddComponent<TvStudioController>();
  Object* logo = w.Make("Logo", s);
  auto* sign = logo->AddComponent<LogoLedController>();
  w.MakeRenderer("A_Colore", logo, EmissiveMaterial({1, 1, 1, 1}));
  s->SetActive(true);
  logo->SetActive(true);
  // No frame runs after the studio is activated, so the command itself must do the lookup and then
  // reach the sign it has found.
  bridge->SetMaster(2);
  EXPECT_EQ(sign->masterIntensity, 2);
  bridge->MonitorCategoriaSport();  // the rig is still missing: its warning alone
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{kNoRig});

  // The sign destroyed: looked up again (and missed) by the next sign command.
  log.Clear();
  // Just the component is destroyed and its object stays, so the bridge must notice that the sign
  // it had found is gone and not use it.
  Destroy(sign);
  w.Step();
  bridge->TurnOff(0);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{kNoSign});
}

TEST(LogoRegia, BadIndicesAreTheSignsToIgnore) {
  LogCapture log;
  Studio s;
  // The bridge passes the index on as it is, and the sign drops it. A bad index is not a missing
  // target, so nothing is logged.
  s.bridge->TurnOn(99);
  s.bridge->FadeOut(-1);
  // 20 frames are more than the 16 of a fade, so a fade that had reached a real letter would have
  // moved it away from 1.
  s.w.Step(20);
  EXPECT_TRUE(All(s, 1));
  EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
