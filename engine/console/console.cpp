/*
 * Runs typed lines against the components of the loaded scenes. RunConsoleCommand first tries the
 * console's own words, then parses the line as an operation call, looks up the type and its
 * overloads, converts the argument, finds the target component and calls it. The steps report
 * through Ok and Fail, which log the message and return it. Console sits on top: Handle routes
 * input events to Type and Press, Enter runs the line and prints the result, and each visible
 * change raises the version.
 */
#include "engine/console/console.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/utf8.h"

namespace eng {

namespace {

constexpr const char* kUsage = "expected Type.Operation [argument] or Path/To/Object:Type.Operation [argument]";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdent(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The result is a view into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// An identifier at `at`; its end, or npos.
size_t Ident(std::string_view s, size_t at) {
  // A digit cannot start an identifier, so "2D.Run" is refused at its first character.
  if (at >= s.size() || !IsIdentStart(s[at])) return std::string_view::npos;
  while (at < s.size() && IsIdent(s[at])) ++at;
  return at;
}

// "Type.Operation" at `at`, followed by the end or a space; fills the command.
bool Head(std::string_view s, size_t at, ConsoleCommand& out, size_t& end) {
  const size_t typeEnd = Ident(s, at);
  if (typeEnd == std::string_view::npos || typeEnd >= s.size() || s[typeEnd] != '.') return false;
  const size_t opEnd = Ident(s, typeEnd + 1);
  // The operation must end the text or meet a space: "Door.Open 1" is a head, "Door.Open.x" and
  // "Door.Open:x" are not.
  if (opEnd == std::string_view::npos || (opEnd < s.size() && !IsSpace(s[opEnd]))) return false;
  // The outputs are written after every check has passed, so a failed attempt leaves the command
  // untouched and the caller can retry at another position.
  out.type = std::string(s.substr(at, typeEnd - at));
  out.operation = std::string(s.substr(typeEnd + 1, opEnd - typeEnd - 1));
  end = opEnd;
  return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Objects by path in the loaded scenes, the first scene that has one.
Object* FindByPath(Engine& engine, const std::string& path) {
  for (Scene* s : engine.scenes().Loaded())
    if (Object* o = s->Find(path)) return o;
  return nullptr;
}

// The first component of `type` in the loaded scenes, depth first: the
// first active and enabled one, else the first at all.
Component* FindFirst(Engine& engine, const TypeInfo& type) {
  // `any` remembers the first match as a fallback, while `live` ends the search as soon as an
  // active and enabled one turns up.
  Component* any = nullptr;
  Component* live = nullptr;
  for (Scene* s : engine.scenes().Loaded())
    for (Object* root : s->Roots()) {
      root->Walk([&](Object& o) {
        // The callback returns nothing to Walk, so after a hit the remaining visits just fall
        // through here.
        if (live) return;
        for (const auto& c : o.Components()) {
          // Components without type information cannot be matched, and destroyed ones, or those on
          // a destroyed object, must not receive a command.
          if (!c->Type() || !c->Type()->IsA(type) || c->IsDestroyed() || o.IsDestroyed()) continue;
          if (!any) any = c.get();
          if (c->IsActiveAndEnabled()) {
            live = c.get();
            return;
          }
        }
      });
      if (live) return live;
    }
  return any;
}

// The operations of that name on the type and its bases, the type's own first.
std::vector<const OperationInfo*> Overloads(const TypeInfo& type, const std::string& name) {
  // The order matters to the caller: when several overloads have a default argument, the first in
  // this list supplies it, so a derived type wins over its base.
  std::vector<const OperationInfo*> out;
  for (const TypeInfo* t = &type; t; t = t->Base())
    for (const OperationInfo& op : t->operations)
      if (op.name == name) out.push_back(&op);
  return out;
}

template <class N>
bool ReadNumber(std::string_view s, N& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // The whole text must be consumed. Reading "1.5" as an int stops at the dot and fails, which
  // lets a float overload take it; an out-of-range number fails through `ec`.
  return ec == std::errc() && p == end;
}

// The argument as `kind`, or nullopt when it does not read as one.
std::optional<Arg> ReadArg(Engine& engine, const std::string& text, ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return std::nullopt;
    case ArgKind::Bool:
      if (text == "true") return Arg{true};
      if (text == "false") return Arg{false};
      return std::nullopt;
    case ArgKind::Int: {
      int v = 0;
      if (ReadNumber(text, v)) return Arg{v};
      return std::nullopt;
    }
    case ArgKind::Float: {
      float v = 0;
      // from_chars also reads "inf" and "nan", so finiteness is checked separately.
      if (ReadNumber(text, v) && std::isfinite(v)) return Arg{v};
      return std::nullopt;
    }
    case ArgKind::Object:
      if (Object* o = FindByPath(engine, text)) return Arg{Ref<Object>(o)};
      return std::nullopt;
    // Text accepts everything, so this kind has to be tried last or it would hide the others.
    case ArgKind::String: return Arg{text};
  }
  return std::nullopt;
}

std::string ShowArg(const Arg& arg) {
  // The variant index is used as the kind, so the alternatives of Arg must stay in the same order
  // as the ArgKind values.
  switch (static_cast<ArgKind>(arg.index())) {
    case ArgKind::None: return "";
    case ArgKind::Bool: return std::get<bool>(arg) ? "true" : "false";
    case ArgKind::Int: return std::to_string(std::get<int>(arg));
    case ArgKind::Float: {
      char buf[32];
      // Without a format or precision, to_chars writes the shortest text that reads back as the
      // same float, so 0.1f shows as 0.1.
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<float>(arg));
      return ec == std::errc() ? std::string(buf, p) : "?";
    }
    case ArgKind::String: return Quoted(std::get<std::string>(arg));
    case ArgKind::Object: {
      const Object* o = std::get<Ref<Object>>(arg).get();
      return o ? o->Path() : "null";
    }
  }
  return "";
}

ConsoleResult Fail(std::string message) {
  // Logged before the return statement moves the message away.
  Log::Warning("console: " + message);
  return {false, std::move(message)};
}

}  // namespace

ConsoleParse ParseConsoleCommand(std::string_view line) {
  // Measured before trimming, so surrounding spaces count towards the limit.
  if (line.size() > kMaxConsoleLine)
    return {std::nullopt, "the line is longer than " + std::to_string(kMaxConsoleLine) + " bytes"};
  const std::string_view s = Trim(line);
  // Neither command nor error: RunConsoleCommand takes this pair as a blank line and stays silent.
  if (s.empty()) return {};
  ConsoleCommand cmd;
  size_t end = 0;
  // The form without a path goes first, so in "Door.Open Hall:Lamp.On" the later colon belongs to
  // the argument.
  bool found = Head(s, 0, cmd, end);
  // Else "Path:Type.Operation": the first ':' followed by a head ends the
  // path, so a path may hold spaces, dots or a ':' of its own.
  for (size_t colon = s.find(':'); !found && colon != std::string_view::npos; colon = s.find(':', colon + 1))
    if (colon > 0 && Head(s, colon + 1, cmd, end)) {
      // For "Hall/Left:Door.Open 1" the path is "Hall/Left", the head supplies Door and Open, and
      // `end` stands just before " 1".
      cmd.path = std::string(s.substr(0, colon));
      found = true;
    }
  if (!found) return {std::nullopt, kUsage};
  std::string_view arg = Trim(s.substr(end));
  if (!arg.empty()) {
    // One outer pair of quotes is removed. A typed "" therefore gives a present but empty
    // argument, which differs from giving none; the size test keeps a lone quote from matching as
    // both ends.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
    cmd.arg = std::string(arg);
  }
  return {std::move(cmd), {}};
}

namespace {

// The component a command names: on the object at `path`, or the first of its type.
Component* Target(Engine& engine, const std::string& path, const TypeInfo& type, std::string& error) {
  // A given path is binding: if that object lacks the component, the command fails instead of
  // falling back to another object. `error` is set whenever null is returned.
  if (!path.empty()) {
    Object* o = FindByPath(engine, path);
    if (!o) {
      error = "no object " + Quoted(path) + " in the loaded scenes";
      return nullptr;
    }
    Component* c = FindComponent(*o, type);
    if (!c) error = Quoted(path) + " has no " + type.name;
    return c;
  }
  Component* c = FindFirst(engine, type);
  if (!c) error = "no " + type.name + " in the loaded scenes";
  return c;
}

// "[Path:]Type" and what follows it (after ".name" when `member` is asked for).
struct Addressed {
  // Owns copies of the pieces, so it does not depend on the line it was cut from.
  std::string path, type, member, rest;
};

// "Type" (or "Type.name" when `member`) at `at`, followed by the end or a space.
std::optional<Addressed> AddressAt(std::string_view s, size_t at, bool member) {
  size_t end = Ident(s, at);
  if (end == std::string_view::npos) return std::nullopt;
  Addressed a;
  a.type = std::string(s.substr(at, end - at));
  if (member) {
    // A field, or "field.member" inside a record field.
    size_t nameEnd = end;
    // Takes as many dotted names as follow: "Door.hinge.angle 5" gives the type Door, the member
    // "hinge.angle" and the rest "5". A dot without a name after it refuses the address.
    while (nameEnd < s.size() && s[nameEnd] == '.') {
      const size_t next = Ident(s, nameEnd + 1);
      if (next == std::string_view::npos) return std::nullopt;
      nameEnd = next;
    }
    if (nameEnd == end) return std::nullopt;
    a.member = std::string(s.substr(end + 1, nameEnd - end - 1));
    end = nameEnd;
  }
  if (end < s.size() && !IsSpace(s[end])) return std::nullopt;
  a.rest = std::string(Trim(s.substr(end)));
  return a;
}

// "Path:Type..." (a path may hold spaces; the first ':' before any quote that
// is followed by a type ends it), else "Type...".
std::optional<Addressed> Address(std::string_view s, bool member) {
  // A colon inside a quoted value must not end a path: in `Door.label "a:Lamp.on"` the quote comes
  // first, so the address starts at 0. With no quote, npos is larger than any colon position and
  // the limit has no effect.
  const size_t quote = s.find('"');
  for (size_t colon = s.find(':'); colon != std::string_view::npos && colon < quote; colon = s.find(':', colon + 1))
    if (colon > 0)
      if (std::optional<Addressed> a = AddressAt(s, colon + 1, member)) {
        a->path = std::string(s.substr(0, colon));
        return a;
      }
  return AddressAt(s, 0, member);
}

std::string Unquoted(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

ConsoleResult Ok(std::string message) {
  Log::Info("console: " + message);
  return {true, std::move(message)};
}

ConsoleResult Help(std::string_view rest) {
  if (rest.empty()) {
    std::string names;
    for (const TypeInfo* t : Registry::Get().All()) {
      bool any = !t->operations.empty();
      // Inherited operations can be called too, so a type that has them only through a base is
      // listed as well.
      for (const TypeInfo* b = t->Base(); b && !any; b = b->Base()) any = !b->operations.empty();
      if (any) names += (names.empty() ? "" : ", ") + t->name;
    }
    return Ok(std::string(kUsage) + "\ntypes with operations (help Type for one): " + names);
  }
  const TypeInfo* type = Registry::Get().Find(std::string(rest));
  if (!type) return Fail("unknown type " + Quoted(rest));
  std::string text = DescribeType(*type);
  // Press prints one line per newline-separated piece, so a trailing newline would add an empty
  // line to the output.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return Ok(std::move(text));
}

ConsoleResult Set(Engine& engine, std::string_view rest) {
  const std::optional<Addressed> a = Address(rest, true);
  // An address without a value after it is refused here, before any lookup.
  if (!a || a->rest.empty()) return Fail("expected set [Path:]Type.field VALUE");
  const TypeInfo* type = Registry::Get().Find(a->type);
  if (!type) return Fail("unknown type " + Quoted(a->type));
  std::string error;
  Component* target = Target(engine, a->path, *type, error);
  if (!target) return Fail(error);
  // The value goes in as typed text turned into a designer value; refusals by the field come back
  // in `r.error`.
  FieldSetResult r = SetFieldValue(*target, a->member, DesignerValue(a->rest));
  if (!r.ok) return Fail(r.error);
  std::string message =
      "set " + a->type + "." + a->member + " = " + ShownValue(r.value).dump() + " on " + target->object()->Path();
  for (const std::string& c : r.clamped) message += "\nclamped " + c;
  // Each clamp is also logged as a warning of its own, since Ok logs the combined message as
  // information.
  for (const std::string& c : r.clamped) Log::Warning("console: clamped " + c);
  return Ok(std::move(message));
}

ConsoleResult Menu(Engine& engine, std::string_view rest) {
  const std::optional<Addressed> a = Address(rest, false);
  if (!a || a->rest.empty()) return Fail("expected menu [Path:]Type \"Caption\"");
  // Checked before the lookups, so in play mode a well-formed line gets this answer whatever type
  // it names.
  if (engine.IsPlaying()) return Fail("menu commands run in edit mode (--edit)");
  const TypeInfo* type = Registry::Get().Find(a->type);
  if (!type) return Fail("unknown type " + Quoted(a->type));
  const std::string caption = Unquoted(a->rest);
  std::string error;
  // The caption is looked up on the type before a target is sought, so a mistyped caption is
  // reported even when the scenes hold no such component.
  const MenuInfo* menu = FindMenuCommand(*type, caption, error);
  if (!menu) return Fail(error);
  Component* target = Target(engine, a->path, *type, error);
  if (!target) return Fail(error);
  // The command's own report, when it has one, follows the confirmation on a new line.
  const std::string report = menu->run(*target);
  std::string message = "ran " + a->type + " " + Quoted(caption) + " on " + target->object()->Path();
  if (!report.empty()) message += "\n" + report;
  return Ok(std::move(message));
}

// The console's own words: "help", "set", "menu"; null when the line is not one.
std::optional<ConsoleResult> ConsoleWord(Engine& engine, std::string_view s) {
  size_t end = 0;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  // The word runs to the first space and is compared whole, so "settings.Load" is not taken for
  // "set" and goes on to the ordinary parser.
  const std::string_view word = s.substr(0, end), rest = Trim(s.substr(end));
  if (word == "help") return Help(rest);
  if (word == "set") return Set(engine, rest);
  if (word == "menu") return Menu(engine, rest);
  return std::nullopt;
}

}  // namespace

ConsoleResult RunConsoleCommand(Engine& engine, std::string_view line) {
  // An overlong line skips the console's own words and reaches ParseConsoleCommand, whose length
  // check refuses it.
  if (line.size() <= kMaxConsoleLine)
    if (std::optional<ConsoleResult> own = ConsoleWord(engine, Trim(line))) return *own;
  ConsoleParse parsed = ParseConsoleCommand(line);
  if (!parsed.command) {
    if (parsed.error.empty()) return {};
    return Fail(parsed.error);
  }
  const ConsoleCommand& cmd = *parsed.command;
  const std::string name = cmd.type + "." + cmd.operation;
  const TypeInfo* type = Registry::Get().Find(cmd.type);
  if (!type) return Fail("unknown type " + Quoted(cmd.type));
  const std::vector<const OperationInfo*> ops = Overloads(*type, cmd.operation);
  if (ops.empty()) return Fail(cmd.type + " has no operation " + Quoted(cmd.operation));

  // The overload and its argument.
  std::optional<Arg> arg;
  // With no argument, an overload that takes none wins over one with a default, wherever it stands
  // in the list. An empty Arg stands for "no argument", as distinct from the unset optional.
  if (!cmd.arg) {
    for (const OperationInfo* op : ops)
      if (op->arg == ArgKind::None) arg = Arg{};
    for (const OperationInfo* op : ops)  // else the first default argument
      if (!arg && op->defaultArg) arg = *op->defaultArg;
    if (!arg) {
      std::string kinds;
      for (const OperationInfo* op : ops) kinds += (kinds.empty() ? "" : " or ") + std::string(ArgKindName(op->arg));
      return Fail(name + " needs an argument (" + kinds + ")");
    }
  } else {
    std::string kinds;
    // The kinds are tried from strictest to loosest. With int, float and text overloads, "1"
    // becomes an int, "1.5" a float and "fast" a text; an object overload takes the argument only
    // if it is the path of a loaded object.
    for (ArgKind kind : {ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::Object, ArgKind::String})
      for (const OperationInfo* op : ops)
        if (op->arg == kind) {
          if (!arg) arg = ReadArg(engine, *cmd.arg, kind);
          // Collecting goes on after a match, because an empty list afterwards means that no
          // overload takes an argument, and a full one names the accepted kinds in the error.
          kinds += (kinds.empty() ? "" : " or ") + std::string(ArgKindName(kind));
        }
    if (kinds.empty()) return Fail(name + " takes no argument");
    if (!arg) return Fail(name + " takes " + kinds + ", not " + Quoted(*cmd.arg));
  }

  // The component it runs on.
  std::string error;
  Component* target = Target(engine, cmd.path, *type, error);
  if (!target) return Fail(error);
  // Taken before the call, so the message needs nothing from the target once the operation has
  // run, even if that operation destroys it.
  const std::string where = target->object()->Path();
  if (!CallOperation(*target, cmd.operation, *arg)) return Fail(name + " could not be called on " + where);
  return Ok("called " + name + "(" + ShowArg(*arg) + ") on " + where);
}

void Console::SetOpen(bool open) {
  // Setting the current state again leaves the version alone, so a front end does not redraw for
  // nothing.
  if (open == open_) return;
  open_ = open;
  ++version_;
}

bool Console::Handle(const InputEvent& event, Engine& engine) {
  // Tested before the open check, since this key must also work while the console is closed.
  if (event.type == InputEvent::Type::KeyDown && event.key == Key::F1) {
    Toggle();
    return true;
  }
  if (!open_) return false;
  if (event.type == InputEvent::Type::Text) {
    Type(event.text);
    return true;
  }
  if (event.type == InputEvent::Type::KeyDown) {
    // While open, every key press is taken, including keys Press ignores, so typing does not also
    // steer the game.
    Press(event.key, engine);
    return true;
  }
  return false;
}

void Console::Type(std::string_view utf8) {
  std::vector<char32_t> cps;
  if (!utf8::Decode(utf8, cps)) return;  // the window sends valid text; anything else is dropped whole
  bool any = false;
  for (char32_t cp : cps)
    if (!utf8::IsControl(cp) && line_.size() < kMaxConsoleLine) {
      utf8::Append(line_, cp);
      any = true;
    }
  // Raised once per call however many characters joined, and not at all when they were all dropped
  // as control characters or because the line was full.
  if (any) ++version_;
}

void Console::Press(Key key, Engine& engine) {
  switch (key) {
    case Key::Enter: {
      const std::string line = std::move(line_);
      // A moved-from string has an unspecified value, so it is cleared explicitly. Emptying the
      // line before the command runs also means the input is gone whether it succeeds or fails.
      line_.clear();
      ++version_;
      if (Trim(line).empty()) return;
      Print("> " + line);
      const ConsoleResult r = RunConsoleCommand(engine, line);
      // Splits the message at newlines: for "a\nb" it prints "a", moves to 2, prints "b", moves to
      // 4 and stops, as the size is 3.
      for (size_t at = 0; at <= r.message.size();) {
        const size_t nl = std::min(r.message.find('\n', at), r.message.size());
        Print(r.message.substr(at, nl - at));
        at = nl + 1;
      }
      return;
    }
    case Key::Backspace:
      if (line_.empty()) return;
      // Cuts at the first byte of the last character, so a multi-byte character disappears whole
      // instead of leaving invalid UTF-8.
      line_.resize(utf8::LastStart(line_));
      ++version_;
      return;
    case Key::Escape:
      // Closing keeps the unfinished line and the output, which are there again on reopening.
      SetOpen(false);
      return;
    default:
      return;
  }
}

void Console::Print(std::string text) {
  output_.push_back(std::move(text));
  while (output_.size() > kMaxOutputLines) output_.pop_front();
  ++version_;
}

}  // namespace eng
