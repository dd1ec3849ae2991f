#pragma once
// A text resource as a designer field: scene files name it ("rhubarb_host_1")
// and it is read through the engine's Resources when the scene loads. A name that finds no
// resource (missing, or over the size limit) warns, naming the file and the place, and
// keeps the name with no text (`found` false): the scene still loads, the component
// decides what to do without it, and saving the scene keeps the name.
#include <memory>
#include <string>

#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"

namespace eng {

struct TextAsset {
  std::string name;
  std::string text;
  bool found = true;
};

template <>
struct Codec<std::shared_ptr<const TextAsset>> {
  static const char* Name() { return "text asset"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const TextAsset>& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a text resource name, found " + JsonTypeName(j));
    const std::string& name = j.get_ref<const std::string&>();
    auto text = Resources::Of(ctx.engine()).LoadText(name);
    if (!text) {
      Log::Warning(ctx.File() + ": " + ctx.Place() + ": no text resource '" + Excerpt(name) + "' (missing or too large)",
                   ctx.engine());
      out = std::make_shared<TextAsset>(TextAsset{name, std::string(), false});
      return;
    }
    out = std::make_shared<TextAsset>(TextAsset{name, std::move(*text)});
  }
  static json Write(const std::shared_ptr<const TextAsset>& t) { return t ? json(t->name) : json(nullptr); }
  static void Remap(std::shared_ptr<const TextAsset>&, const RefRemap&) {}
};

}  // namespace eng
