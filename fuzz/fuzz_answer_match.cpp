// Input: typed text, a NUL, accepted answer (no NUL: an empty accepted answer).
#include "quiz/answer_match.h"

#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// White space derived from utf8proc's categories rather than a code-point
// list, so the two definitions check each other.
bool IsWhiteSpaceByCategory(utf8proc_int32_t cp) {
  const auto category = utf8proc_category(cp);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85;
}

// Decodes the whole text and trims it; nothing for invalid UTF-8.
std::optional<std::vector<utf8proc_int32_t>> DecodeTrimmed(std::string_view text) {
  std::vector<utf8proc_int32_t> cps;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t cp = 0;
    const auto length = utf8proc_iterate(bytes + pos, text.size() - pos, &cp);
    if (length <= 0) {
      return std::nullopt;
    }
    cps.push_back(cp);
    pos += length;
  }
  std::size_t begin = 0;
  std::size_t end = cps.size();
  while (begin < end && IsWhiteSpaceByCategory(cps[begin])) ++begin;
  while (end > begin && IsWhiteSpaceByCategory(cps[end - 1])) --end;
  return std::vector<utf8proc_int32_t>(cps.begin() + begin, cps.begin() + end);
}

bool ReferenceMatches(std::string_view typed, std::string_view accepted) {
  const auto a = DecodeTrimmed(typed);
  const auto b = DecodeTrimmed(accepted);
  if (!a || !b || b->empty() || a->size() != b->size()) {
    return false;
  }
  for (std::size_t i = 0; i < a->size(); ++i) {
    if (utf8proc_toupper((*a)[i]) != utf8proc_toupper((*b)[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view typed = input.substr(0, nul);
  const std::string_view accepted =
      nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const bool matches = quiz::AnswerMatches(typed, accepted);
  Check(matches == ReferenceMatches(typed, accepted));
  Check(matches == quiz::AnswerMatches(accepted, typed));

  const std::vector<std::string> list = {"Nùgoro", std::string(accepted)};
  Check(quiz::AnswerMatchesAny(typed, list) == (matches || quiz::AnswerMatches(typed, "Nùgoro")));

  // Extra white space around either text changes nothing.
  const std::string padded = "\u00A0 " + std::string(typed) + "\u3000\n";
  Check(quiz::AnswerMatches(padded, accepted) == matches);

  // Valid text that is not blank matches itself; blank or invalid text never does.
  const auto decoded = DecodeTrimmed(typed);
  Check(quiz::IsBlankAnswer(typed) == (decoded && decoded->empty()));
  Check(quiz::AnswerMatches(typed, typed) == (decoded && !decoded->empty()));
  return 0;
}
