#pragma once
// File names made from data (actor names, object names) become one safe
// component inside the folder they are written to.
#include <cstddef>
#include <string>
#include <string_view>

namespace direction {

// Longest file name most file systems accept, in bytes.
inline constexpr std::size_t kMaxNomeFile = 255;

// `nome` as one file-name component: path separators and control characters
// become "_", the second of two dots in a row becomes "_" (so no ".." is
// left), and the result is cut to `massimo` bytes at a character boundary.
// An empty result or "." becomes "_". Names that need none of this come back as they are.
std::string NomeFileSicuro(std::string_view nome, std::size_t massimo = kMaxNomeFile);

}  // namespace direction
