#pragma once
// The reflection registry: one entry per component type with its factory,
// its designer fields (name, type, default) and its public operations with
// no or one argument. Scene files, button bindings and timeline signals all
// go through it.
//
//   QS_COMPONENT(ColourSwap, "ColourSwap") {
//     t.Order(10)
//      .Field("speed", &ColourSwap::speed, "Settings")
//      .Field("target", &ColourSwap::target)
//      .Op("Swap", &ColourSwap::Swap);
//   }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {

using json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::string heading;
  std::string tooltip;  // the designer's hint, as the editor shows it
  std::function<void(Component&, const json&, LoadContext&)> read;
  std::function<json(const Component&)> write;
  std::function<void(Component&, const RefRemap&)> remap;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::optional<std::type_index> baseType;
  int executionOrder = 0;
  bool hasOrder = false;  // false: inherit the base's order
  bool runsInEditor = false;
  // The type overrides Update / LateUpdate; only then do its components
  // take a turn in those passes.
  bool updates = true;
  bool lateUpdates = true;
  std::function<std::unique_ptr<Component>()> create;                    // null for abstract types
  std::function<std::unique_ptr<Component>(const Component&)> clone;     // null when not copyable
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Former names of designer fields, still read from scene files: old -> current.
  std::vector<std::pair<std::string, std::string>> aliases;

  const TypeInfo* Base() const;
  bool IsA(const TypeInfo& other) const;
  int Order() const;
  // True when this type or a base runs in edit mode (see component.h).
  bool RunsInEditor() const;
  // Lookups search this type, then its bases; a field is also found by a
  // former name given with Alias.
  const FieldInfo* FindField(const std::string& field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
  // The operation of that name taking exactly that kind of argument.
  const OperationInfo* FindOperation(std::string_view op, ArgKind arg) const;
  // Every field of the type and its bases, bases first.
  std::vector<const FieldInfo*> AllFields() const;
  // The designer defaults: each field as a fresh instance holds it.
  json Defaults() const;
};

class Registry {
 public:
  static Registry& Get();
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  TypeInfo& Add(TypeInfo info);

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<TypeInfo>> rejected_;  // duplicates, kept out of the lookups
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The component of a registered type (or derived from it) on an object.
Component* FindComponent(const Object& object, const TypeInfo& type);
// Calls an operation by name; false (and a warning) when it does not exist
// or the argument is of the wrong kind.
bool CallOperation(Component& component, const std::string& operation, const Arg& arg = {});

namespace detail {
template <class A>
constexpr ArgKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, Object*> || std::is_same_v<D, Ref<Object>>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "operation arguments are bool, int, float, text or an object");
}
// Logs an operation registered twice with the same kind of argument.
void DuplicateOperation(const TypeInfo& type, const OperationInfo& op);
template <class A>
std::remove_cvref_t<A> FromArg(const Arg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, Object*>) return std::get<Ref<Object>>(arg).get();
  else return std::get<D>(arg);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }
  TypeBuilder& Order(int order) {
    info_.executionOrder = order;
    info_.hasOrder = true;
    return *this;
  }
  // Components of this type (and derived types) run in edit mode too.
  TypeBuilder& RunsInEditor() {
    info_.runsInEditor = true;
    return *this;
  }
  // Scene files written before a designer field was renamed keep loading:
  // `oldName` reads into the field now called `currentName`.
  TypeBuilder& Alias(const char* oldName, const char* currentName) {
    info_.aliases.emplace_back(oldName, currentName);
    return *this;
  }
  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member, const char* heading = "") {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<M>::Name();
    f.heading = heading;
    f.read = [member](Component& c, const json& j, LoadContext& ctx) {
      Codec<M>::Read(j, ctx, static_cast<T&>(c).*member);
    };
    f.write = [member](const Component& c) { return Codec<M>::Write(static_cast<const T&>(c).*member); };
    f.remap = [member](Component& c, const RefRemap& map) { Codec<M>::Remap(static_cast<T&>(c).*member, map); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // The hint of the field described last.
  TypeBuilder& Tooltip(const char* text) {
    if (!info_.fields.empty()) info_.fields.back().tooltip = text;
    return *this;
  }
  // A value inside a record field, named "field.member": animation curves
  // address it by that name (a timeline animating `faretti.masterIntensity`).
  // Scene files keep storing it inside its record.
  template <class Rec, class C, class M, class RC>
  TypeBuilder& Field(const char* name, Rec C::*record, M RC::*member, const char* heading = "") {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<RC, Rec>);
    FieldInfo f;
    f.name = name;
    f.typeName = Codec<M>::Name();
    f.heading = heading;
    f.read = [record, member](Component& c, const json& j, LoadContext& ctx) {
      Codec<M>::Read(j, ctx, (static_cast<T&>(c).*record).*member);
    };
    f.write = [record, member](const Component& c) {
      return Codec<M>::Write((static_cast<const T&>(c).*record).*member);
    };
    f.remap = [record, member](Component& c, const RefRemap& map) {
      Codec<M>::Remap((static_cast<T&>(c).*record).*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // Operations may share a name when their arguments differ in kind; a call
  // takes the one matching the argument it gives. Name an overloaded member
  // by its signature: .Op<void()>("Start", &Game::Start).Op<void(int)>("Start", &Game::Start)
  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*fn)()) {
    AddOperation({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& Op(const char* name, R (C::*fn)(A)) {
    AddOperation({name, detail::KindOf<A>(), [fn](Component& c, const Arg& a) {
                    (static_cast<T&>(c).*fn)(detail::FromArg<A>(a));
                  }});
    return *this;
  }
  template <class Sig, class C>
    requires std::is_function_v<Sig>
  TypeBuilder& Op(const char* name, Sig C::*fn) {
    return Op(name, fn);
  }

 private:
  void AddOperation(OperationInfo op) {
    for (const OperationInfo& o : info_.operations)
      if (o.name == op.name && o.arg == op.arg) {
        detail::DuplicateOperation(info_, op);
        return;
      }
    info_.operations.push_back(std::move(op));
  }
  TypeInfo& info_;
};

template <class T>
bool RegisterComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.updates = OverridesUpdate<T>();
  info.lateUpdates = OverridesLateUpdate<T>();
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
  if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
    info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
  TypeInfo& added = Registry::Get().Add(std::move(info));
  TypeBuilder<T> builder(added);
  describe(builder);
  return true;
}

}  // namespace eng

#define QS_CAT_(a, b) a##b
#define QS_CAT(a, b) QS_CAT_(a, b)
#define QS_COMPONENT_IMPL(T, NAME, ID)                                                \
  static void QS_CAT(qs_describe_, ID)(::eng::TypeBuilder<T> & t);                    \
  [[maybe_unused]] static const bool QS_CAT(qs_registered_, ID) =                     \
      ::eng::RegisterComponent<T>(NAME, &QS_CAT(qs_describe_, ID));                   \
  static void QS_CAT(qs_describe_, ID)([[maybe_unused]] ::eng::TypeBuilder<T> & t)
// Registers component type T under NAME; the block that follows describes it.
#define QS_COMPONENT(T, NAME) QS_COMPONENT_IMPL(T, NAME, __COUNTER__)
