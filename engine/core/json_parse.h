#pragma once
// The one JSON reader behind every file the game reads. On top of the
// library's own checks it refuses an object that holds a key twice (the
// library would keep the last value silently), naming the key and where the
// object is ("objects[2].components[0]"). Errors never quote more than a
// short excerpt of the text.
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// A text that is not valid JSON; what() says why (the library's message or
// the duplicate key), without naming the file.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::json ParseJson(std::string_view text);

}  // namespace eng
