/*
 * Keeps an index into a list of episodes usable while both can be changed from outside: designer
 * changes pull it into range, and each lookup checks it again.
 */
#include "direction/autorecorder.h"

#include <algorithm>

#include "engine/core/reflection.h"

namespace direction {

QS_COMPONENT(Autorecorder, "Autorecorder") {
  t.Field("puntate", &Autorecorder::puntate)
      .Tooltip("Puntate da registrare, nell'ordine")
      .Field("indicePuntataCorrente", &Autorecorder::indicePuntataCorrente)
      .Tooltip("Indice nella lista della puntata corrente");
}

flow::EpisodioRef Autorecorder::PuntataCorrente() const {
  if (indicePuntataCorrente < 0 || static_cast<size_t>(indicePuntataCorrente) >= puntate.size()) return nullptr;
  return puntate[static_cast<size_t>(indicePuntataCorrente)];
}

std::optional<std::string> Autorecorder::NomeScena(const flow::Episodio* episodio) {
  if (!episodio) return std::nullopt;
  return "episodio_" + std::to_string(episodio->idpuntata);
}

void Autorecorder::OnDesignerChanged() {
  // The empty list is handled apart because std::clamp needs an upper bound not below the lower,
  // and here it would be -1. With 3 episodes an index of 7 becomes 2.
  if (puntate.empty())
    indicePuntataCorrente = 0;
  else
    indicePuntataCorrente = std::clamp(indicePuntataCorrente, 0, static_cast<int>(puntate.size()) - 1);
}

}  // namespace direction
