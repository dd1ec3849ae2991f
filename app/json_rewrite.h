#pragma once
// Writes an edited JSON document back into the text it was read from, so one
// changed value is a small diff. Every value equal to the one the text held is
// copied from the text as written (its layout, number spellings such as
// "32.50", escapes such as "\u00e0"); an object or list that changed keeps
// the text of its unchanged members, their order and the blanks around them.
// Only what is new or changed is written by the library: numbers in their
// shortest form, strings with the escapes JSON requires (and \u escapes for
// everything beyond ASCII when the whole text is ASCII), laid out as the text
// around it (the file's indentation step, one entry per line, or all on one
// line when the enclosing list or object is written so).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// `text` is the valid JSON text `before` was read from, with each object's
// keys in the order the text gives them. Returns a text of `after`.
std::string RewriteJson(std::string_view text, const nlohmann::ordered_json& before,
                        const nlohmann::ordered_json& after);

}  // namespace app
