#pragma once
// UTF-8 helpers shared by labels and input fields (over utf8proc).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

// The code points of `text`; false (and `out` unspecified) when it is not
// valid UTF-8 (bad bytes, overlong forms, surrogates, values past U+10FFFF).
bool Decode(std::string_view text, std::vector<char32_t>& out);
// Code points in `text`; each invalid byte counts as one.
size_t Count(std::string_view text);
void Append(std::string& out, char32_t cp);
// Byte length of `text` cut after `n` code points.
size_t PrefixBytes(std::string_view text, size_t n);
// Byte offset where the last code point of a valid `text` starts (0 when empty).
size_t LastStart(std::string_view text);
bool IsControl(char32_t cp);
bool IsSpace(char32_t cp);

}  // namespace eng::utf8
