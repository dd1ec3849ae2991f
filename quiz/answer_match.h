#pragma once
// Judging a typed answer (the clue game's answer field): whether what the
// player typed matches one of an item's accepted answers, and whether a
// submission is blank and so ignored. Pure functions of their texts; no
// locale, no state, safe on any thread.

#include <span>
#include <string>
#include <string_view>

namespace quiz {

// Typed answers are compared with accepted answers after trimming Unicode
// white space from both ends; the rest is compared code point by code point,
// letter case ignored through the simple, locale-independent upper-case
// mapping. Accents, inner spaces and punctuation count as written.
//
// Both texts are UTF-8. Invalid UTF-8 on either side never matches, and an
// accepted answer that is empty or only white space never matches.
bool AnswerMatches(std::string_view typed, std::string_view accepted);

// True when `typed` matches at least one of `accepted`.
bool AnswerMatchesAny(std::string_view typed, std::span<const std::string> accepted);

// True when `text` is empty or holds only Unicode white space; such
// submissions are ignored rather than judged. Invalid UTF-8 is not blank.
bool IsBlankAnswer(std::string_view text);

}  // namespace quiz
