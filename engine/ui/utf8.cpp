/*
 * Walks UTF-8 text one code point at a time through utf8proc; Decode stops at the first invalid
 * byte, while Count and PrefixBytes step over it as one unit.
 */
#include "engine/ui/utf8.h"

#include <utf8proc.h>

namespace eng::utf8 {

namespace {
// Length of the code point at `text`, or a negative utf8proc error.
utf8proc_ssize_t Next(std::string_view text, utf8proc_int32_t& cp) {
  return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                          static_cast<utf8proc_ssize_t>(text.size()), &cp);
}
}  // namespace

bool Decode(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  while (!text.empty()) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = Next(text, cp);
    if (n <= 0) return false;
    out.push_back(static_cast<char32_t>(cp));
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

size_t Count(std::string_view text) {
  size_t count = 0;
  while (!text.empty()) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = Next(text, cp);
    // Stepping one byte past an error guarantees progress: "a", a stray 0xFF and "b" count as 3.
    text.remove_prefix(n > 0 ? static_cast<size_t>(n) : 1);
    ++count;
  }
  return count;
}

void Append(std::string& out, char32_t cp) {
  utf8proc_uint8_t buf[4];
  // Returns 0 for a value past U+10FFFF, so nothing is appended.
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// Shares Count's rule for invalid bytes, so the two agree. An `n` beyond the end gives the whole
// size.
size_t PrefixBytes(std::string_view text, size_t n) {
  size_t bytes = 0;
  for (size_t i = 0; i < n && bytes < text.size(); ++i) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t len = Next(text.substr(bytes), cp);
    bytes += len > 0 ? static_cast<size_t>(len) : 1;
  }
  return bytes;
}

size_t LastStart(std::string_view text) {
  size_t i = text.size();
  if (i == 0) return 0;
  --i;
  // Step back over continuation bytes (10xxxxxx) to the lead byte.
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

bool IsControl(char32_t cp) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_CC;
}

// Tab, newline and carriage return are control characters in Unicode, not ZS, so they are named
// one by one; IsControl is true for them too.
bool IsSpace(char32_t cp) {
  const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  return cat == UTF8PROC_CATEGORY_ZS || cp == U'\t' || cp == U'\n' || cp == U'\r';
}

}  // namespace eng::utf8
