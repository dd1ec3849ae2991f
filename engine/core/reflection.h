#pragma once
// The reflection registry: one entry per component type with its factory,
// its designer fields (name, type, default, and what the designer view shows
// of them: heading, tooltip, bounds, hidden), its public operations with no
// or one argument (which may have a default), and its editor menu commands
// with their captions. Scene files, button bindings, timeline signals, the
// console and the scene tool all go through it.
//
//   QS_COMPONENT(ColourSwap, "ColourSwap") {
//     t.Order(10)
//      .Field("speed", &ColourSwap::speed, "Settings")   // under the heading "Settings"
//      .Tooltip("Swaps per second.").Min(0)
//      .Field("target", &ColourSwap::target)
//      .Field("style", &ColourSwap::style)
//      .Member("width", &Style::width).Range(0, 1)       // a value inside the record
//      .Op("Swap", &ColourSwap::Swap)
//      .Op("SwapTo", &ColourSwap::SwapTo).Default(2)     // called without argument: 2
//      .Menu("Swap Now", &ColourSwap::Swap);
//   }
//
// Headings, tooltips and bounds describe; they do not change how a scene
// file loads. Where a designer sets a value (SetFieldValue) the bounds clamp it.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {

using json = nlohmann::json;

// What the designer view accepts for a value: numbers (each number of a
// vector or list) at least `min` and at most `max`; `slider` edits it with a
// slider between them; `ordered` is a (min, max) pair whose max is at least
// its min; `maxField` names a sibling field whose value is the upper bound.
struct Bounds {
  std::optional<double> min, max;
  bool slider = false;
  bool ordered = false;
  std::string maxField;

  bool Any() const { return min || max || ordered || !maxField.empty(); }
  // "minimum 0", "maximum 3", "0 to 1", "slider 0 to 10", "max at least min", "0 to changeInterval".
  std::string Text() const;
};

// The designer's view of a value: a field of a type, or a value inside a
// record field (then `name` is its path in the record, "arm.weight"; arrays
// on the way stand for each of their elements).
struct FieldMeta {
  std::string name;
  std::string typeName;
  std::string heading;  // the heading of the group this value sits in (shown over the group's first)
  std::string tooltip;  // the designer's hint, as the editor shows it
  Bounds bounds;
  bool hidden = false;  // stored with the scene, not shown to (nor set by) the designer
};

struct FieldInfo : FieldMeta {
  std::function<void(Component&, const json&, LoadContext&)> read;
  std::function<json(const Component&)> write;
  std::function<void(Component&, const RefRemap&)> remap;
  // What the designer sees inside the field's value, in declaration order.
  std::vector<FieldMeta> members;
  // Numeric fields only (NumberSetter in codec.h), null for the rest: the
  // widths the field takes, and a write from numbers without the scene
  // codec (false, and nothing written, when they do not fit).
  bool (*takesNumbers)(size_t width) = nullptr;
  std::function<bool(Component&, std::span<const double>)> setNumbers;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
  // Used when a call gives no argument (console, a binding without one).
  std::optional<Arg> defaultArg;
};

// A command of the component's menu in the editor, named by its caption.
// It returns what it reports (empty when it reports nothing).
struct MenuInfo {
  std::string caption;
  std::function<std::string(Component&)> run;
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
  std::vector<MenuInfo> menu;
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
  // Every menu command of the type and its bases, bases first; by caption.
  std::vector<const MenuInfo*> AllMenu() const;
  const MenuInfo* FindMenu(std::string_view caption) const;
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

// Clamps `value` in place to the bounds of `meta` and of the values inside it
// (`members`, paths relative to the value); `siblings` holds the other fields
// a bound may name. Returns one line per clamped value ("speed: 0.001 is
// below the minimum 0.01, set to 0.01"), empty when nothing was clamped.
std::vector<std::string> ClampToBounds(const FieldMeta& meta, const std::vector<FieldMeta>& members, json& value,
                                       const json& siblings);

// A designer setting one field (or "field.member" inside a record field) of
// a component: the value is clamped to its bounds, read as a scene file
// reads it (references resolve in the component's scene), and the component
// hears OnDesignerChanged. Hidden and unknown fields are refused.
struct FieldSetResult {
  bool ok = false;
  std::string error;                 // why not, when !ok
  std::vector<std::string> clamped;  // what the bounds changed
  json value;                        // the value as stored
};
FieldSetResult SetFieldValue(Component& component, const std::string& field, json value);
// A value as a designer types it: JSON ("0.5", "[1, 2]", "\"a b\""), else the bare text.
json DesignerValue(std::string_view text);
// A value as the designer view shows it: its numbers (single floats) by
// their shortest float text, 0.3 and not 0.30000001192092896.
json ShownValue(const json& value);

// The menu command of that caption on the type; null with `error` saying
// which captions the type has when there is none.
const MenuInfo* FindMenuCommand(const TypeInfo& type, std::string_view caption, std::string& error);

// The designer's view of a type as text: its fields in declaration order
// (bases first) with type, default, bounds, heading, tooltip, hidden ones
// marked; the values inside record fields; its operations with their
// arguments; its menu commands by caption.
std::string DescribeType(const TypeInfo& type);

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
// Logs a default argument of another kind than the operation takes.
void DefaultOfWrongKind(const TypeInfo& type, const OperationInfo& op);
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
    if constexpr (NumberSetter<M>::kNumeric) {
      f.takesNumbers = &NumberSetter<M>::Takes;
      f.setNumbers = [member](Component& c, std::span<const double> numbers) {
        return NumberSetter<M>::Set(static_cast<T&>(c).*member, numbers);
      };
    }
    return AddField(std::move(f));
  }
  // A value inside the record of the field described last, at `path` in it
  // ("weight", "shapes.weight": arrays on the way stand for each element);
  // only described: the record's codec stores it.
  template <class M, class R>
  TypeBuilder& Member(const char* path, M R::*) {
    if (info_.fields.empty()) return *this;
    FieldMeta m;
    m.name = path;
    m.typeName = Codec<M>::Name();
    info_.fields.back().members.push_back(std::move(m));
    last_ = &info_.fields.back().members.back();
    return *this;
  }
  // What the designer view shows of the field (or member) described last.
  TypeBuilder& Tooltip(const char* text) {
    if (last_) last_->tooltip = text;
    return *this;
  }
  TypeBuilder& Heading(const char* text) {
    if (last_) last_->heading = text;
    return *this;
  }
  TypeBuilder& Min(double min) {
    if (last_) last_->bounds.min = min;
    return *this;
  }
  TypeBuilder& Max(double max) {
    if (last_) last_->bounds.max = max;
    return *this;
  }
  TypeBuilder& Range(double min, double max) { return Min(min).Max(max); }
  TypeBuilder& Slider(double min, double max) {
    if (last_) last_->bounds.slider = true;
    return Range(min, max);
  }
  // A (min, max) pair: its max stays at least its min.
  TypeBuilder& Ordered() {
    if (last_) last_->bounds.ordered = true;
    return *this;
  }
  // The upper bound is the value of another field of the type.
  TypeBuilder& MaxField(const char* field) {
    if (last_) last_->bounds.maxField = field;
    return *this;
  }
  TypeBuilder& Hidden() {
    if (last_) last_->hidden = true;
    return *this;
  }
  // Describes in `describe(builder)` what several fields share (the values
  // inside two records of one type, say), without breaking the chain.
  template <class F>
  TypeBuilder& With(F describe) {
    describe(*this);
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
    if constexpr (NumberSetter<M>::kNumeric) {
      f.takesNumbers = &NumberSetter<M>::Takes;
      f.setNumbers = [record, member](Component& c, std::span<const double> numbers) {
        return NumberSetter<M>::Set((static_cast<T&>(c).*record).*member, numbers);
      };
    }
    return AddField(std::move(f));
  }
  // Operations may share a name when their arguments differ in kind; a call
  // takes the one matching the argument it gives. Name an overloaded member
  // by its signature: .Op<void()>("Start", &Game::Start).Op<void(int)>("Start", &Game::Start)
  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*fn)()) {
    AddOperation({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }, {}});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& Op(const char* name, R (C::*fn)(A)) {
    AddOperation({name,
                  detail::KindOf<A>(),
                  [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(detail::FromArg<A>(a)); },
                  {}});
    return *this;
  }
  template <class Sig, class C>
    requires std::is_function_v<Sig>
  TypeBuilder& Op(const char* name, Sig C::*fn) {
    return Op(name, fn);
  }
    // The argument the operation described last takes when a call gives none.
    template <class A>
    TypeBuilder& Default(A value) {
      if (lastOp_ == nullptr) return *this;
      using D = std::conditional_t<std::is_same_v<A, const char*>, std::string, A>;
      if (detail::KindOf<D>() != lastOp_->arg) {
        detail::DefaultOfWrongKind(info_, *lastOp_);
        return *this;
      }
      lastOp_->defaultArg = Arg{D(value)};
      return *this;
    }
    // A command of the editor's component menu: a member function or a
    // callable on T& without arguments, returning nothing or its report text.
    template <class F>
    TypeBuilder& Menu(const char* caption, F fn) {
      info_.menu.push_back({caption, [fn](Component& c) -> std::string {
                              T& self = static_cast<T&>(c);
                              if constexpr (std::is_void_v<std::invoke_result_t<F, T&>>) {
                                std::invoke(fn, self);
                                return {};
                              } else {
                                return std::string(std::invoke(fn, self));
                              }
                            }});
      return *this;
    }

 private:
  TypeBuilder& AddField(FieldInfo f) {
    info_.fields.push_back(std::move(f));
    last_ = &info_.fields.back();
    return *this;
  }
  void AddOperation(OperationInfo op) {
    lastOp_ = nullptr;
    for (const OperationInfo& o : info_.operations)
      if (o.name == op.name && o.arg == op.arg) {
        detail::DuplicateOperation(info_, op);
        return;
      }
    info_.operations.push_back(std::move(op));
    lastOp_ = &info_.operations.back();
  }
  TypeInfo& info_;
  // Where the modifiers land. The vectors only grow while describing, so a
  // pointer is renewed at each push rather than kept across one.
  FieldMeta* last_ = nullptr;
  OperationInfo* lastOp_ = nullptr;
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
