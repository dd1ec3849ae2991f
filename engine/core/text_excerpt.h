#pragma once
// Texts from files go into log lines and error messages; a long one is shown
// by its start only, so one bad entry cannot flood the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::size_t kExcerptBytes = 160;

// `text` when it has at most `maxBytes` bytes; else its first bytes (never
// splitting a UTF-8 sequence) followed by "... (N bytes)".
std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);

}  // namespace eng
