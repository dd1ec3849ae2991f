/*
 * Translates between the file names of takes and their parts, and compares actor names. Both name
 * patterns capture the same five parts in the same order, so one parser serves the two. The take
 * stays text there and becomes a number only in a separate step, with different rules for
 * animation and audio.
 */
#include "direction/puntata_nomi_file.h"

#include <utf8proc.h>

#include <charconv>
#include <regex>
#include <vector>

#include "direction/wav_nome_file.h"

namespace direction {

namespace {

const std::regex& Animazione() {
  // "S01E02F03_4_Host_v2" gives take "4" and actor "Host"; neither can hold an underscore, and
  // what follows the next one is ignored.
  static const std::regex re("^(?:Sync_)?S(\\d+)E(\\d+)F(\\d+)_([^_]+)_([^_]+)(?:_.*)?$", std::regex::icase);
  return re;
}
const std::regex& Audio() {
  // The take group grabs as much unspaced text as still leaves a hyphen for the separator:
  // "S1E2F3-a-b" gives take "-a" and actor "b".
  static const std::regex re("^S(\\d+)E(\\d+)F(\\d+)(\\S*)\\s*-\\s*(.+)$", std::regex::icase);
  return re;
}
const std::regex& TakeAudio() {
  static const std::regex re("^\\.(\\d+)$");
  return re;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Decimal digits that must fit an int; anything else (overflow, a sign, a
// stray character) is false.
bool ReadInt(const std::string& digits, int& out) {
  if (digits.empty()) return false;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool Parse(const std::regex& re, const std::string& nomeFile, PuntataNomiFile::Nome& nome) {
  // nome is emptied at once and filled from letto at the end, so a failure leaves the defaults,
  // not half a name.
  nome = {};
  if (nomeFile.size() > PuntataNomiFile::kMaxNome) return false;
  std::smatch m;
  if (!std::regex_search(nomeFile, m, re)) return false;
  PuntataNomiFile::Nome letto;
  if (!ReadInt(m[1].str(), letto.stagione) || !ReadInt(m[2].str(), letto.episodio) ||
      !ReadInt(m[3].str(), letto.fase))
    return false;
  letto.take = m[4].str();
  letto.chi = Trim(m[5].str());
  nome = std::move(letto);
  return true;
}

// Case-folded code points; a byte that is not valid UTF-8 stands for itself,
// outside the range of code points.
std::vector<int32_t> Folded(const std::string& s) {
  std::vector<int32_t> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      // A lone byte 0xE9 becomes 0x1100E9; stepping by one byte keeps the loop moving.
      cp = 0x110000 + *p;
      n = 1;
    } else {
      cp = utf8proc_tolower(cp);
    }
    out.push_back(cp);
    p += n;
    left -= n;
  }
  return out;
}

std::string Due(int n) {
  const bool negative = n < 0;
  // Widened first, because the lowest int has no positive int counterpart. 7 gives "07", -3 gives
  // "-03" and 123 stays "123".
  std::string digits = std::to_string(negative ? -static_cast<long long>(n) : static_cast<long long>(n));
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

bool PuntataNomiFile::ParseAnimazione(const std::string& nomeFile, Nome& nome) {
  return Parse(Animazione(), nomeFile, nome);
}

bool PuntataNomiFile::ParseAudio(const std::string& nomeFile, Nome& nome) { return Parse(Audio(), nomeFile, nome); }

bool PuntataNomiFile::TakeAnimazionePrincipale(const std::string& take, int& numero) {
  numero = 0;
  std::string t = Trim(take);
  // from_chars takes a minus but no plus, so the plus is removed by hand and "+-3" is refused. "
  // +4 " gives 4; "4b" fails and leaves 0.
  if (!t.empty() && t[0] == '+') {
    t.erase(0, 1);
    if (t.empty() || t[0] == '-') return false;
  }
  int value = 0;
  const char* end = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(t.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  numero = value;
  return true;
}

bool PuntataNomiFile::TakeAudioPrincipale(const std::string& take, int& numero) {
  // Set ahead of the checks, so numero is 1 after a failure too.
  numero = 1;
  if (take.empty()) return true;
  if (take.size() > kMaxNome) return false;
  std::smatch m;
  if (!std::regex_search(take, m, TakeAudio())) return false;
  int value = 0;
  if (!ReadInt(m[1].str(), value)) return false;
  numero = value;
  return true;
}

std::string PuntataNomiFile::NomeAudio(const Nome& nome) {
  // Numbers 1, 2 and 3 with take ".2" and actor "Host" make "S01E02F03.2 - Host", which the audio
  // pattern reads back.
  return NomeFileSicuro("S" + Due(nome.stagione) + "E" + Due(nome.episodio) + "F" + Due(nome.fase) + nome.take +
                        " - " + nome.chi);
}

bool PuntataNomiFile::StessoNome(const std::string& a, const std::string& b) {
  // An empty name would be the start of any other, hence the early false. "Host" and "hostess"
  // match on their first four code points.
  if (Trim(a).empty() || Trim(b).empty()) return false;
  const std::vector<int32_t> fa = Folded(a), fb = Folded(b);
  const size_t n = std::min(fa.size(), fb.size());
  return std::equal(fa.begin(), fa.begin() + static_cast<std::ptrdiff_t>(n), fb.begin());
}

}  // namespace direction
