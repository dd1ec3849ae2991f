#pragma once
// Scene-file reading for records that hold references to scene objects or
// components. nlohmann's converters cannot resolve those (a path only means
// something inside the scene being read), so such a record lists its saved
// fields once and SceneRecordCodec reads, writes and re-points them:
//
//   struct Row {
//     eng::Ref<eng::Label> label;
//     int score = 0;  // run-time only: not listed, not saved
//     static constexpr auto SceneFields() { return std::tuple{eng::SceneField("label", &Row::label)}; }
//   };
//   template <> struct eng::Codec<Row> : eng::SceneRecordCodec<Row> {};
//
// A field missing from the file keeps its default; an unknown key fails the
// load with its place, like unknown fields of components.
#include <string>
#include <tuple>

#include "engine/core/codec.h"

namespace eng {

template <class R, class M>
struct SceneFieldOf {
  const char* name;
  M R::*member;
};

template <class R, class M>
constexpr SceneFieldOf<R, M> SceneField(const char* name, M R::*member) {
  return {name, member};
}

template <class R>
struct SceneRecordCodec {
  static const char* Name() { return "record"; }

  static void Read(const json& j, LoadContext& ctx, R& out) {
    if (!j.is_object()) ctx.Fail("expected a record, found " + JsonTypeName(j));
    for (const auto& [key, value] : j.items())
      if (!HasField(key)) ctx.Fail("unknown field '" + key + "' of the record");
    std::apply([&](const auto&... field) { (ReadField(j, ctx, out, field), ...); }, R::SceneFields());
  }

  static json Write(const R& record) {
    json j = json::object();
    std::apply([&](const auto&... field) { (WriteField(j, record, field), ...); }, R::SceneFields());
    return j;
  }

  static void Remap(R& record, const RefRemap& map) {
    std::apply([&](const auto&... field) { (RemapField(record, map, field), ...); }, R::SceneFields());
  }

 private:
  static bool HasField(const std::string& key) {
    return std::apply([&](const auto&... field) { return ((key == field.name) || ...); }, R::SceneFields());
  }

  template <class M>
  static void ReadField(const json& j, LoadContext& ctx, R& out, const SceneFieldOf<R, M>& field) {
    auto it = j.find(field.name);
    if (it == j.end()) return;
    ctx.Push(field.name);
    Codec<M>::Read(*it, ctx, out.*field.member);
    ctx.Pop();
  }

  template <class M>
  static void WriteField(json& j, const R& record, const SceneFieldOf<R, M>& field) {
    j[field.name] = Codec<M>::Write(record.*field.member);
  }

  template <class M>
  static void RemapField(R& record, const RefRemap& map, const SceneFieldOf<R, M>& field) {
    Codec<M>::Remap(record.*field.member, map);
  }
};

}  // namespace eng
