// quizshow-tool: runs one edit-time command on a scene file and writes the
// scene back, or reads and composes take file names.
//
//   quizshow-tool SvuotaFasi|SvuotaStacchetti|LeggiAncoreDalloStudio|CercaAttori|CercaTelecamere SCENE.json
//   quizshow-tool reset SCENE.json PATH:Type
//   (--dry-run prints what would change and writes nothing)
//   quizshow-tool describe Type      (what the designer view shows of a component type)
//   quizshow-tool take-parse NAME
//   quizshow-tool take-compose STAGIONE EPISODIO FASE TAKE CHI
//
// Exit codes: 0 done, 1 a file could not be read, loaded or written (or a
// take name does not parse), 2 the command found no studio.
#include <cstdio>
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
  std::fprintf(stderr, "quizshow-tool: %s\n", message.c_str());
  return 1;
}

// Writes the scene back (or says what would change); 0 when done.
int Finish(app::EditableScene& edit, bool dryRun) {
  const std::vector<std::string> changes = edit.Apply();
  if (dryRun) {
    for (const std::string& c : changes) std::printf("%s\n", c.c_str());
    if (changes.empty()) std::printf("%s: nothing would change\n", edit.file().c_str());
    return 0;
  }
  if (changes.empty()) return 0;  // the file stays byte for byte as it was
  edit.Save();
  std::printf("%s: %zu change(s) written\n", edit.file().c_str(), changes.size());
  return 0;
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
  std::printf("%s\n", message.c_str());
  if (noStudio) return 2;
  return Finish(edit, dryRun);
}

int RunReset(const std::string& file, const std::string& target, bool dryRun) {
  const auto colon = target.rfind(':');
  if (colon == std::string::npos) return Fail("reset takes PATH:Type, got '" + target + "'");
  const std::string path = target.substr(0, colon), typeName = target.substr(colon + 1);
  const eng::TypeInfo* type = eng::Registry::Get().Find(typeName);
  if (!type) return Fail("unknown component type '" + typeName + "'");
  eng::Engine engine(eng::Engine::Mode::Edit);
  app::EditableScene edit(engine, file);
  eng::Object* object = edit.scene().Find(path);
  if (!object) return Fail(file + ": no object '" + path + "'");
  eng::Component* component = eng::FindComponent(*object, *type);
  if (!component) return Fail(file + ": no " + typeName + " on '" + path + "'");
  eng::NotifyEditorReset(*component);
  return Finish(edit, dryRun);
}

int Describe(const std::string& typeName) {
  const eng::TypeInfo* type = eng::Registry::Get().Find(typeName);
  if (!type) return Fail("unknown component type '" + eng::EscapeForLog(typeName) + "'");
  std::fputs(eng::DescribeType(*type).c_str(), stdout);
  return 0;
}

int TakeParse(const std::string& name) {
  direction::PuntataNomiFile::Nome n;
  const bool audio = direction::PuntataNomiFile::ParseAudio(name, n);
  if (!audio && !direction::PuntataNomiFile::ParseAnimazione(name, n))
    return Fail("'" + eng::EscapeForLog(name) + "' is not a take name");
  std::printf("%s stagione %d episodio %d fase %d take '%s' chi '%s'\n", audio ? "audio" : "animazione", n.stagione,
              n.episodio, n.fase, eng::EscapeForLog(n.take).c_str(), eng::EscapeForLog(n.chi).c_str());
  return 0;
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

  CLI11_PARSE(cli, argc, argv);
  try {
    if (describe->parsed()) return Describe(typeName);
    if (parse->parsed()) return TakeParse(take);
    if (compose->parsed()) {
      std::printf("%s\n", direction::PuntataNomiFile::NomeAudio(nome).c_str());
      return 0;
    }
    if (reset->parsed()) return RunReset(file, target, dryRun);
    for (const char* name : kCommands)
      if (cli.got_subcommand(name)) return RunCommand(file, name, dryRun);
  } catch (const app::ToolError& e) {
    return Fail(e.what());
  }
  return 1;
}
