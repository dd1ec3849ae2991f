/*
 * Replaces unwanted bytes in one pass, then shortens the result and patches a degenerate one.
 */
#include "direction/wav_nome_file.h"

namespace direction {

std::string NomeFileSicuro(std::string_view nome, std::size_t massimo) {
  std::string out;
  out.reserve(nome.size());
  for (const char c : nome) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
      out += '_';
    else if (c == '.' && !out.empty() && out.back() == '.')
      out += '_';
    else
      out += c;
  }
  if (out.size() > massimo) {
    std::size_t cut = massimo;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  // Comes after the cut, which can leave nothing: a three-byte character with `massimo` 2 steps
  // back to 0.
  if (out.empty() || out == ".") out = "_";
  return out;
}

}  // namespace direction
