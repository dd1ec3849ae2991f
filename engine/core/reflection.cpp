/*
 * Keeps the table of component types and works on live components through it: looking up types,
 * fields and operations, calling an operation by name, setting a field and printing a type as
 * text. Registration fills the registry, and lookups then walk from a type to its bases, so what a
 * derived type declares can build on its base. Setting a field runs in a fixed order: find the
 * target, clamp the new value as JSON, read it into the component through the field's codec, write
 * it back for the result, then notify the component. The helpers in the unnamed namespaces do the
 * clamping, path splitting and text layout for those entry points.
 */
#include "engine/core/reflection.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "text";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// A function-local static is built on the first call. QS_COMPONENT registers from static
// initialisers in other source files, whose order is not fixed, so a plain global might not exist
// yet when they run.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

// The returned reference stays good while later types are added: the vector may move its pointers,
// but not the TypeInfo objects they own. The lookup maps point at those same objects.
TypeInfo& Registry::Add(TypeInfo info) {
  if (byName_.count(info.name)) {
    Log::Error("Component type registered twice: " + info.name);
    // The caller goes on to describe its fields and operations; they must
    // not land on the first type, whose accessors cast to a different class.
    rejected_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *rejected_.back();
  }
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  TypeInfo* t = types_.back().get();
  byName_[t->name] = t;
  byType_[t->type] = t;
  return *t;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// The base is looked up when asked for, not at registration, so a derived type may register before
// its base. A base that was never registered reads as none and ends the walk up the chain there.
const TypeInfo* TypeInfo::Base() const { return baseType ? Registry::Get().Find(*baseType) : nullptr; }

// Compares addresses, so `other` has to be the registry's own entry; a copy of a TypeInfo would
// not match. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

// The nearest type that set an order decides. With a base at 10, a derived type that sets nothing
// gets 10, and one that sets 0 gets 0, which is why hasOrder exists beside the number.
int TypeInfo::Order() const {
  if (hasOrder) return executionOrder;
  const TypeInfo* b = Base();
  return b ? b->Order() : 0;
}

bool TypeInfo::RunsInEditor() const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t->runsInEditor) return true;
  return false;
}

namespace {
// Searches the most derived type first, so its field hides a base field of the same name.
const FieldInfo* FindFieldByName(const TypeInfo* type, const std::string& field) {
  for (const TypeInfo* t = type; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}
}  // namespace

// A current name wins over a former one. The new name is searched from this type again, so an
// alias declared on a base can lead to a field of the derived type.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  if (const FieldInfo* f = FindFieldByName(this, field)) return f;
  // Former names resolve to a current one only, never through a chain.
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& [old, current] : t->aliases)
      if (old == field) return FindFieldByName(this, current);
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op, ArgKind arg) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& o : t->operations)
      if (o.name == op && o.arg == arg) return &o;
  return nullptr;
}

// Ignores the argument kind and returns the first match, nearest type first. CallOperation falls
// back on it to find an operation with a default, or one to name in its warning.
const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& o : t->operations)
      if (o.name == op) return &o;
  return nullptr;
}

std::vector<const MenuInfo*> TypeInfo::AllMenu() const {
  std::vector<const MenuInfo*> out;
  if (const TypeInfo* b = Base()) out = b->AllMenu();
  for (auto& m : menu) out.push_back(&m);
  return out;
}

const MenuInfo* TypeInfo::FindMenu(std::string_view caption) const {
  for (const MenuInfo* m : AllMenu())
    if (m->caption == caption) return m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (const TypeInfo* b = Base()) out = b->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

// Builds a throwaway component on each call and writes its fields out. A type without a factory
// gives an empty object, so callers must expect a field to be missing from the result.
json TypeInfo::Defaults() const {
  json j = json::object();
  if (!create) return j;
  std::unique_ptr<Component> fresh = create();
  for (const FieldInfo* f : AllFields()) j[f->name] = f->write(*fresh);
  return j;
}

// Returns the first match in component order, derived types included. Components of unregistered
// types have no Type() and are passed over; an object being destroyed yields null.
Component* FindComponent(const Object& object, const TypeInfo& type) {
  for (auto& c : object.Components())
    if (c->Type() && c->Type()->IsA(type) && !object.IsDestroyed() && c->Alive()) return c.get();
  return nullptr;
}

namespace {
// The cast holds only while ArgKind lists its values in the same order as the alternatives of Arg;
// change both together.
ArgKind KindOfArg(const Arg& a) { return static_cast<ArgKind>(a.index()); }
}  // namespace

void detail::DefaultOfWrongKind(const TypeInfo& type, const OperationInfo& op) {
  Log::Error("Default argument of operation '" + op.name + "' of " + type.name + " is not " + ArgKindName(op.arg) +
             "; the operation keeps needing one");
}

void detail::DuplicateOperation(const TypeInfo& type, const OperationInfo& op) {
  Log::Error("Operation '" + op.name + "' of " + type.name + " taking " + ArgKindName(op.arg) +
             " registered twice; the first stays");
}

bool CallOperation(Component& component, const std::string& operation, const Arg& arg) {
  const TypeInfo* type = component.Type();
  // Overloads share a name: the argument's kind picks one.
  const OperationInfo* op = type ? type->FindOperation(operation, KindOfArg(arg)) : nullptr;
  // No overload takes this kind of argument, so any operation of that name will do for now.
  // Calling "SwapTo" with no argument, where it takes an int and has the default 2, arrives here
  // and then runs with 2. An overload without arguments would have matched above and wins over a
  // default.
  if (!op && type) op = type->FindOperation(operation);
  // No argument given: the operation's default stands in for it.
  if (op && KindOfArg(arg) == ArgKind::None && op->arg != ArgKind::None && op->defaultArg) {
    op->call(component, *op->defaultArg);
    return true;
  }
  if (!op) {
    Log::Warning("Operation '" + operation + "' not found on " + (type ? type->name : std::string("component")),
                 component.object());
    return false;
  }
  // Kinds must match exactly: an int is not converted for an operation that takes a float. `type`
  // cannot be null here, since `op` was found through it.
  if (KindOfArg(arg) != op->arg) {
    Log::Warning("Operation '" + operation + "' of " + type->name + " takes " + ArgKindName(op->arg) +
                     ", not " + ArgKindName(KindOfArg(arg)),
                 component.object());
    return false;
  }
  op->call(component, arg);
  return true;
}

namespace {

// A number as the designer view shows it: the shortest text that reads back.
std::string Number(double v) {
  // The shortest text of a double takes at most 24 characters, so the buffer is large enough.
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : "?";
}

// Clamps the numbers of `value` (itself, or each of a list or vector) to
// [lo, hi]; says what changed, naming `where`.
void ClampNumbers(const std::string& where, const std::optional<double>& lo, const std::optional<double>& hi,
                  json& value, std::vector<std::string>& out) {
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      ClampNumbers(where + "[" + std::to_string(i) + "]", lo, hi, value[i], out);
    return;
  }
  // Text, booleans and null pass through unchanged; the field's codec judges them when the value
  // is read.
  if (!value.is_number()) return;
  const double v = value.get<double>();
  // An integer typed for a float field may meet a fractional bound: the bound stays whole only when it is.
  const auto bound = [&](double b) {
    // With an integer 5 typed, a maximum of 3 gives the integer 3 and a maximum of 2.5 gives 2.5.
    return value.is_number_integer() && std::floor(b) == b ? json(static_cast<int64_t>(b)) : json(b);
  };
  if (lo && v < *lo) {
    out.push_back(where + ": " + Number(v) + " is below the minimum " + Number(*lo) + ", set to " + Number(*lo));
    value = bound(*lo);
  } else if (hi && v > *hi) {
    out.push_back(where + ": " + Number(v) + " is above the maximum " + Number(*hi) + ", set to " + Number(*hi));
    value = bound(*hi);
  }
}

void ClampOne(const std::string& where, const Bounds& b, json& value, const json& siblings,
              std::vector<std::string>& out) {
  // The fixed maximum stays in force when the sibling named by maxField is absent or is not a
  // number. The sibling's number is copied out before clamping, because `value` may itself lie
  // inside `siblings`.
  std::optional<double> hi = b.max;
  if (!b.maxField.empty()) {
    auto it = siblings.find(b.maxField);
    if (it != siblings.end() && it->is_number()) hi = it->get<double>();
  }
  ClampNumbers(where, b.min, hi, value, out);
  // Runs after the clamp so that it compares the final numbers, and raises the second rather than
  // lowering the first. With a maximum of 3, [5, 2] becomes [3, 2] and then [3, 3].
  if (b.ordered && value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
      value[1].get<double>() < value[0].get<double>()) {
    out.push_back(where + ": max " + Number(value[1].get<double>()) + " is below min " +
                  Number(value[0].get<double>()) + ", set to " + Number(value[0].get<double>()));
    value[1] = value[0];
  }
}

// Applies `b` to every value at `path` below `value` (arrays on the way stand for each element).
void ClampAt(const std::string& where, std::string_view path, const Bounds& b, json& value, const json& siblings,
             std::vector<std::string>& out) {
  if (path.empty()) {
    ClampOne(where, b, value, siblings, out);
    return;
  }
  // An array does not use up a step of the path. For a field "style", the path "shapes.weight"
  // reaches "style.shapes[0].weight", "style.shapes[1].weight" and so on.
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      ClampAt(where + "[" + std::to_string(i) + "]", path, b, value[i], siblings, out);
    return;
  }
  if (!value.is_object()) return;
  const size_t dot = path.find('.');
  const std::string key(path.substr(0, dot));
  auto it = value.find(key);
  if (it == value.end()) return;
  // The record being entered is passed as the siblings, so a member's maxField names a value next
  // to it in the same record, not a field of the component.
  ClampAt(where + "." + key, dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1), b, *it, value,
          out);
}

}  // namespace

std::string Bounds::Text() const {
  std::string out;
  // A named field takes precedence over a fixed maximum, as it does in ClampOne, and is shown by
  // its name because its value differs between components.
  const std::string hi = !maxField.empty() ? maxField : max ? Number(*max) : "";
  if (min && !hi.empty()) out = (slider ? "slider " : "") + Number(*min) + " to " + hi;
  else if (min) out = "minimum " + Number(*min);
  else if (!hi.empty()) out = "maximum " + hi;
  if (ordered) out += (out.empty() ? "" : ", ") + std::string("max at least min");
  return out;
}

std::vector<std::string> ClampToBounds(const FieldMeta& meta, const std::vector<FieldMeta>& members, json& value,
                                       const json& siblings) {
  std::vector<std::string> out;
  // The value's own bounds are checked against its sibling fields; the members after it are
  // checked against the record they sit in.
  ClampOne(meta.name, meta.bounds, value, siblings, out);
  for (const FieldMeta& m : members)
    if (m.bounds.Any()) ClampAt(meta.name, m.name, m.bounds, value, value, out);
  return out;
}

namespace {

// "field" or "field.member...": the field, and the member's meta when one is named.
struct FieldTarget {
  const FieldInfo* field = nullptr;
  std::string memberPath;
  // Null for a whole field, and also for a path that no Member call described; such a member can
  // still be set, without bounds of its own.
  const FieldMeta* member = nullptr;
};

FieldTarget FindTarget(const TypeInfo& type, const std::string& name) {
  // The full name goes first because a record's value can be registered as a field of its own
  // under a dotted name. Otherwise the shortest prefix that names a field wins: "a.b.c" tries "a",
  // then "a.b".
  if (const FieldInfo* f = type.FindField(name)) return {f, {}, nullptr};
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
    const FieldInfo* f = type.FindField(name.substr(0, dot));
    if (!f) continue;
    FieldTarget t{f, name.substr(dot + 1), nullptr};
    for (const FieldMeta& m : f->members)
      if (m.name == t.memberPath) t.member = &m;
    return t;
  }
  return {};
}

// The members of `members` below `prefix`, with paths made relative to it.
std::vector<FieldMeta> MembersBelow(const std::vector<FieldMeta>& members, const std::string& prefix) {
  std::vector<FieldMeta> out;
  // The character after the prefix must be a dot: below "arm", "arm.weight" becomes "weight" while
  // "armour" is left out.
  for (const FieldMeta& m : members)
    if (m.name.size() > prefix.size() && m.name.compare(0, prefix.size(), prefix) == 0 &&
        m.name[prefix.size()] == '.') {
      FieldMeta below = m;
      below.name = m.name.substr(prefix.size() + 1);
      out.push_back(std::move(below));
    }
  return out;
}

}  // namespace

FieldSetResult SetFieldValue(Component& component, const std::string& field, json value) {
  FieldSetResult r;
  const TypeInfo* type = component.Type();
  if (!type) {
    r.error = "the component has no registered type";
    return r;
  }
  const FieldTarget target = FindTarget(*type, field);
  if (!target.field) {
    r.error = type->name + " has no field \"" + field + "\"";
    return r;
  }
  if (target.field->hidden || (target.member && target.member->hidden)) {
    r.error = type->name + "." + field + " is hidden from the designer";
    return r;
  }
  // Bounds that name another field are checked against what the component holds now, so the
  // current values are collected before anything is changed.
  json siblings = json::object();
  for (const FieldInfo* f : type->AllFields()) siblings[f->name] = f->write(component);
  json whole = siblings[target.field->name];
  if (target.memberPath.empty()) {
    r.clamped = ClampToBounds(*target.field, target.field->members, value, siblings);
    whole = value;
  } else {
    // Inside a record: the record's own value with the member replaced.
    if (!whole.is_object() || !whole.contains(target.memberPath)) {
      // Checked before the assignment below, because indexing a JSON object with an unknown key
      // would add that key to the record.
      r.error = type->name + "." + target.field->name + " has no member \"" + target.memberPath + "\"";
      return r;
    }
    FieldMeta meta = target.member ? *target.member : FieldMeta{};
    // The clamp messages then show the name the caller used, such as "style.width", instead of the
    // bare member path.
    meta.name = field;
    r.clamped = ClampToBounds(meta, MembersBelow(target.field->members, target.memberPath), value, whole);
    whole[target.memberPath] = value;
  }
  try {
    Object* o = component.object();
    LoadContext ctx(type->name + "." + field, o ? o->GetScene() : nullptr);
    target.field->read(component, whole, ctx);
  } catch (const SceneError& e) {
    // The clamp lines are dropped because they would report numbers as set although the read
    // failed. The component is not notified on this path.
    r.error = e.what();
    r.clamped.clear();
    return r;
  }
  // Written back from the component rather than echoed, so the caller sees what the codec really
  // stored, for instance a number rounded to float.
  r.value =
      target.memberPath.empty() ? target.field->write(component) : target.field->write(component)[target.memberPath];
  r.ok = true;
  NotifyDesignerChanged(component);
  return r;
}

json DesignerValue(std::string_view text) {
  // Anything that parses counts as JSON, so a typed 5 is a number, and quotes are needed to give
  // it as text. A bare word fails to parse and is taken as it stands.
  try {
    return ParseJson(text);
  } catch (const JsonError&) {
    return std::string(text);
  }
}

const MenuInfo* FindMenuCommand(const TypeInfo& type, std::string_view caption, std::string& error) {
  if (const MenuInfo* m = type.FindMenu(caption)) return m;
  std::string known;
  for (const MenuInfo* m : type.AllMenu()) known += (known.empty() ? "\"" : ", \"") + m->caption + "\"";
  error = type.name + " has no menu command \"" + std::string(caption) + "\"" +
          (known.empty() ? " (it has none)" : " (it has " + known + ")");
  return nullptr;
}

json ShownValue(const json& value) {
  // Going through float drops the digits that widening to double brought in. A whole number loses
  // its fraction too: 1.0 prints as "1" and comes back as an integer.
  if (value.is_number_float()) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value.get<double>()));
    return ec == std::errc() ? json::parse(std::string(buf, p), nullptr, false) : value;
  }
  if (!value.is_structured()) return value;
  json out = value;
  // `v` refers into the copy, so nested lists and records are replaced in place and the caller's
  // value is untouched.
  for (auto& [key, v] : out.items()) v = ShownValue(v);
  return out;
}

namespace {

// A heading shows over the first value of its group.
void DescribeMeta(std::string& out, const FieldMeta& m, const std::string& indent, const json* defaultValue,
                  std::string& heading) {
  // `heading` carries the last heading from call to call, so a group prints it once. A value
  // without a heading leaves it as it was.
  if (!m.heading.empty() && m.heading != heading) out += indent + "[" + m.heading + "]\n";
  if (!m.heading.empty()) heading = m.heading;
  out += indent + m.name + " : " + m.typeName;
  if (defaultValue) out += " = " + ShownValue(*defaultValue).dump();
  if (m.bounds.Any()) out += "  (" + m.bounds.Text() + ")";
  if (m.hidden) out += "  hidden from the designer";
  out += "\n";
  if (!m.tooltip.empty()) {
    std::string tip = m.tooltip;
    // Continuation lines get four spaces plus one for the opening quote, so they line up under the
    // first line's text.
    for (size_t at = tip.find('\n'); at != std::string::npos; at = tip.find('\n', at + 1))
      tip.insert(at + 1, indent + "     ");
    out += indent + "    \"" + tip + "\"\n";
  }
}

}  // namespace

std::string DescribeType(const TypeInfo& type) {
  std::string out = type.name;
  if (const TypeInfo* b = type.Base()) out += " : " + b->name;
  out += "\n";
  const json defaults = type.Defaults();
  const std::vector<const FieldInfo*> fields = type.AllFields();
  out += fields.empty() ? "fields: none\n" : "fields:\n";
  std::string heading;
  for (const FieldInfo* f : fields) {
    auto d = defaults.find(f->name);
    DescribeMeta(out, *f, "  ", d == defaults.end() ? nullptr : &*d, heading);
    // Starts afresh for each field, so a heading inside one record does not suppress the same
    // heading in the next.
    std::string memberHeading;
    for (const FieldMeta& m : f->members) {
      FieldMeta shown = m;
      shown.name = f->name + "." + m.name;
      // A member's default where the path runs through records only.
      const json* md = d == defaults.end() ? nullptr : &*d;
      // For "arm.weight" the steps are "arm" (0 to 3) and "weight" (4 to 10); `at` then becomes 11
      // and the loop ends. A list or a missing key on the way sets `md` to null, and no default is
      // shown.
      for (size_t at = 0; md && at <= m.name.size();) {
        const size_t dot = std::min(m.name.find('.', at), m.name.size());
        auto it = md->is_object() ? md->find(m.name.substr(at, dot - at)) : md->end();
        md = md->is_object() && it != md->end() ? &*it : nullptr;
        at = dot + 1;
      }
      DescribeMeta(out, shown, "    ", md, memberHeading);
    }
  }
  // Listed from the type itself up to its bases, the order FindOperation searches, whereas fields
  // and menu commands come bases first.
  std::vector<const OperationInfo*> ops;
  for (const TypeInfo* t = &type; t; t = t->Base())
    for (const OperationInfo& op : t->operations) ops.push_back(&op);
  out += ops.empty() ? "operations: none\n" : "operations:\n";
  for (const OperationInfo* op : ops) {
    out += "  " + op->name + "(";
    if (op->arg != ArgKind::None) out += ArgKindName(op->arg);
    if (op->defaultArg) {
      const Arg& a = *op->defaultArg;
      std::string shown;
      if (auto* b = std::get_if<bool>(&a)) shown = *b ? "true" : "false";
      else if (auto* i = std::get_if<int>(&a)) shown = std::to_string(*i);
      else if (auto* x = std::get_if<float>(&a)) shown = Number(*x);
      else if (auto* t = std::get_if<std::string>(&a)) shown = "\"" + *t + "\"";
      else shown = "null";
      out += " = " + shown;
    }
    out += ")\n";
  }
  const std::vector<const MenuInfo*> menu = type.AllMenu();
  out += menu.empty() ? "menu: none\n" : "menu:\n";
  for (const MenuInfo* m : menu) out += "  \"" + m->caption + "\"\n";
  return out;
}

void PersistentCall::Invoke(const Arg& eventValue) const {
  Object* o = target.get();
  if (!o) return;  // the target went away: the call is skipped
  // Type and component are looked up anew at each call, by name, so nothing here holds a pointer
  // to a component that may have gone. A missing type or component skips the call silently.
  const TypeInfo* type = Registry::Get().Find(typeName);
  Component* c = type ? FindComponent(*o, *type) : nullptr;
  if (!c) return;
  // A dynamic call passes on the event's value, any other the stored argument. If the one chosen
  // is empty, CallOperation uses the operation's default where there is one.
  CallOperation(*c, operation, dynamic ? eventValue : arg);
}

}  // namespace eng
