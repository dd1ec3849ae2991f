// quizshow-tool: runs one edit-time command on a scene file and writes the
// scene back, or reads and composes take file names.
//
//   quizshow-tool SvuotaFasi|SvuotaStacchetti|LeggiAncoreDalloStudio|CercaAttori|CercaTelecamere SCENE.json
//   quizshow-tool reset SCENE.json PATH:Type
//   quizshow-tool menu SCENE.json PATH:Type "Caption"   (a component's editor menu command)
//   quizshow-tool set SCENE.json PATH:Type FIELD VALUE  (a designer field, clamped to its bounds)
//   (--dry-run prints what would change and writes nothing)
//   quizshow-tool describe Type      (what the designer view shows of a component type)
//   quizshow-tool take-parse NAME
//   quizshow-tool take-compose STAGIONE EPISODIO FASE TAKE CHI
//
// Exit codes: 0 done, 1 a bad command line, a file that could not be read,
// loaded or written, an edit that would not load (or a take name that does
// not parse), 2 the command found no studio.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/tool_scene_edit.h"
#include "direction/puntata_timeline.h"
#include "direction/scene_order.h"
#include "direction/puntata_nomi_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "studio/tv_studio_controller.h"

namespace {

constexpr const char* kCommands[] = {"SvuotaFasi", "SvuotaStacchetti", "LeggiAncoreDalloStudio", "CercaAttori",
                                     "CercaTelecamere"};

int Fail(const std::string& message) {
  app::PrintLine(stderr, "quizshow-tool: " + message);
  return 1;
}

int RunCommand(const std::string& file, const std::string& command, bool dryRun) {
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  const eng::TypeInfo* type = eng::Registry::Get().Find("PuntataTimeline");
  auto* tool = type ? static_cast<direction::PuntataTimeline*>(edit.FirstListed(*type)) : nullptr;
  if (!tool) return Fail(file + ": no PuntataTimeline in the scene");
  std::string message;
  bool noStudio = false;
  // Messages go to the terminal as the command returns them; the log's copy is kept back.
  {
    eng::LogCapture quiet;
    if (command == "SvuotaFasi") message = tool->SvuotaFasi();
    else if (command == "SvuotaStacchetti") message = tool->SvuotaStacchetti();
    else if (command == "CercaAttori") message = tool->CercaAttori();
    else if (command == "CercaTelecamere") message = tool->CercaTelecamere();
    else {
      noStudio = studio::TvStudioController::Instance(tool->engine()) == nullptr;
      message = tool->LeggiAncoreDalloStudio();
    }
  }
  app::PrintLine(stdout, message);
  if (noStudio) return 2;
  return app::WriteBack(edit, dryRun);
}

// The component named "PATH:Type" in the scene; null with the error printed.
eng::Component* Target(app::EditableScene& edit, const std::string& target, const char* command) {
  const auto colon = target.rfind(':');
  if (colon == std::string::npos) {
    Fail(std::string(command) + " takes PATH:Type, got '" + target + "'");
    return nullptr;
  }
  const std::string path = target.substr(0, colon), typeName = target.substr(colon + 1);
  const eng::TypeInfo* type = eng::Registry::Get().Find(typeName);
  if (!type) {
    Fail("unknown component type '" + typeName + "'");
    return nullptr;
  }
  eng::Object* object = edit.scene().Find(path);
  if (!object) {
    Fail(edit.file().string() + ": no object '" + path + "'");
    return nullptr;
  }
  eng::Component* component = eng::FindComponent(*object, *type);
  if (!component) Fail(edit.file().string() + ": no " + typeName + " on '" + path + "'");
  return component;
}

int RunReset(const std::string& file, const std::string& target, bool dryRun) {
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  eng::Component* component = Target(edit, target, "reset");
  if (!component) return 1;
  eng::NotifyEditorReset(*component);
  return app::WriteBack(edit, dryRun);
}

int RunMenu(const std::string& file, const std::string& target, const std::string& caption, bool dryRun) {
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  eng::Component* component = Target(edit, target, "menu");
  if (!component) return 1;
  std::string error;
  const eng::MenuInfo* menu = eng::FindMenuCommand(*component->Type(), caption, error);
  if (!menu) return Fail(error);
  std::string report;
  {
    eng::LogCapture quiet;  // the command's report goes to the terminal; the log's copy is kept back
    report = menu->run(*component);
  }
  if (!report.empty()) app::PrintLine(stdout, report);
  return app::WriteBack(edit, dryRun);
}

int RunSet(const std::string& file, const std::string& target, const std::string& field, const std::string& text,
           bool dryRun) {
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  eng::Component* component = Target(edit, target, "set");
  if (!component) return 1;
  const eng::FieldSetResult r = eng::SetFieldValue(*component, field, eng::DesignerValue(text));
  if (!r.ok) return Fail(r.error);
  for (const std::string& c : r.clamped) app::PrintLine(stdout, "clamped " + c);
  return app::WriteBack(edit, dryRun);
}

int Describe(const std::string& typeName) {
  const eng::TypeInfo* type = eng::Registry::Get().Find(typeName);
  if (!type) return Fail("unknown component type '" + eng::EscapeForLog(typeName) + "'");
  std::fputs(eng::DescribeType(*type).c_str(), stdout);
  return 0;
}

// Prints every reading of `name`: a name can be both an audio and a
// motion-capture take name.
int TakeParse(const std::string& name) {
  using direction::PuntataNomiFile;
  struct Reading {
    const char* kind;
    bool (*parse)(const std::string&, PuntataNomiFile::Nome&);
  };
  const Reading readings[] = {{"audio", &PuntataNomiFile::ParseAudio},
                              {"animazione", &PuntataNomiFile::ParseAnimazione}};
  bool any = false;
  for (const Reading& r : readings) {
    PuntataNomiFile::Nome n;
    if (!r.parse(name, n)) continue;
    any = true;
    app::PrintLine(stdout, std::string(r.kind) + " stagione " + std::to_string(n.stagione) + " episodio " +
                               std::to_string(n.episodio) + " fase " + std::to_string(n.fase) + " take '" + n.take +
                               "' chi '" + n.chi + "'");
  }
  return any ? 0 : Fail("'" + name + "' is not a take name");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Runs an edit-time command of the episode tools on a scene file and writes the scene back."};
  cli.require_subcommand(1);
  cli.fallthrough();  // --dry-run may follow the command
  bool dryRun = false;
  cli.add_flag("--dry-run", dryRun, "print what would change and write nothing");

  std::string file, target;
  for (const char* name : kCommands) {
    CLI::App* sub = cli.add_subcommand(name, std::string("run PuntataTimeline.") + name + " on the scene");
    sub->add_option("scene", file, "scene file")->required();
  }
  CLI::App* reset = cli.add_subcommand("reset", "run a component's added-or-reset-in-the-editor callback");
  reset->add_option("scene", file, "scene file")->required();
  reset->add_option("target", target, "PATH:Type, the object's path and the component's type")->required();

  std::string caption;
  CLI::App* menu = cli.add_subcommand("menu", "run a component's editor menu command, named by its caption");
  menu->add_option("scene", file, "scene file")->required();
  menu->add_option("target", target, "PATH:Type, the object's path and the component's type")->required();
  menu->add_option("caption", caption, "the command's caption, as describe lists it")->required();

  std::string field, value;
  CLI::App* set = cli.add_subcommand("set", "set a designer field of a component, clamped to its bounds");
  set->add_option("scene", file, "scene file")->required();
  set->add_option("target", target, "PATH:Type, the object's path and the component's type")->required();
  set->add_option("field", field, "the field, or field.member inside a record field")->required();
  set->add_option("value", value, "the value as JSON (a bare text for a text field)")->required();

  std::string typeName;
  CLI::App* describe = cli.add_subcommand(
      "describe", "print a component type's fields (type, default, bounds, heading, tooltip), operations and menu");
  describe->add_option("type", typeName, "registered component type")->required();

  std::string take;
  CLI::App* parse = cli.add_subcommand("take-parse", "read a motion-capture or audio take file name");
  parse->add_option("name", take, "take file name")->required();
  direction::PuntataNomiFile::Nome nome;
  CLI::App* compose = cli.add_subcommand("take-compose", "compose an audio take file name");
  compose->add_option("stagione", nome.stagione)->required();
  compose->add_option("episodio", nome.episodio)->required();
  compose->add_option("fase", nome.fase)->required();
  compose->add_option("take", nome.take, "take part, empty for take 1")->required();
  compose->add_option("chi", nome.chi, "the actor")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is 0; every mistake on the command line is 1, as documented.
    return cli.exit(e) == 0 ? 0 : 1;
  }
  try {
    if (describe->parsed()) return Describe(typeName);
    if (parse->parsed()) return TakeParse(take);
    if (compose->parsed()) {
      app::PrintLine(stdout, direction::PuntataNomiFile::NomeAudio(nome));
      return 0;
    }
    if (reset->parsed()) return RunReset(file, target, dryRun);
    if (menu->parsed()) return RunMenu(file, target, caption, dryRun);
    if (set->parsed()) return RunSet(file, target, field, value, dryRun);
    for (const char* name : kCommands)
      if (cli.got_subcommand(name)) return RunCommand(file, name, dryRun);
  } catch (const app::ToolError& e) {
    return Fail(e.what());
  }
  return 1;
}
