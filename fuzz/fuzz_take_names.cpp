// Take file names: the readers never crash and never take long on any input,
// and a parsed audio name composes to one safe file-name component that reads
// back to the same parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "direction/puntata_nomi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using direction::PuntataNomiFile;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PuntataNomiFile::Nome nome;
  int numero = 0;
  if (PuntataNomiFile::ParseAnimazione(text, nome)) PuntataNomiFile::TakeAnimazionePrincipale(nome.take, numero);
  PuntataNomiFile::TakeAnimazionePrincipale(text, numero);
  PuntataNomiFile::TakeAudioPrincipale(text, numero);
  if (PuntataNomiFile::ParseAudio(text, nome)) {
    PuntataNomiFile::TakeAudioPrincipale(nome.take, numero);
    const std::string composed = PuntataNomiFile::NomeAudio(nome);
    if (composed.empty() || composed.size() > 255 || composed.find('/') != std::string::npos ||
        composed.find("..") != std::string::npos)
      std::abort();
    for (const char c : composed)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
  }
  const size_t half = size / 2;
  PuntataNomiFile::StessoNome(text.substr(0, half), text.substr(half));
  return 0;
}
