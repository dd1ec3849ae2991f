#pragma once
// Autorecorder: the ordered list of episodes to record and which one is
// current, and the scene name of an episode ("episodio_<idpuntata>").
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "flow/episodio.h"

namespace direction {

class Autorecorder : public eng::Component {
 public:
  std::vector<flow::EpisodioRef> puntate;
  int indicePuntataCorrente = 0;

  // The episode at indicePuntataCorrente; null when the index lies outside the list.
  flow::EpisodioRef PuntataCorrente() const;
  // "episodio_3" for idpuntata 3; nothing without an episode.
  static std::optional<std::string> NomeScena(const flow::Episodio* episodio);

 protected:
  void OnDesignerChanged() override;  // pulls the index back into the list
};

}  // namespace direction
