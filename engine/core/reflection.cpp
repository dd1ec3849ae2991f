#include "engine/core/reflection.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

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

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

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

const TypeInfo* TypeInfo::Base() const { return baseType ? Registry::Get().Find(*baseType) : nullptr; }

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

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
const FieldInfo* FindFieldByName(const TypeInfo* type, const std::string& field) {
  for (const TypeInfo* t = type; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}
}  // namespace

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

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& o : t->operations)
      if (o.name == op) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (const TypeInfo* b = Base()) out = b->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

json TypeInfo::Defaults() const {
  json j = json::object();
  if (!create) return j;
  std::unique_ptr<Component> fresh = create();
  for (const FieldInfo* f : AllFields()) j[f->name] = f->write(*fresh);
  return j;
}

Component* FindComponent(const Object& object, const TypeInfo& type) {
  for (auto& c : object.Components())
    if (c->Type() && c->Type()->IsA(type) && !object.IsDestroyed() && c->Alive()) return c.get();
  return nullptr;
}

namespace {
ArgKind KindOfArg(const Arg& a) { return static_cast<ArgKind>(a.index()); }
}  // namespace

void detail::DuplicateOperation(const TypeInfo& type, const OperationInfo& op) {
  Log::Error("Operation '" + op.name + "' of " + type.name + " taking " + ArgKindName(op.arg) +
             " registered twice; the first stays");
}

bool CallOperation(Component& component, const std::string& operation, const Arg& arg) {
  const TypeInfo* type = component.Type();
  // Overloads share a name: the argument's kind picks one.
  const OperationInfo* op = type ? type->FindOperation(operation, KindOfArg(arg)) : nullptr;
  if (!op && type) op = type->FindOperation(operation);
  if (!op) {
    Log::Warning("Operation '" + operation + "' not found on " + (type ? type->name : std::string("component")),
                 component.object());
    return false;
  }
  if (KindOfArg(arg) != op->arg) {
    Log::Warning("Operation '" + operation + "' of " + type->name + " takes " + ArgKindName(op->arg) +
                     ", not " + ArgKindName(KindOfArg(arg)),
                 component.object());
    return false;
  }
  op->call(component, arg);
  return true;
}

void PersistentCall::Invoke(const Arg& eventValue) const {
  Object* o = target.get();
  if (!o) return;  // the target went away: the call is skipped
  const TypeInfo* type = Registry::Get().Find(typeName);
  Component* c = type ? FindComponent(*o, *type) : nullptr;
  if (!c) return;
  CallOperation(*c, operation, dynamic ? eventValue : arg);
}

}  // namespace eng
