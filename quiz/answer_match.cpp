#include "quiz/answer_match.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quiz {
namespace {

// The Unicode White_Space property (PropList.txt), sorted. utf8proc exposes
// general categories but not this property, and the property is not a
// category: it adds tabs, line breaks and NEL to the separators. The set has
// been stable since U+180E left it in Unicode 6.3.
constexpr std::array<std::int32_t, 25> kWhiteSpace = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

bool IsWhiteSpace(std::int32_t cp) {
  if (cp < 0x80) {
    return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  }
  return std::binary_search(kWhiteSpace.begin(), kWhiteSpace.end(), cp);
}

// Negative results of Decoder::Next; code points are never negative.
constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kInvalid = -2;

// Reads UTF-8 one code point at a time, so nothing is copied or allocated.
// utf8proc rejects overlong forms, surrogates, values past U+10FFFF and
// truncated sequences.
class Decoder {
 public:
  explicit Decoder(std::string_view text)
      : pos_(reinterpret_cast<const utf8proc_uint8_t*>(text.data())),
        end_(pos_ + text.size()) {}

  std::int32_t Next() {
    if (pos_ == end_) {
      return kEnd;
    }
    if (*pos_ < 0x80) {
      return *pos_++;
    }
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(pos_, end_ - pos_, &cp);
    if (length <= 0) {
      return kInvalid;  // the position stays put, so every later call says so too
    }
    pos_ += length;
    return cp;
  }

 private:
  const utf8proc_uint8_t* pos_;
  const utf8proc_uint8_t* end_;
};

// Returns the first code point that is not white space, or kEnd / kInvalid.
std::int32_t SkipWhiteSpace(Decoder& text) {
  std::int32_t cp = text.Next();
  while (cp >= 0 && IsWhiteSpace(cp)) {
    cp = text.Next();
  }
  return cp;
}

// True when `cp` and everything after it in `text` is valid white space.
bool RestIsWhiteSpace(std::int32_t cp, Decoder& text) {
  while (cp >= 0) {
    if (!IsWhiteSpace(cp)) {
      return false;
    }
    cp = text.Next();
  }
  return cp == kEnd;
}

bool SameLetter(std::int32_t a, std::int32_t b) {
  return a == b || utf8proc_toupper(a) == utf8proc_toupper(b);
}

// `typed` is positioned just after `first`, its first code point that is not
// white space. Both texts are walked together; where they part, they match
// only if what is left of each is white space. White space has no case
// mapping and no letter maps onto it, so this equals comparing the trimmed
// texts, without a separate pass to find where the trailing white space
// starts.
bool MatchesTrimmed(Decoder typed, std::int32_t first, std::string_view accepted) {
  Decoder answer(accepted);
  std::int32_t a = SkipWhiteSpace(answer);
  if (a < 0) {
    return false;  // blank or invalid accepted answer
  }
  std::int32_t t = first;
  while (t >= 0 && a >= 0 && SameLetter(t, a)) {
    t = typed.Next();
    a = answer.Next();
  }
  return RestIsWhiteSpace(t, typed) && RestIsWhiteSpace(a, answer);
}

}  // namespace

bool AnswerMatches(std::string_view typed, std::string_view accepted) {
  Decoder text(typed);
  const std::int32_t first = SkipWhiteSpace(text);
  return MatchesTrimmed(text, first, accepted);
}

bool AnswerMatchesAny(std::string_view typed, std::span<const std::string> accepted) {
  Decoder text(typed);
  const std::int32_t first = SkipWhiteSpace(text);
  if (first < 0) {
    return false;  // blank or invalid typed text matches nothing
  }
  return std::any_of(accepted.begin(), accepted.end(), [&](const std::string& answer) {
    return MatchesTrimmed(text, first, answer);
  });
}

bool IsBlankAnswer(std::string_view text) {
  Decoder decoder(text);
  return SkipWhiteSpace(decoder) == kEnd;
}

}  // namespace quiz
