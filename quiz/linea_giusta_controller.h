#pragma once
// LineaGiustaController: Dozod Ededez, the ordering quiz game.
//
// Each item shows its texts on the rows in a shuffled order that is never
// the right one. The player moves texts up and down with the rows' arrows
// and confirms: each row whose text stands in its right place is coloured
// right and earns pointsPerCorrectPosition, the others are coloured wrong,
// and a completely right order adds perfectSequenceBonus. The right order is
// not revealed; after delayBeforeNextEntry the next item follows. The game
// closes when the items are used up or the countdown runs out (see
// QuizGameController). In TV-episode scenes ShowNextEntry and
// ShowCorrectAnswer come from timeline signals.
//
// Bad data is played safely: an item with fewer than two different texts is
// shown unshuffled, with a warning (no shuffle could differ from the right
// order); an item whose number of texts differs from the number of rows
// warns, rows without a text show "" and count as wrong, and moves stay
// among the rows that hold a text. Zero rows never earn the bonus.
// Confirmations while no item is shown are ignored.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "quiz/linea_giusta_entry.h"
#include "quiz/linea_giusta_row.h"
#include "quiz/quiz_game_controller.h"

namespace quiz {

class LineaGiustaController : public QuizGameController {
 public:
  // Sequenze
  std::vector<LineaGiustaEntry> entries;
  bool randomOrder = true;
  int pointsPerCorrectPosition = 1;
  int perfectSequenceBonus = 2;
  float delayBeforeNextEntry = 2;
  // Elements
  eng::Ref<eng::Label> promptText;  // required
  std::vector<LineaGiustaRow> rows;  // top to bottom
  eng::Ref<eng::Button> confirmButton;  // optional
  eng::Color correctColor{0.3f, 0.8f, 0.3f, 1};
  eng::Color wrongColor{0.85f, 0.3f, 0.3f, 1};

  // Replaces the items; the flow controllers call it before Init.
  void SetEntries(std::vector<LineaGiustaEntry> value);
  void Init() override;
  void StartGame() override;
  // The next item, or with the list used up the end of the game.
  void ShowNextEntry();
  // Shows the right order on every row in the right colour; the player's
  // order stays what the game holds. Nothing before the first item.
  void ShowCorrectAnswer() override;
  void ShowNextItem() override { ShowNextEntry(); }

  // The play order and how much of it has been shown.
  const std::vector<int>& entryOrder() const { return PlayOrder(); }
  int entryOrderCursor() const { return PlayOrderCursor(); }
  // The texts in the order the rows show them, top first.
  const std::vector<std::string>& CurrentOrder() const { return currentOrder; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnRoundEnd() override;

 private:
  void BuildEntryOrder();
  void ShuffleCurrentOrder();
  void ResetRowColors(int i);
  void SetRowFeedbackColor(int i, eng::Color color);
  void MoveRow(int index, int direction);
  void UpdateRowButtonsAtEdges();
  void SetRowButtonsInteractable(bool value);
  void ConfirmOrder();
  eng::Routine NextEntryAfterDelay();

  int RowCount() const { return static_cast<int>(rows.size()); }
  // Rows that hold a text: the ones a move may reach.
  int MovableCount() const;
  void ShowRowText(int i);
  bool RowIsRight(int i) const;
  bool HasTwoDifferentTexts() const;

  std::vector<eng::Color> rowNeutralColors;
  std::vector<eng::Color> labelNeutralColors;
  std::vector<eng::Color> borderNeutralColors;
  // A copy, so that entries replaced mid-item cannot pull it away.
  std::optional<LineaGiustaEntry> currentEntry;
  std::vector<std::string> currentOrder;
  bool inputLocked = false;

  // Listeners added in Awake, removed on destruction (the buttons may outlive the game).
  std::vector<eng::Connection> subscriptions_;
};

}  // namespace quiz
