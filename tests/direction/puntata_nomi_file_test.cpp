// Take file names: the two readers, the take numbers, the composed audio name
// and the actor comparison, with hostile names among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direction/puntata_nomi_file.h"

namespace {

using direction::PuntataNomiFile;
using Nome = PuntataNomiFile::Nome;

// The same row type serves both readers. Rows that must not match leave `nome` as {}, and the
// loops compare with a fresh Nome anyway. The braces fill the record in order: three numbers, the
// take as text, then the actor.
struct ParseCase {
  std::string input;
  bool match;
  Nome nome;  // expected when it matches
};

// The "Sync_" prefix is optional, may stand once, and ignores case like the letters S, E and F.
// The take lies between two underscores and the actor runs to the next one, so "1_A_B_C" gives
// take "1" and actor "A". An empty take or actor is no match, spaces around the actor are trimmed,
// and an extension stays in the name.
TEST(PuntataNomiFile, MotionCaptureNames) {
  const std::vector<ParseCase> cases = {
      {"Sync_S01E02F00_1_Conduttore.fbx", true, {1, 2, 0, "1", "Conduttore.fbx"}},
      {"S01E02F00_1_Conduttore", true, {1, 2, 0, "1", "Conduttore"}},
      {"Sync_S01E02F00_1_A_B_C", true, {1, 2, 0, "1", "A"}},
      {"sync_s01e02f00_1_x", true, {1, 2, 0, "1", "x"}},
      {"S123E4F56_take 2_ Conduttore ", true, {123, 4, 56, "take 2", "Conduttore"}},
      {"S01E02F00__x", false, {}},
      {"S01E02F00_1_", false, {}},
      {"S01E02F00_1", false, {}},
      {"XS01E02F00_1_A", false, {}},
      {"Sync_Sync_S01E02F00_1_A", false, {}},
      {"S01E02F_1_A", false, {}},
      // Numbers that do not fit 32 bits are outside the scheme.
      {"S2147483647E0F0_1_A", true, {2147483647, 0, 0, "1", "A"}},
      {"S2147483648E0F0_1_A", false, {}},
      {"S01E99999999999999999999F0_1_A", false, {}},
      {"S01E02F00_1_A\nB", true, {1, 2, 0, "1", "A\nB"}},
      {std::string("S01E02F00_1_A\0B", 15), true, {1, 2, 0, "1", std::string("A\0B", 3)}},
      {"S01E02F00_1_" + std::string(5000, 'a'), false, {}},  // longer than any file name
  };
  for (const auto& c : cases) {
    // The trace is cut to 60 characters because one input carries 5000.
    SCOPED_TRACE(c.input.substr(0, 60));
    // The record starts with stale values, so a reader that returned false without touching its
    // output would fail the comparison with Nome{} below.
    Nome nome{9, 9, 9, "old", "old"};
    EXPECT_EQ(PuntataNomiFile::ParseAnimazione(c.input, nome), c.match);
    EXPECT_EQ(nome, c.match ? c.nome : Nome{});  // cleared on no match
  }
}

// The last hyphen divides take from actor: ".2-Host-Name" gives take ".2-Host" and actor "Name".
// Unlike the motion capture reader, this one accepts an empty take and, after "- ", an empty
// actor. It returns path characters as they stand; NomeAudio is what replaces them.
TEST(PuntataNomiFile, AudioNames) {
  const std::vector<ParseCase> cases = {
      {"S01E02F00.1 - Conduttore.wav", true, {1, 2, 0, ".1", "Conduttore.wav"}},
      {"S01E02F00-Conduttore", true, {1, 2, 0, "", "Conduttore"}},
      {"S01E02F00b - Conduttore", true, {1, 2, 0, "b", "Conduttore"}},
      {"S01E02F00.2-Host-Name", true, {1, 2, 0, ".2-Host", "Name"}},
      {"S01E02F00 - ", true, {1, 2, 0, "", ""}},
      {"s01e02f00 - conduttore", true, {1, 2, 0, "", "conduttore"}},
      {"S01E02F00 Conduttore", false, {}},
      {"S01E02F00 -", false, {}},
      {"Sync_S01E02F00 - A", false, {}},
      {"S4294967296E02F00 - A", false, {}},
      {"S01E02F00 - ../../etc/passwd", true, {1, 2, 0, "", "../../etc/passwd"}},
      {"S01E02F00 - " + std::string(5000, 'a'), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 60));
    Nome nome{9, 9, 9, "old", "old"};
    EXPECT_EQ(PuntataNomiFile::ParseAudio(c.input, nome), c.match);
    EXPECT_EQ(nome, c.match ? c.nome : Nome{});
  }
}

TEST(PuntataNomiFile, TakeNumbers) {
  struct Case {
    std::string take;
    bool ok;
    int numero;
  };
  const std::vector<Case> animation = {
      {"1", true, 1},   {" 12 ", true, 12},         {"+3", true, 3},          {"-4", true, -4},
      {"b", false, 0},  {"", false, 0},             {"1a", false, 0},         {"+-1", false, 0},
      {"+", false, 0},  {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"- 1", false, 0},
  };
  for (const auto& c : animation) {
    SCOPED_TRACE("animazione '" + c.take + "'");
    // 77 is no expected result in either table, so a value that was never written shows up.
    int n = 77;
    EXPECT_EQ(PuntataNomiFile::TakeAnimazionePrincipale(c.take, n), c.ok);
    if (c.ok) {
      EXPECT_EQ(n, c.numero);
    }
  }
  const std::vector<Case> audio = {
      {"", true, 1},    {".2", true, 2},   {".01", true, 1},   {"b", false, 1},
      {".", false, 1},  {".2x", false, 1}, {"2", false, 1},    {".99999999999", false, 1},
      {" .2", false, 1},
  };
  for (const auto& c : audio) {
    SCOPED_TRACE("audio '" + c.take + "'");
    int n = 77;
    EXPECT_EQ(PuntataNomiFile::TakeAudioPrincipale(c.take, n), c.ok);
    // Checked on failure too, unlike the animation take: a refused audio take such as "b" must
    // still set the number to 1. An empty take also gives 1, but with true.
    EXPECT_EQ(n, c.numero);
  }
}

TEST(PuntataNomiFile, AudioNameComposition) {
  // Numbers are padded to at least two digits and never cut, so 9 becomes "09" and 123 stays
  // "123"; the sign of -1 comes before the padding. Separators and line breaks become underscores,
  // and so does the second dot of a "..", which turns "../" into ".__".
  const std::vector<std::pair<Nome, std::string>> cases = {
      {{1, 2, 0, "", "Conduttore"}, "S01E02F00 - Conduttore"},
      {{1, 2, 0, ".1", "Conduttore"}, "S01E02F00.1 - Conduttore"},
      {{123, 10, 9, "b", "Concorrente 1"}, "S123E10F09b - Concorrente 1"},
      {{-1, 0, 0, "", "A"}, "S-01E00F00 - A"},
      // Always one safe file-name component.
      {{1, 2, 0, "", "../../etc/passwd"}, "S01E02F00 - .__.__etc_passwd"},
      {{1, 2, 0, "/x", "a\\b\nc"}, "S01E02F00_x - a_b_c"},
  };
  for (const auto& [nome, expected] : cases) EXPECT_EQ(PuntataNomiFile::NomeAudio(nome), expected);

  // The prefix "S01E02F00 - " takes 12 bytes, so the whole name would be 312 long and is cut to
  // 255.
  const std::string longName = PuntataNomiFile::NomeAudio({1, 2, 0, "", std::string(300, 'x')});
  EXPECT_EQ(longName.size(), 255u);
  const std::string accents = PuntataNomiFile::NomeAudio({1, 2, 0, "", std::string(300, 'x') + "è"});
  EXPECT_LE(accents.size(), 255u);

  // A name read back composes to itself, apart from leading zeros.
  for (const std::string name : {"S01E02F00.1 - Conduttore.wav", "S01E02F00 - Concorrente 2", "S7E12F3.4 - Giuria"}) {
    Nome nome;
    ASSERT_TRUE(PuntataNomiFile::ParseAudio(name, nome)) << name;
    Nome again;
    ASSERT_TRUE(PuntataNomiFile::ParseAudio(PuntataNomiFile::NomeAudio(nome), again)) << name;
    // Records are compared, not texts, because padding changes the text: "S7E12F3.4 - Giuria"
    // comes back as "S07E12F03.4 - Giuria" yet reads as the same record.
    EXPECT_EQ(again, nome);
  }
  EXPECT_EQ(PuntataNomiFile::NomeAudio({7, 12, 3, ".4", "Giuria"}), "S07E12F03.4 - Giuria");
}

// Two names agree when one begins with the other, ignoring case, accented letters included:
// "Nicco" fits "Niccolò", while "Niccolo" does not, since "o" and "ò" stay different letters. A
// blank name agrees with nothing, not even with itself.
TEST(PuntataNomiFile, SameActor) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"conduttore", "CONDUTTORE2", true}, {"Conduttore", "Conduttore.fbx", true},
      {"Conduttore", "Conduttore.wav", true}, {"Concorrente", "Conduttore", false},
      {"", "Conduttore", false},           {"   ", "Conduttore", false},
      {"\t", "\t", false},                 {"Niccolò", "NICCOLÒ.wav", true},
      {"Nicco", "Niccolò", true},          {"Niccolo", "Niccolò", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PuntataNomiFile::StessoNome(c.a, c.b), c.same) << c.a << " / " << c.b;
    // The comparison must not depend on which name is passed first, so each pair is also tried
    // swapped.
    EXPECT_EQ(PuntataNomiFile::StessoNome(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
