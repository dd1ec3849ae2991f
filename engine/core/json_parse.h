#pragma once
// The one JSON reader behind every file the game reads. On top of the
// library's own checks it refuses an object that holds a key twice (the
// library would keep the last value silently), naming the key and where the
// object is ("objects[2].components[0]"). Errors never quote more than a
// short excerpt of the text. A reader that knows how deep its files go gives
// a nesting bound, checked as the text is read (in one pass, whatever the
// size), so a hostile file is refused before it is built.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// A text that is not valid JSON; what() says why (the library's message or
// the duplicate key), without naming the file.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kUnboundedNesting = std::numeric_limits<std::size_t>::max();

// `maxDepth` counts the arrays and objects open at once, the outermost being
// 1; deeper text is refused ("nesting deeper than 32 levels").
nlohmann::json ParseJson(std::string_view text, std::size_t maxDepth = kUnboundedNesting);
// The same, keeping each object's keys in the order the text gives them (for
// a tool that writes the text back).
nlohmann::ordered_json ParseOrderedJson(std::string_view text, std::size_t maxDepth = kUnboundedNesting);

// The keys of `object` (an object) that are not in `known`, in key order: a
// reader that ignores extra members names them in a warning, so a misspelt
// one does not go unseen.
std::vector<std::string> UnknownMembers(const nlohmann::json& object, std::initializer_list<std::string_view> known);

}  // namespace eng
