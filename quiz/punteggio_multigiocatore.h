#pragma once
// PunteggioMultigiocatore: the scoreboard of a TV-episode scene. It shows the
// two contestants' names, one row per quiz game with both contestants'
// scores, and each contestant's total. It computes nothing from play: the
// episode controller writes the names, resets it and fills the rows of the
// games played so far with the episode's recorded totals, then reads the
// two totals back for the podiums.
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/scene_record.h"

namespace eng {
class Label;
class Object;
}  // namespace eng

namespace quiz {

// One quiz game's row. The scores are run-time only (not saved with the
// scene), so every scene load starts from 0.
struct PunteggioMultigiocatoreRow {
  eng::Ref<eng::Object> container;  // shown only once the row has scores
  eng::Ref<eng::Label> valueConcorrente1;
  eng::Ref<eng::Label> valueConcorrente2;
  int scoreConcorrente1 = 0;
  int scoreConcorrente2 = 0;

  static constexpr auto SceneFields() {
    return std::tuple{eng::SceneField("container", &PunteggioMultigiocatoreRow::container),
                      eng::SceneField("valueConcorrente1", &PunteggioMultigiocatoreRow::valueConcorrente1),
                      eng::SceneField("valueConcorrente2", &PunteggioMultigiocatoreRow::valueConcorrente2)};
  }
};

class PunteggioMultigiocatore : public eng::Component {
 public:
  // Concorrenti: the episode controller writes the names into these.
  eng::Ref<eng::Label> concorrente1Label;
  eng::Ref<eng::Label> Concorrente2Label;
  // Giochi
  PunteggioMultigiocatoreRow colpoSeccoRow;
  PunteggioMultigiocatoreRow treIndiziRow;
  PunteggioMultigiocatoreRow lineaGiustaRow;
  // Totale
  eng::Ref<eng::Label> totaleConcorrente1;
  eng::Ref<eng::Label> totaleConcorrente2;

  // Zeroes and hides the three rows and refreshes the totals.
  void ResetPunteggio();
  // Set and show one game's row; the totals are recomputed from all three.
  void SetColpoSeccoScore(int scoreConcorrente1, int scoreConcorrente2);
  void SetTreIndiziScore(int scoreConcorrente1, int scoreConcorrente2);
  void SetLineaGiustaScore(int scoreConcorrente1, int scoreConcorrente2);

  // Sums over the three rows, hidden ones included.
  int TotaleConcorrente1() const;
  int TotaleConcorrente2() const;

 protected:
  void Awake() override;

 private:
  void ResetRow(PunteggioMultigiocatoreRow& row);
  void UpdateRow(PunteggioMultigiocatoreRow& row, int scoreConcorrente1, int scoreConcorrente2);
  void UpdateTotale();
};

}  // namespace quiz

template <>
struct eng::Codec<quiz::PunteggioMultigiocatoreRow> : eng::SceneRecordCodec<quiz::PunteggioMultigiocatoreRow> {};
