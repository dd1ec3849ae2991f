/*
 * Takes console lines from raw text to logged result. The parse table gives lines to
 * ParseConsoleCommand and compares the split command or the error. ConsoleRun sets up two probes,
 * one on an inactive object, and RunConsoleCommand calls operations on them; a probe's list of
 * calls shows what really ran, beside the returned message and the captured log. The last test
 * drives a Console with events, keys and text, ending at the same lamp probe.
 */
#include "engine/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

using namespace eng;

namespace {

// Records the calls the console makes.
class ConsoleProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping"); }
  void SetLevel(int v) { calls.push_back("int " + std::to_string(v)); }
  void SetLevelText(std::string s) { calls.push_back("text " + s); }
  // std::to_string prints a float with six decimals, so -0.25 is recorded as "float -0.250000".
  void Gain(float v) { calls.push_back("float " + std::to_string(v)); }
  void Light(bool on) { calls.push_back(on ? "on" : "off"); }
  void Say(std::string s) { calls.push_back("say " + s); }
  void Aim(Object* o) { calls.push_back("aim " + (o ? o->name : std::string("null"))); }
};

}  // namespace

// The string in Op is the name typed on the console and need not match the method: "Level 7" ends
// in SetLevel(7) and records "int 7". The parameter type decides how the argument is read and
// which word a refusal shows.
QS_COMPONENT(ConsoleProbe, "ConsoleProbe") {
  t.Op("Ping", &ConsoleProbe::Ping)
      .Op("Level", &ConsoleProbe::SetLevel)
      .Op("Gain", &ConsoleProbe::Gain)
      .Op("Light", &ConsoleProbe::Light)
      .Op("Say", &ConsoleProbe::Say)
      .Op("Aim", &ConsoleProbe::Aim);
}

TEST(ConsoleParse, GoodAndBadLines) {
  const std::string usage = "expected Type.Operation [argument] or Path/To/Object:Type.Operation [argument]";
  struct Case {
    std::string line;
    // Empty along with an empty error means a blank line, which is no mistake; empty with an error
    // text means a malformed or overlong line.
    std::optional<ConsoleCommand> command;
    std::string error;
  };
  // Initializers run path, type, operation, argument. A missing argument (nullopt) differs from an
  // empty one, written as a pair of quotes. The path ends at the last colon before the type: "Ver.
  // 2/A:B:Tipo.Op 3" gives path "Ver. 2/A:B", while in "Tipo.Op a:b.c" the colon belongs to the
  // argument and the path stays empty.
  const std::vector<Case> cases = {
      {"TvStudio.Accendi", ConsoleCommand{"", "TvStudio", "Accendi", std::nullopt}, ""},
      {"  Luce.Intensita   0.5  ", ConsoleCommand{"", "Luce", "Intensita", "0.5"}, ""},
      {"Cartello.Scrivi \"  due parole \"", ConsoleCommand{"", "Cartello", "Scrivi", "  due parole "}, ""},
      {"Cartello.Scrivi una frase intera", ConsoleCommand{"", "Cartello", "Scrivi", "una frase intera"}, ""},
      {"Studio/Luci/Faro 1:Faro.Accendi", ConsoleCommand{"Studio/Luci/Faro 1", "Faro", "Accendi", std::nullopt}, ""},
      {"Ver. 2/A:B:Tipo.Op 3", ConsoleCommand{"Ver. 2/A:B", "Tipo", "Op", "3"}, ""},
      {"Tipo.Op a:b.c", ConsoleCommand{"", "Tipo", "Op", "a:b.c"}, ""},
      {"Tipo.Op\t\"\"", ConsoleCommand{"", "Tipo", "Op", ""}, ""},
      {"", std::nullopt, ""},
      {"   \t ", std::nullopt, ""},
      {"Tipo", std::nullopt, usage},
      {"Tipo.", std::nullopt, usage},
      {".Op", std::nullopt, usage},
      {"Tipo.Op.Altro", std::nullopt, usage},
      {"1Tipo.Op", std::nullopt, usage},
      {":Tipo.Op", std::nullopt, usage},
      {"Oggetto:", std::nullopt, usage},
      {"Oggetto:Tipo", std::nullopt, usage},
      {"Tipo.Op(3)", std::nullopt, usage},
      {std::string(kMaxConsoleLine + 1, 'a'), std::nullopt, "the line is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    const ConsoleParse p = ParseConsoleCommand(c.line);
    EXPECT_EQ(p.command, c.command) << c.line;
    EXPECT_EQ(p.error, c.error) << c.line;
  }
}

namespace {

// Members are built in declaration order, so the engine comes first and objects precede their
// probes. Hidden is created before Rig, so a search that took the first match would pick the wrong
// probe.
class ConsoleRun : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Console");
  Object* hidden = scene.CreateRoot("Hidden");
  Object* rig = scene.CreateRoot("Rig");
  Object* lamp = rig->CreateChild("Lamp 1");
  ConsoleProbe* hiddenProbe = hidden->AddComponent<ConsoleProbe>();
  ConsoleProbe* lampProbe = lamp->AddComponent<ConsoleProbe>();
  LogCapture log;

  void SetUp() override { hidden->SetActive(false); }
};

}  // namespace

TEST_F(ConsoleRun, CallsTheOperationAndSaysWhatHappened) {
  struct Case {
    std::string line;
    bool ok;
    std::string message;
    std::string call;  // the call recorded on the lamp's probe, if any
  };
  // A path names the very object: the probe sits on Lamp 1, so "Rig:" fails although its child has
  // one. Arguments must fit whole: 3.5 is not cut to 3, 99999999999 is past a 32-bit int, and nan
  // is refused as a float. Messages quote text but not numbers or objects.
  const std::vector<Case> cases = {
      {"ConsoleProbe.Ping", true, "called ConsoleProbe.Ping() on Rig/Lamp 1", "ping"},
      {"ConsoleProbe.Level 7", true, "called ConsoleProbe.Level(7) on Rig/Lamp 1", "int 7"},
      {"ConsoleProbe.Gain -0.25", true, "called ConsoleProbe.Gain(-0.25) on Rig/Lamp 1", "float -0.250000"},
      {"ConsoleProbe.Light true", true, "called ConsoleProbe.Light(true) on Rig/Lamp 1", "on"},
      {"ConsoleProbe.Say Bene arrivati", true, "called ConsoleProbe.Say(\"Bene arrivati\") on Rig/Lamp 1",
       "say Bene arrivati"},
      {"ConsoleProbe.Aim Hidden", true, "called ConsoleProbe.Aim(Hidden) on Rig/Lamp 1", "aim Hidden"},
      {"Rig/Lamp 1:ConsoleProbe.Ping", true, "called ConsoleProbe.Ping() on Rig/Lamp 1", "ping"},
      {"Nessuno.Ping", false, "unknown type \"Nessuno\"", ""},
      {"ConsoleProbe.Vola", false, "ConsoleProbe has no operation \"Vola\"", ""},
      {"ConsoleProbe.Ping 3", false, "ConsoleProbe.Ping takes no argument", ""},
      {"ConsoleProbe.Level", false, "ConsoleProbe.Level needs an argument (int)", ""},
      {"ConsoleProbe.Level sette", false, "ConsoleProbe.Level takes int, not \"sette\"", ""},
      {"ConsoleProbe.Level 3.5", false, "ConsoleProbe.Level takes int, not \"3.5\"", ""},
      {"ConsoleProbe.Level 99999999999", false, "ConsoleProbe.Level takes int, not \"99999999999\"", ""},
      {"ConsoleProbe.Gain nan", false, "ConsoleProbe.Gain takes float, not \"nan\"", ""},
      {"ConsoleProbe.Light si", false, "ConsoleProbe.Light takes bool, not \"si\"", ""},
      {"ConsoleProbe.Aim Nowhere", false, "ConsoleProbe.Aim takes object, not \"Nowhere\"", ""},
      {"Rig/Nope:ConsoleProbe.Ping", false, "no object \"Rig/Nope\" in the loaded scenes", ""},
      {"Rig:ConsoleProbe.Ping", false, "\"Rig\" has no ConsoleProbe", ""},
      {"non è un comando", false,
       "expected Type.Operation [argument] or Path/To/Object:Type.Operation [argument]", ""},
  };
  for (const Case& c : cases) {
    lampProbe->calls.clear();
    log.Clear();
    const ConsoleResult r = RunConsoleCommand(engine, c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(r.message, c.message) << c.line;
    // An empty call expects an empty list, so a refused line must not reach the lamp's probe.
    EXPECT_EQ(lampProbe->calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << c.line;
    // Ends the test when the count is off, since the next lines read entry 0.
    ASSERT_EQ(log.Entries().size(), 1u) << c.line;
    EXPECT_EQ(log.Entries()[0].level, c.ok ? LogLevel::Info : LogLevel::Warning) << c.line;
    EXPECT_EQ(log.Entries()[0].message, "console: " + c.message) << c.line;
  }
  EXPECT_TRUE(hiddenProbe->calls.empty()) << "an active component is chosen before an inactive one found first";
  EXPECT_EQ(RunConsoleCommand(engine, "  ").message, "");
  // The log was last cleared before the final table line, so the one entry allowed here is that
  // line's.
  EXPECT_TRUE(log.Entries().size() <= 1u) << "a blank line runs and logs nothing";
}

TEST_F(ConsoleRun, FallsBackToAnInactiveComponentAndReportsAMissingOne) {
  Destroy(lamp);
  // A frame passes after Destroy before the console searches again; lampProbe is not read past
  // this point.
  engine.Step(1.0f / 64);
  EXPECT_TRUE(RunConsoleCommand(engine, "ConsoleProbe.Ping").ok);
  EXPECT_EQ(hiddenProbe->calls, std::vector<std::string>{"ping"}) << "inactive, but the only one";
  Destroy(hidden);
  engine.Step(1.0f / 64);
  // The type is still registered, so the message speaks of a missing component and not of an
  // unknown type.
  EXPECT_EQ(RunConsoleCommand(engine, "ConsoleProbe.Ping").message, "no ConsoleProbe in the loaded scenes");
}

TEST_F(ConsoleRun, TheConsoleLineTypesRunsAndKeepsItsOutput) {
  Console console;
  EXPECT_FALSE(console.Handle(InputEvent::Typed("a"), engine)) << "closed, it takes nothing";
  EXPECT_TRUE(console.Handle(InputEvent::Pressed(Key::F1), engine));
  EXPECT_TRUE(console.IsOpen());
  EXPECT_FALSE(console.Handle(InputEvent::Down({1, 1}), engine)) << "the pointer still reaches the game";
  const uint64_t v0 = console.version();
  console.Type("ConsoleProbe.Sayx");
  console.Press(Key::Backspace, engine);
  console.Type(" caffè\x01");  // control characters are dropped
  EXPECT_EQ(console.Line(), "ConsoleProbe.Say caffè");
  // The è takes two bytes in UTF-8; removing just one would leave a broken sequence at the end of
  // the line.
  console.Press(Key::Backspace, engine);
  EXPECT_EQ(console.Line(), "ConsoleProbe.Say caff") << "Backspace removes a whole character";
  console.Press(Key::Enter, engine);
  EXPECT_EQ(console.Line(), "");
  EXPECT_EQ(lampProbe->calls, std::vector<std::string>{"say caff"});
  ASSERT_EQ(console.Output().size(), 2u);
  EXPECT_EQ(console.Output()[0], "> ConsoleProbe.Say caff");
  EXPECT_EQ(console.Output()[1], "called ConsoleProbe.Say(\"caff\") on Rig/Lamp 1");
  console.Press(Key::Enter, engine);
  EXPECT_EQ(console.Output().size(), 2u) << "an empty line prints nothing";
  EXPECT_GT(console.version(), v0);
  // Two lines are already there and each round enters one more command, so this many rounds must
  // pass the limit.
  for (size_t i = 0; i < Console::kMaxOutputLines; ++i) {
    console.Type("x");
    console.Press(Key::Enter, engine);
  }
  EXPECT_EQ(console.Output().size(), Console::kMaxOutputLines) << "old lines go";
  console.Press(Key::Escape, engine);
  EXPECT_FALSE(console.IsOpen());
}
