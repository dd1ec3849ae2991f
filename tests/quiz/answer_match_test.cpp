#include "quiz/answer_match.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <string>
#include <vector>

namespace {

struct MatchCase {
  const char* typed;
  const char* accepted;
  bool matches;
};

// The rule is symmetric, so every row is checked both ways round.
void ExpectMatch(const std::string& typed, const std::string& accepted, bool matches) {
  EXPECT_EQ(quiz::AnswerMatches(typed, accepted), matches);
  EXPECT_EQ(quiz::AnswerMatches(accepted, typed), matches);
}

TEST(AnswerMatchTest, TrimsWhiteSpaceAndIgnoresCaseOnly) {
  const MatchCase cases[] = {
      // Surrounding white space of any kind is trimmed on both sides.
      {"  roma  ", "Roma", true},
      {"  nùgoro\u00A0", "Nùgoro", true},
      {"\t\n\u3000santu antine\u2003\u2028", "Santu Antine", true},
      {"\u00A0Tìana ", "  TÌANA\u202F", true},
      {"\r\nBosa\u0085", "\u1680bosa\u205F\u2029", true},
      // Case is ignored, accented letters included.
      {"Nùgoro", "NÙGORO", true},
      {"àèéìòù", "ÀÈÉÌÒÙ", true},
      {"Oliena e Orgòsolo", "OLIENA E ORGÒSOLO", true},
      {"straße", "STRAßE", true},
      {"αθήνα", "ΑΘΉΝΑ", true},
      // Accents, inner spaces, punctuation and normalisation count as written.
      {"Róma", "Roma", false},
      {"Nugoro", "Nùgoro", false},
      {"Nùgoro", "Nugoro", false},
      {"Nóra", "Nòra", false},
      {"Nu\u0300goro", "Nùgoro", false},  // decomposed against precomposed
      {"straße", "STRASSE", false},      // no full case folding
      {"Ro ma", "Roma", false},
      {"Santu  Antine", "Santu Antine", false},
      {"Santu\u00A0Antine", "Santu Antine", false},
      {"Santu\tAntine", "Santu Antine", false},
      {"Roma.", "Roma", false},
      {"Rom", "Roma", false},
      {"Roma", "Roma e Milano", false},
      // Where two texts part at white space, the rest must be white space too.
      {"Roma \u00A0x", "Roma\u00A0 ", false},
      // Characters that look empty but are not white space are not trimmed.
      {"\u200BRoma", "Roma", false},   // zero width space
      {"Roma\uFEFF", "Roma", false},   // byte order mark
      {"\u180ERoma", "Roma", false},   // no longer white space
      {"Roma\u00AD", "Roma", false},   // soft hyphen
      {"Ro\x01ma", "Roma", false},
      // Blank texts never match, not even each other.
      {"", "", false},
      {"   ", "   ", false},
      {"\u00A0\t", "\u3000", false},
      {"Roma", "", false},
      {"Roma", " \u00A0 ", false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\", accepted \"" + c.accepted + "\"");
    ExpectMatch(c.typed, c.accepted, c.matches);
  }
}

TEST(AnswerMatchTest, NulIsAnOrdinaryCharacterNotWhiteSpace) {
  const std::string withNul("Roma\0", 5);
  ExpectMatch(withNul, "Roma", false);
  ExpectMatch(std::string("\0Roma", 5), "Roma", false);
  ExpectMatch(std::string("Ro\0ma", 5), "Roma", false);
}

// The White_Space table is checked against its definition through utf8proc's
// categories: the space, line and paragraph separators plus six controls.
TEST(AnswerMatchTest, BlankMeansUnicodeWhiteSpaceOverAllCodePoints) {
  std::string allWhiteSpace;
  for (utf8proc_int32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      continue;
    }
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(cp, bytes);
    const std::string text(reinterpret_cast<const char*>(bytes), length);
    const auto category = utf8proc_category(cp);
    const bool whiteSpace = category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
                            category == UTF8PROC_CATEGORY_ZP || (cp >= 0x09 && cp <= 0x0D) ||
                            cp == 0x85;
    ASSERT_EQ(quiz::IsBlankAnswer(text), whiteSpace) << "U+" << std::hex << cp;
    if (whiteSpace) {
      allWhiteSpace += text;
      ASSERT_TRUE(quiz::AnswerMatches(text + "Tàtari" + text, "tàtari")) << "U+" << std::hex << cp;
    }
  }
  EXPECT_TRUE(quiz::IsBlankAnswer(allWhiteSpace));
  EXPECT_TRUE(quiz::IsBlankAnswer(""));
  EXPECT_FALSE(quiz::IsBlankAnswer(" a "));
  EXPECT_TRUE(quiz::AnswerMatches(allWhiteSpace + "Alghero" + allWhiteSpace, "ALGHERO"));
}

// Malformed UTF-8: stray and truncated bytes, overlong forms, encoded
// surrogates and values past U+10FFFF.
const char* const kInvalidSequences[] = {
    "\x80",                  // continuation byte alone
    "\xBF",
    "\xFF",
    "\xFE",
    "\xC3",                  // truncated two-byte sequence
    "\xE2\x82",              // truncated three-byte sequence
    "\xF0\x9F\x98",          // truncated four-byte sequence
    "\xC3\x28",              // lead byte followed by ASCII
    "\xC0\xAF",              // overlong '/'
    "\xC1\xBF",
    "\xC0\x80",              // overlong NUL
    "\xE0\x80\xAF",
    "\xE0\x9F\xBF",
    "\xF0\x80\x80\xAF",
    "\xF0\x8F\xBF\xBF",
    "\xED\xA0\x80",          // lone high surrogate
    "\xED\xBF\xBF",          // lone low surrogate
    "\xED\xA0\xBD\xED\xB8\x80",  // surrogate pair encoded one half at a time
    "\xF4\x90\x80\x80",      // past U+10FFFF
    "\xF5\x80\x80\x80",
    "\xF8\x88\x80\x80\x80",  // five-byte form
    "\xC2\xA0\xA0",          // no-break space with one byte too many
};

TEST(AnswerMatchTest, InvalidUtf8NeverMatches) {
  for (const char* sequence : kInvalidSequences) {
    const std::string bad = sequence;
    const std::string placements[] = {
        bad,
        bad + "Roma",
        "Ro" + bad + "ma",
        "Roma" + bad,
        "Roma " + bad,
        "Roma\u00A0\u00A0" + bad,
        " " + bad + " Roma",
    };
    for (const std::string& text : placements) {
      SCOPED_TRACE(testing::PrintToString(text));
      EXPECT_FALSE(quiz::AnswerMatches(text, text));
      ExpectMatch(text, "Roma", false);
      ExpectMatch(text, "roma " + bad, false);
      EXPECT_FALSE(quiz::IsBlankAnswer(text));
      const std::vector<std::string> accepted = {"Milano", text, "Roma"};
      EXPECT_FALSE(quiz::AnswerMatchesAny(text, accepted));
    }
  }
}

TEST(AnswerMatchTest, LongInputs) {
  std::string lower;
  std::string upper;
  for (int i = 0; i < 10000; ++i) {
    lower += "à";
    upper += "À";
  }
  ExpectMatch(lower, upper, true);
  ExpectMatch(lower + "x", upper, false);
  ExpectMatch(lower, upper.substr(0, upper.size() - 2), false);

  std::string padding;
  for (int i = 0; i < 10000; ++i) {
    padding += "\u00A0";
  }
  ExpectMatch(padding + "Orosei" + padding, "orosei", true);
  ExpectMatch(padding + "Orosei" + padding + "\xFF", "orosei", false);
  EXPECT_TRUE(quiz::IsBlankAnswer(padding));
  ExpectMatch(padding, padding, false);

  const std::string nuls(10000, '\0');
  ExpectMatch(nuls, "Roma", false);
  ExpectMatch(std::string(10000, '\x80'), std::string(10000, '\x80'), false);
}

TEST(AnswerMatchTest, AnyOfSeveralAcceptedAnswers) {
  const std::vector<std::string> accepted = {"Casteddu", "Cagliari", "Karalis"};
  EXPECT_TRUE(quiz::AnswerMatchesAny("casteddu", accepted));
  // Later answers are compared from the start of the typed text again.
  EXPECT_TRUE(quiz::AnswerMatchesAny("  CAGLIARI\u00A0", accepted));
  EXPECT_TRUE(quiz::AnswerMatchesAny("karalis", accepted));
  EXPECT_FALSE(quiz::AnswerMatchesAny("Cagliàri", accepted));
  EXPECT_FALSE(quiz::AnswerMatchesAny("Cast", accepted));
  EXPECT_FALSE(quiz::AnswerMatchesAny("casteddu", std::vector<std::string>{}));

  const std::vector<std::string> blankFirst = {"", "  ", "Tàtari"};
  EXPECT_FALSE(quiz::AnswerMatchesAny("", blankFirst));
  EXPECT_FALSE(quiz::AnswerMatchesAny(" \u00A0 ", blankFirst));
  EXPECT_TRUE(quiz::AnswerMatchesAny("TÀTARI", blankFirst));
}

}  // namespace
