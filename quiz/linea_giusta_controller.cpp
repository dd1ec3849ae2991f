/*
 * Runs a round in which the player puts shuffled texts back in order. ShowNextEntry copies an
 * entry into currentEntry and a shuffled version of its texts into currentOrder, where element i
 * is the text on row i. The up and down buttons swap neighbouring texts through MoveRow while the
 * rows themselves stay put, and ConfirmOrder compares the result with correctOrder, scores it,
 * colours the rows and queues the next entry. inputLocked covers the time from a confirmation to
 * the next entry, while roundActive covers the round as a whole.
 */
#include "quiz/linea_giusta_controller.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"

namespace quiz {

QS_COMPONENT(LineaGiustaController, "LineaGiustaController") {
  t.Base<QuizGameController>()
      .Field("entries", &LineaGiustaController::entries, "Sequenze")
      .Field("randomOrder", &LineaGiustaController::randomOrder)
      .Field("pointsPerCorrectPosition", &LineaGiustaController::pointsPerCorrectPosition)
      .Field("perfectSequenceBonus", &LineaGiustaController::perfectSequenceBonus)
      .Field("delayBeforeNextEntry", &LineaGiustaController::delayBeforeNextEntry)
      .Field("promptText", &LineaGiustaController::promptText, "Elements")
      .Field("rows", &LineaGiustaController::rows)
      .Field("confirmButton", &LineaGiustaController::confirmButton)
      .Field("correctColor", &LineaGiustaController::correctColor)
      .Field("wrongColor", &LineaGiustaController::wrongColor)
      .Op("ShowNextEntry", &LineaGiustaController::ShowNextEntry)
      .Op("ShowCorrectAnswer", &LineaGiustaController::ShowCorrectAnswer);
}

namespace {
// Missing parts are passed over silently, so feedback on the remaining parts still shows.
void SetColour(eng::Graphic* graphic, eng::Color color) {
  if (graphic) graphic->color = color;
}
}  // namespace

void LineaGiustaController::Awake() {
  subscriptions_.clear();
  if (eng::Button* button = confirmButton.get())
    subscriptions_.push_back(button->onClick.Connect([this] { ConfirmOrder(); }));
  // One slot per row even where a part is missing, so index i means the same row in all three
  // lists.
  rowNeutralColors.assign(rows.size(), eng::Color{});
  labelNeutralColors.assign(rows.size(), eng::Color{});
  borderNeutralColors.assign(rows.size(), eng::Color{});
  for (int i = 0; i < RowCount(); ++i) {
    const LineaGiustaRow& row = rows[i];
    // The colours found now are the ones ResetRowColors restores, so this has to run before any
    // feedback is painted.
    if (eng::Image* background = row.background.get()) rowNeutralColors[i] = background->color;
    if (eng::Label* label = row.label.get()) labelNeutralColors[i] = label->color;
    if (eng::Image* border = row.border.get()) borderNeutralColors[i] = border->color;
    // The handlers keep the row's index, not the row, so `rows` must not be reordered after this.
    if (eng::Button* up = row.upButton.get())
      subscriptions_.push_back(up->onClick.Connect([this, i] { MoveRow(i, -1); }));
    if (eng::Button* down = row.downButton.get())
      subscriptions_.push_back(down->onClick.Connect([this, i] { MoveRow(i, +1); }));
  }
}

void LineaGiustaController::OnDestroy() {
  subscriptions_.clear();
}

void LineaGiustaController::SetEntries(std::vector<LineaGiustaEntry> value) { entries = std::move(value); }

void LineaGiustaController::Init() {
  QuizGameController::Init();
  currentScore = 0;
  roundActive = false;
}

void LineaGiustaController::StartGame() {
  QuizGameController::StartGame();  // opens the round
  // ShowNextEntry takes its first item from this order, so it is built first.
  BuildEntryOrder();
  ShowNextEntry();
}

void LineaGiustaController::BuildEntryOrder() { BuildPlayOrder(static_cast<int>(entries.size()), randomOrder); }

void LineaGiustaController::ShowNextEntry() {
  const std::optional<int> index = TakeNextItem(static_cast<int>(entries.size()));
  if (!index) return;
  // A copy, so replacing `entries` later does not change the sequence being judged.
  currentEntry = entries[*index];
  if (eng::Label* prompt = promptText.get())
    prompt->SetText(currentEntry->prompt);
  else
    WarnMissingOnce("promptText",
                    "[LineaGiustaController] Nessuna etichetta della consegna (promptText): non verrà mostrata.");

  // The player's working order; currentEntry->correctOrder stays untouched as the reference for
  // judging.
  currentOrder = currentEntry->correctOrder;
  if (static_cast<int>(currentOrder.size()) != RowCount())
    eng::Log::Warning("[LineaGiustaController] La sequenza \"" + currentEntry->prompt + "\" ha " +
                          std::to_string(currentOrder.size()) + " testi ma le righe sono " +
                          std::to_string(RowCount()) + ": le righe senza testo restano vuote e contano come sbagliate.",
                      object());
  if (HasTwoDifferentTexts())
    ShuffleCurrentOrder();
  else
    eng::Log::Warning("[LineaGiustaController] La sequenza \"" + currentEntry->prompt +
                          "\" non ha almeno due testi diversi: viene mostrata senza mescolarla.",
                      object());

  for (int i = 0; i < RowCount(); ++i) {
    ShowRowText(i);
    ResetRowColors(i);
  }
  // Lifts the lock set by ConfirmOrder, once the new texts and neutral colours are in place.
  inputLocked = false;
  if (eng::Button* button = confirmButton.get()) button->SetInteractable(true);
  // Enables every row button first, then lets the edge rule switch some off; the other way round,
  // the edge buttons would come back on.
  SetRowButtonsInteractable(true);
  UpdateRowButtonsAtEdges();
}

bool LineaGiustaController::HasTwoDifferentTexts() const {
  // Looking at neighbours is enough: if no neighbouring pair differs, all texts are equal. {"A",
  // "A", "B"} passes on its second pair; {"A", "A"}, a single text or an empty list does not, and
  // shuffling those could never give a different order.
  return std::adjacent_find(currentOrder.begin(), currentOrder.end(), std::not_equal_to<>()) != currentOrder.end();
}

void LineaGiustaController::ShuffleCurrentOrder() {
  // Only entered with two different texts, so some order differs and the loop ends.
  do {
    // Orders are compared by text, so for {"A", "A", "B"} exchanging the two "A" still counts as
    // the correct order and shuffles again.
    for (int i = static_cast<int>(currentOrder.size()) - 1; i >= 1; --i)
      std::swap(currentOrder[i], currentOrder[eng::Random::Range(0, i + 1)]);
  } while (currentOrder == currentEntry->correctOrder);
}

void LineaGiustaController::ShowRowText(int i) {
  eng::Label* label = rows[i].label.get();
  if (!label) {
    WarnMissingOnce("rows[" + std::to_string(i) + "].label",
                    "[LineaGiustaController] La riga " + std::to_string(i) + " non ha l'etichetta: il testo non si vede.");
    return;
  }
  // A row past the last text is emptied, which also removes what an earlier entry left there.
  label->SetText(i < static_cast<int>(currentOrder.size()) ? currentOrder[i] : std::string());
}

void LineaGiustaController::ResetRowColors(int i) {
  if (i >= static_cast<int>(rowNeutralColors.size())) return;  // a row added after Awake has no stored colours
  const LineaGiustaRow& row = rows[i];
  if (eng::Image* background = row.background.get()) {
    // A colour tween still running on the part could overwrite the neutral colour set next, so it
    // is stopped first, here and for the other two parts.
    eng::KillColourTween(background);
    background->color = rowNeutralColors[i];
  }
  if (eng::Label* label = row.label.get()) {
    eng::KillColourTween(label);
    label->color = labelNeutralColors[i];
  }
  if (eng::Image* border = row.border.get()) {
    eng::KillColourTween(border);
    border->color = borderNeutralColors[i];
  }
}

void LineaGiustaController::SetRowFeedbackColor(int i, eng::Color color) {
  const LineaGiustaRow& row = rows[i];
  // Only the parts of the row's own type are coloured, while ResetRowColors restores all three.
  switch (row.type) {
    case LineaGiustaRow::FeedbackType::Label:
      SetColour(row.label.get(), color);
      SetColour(row.border.get(), color);
      break;
    case LineaGiustaRow::FeedbackType::Background:
      SetColour(row.background.get(), color);
      break;
  }
}

int LineaGiustaController::MovableCount() const {
  // Rows that both exist and hold a text: 4 rows and 3 texts give 3, so no text can be moved onto
  // the empty row.
  return std::min(RowCount(), static_cast<int>(currentOrder.size()));
}

void LineaGiustaController::UpdateRowButtonsAtEdges() {
  const int movable = MovableCount();
  for (int i = 0; i < RowCount(); ++i) {
    // With 4 rows and 3 texts, row 0 can only go down, row 1 both ways, row 2 only up and row 3
    // not at all.
    if (eng::Button* up = rows[i].upButton.get()) up->SetInteractable(i > 0 && i < movable);
    if (eng::Button* down = rows[i].downButton.get()) down->SetInteractable(i < movable - 1);
  }
}

void LineaGiustaController::SetRowButtonsInteractable(bool value) {
  for (const LineaGiustaRow& row : rows) {
    if (eng::Button* up = row.upButton.get()) up->SetInteractable(value);
    if (eng::Button* down = row.downButton.get()) down->SetInteractable(value);
  }
}

void LineaGiustaController::MoveRow(int index, int direction) {
  if (inputLocked) return;
  const int target = index + direction;
  const int movable = MovableCount();
  // A move off either end does nothing: row 0 with direction -1 has target -1.
  if (index < 0 || index >= movable || target < 0 || target >= movable) return;
  // Only the texts trade places, so two labels need redrawing and the buttons' edge states, which
  // depend on position alone, stay valid.
  std::swap(currentOrder[index], currentOrder[target]);
  ShowRowText(index);
  ShowRowText(target);
}

bool LineaGiustaController::RowIsRight(int i) const {
  const std::vector<std::string>& right = currentEntry->correctOrder;
  // Needs currentEntry to be set, which ConfirmOrder checks. Equal texts are interchangeable, and
  // a row without a text on either side counts as wrong.
  return i < static_cast<int>(currentOrder.size()) && i < static_cast<int>(right.size()) && currentOrder[i] == right[i];
}

void LineaGiustaController::ConfirmOrder() {
  if (!roundActive || inputLocked || !currentEntry) return;
  // Stays set until ShowNextEntry, so a second confirmation during the delay cannot score the same
  // entry again.
  inputLocked = true;
  if (eng::Button* button = confirmButton.get()) button->SetInteractable(false);
  SetRowButtonsInteractable(false);

  int rightRows = 0;
  for (int i = 0; i < RowCount(); ++i) {
    const bool right = RowIsRight(i);
    SetRowFeedbackColor(i, right ? correctColor : wrongColor);
    if (right) ++rightRows;
  }
  // With 4 rows, 10 points per position and a bonus of 20, three right rows give 30 and four give
  // 40 + 20 = 60.
  currentScore += rightRows * pointsPerCorrectPosition;
  // Without the row count check, a board with no rows would earn the bonus, as 0 equals 0.
  if (RowCount() > 0 && rightRows == RowCount()) currentScore += perfectSequenceBonus;
  QueueNextItem(NextEntryAfterDelay());
}

eng::Routine LineaGiustaController::NextEntryAfterDelay() { return NextItemAfterDelay(delayBeforeNextEntry); }

void LineaGiustaController::ShowCorrectAnswer() {
  if (!currentEntry) return;  // before the first item
  const std::vector<std::string>& right = currentEntry->correctOrder;
  // Writes the solution straight to the labels; currentOrder and the score do not change. Rows
  // past the last text are emptied but coloured as correct too.
  for (int i = 0; i < RowCount(); ++i) {
    if (eng::Label* label = rows[i].label.get())
      label->SetText(i < static_cast<int>(right.size()) ? right[i] : std::string());
    SetRowFeedbackColor(i, correctColor);
  }
}

void LineaGiustaController::OnRoundEnd() {
  roundActive = false;
  // The buttons go dead, but texts and feedback colours stay as they were when the round ended.
  if (eng::Button* button = confirmButton.get()) button->SetInteractable(false);
  SetRowButtonsInteractable(false);
}

}  // namespace quiz
