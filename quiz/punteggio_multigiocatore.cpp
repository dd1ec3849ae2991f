/*
 * Keeps both contestants' scores in the three row structs and mirrors them to the labels. Every
 * change of a row, whether a reset or a new score, ends by recomputing the totals from those
 * stored numbers, never from label text. References left empty in the scene are skipped, so a
 * missing label affects what is shown but not the sums.
 */
#include "quiz/punteggio_multigiocatore.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace quiz {

QS_COMPONENT(PunteggioMultigiocatore, "PunteggioMultigiocatore") {
  t.Field("concorrente1Label", &PunteggioMultigiocatore::concorrente1Label, "Concorrenti")
      .Field("Concorrente2Label", &PunteggioMultigiocatore::Concorrente2Label)
      .Field("colpoSeccoRow", &PunteggioMultigiocatore::colpoSeccoRow, "Giochi")
      .Field("treIndiziRow", &PunteggioMultigiocatore::treIndiziRow)
      .Field("lineaGiustaRow", &PunteggioMultigiocatore::lineaGiustaRow)
      .Field("totaleConcorrente1", &PunteggioMultigiocatore::totaleConcorrente1, "Totale")
      .Field("totaleConcorrente2", &PunteggioMultigiocatore::totaleConcorrente2)
      .Op("ResetPunteggio", &PunteggioMultigiocatore::ResetPunteggio);
}

namespace {
void Show(const eng::Ref<eng::Object>& container, bool shown) {
  if (eng::Object* o = container.get()) o->SetActive(shown);
}

void Write(const eng::Ref<eng::Label>& label, int value) {
  if (eng::Label* l = label.get()) l->SetText(std::to_string(value));
}
}  // namespace

// Only hides the rows: scores and labels are left alone, so the total labels keep their scene text
// until the first reset or score.
void PunteggioMultigiocatore::Awake() {
  Show(colpoSeccoRow.container, false);
  Show(treIndiziRow.container, false);
  Show(lineaGiustaRow.container, false);
}

// The rows must be zeroed first, because UpdateTotale reads their stored scores.
void PunteggioMultigiocatore::ResetPunteggio() {
  ResetRow(colpoSeccoRow);
  ResetRow(treIndiziRow);
  ResetRow(lineaGiustaRow);
  UpdateTotale();
}

void PunteggioMultigiocatore::SetColpoSeccoScore(int scoreConcorrente1, int scoreConcorrente2) {
  UpdateRow(colpoSeccoRow, scoreConcorrente1, scoreConcorrente2);
}

void PunteggioMultigiocatore::SetTreIndiziScore(int scoreConcorrente1, int scoreConcorrente2) {
  UpdateRow(treIndiziRow, scoreConcorrente1, scoreConcorrente2);
}

void PunteggioMultigiocatore::SetLineaGiustaScore(int scoreConcorrente1, int scoreConcorrente2) {
  UpdateRow(lineaGiustaRow, scoreConcorrente1, scoreConcorrente2);
}

namespace {
// The rows come from episode files: their sum is held at the int range.
int Total(int a, int b, int c) {
  // Widening comes before adding, so no intermediate step can overflow: 2000000000 + 2000000000 +
  // 0 gives 4000000000, which is then held at 2147483647. Clamping only the final sum also lets a
  // negative third score bring it back into range exactly.
  const long long sum = static_cast<long long>(a) + b + c;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int PunteggioMultigiocatore::TotaleConcorrente1() const {
  return Total(colpoSeccoRow.scoreConcorrente1, treIndiziRow.scoreConcorrente1, lineaGiustaRow.scoreConcorrente1);
}

int PunteggioMultigiocatore::TotaleConcorrente2() const {
  return Total(colpoSeccoRow.scoreConcorrente2, treIndiziRow.scoreConcorrente2, lineaGiustaRow.scoreConcorrente2);
}

void PunteggioMultigiocatore::ResetRow(PunteggioMultigiocatoreRow& row) {
  row.scoreConcorrente1 = 0;
  row.scoreConcorrente2 = 0;
  Write(row.valueConcorrente1, 0);
  Write(row.valueConcorrente2, 0);
  Show(row.container, false);
}

// Replaces the row's scores and does not add to them: 3 and 5 followed by 4 and 5 leaves 4 and 5.
// Setting a game twice therefore cannot count it twice in the totals.
void PunteggioMultigiocatore::UpdateRow(PunteggioMultigiocatoreRow& row, int scoreConcorrente1,
                                        int scoreConcorrente2) {
  row.scoreConcorrente1 = scoreConcorrente1;
  row.scoreConcorrente2 = scoreConcorrente2;
  Show(row.container, true);
  Write(row.valueConcorrente1, scoreConcorrente1);
  Write(row.valueConcorrente2, scoreConcorrente2);
  UpdateTotale();
}

// No total is stored anywhere; both are derived from the rows each time, so they cannot drift from
// the scores.
void PunteggioMultigiocatore::UpdateTotale() {
  Write(totaleConcorrente1, TotaleConcorrente1());
  Write(totaleConcorrente2, TotaleConcorrente2());
}

}  // namespace quiz
