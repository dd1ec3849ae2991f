#pragma once
// How designer fields are read from scene files, written back and re-pointed
// when an object tree is cloned. Codec<T> covers the built-in kinds; other
// engine modules specialise it for their own (audio clips, ...). Records
// with nlohmann from_json/to_json are read through those.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/entity.h"
#include "engine/core/enum_range.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace eng {

using json = nlohmann::json;
class Object;
class Component;
class Engine;
class Scene;

// Where a scene file is being read: errors name the file and the place.
class LoadContext {
 public:
  LoadContext(std::string file, Scene* scene) : file_(std::move(file)), scene_(scene) {}

  [[noreturn]] void Fail(const std::string& what) const;
  std::string Place() const;
  void Push(std::string step) { place_.push_back(std::move(step)); }
  void Pop() { place_.pop_back(); }
  const std::string& File() const { return file_; }
  // The world the scene is being built for (clips, materials and other
  // services a field names come from it).
  Engine& engine() const;

  // A path names an object from the scene's roots: "Root/Child". Null stays null.
  Object* ResolveObject(const json& value);
  // The component of `type` (or a registered subclass) on the object at the path.
  Component* ResolveComponent(const json& value, const std::type_info& type, const char* typeName);
  // The first component on the object at the path that `matches` accepts.
  using ComponentMatch = bool (*)(const Component*);
  Component* ResolveComponent(const json& value, const std::type_info& type, const char* typeName,
                              ComponentMatch matches);

 private:
  Object* FindByPath(const std::string& path);
  void IndexPaths();

  std::string file_;
  Scene* scene_;
  std::vector<std::string> place_;
  // Every path of the scene, built on the first reference and kept for the
  // load, so resolving stays linear in the number of objects.
  std::unordered_map<std::string, Object*> paths_;
  bool indexed_ = false;
};

// Old-to-new entity map of a clone.
struct RefRemap {
  std::unordered_map<const Entity*, Entity*> map;
  template <class T>
  void Apply(Ref<T>& ref) const {
    if (T* p = ref.get()) {
      auto it = map.find(p);
      if (it != map.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }
  }
};

std::string JsonTypeName(const json& j);

// A number that does not fit the field is an error, not a silent wrap or infinity.
template <class T>
void CheckRange(const json& j, LoadContext& ctx) {
  if constexpr (std::is_integral_v<T>) {
    bool fits;
    if (j.is_number_unsigned()) {
      fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    } else {
      const int64_t v = j.get<int64_t>();
      fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
             (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
    }
    if (!fits) ctx.Fail("integer " + j.dump() + " out of range");
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (std::abs(j.get<double>()) > static_cast<double>(std::numeric_limits<T>::max()))
      ctx.Fail("number " + j.dump() + " out of range");
  }
}

template <class T, class Enable = void>
struct Codec {
  // Records and anything else nlohmann can convert.
  static const char* Name() { return "record"; }
  static void Read(const json& j, LoadContext& ctx, T& out) {
    try {
      T value = out;
      nlohmann::from_json(j, value);
      out = std::move(value);
    } catch (const json::exception& e) {
      ctx.Fail(e.what());
    }
  }
  static json Write(const T& v) {
    json j;
    nlohmann::to_json(j, v);
    return j;
  }
  static void Remap(T&, const RefRemap&) {}
};

template <>
struct Codec<bool> {
  static const char* Name() { return "bool"; }
  static void Read(const json& j, LoadContext& ctx, bool& out) {
    if (!j.is_boolean()) ctx.Fail("expected a bool, found " + JsonTypeName(j));
    out = j.get<bool>();
  }
  static json Write(bool v) { return v; }
  static void Remap(bool&, const RefRemap&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* Name() { return "int"; }
  static void Read(const json& j, LoadContext& ctx, T& out) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer, found " + JsonTypeName(j));
    CheckRange<T>(j, ctx);
    out = j.get<T>();
  }
  static json Write(T v) { return v; }
  static void Remap(T&, const RefRemap&) {}
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* Name() { return "float"; }
  static void Read(const json& j, LoadContext& ctx, T& out) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + JsonTypeName(j));
    CheckRange<T>(j, ctx);
    out = j.get<T>();
  }
  static json Write(T v) { return v; }
  static void Remap(T&, const RefRemap&) {}
};

// Enumerations are written as their number, one of those QS_ENUM_RANGE
// declares for the type.
template <class T>
concept HasEnumRange = requires(T v) {
  { QsEnumRange(v) } -> std::same_as<EnumRange>;
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const char* Name() { return "enum"; }
  static void Read(const json& j, LoadContext& ctx, T& out) {
    static_assert(HasEnumRange<T>, "declare the values of this enumeration with QS_ENUM_RANGE beside it");
    if (!j.is_number_integer()) ctx.Fail("expected an enumeration number, found " + JsonTypeName(j));
    CheckRange<std::underlying_type_t<T>>(j, ctx);
    const auto value = j.get<std::underlying_type_t<T>>();
    constexpr EnumRange range = QsEnumRange(T{});
    if (static_cast<long long>(value) < range.first || static_cast<long long>(value) > range.last)
      ctx.Fail("enumeration value " + j.dump() + " out of range (" + std::to_string(range.first) + " to " +
               std::to_string(range.last) + ")");
    out = static_cast<T>(value);
  }
  static json Write(T v) { return static_cast<int>(v); }
  static void Remap(T&, const RefRemap&) {}
};

template <>
struct Codec<std::string> {
  static const char* Name() { return "text"; }
  static void Read(const json& j, LoadContext& ctx, std::string& out) {
    if (!j.is_string()) ctx.Fail("expected a text, found " + JsonTypeName(j));
    out = j.get<std::string>();
  }
  static json Write(const std::string& v) { return v; }
  static void Remap(std::string&, const RefRemap&) {}
};

// Fixed-size float tuples: [x, y], [x, y, z], [r, g, b, a].
void ReadFloats(const json& j, LoadContext& ctx, float* out, int n, const char* what);

template <>
struct Codec<Vec2> {
  static const char* Name() { return "vec2"; }
  static void Read(const json& j, LoadContext& ctx, Vec2& v) { ReadFloats(j, ctx, &v.x, 2, "[x, y]"); }
  static json Write(Vec2 v) { return json::array({v.x, v.y}); }
  static void Remap(Vec2&, const RefRemap&) {}
};
template <>
struct Codec<Vec3> {
  static const char* Name() { return "vec3"; }
  static void Read(const json& j, LoadContext& ctx, Vec3& v) { ReadFloats(j, ctx, &v.x, 3, "[x, y, z]"); }
  static json Write(Vec3 v) { return json::array({v.x, v.y, v.z}); }
  static void Remap(Vec3&, const RefRemap&) {}
};
template <>
struct Codec<Vec4> {
  static const char* Name() { return "vec4"; }
  static void Read(const json& j, LoadContext& ctx, Vec4& v) { ReadFloats(j, ctx, &v.x, 4, "[x, y, z, w]"); }
  static json Write(Vec4 v) { return json::array({v.x, v.y, v.z, v.w}); }
  static void Remap(Vec4&, const RefRemap&) {}
};
// A rotation: a quaternion [x, y, z, w] or Euler angles in degrees [x, y, z].
template <>
struct Codec<Quat> {
  static const char* Name() { return "rotation"; }
  static void Read(const json& j, LoadContext& ctx, Quat& q);
  static json Write(Quat q) { return json::array({q.x, q.y, q.z, q.w}); }
  static void Remap(Quat&, const RefRemap&) {}
};
template <>
struct Codec<Color> {
  static const char* Name() { return "colour"; }
  static void Read(const json& j, LoadContext& ctx, Color& c) { ReadFloats(j, ctx, &c.r, 4, "[r, g, b, a]"); }
  static json Write(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
  static void Remap(Color&, const RefRemap&) {}
};

// Numeric fields written from plain numbers, without a JSON value (animation
// curves write them every frame): a float takes one number, a tuple its
// width, a rotation three Euler angles in degrees or four quaternion parts.
// Set writes nothing and answers false for another width or a number the
// field cannot hold, as reading the same numbers from a file would refuse.
template <class T, class Enable = void>
struct NumberSetter {
  static constexpr bool kNumeric = false;
};

bool SetFloats(std::span<const double> numbers, float* out, size_t width);

template <class T>
struct NumberSetter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kNumeric = true;
  static bool Takes(size_t width) { return width == 1; }
  static bool Set(T& out, std::span<const double> numbers) {
    if (numbers.size() != 1 || !(std::abs(numbers[0]) <= static_cast<double>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(numbers[0]);
    return true;
  }
};

// Tuples of floats laid out as `kWidth` floats from the first member.
template <class T, size_t kWidth, float T::*kFirst>
struct FloatTupleSetter {
  static constexpr bool kNumeric = true;
  static bool Takes(size_t width) { return width == kWidth; }
  static bool Set(T& out, std::span<const double> numbers) { return SetFloats(numbers, &(out.*kFirst), kWidth); }
};
template <>
struct NumberSetter<Vec2> : FloatTupleSetter<Vec2, 2, &Vec2::x> {};
template <>
struct NumberSetter<Vec3> : FloatTupleSetter<Vec3, 3, &Vec3::x> {};
template <>
struct NumberSetter<Vec4> : FloatTupleSetter<Vec4, 4, &Vec4::x> {};
template <>
struct NumberSetter<Color> : FloatTupleSetter<Color, 4, &Color::r> {};
template <>
struct NumberSetter<Quat> {
  static constexpr bool kNumeric = true;
  static bool Takes(size_t width) { return width == 3 || width == 4; }
  static bool Set(Quat& out, std::span<const double> numbers);
};

template <class T>
struct Codec<std::vector<T>> {
  static const char* Name() { return "array"; }
  static void Read(const json& j, LoadContext& ctx, std::vector<T>& out) {
    if (!j.is_array()) ctx.Fail("expected an array, found " + JsonTypeName(j));
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      Codec<T>::Read(j[i], ctx, values[i]);
      ctx.Pop();
    }
    out = std::move(values);
  }
  static json Write(const std::vector<T>& v) {
    json j = json::array();
    for (const auto& e : v) j.push_back(Codec<T>::Write(e));
    return j;
  }
  static void Remap(std::vector<T>& v, const RefRemap& map) {
    for (auto& e : v) Codec<T>::Remap(e, map);
  }
};

// A reference names an object by path; a component reference names the
// object that carries the component. Any component of the field's class
// matches, so a reference to a base class takes its subclasses even when the
// base itself is not registered.
template <class T>
struct Codec<Ref<T>> {
  static const char* Name() { return "reference"; }
  static void Read(const json& j, LoadContext& ctx, Ref<T>& out) {
    if constexpr (std::is_same_v<T, Object>) {
      out = Ref<Object>(ctx.ResolveObject(j));
    } else {
      Component* c = ctx.ResolveComponent(j, typeid(T), "component",
                                          [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
      out = Ref<T>(dynamic_cast<T*>(c));
    }
  }
  static json Write(const Ref<T>& r);
  static void Remap(Ref<T>& r, const RefRemap& map) { map.Apply(r); }
};

// {"target": "Path", "type": "Component", "op": "Operation", "arg": value}
// or "dynamic": true to pass the event's own value.
void ReadPersistentCalls(const json& j, LoadContext& ctx, std::vector<PersistentCall>& out, ArgKind eventValue);
json WritePersistentCalls(const std::vector<PersistentCall>& calls);

template <class... A>
struct Codec<Event<A...>> {
  static const char* Name() { return "event"; }
  static void Read(const json& j, LoadContext& ctx, Event<A...>& out) {
    ArgKind kind = ArgKind::None;
    if constexpr (sizeof...(A) == 1) kind = KindOfValue<A...>();
    ReadPersistentCalls(j, ctx, out.persistent, kind);
  }
  static json Write(const Event<A...>& e) { return WritePersistentCalls(e.persistent); }
  static void Remap(Event<A...>& e, const RefRemap& map) {
    for (auto& c : e.persistent) map.Apply(c.target);
  }

 private:
  template <class V>
  static constexpr ArgKind KindOfValue() {
    if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
    else return ArgKind::Object;
  }
};

std::string PathOf(const Object* object);
std::string PathOfComponent(const Component* component);

template <class T>
json Codec<Ref<T>>::Write(const Ref<T>& r) {
  if constexpr (std::is_same_v<T, Object>) {
    return r ? json(PathOf(r.get())) : json(nullptr);
  } else {
    return r ? json(PathOfComponent(r.get())) : json(nullptr);
  }
}

}  // namespace eng
