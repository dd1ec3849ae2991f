#pragma once
// PuntataNomiFile: the file-name scheme of an episode's takes.
//
// Motion-capture takes: [Sync_]S<season>E<episode>F<phase>_<take>_<actor>[_...]
// Audio takes:          S<season>E<episode>F<phase><take> - <actor>
// Letters match in either case. Numbers that do not fit a 32-bit signed
// integer, and names longer than kMaxNome bytes, are outside the scheme and
// do not parse.
#include <string>

namespace direction {

class PuntataNomiFile {
 public:
  struct Nome {
    int stagione = 0;
    int episodio = 0;
    int fase = 0;
    std::string take;  // as written in the name
    std::string chi;   // the actor, without surrounding blanks
    bool operator==(const Nome&) const = default;
  };

  // Far beyond any file name; keeps the pattern matcher's work bounded.
  static constexpr std::size_t kMaxNome = 1024;

  static bool ParseAnimazione(const std::string& nomeFile, Nome& nome);
  static bool ParseAudio(const std::string& nomeFile, Nome& nome);
  // The take part of a motion-capture name as a whole number (blanks around
  // and a sign allowed).
  static bool TakeAnimazionePrincipale(const std::string& take, int& numero);
  // The take part of an audio name: empty is take 1, ".<digits>" that number.
  static bool TakeAudioPrincipale(const std::string& take, int& numero);
  // The audio file name of `nome`, as one safe file-name component.
  static std::string NomeAudio(const Nome& nome);
  // True when one actor name starts with the other, ignoring case; false
  // when either is empty or only blanks.
  static bool StessoNome(const std::string& a, const std::string& b);
};

}  // namespace direction
