#include "engine/core/json_parse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text_excerpt.h"

namespace eng {
namespace {

// Builds the document as the library's own reader does, and refuses a key
// already present in the object being read. `Json` is the library's plain or
// key-order-keeping document.
template <class Json>
class DomBuilder {
  using json = Json;

 public:
  DomBuilder(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr), true; }
  bool boolean(bool v) { return Put(v), true; }
  bool number_integer(typename json::number_integer_t v) { return Put(v), true; }
  bool number_unsigned(typename json::number_unsigned_t v) { return Put(v), true; }
  bool number_float(typename json::number_float_t v, const typename json::string_t& text) {
    if (!std::isfinite(v))
      throw JsonError("[json.exception.out_of_range.406] number overflow parsing '" + Excerpt(text) + "'");
    return Put(v), true;
  }
  bool string(typename json::string_t& v) { return Put(std::move(v)), true; }
  bool binary(typename json::binary_t& v) { return Put(json::binary(std::move(v))), true; }

  bool start_object(std::size_t) {
    Open();
    stack_.push_back({Put(json::object()), nullptr});
    return true;
  }
  bool key(typename json::string_t& k) {
    auto& object = stack_.back().value->template get_ref<typename json::object_t&>();
    const auto [it, inserted] = object.emplace(std::move(k), nullptr);
    if (!inserted) throw JsonError("duplicate key \"" + Excerpt(it->first) + "\" " + Where());
    stack_.back().key = &it->first;
    slot_ = &it->second;
    return true;
  }
  bool end_object() { return stack_.pop_back(), true; }
  bool start_array(std::size_t) {
    Open();
    stack_.push_back({Put(json::array()), nullptr});
    return true;
  }
  bool end_array() { return stack_.pop_back(), true; }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    // The message quotes the last token read, which may be a whole long text.
    throw JsonError(Excerpt(ex.what(), 2 * kExcerptBytes));
  }

 private:
  struct Level {
    json* value;
    const std::string* key;  // the key being read, in an object; it stays put while its value is read
  };

  void Open() const {
    if (stack_.size() >= maxDepth_)
      throw JsonError("nesting deeper than " + std::to_string(maxDepth_) + " levels");
  }

  json* Put(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& top = *stack_.back().value;
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  // Where the innermost object sits, as a path of keys and indices.
  std::string Where() const {
    if (stack_.size() == 1) return "at top level";
    std::string path;
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Level& level = stack_[i];
      if (level.value->is_array())
        path += "[" + std::to_string(level.value->size() - 1) + "]";
      else
        path += (path.empty() ? "" : ".") + Excerpt(*level.key);
    }
    return "in " + path;
  }

  json& root_;
  const std::size_t maxDepth_;
  std::vector<Level> stack_;
  json* slot_ = nullptr;  // where the value of the last key goes
};

template <class Json>
Json Parse(std::string_view text, std::size_t maxDepth) {
  Json root;
  DomBuilder<Json> builder(root, maxDepth);
  Json::sax_parse(text.data(), text.data() + text.size(), &builder);
  return root;
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, std::size_t maxDepth) { return Parse<nlohmann::json>(text, maxDepth); }

nlohmann::ordered_json ParseOrderedJson(std::string_view text, std::size_t maxDepth) {
  return Parse<nlohmann::ordered_json>(text, maxDepth);
}

std::vector<std::string> UnknownMembers(const nlohmann::json& object, std::initializer_list<std::string_view> known) {
  std::vector<std::string> unknown;
  for (const auto& [key, value] : object.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) unknown.push_back(key);
  return unknown;
}

}  // namespace eng
