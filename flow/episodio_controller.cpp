/*
 * Drives the quiz part of an episode scene through one piece of state, currentGiocoIndex, which
 * CurrentGame translates into one of three game controllers. Start prepares everything first:
 * names and items go from `episodio` to the scoreboard, the studio and the games, which are then
 * hidden. After that StartQuizGame shows and starts the selected game, the stepping operations
 * forward to it, ShowPunteggio swaps the games for the stored totals and UpdateCurrentGameIndex
 * moves to the next game. References may be unset, so each use checks for null and skips its step.
 */
#include "flow/episodio_controller.h"

#include "engine/core/single_instance.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "quiz/colpo_secco_controller.h"
#include "quiz/linea_giusta_controller.h"
#include "quiz/punteggio_multigiocatore.h"
#include "quiz/tre_indizi_controller.h"
#include "studio/tv_studio_controller.h"

namespace flow {

QS_COMPONENT(EpisodioController, "EpisodioController") {
  // StartQuizGame is registered twice, with and without an index; the casts are needed to pick the
  // overload, since its name alone is ambiguous. currentGiocoIndex is not registered and starts at
  // 0 from its initialiser.
  t.Field("episodio", &EpisodioController::episodio, "Info")
      .Field("mainPanel", &EpisodioController::mainPanel, "Minigiochi")
      .Field("punteggioController", &EpisodioController::punteggioController)
      .Field("colpoSeccoController", &EpisodioController::colpoSeccoController)
      .Field("treIndiziController", &EpisodioController::treIndiziController)
      .Field("lineaGiustaController", &EpisodioController::lineaGiustaController)
      .Op("StartQuizGame", static_cast<void (EpisodioController::*)(int)>(&EpisodioController::StartQuizGame))
      .Op("StartQuizGame", static_cast<void (EpisodioController::*)()>(&EpisodioController::StartQuizGame))
      .Op("StartColpoSecco", &EpisodioController::StartColpoSecco)
      .Op("StartTreIndizi", &EpisodioController::StartTreIndizi)
      .Op("StartLineaGiusta", &EpisodioController::StartLineaGiusta)
      .Op("NextQuestion", &EpisodioController::NextQuestion)
      .Op("HideCurrentQuestion", &EpisodioController::HideCurrentQuestion)
      .Op("ShowNextClue", &EpisodioController::ShowNextClue)
      .Op("ShowCorrectAnswer", &EpisodioController::ShowCorrectAnswer)
      .Op("ShowPunteggio", &EpisodioController::ShowPunteggio)
      .Op("UpdateCurrentGameIndex", &EpisodioController::UpdateCurrentGameIndex)
      .Op("CloseQuizGame", &EpisodioController::CloseQuizGame);
}

namespace {

// Switches off the whole object the component sits on, not just the component. Null is accepted,
// so callers can pass an unset reference's get() directly.
void Hide(eng::Component* c) {
  if (c) c->object()->SetActive(false);
}

}  // namespace

EpisodioController* EpisodioController::Instance(eng::Engine& engine) { return engine.singletons().Get<EpisodioController>(); }

void EpisodioController::Awake() {
  // An instance whose claim is refused stops here and does not report a missing episode.
  if (!eng::ClaimSingleInstance(*this)) return;
  // This only logs. Start still runs its course and tests `episodio` before each use.
  if (!episodio) eng::Log::Error("nessun episodio da poter caricare", engine());
}

void EpisodioController::OnDestroy() {
  eng::ReleaseSingleInstance(*this);
}

void EpisodioController::Start() {
  WarnMissingReferences();
  // This controller never shows mainPanel again; HideAll and the game operations leave it alone.
  Hide(mainPanel.get());
  Hide(punteggioController.get());
  quiz::PunteggioMultigiocatore* board = punteggioController.get();
  if (board && episodio) {
    if (eng::Label* label = board->concorrente1Label.get()) label->SetText(episodio->concorrenteUnoName);
    if (eng::Label* label = board->Concorrente2Label.get()) label->SetText(episodio->concorrenteDueName);
  }
  // Outside the episode check, so the board is zeroed even when there are no names to write.
  if (board) board->ResetPunteggio();

  if (studio::TvStudioController* studioRoot = studio::TvStudioController::Instance(engine())) {
    if (episodio) studioRoot->SetNomiConcorrenti(episodio->concorrenteUnoName, episodio->concorrenteDueName);
    studioRoot->ResetPunteggi();
  } else {
    // Reported once here; ShowPunteggio later skips a missing studio without a message.
    eng::Log::Warning("[EpisodioController] Nessun TvStudioController trovato: i podi non verranno aggiornati.",
                      object());
  }

  // This is the one place where the games receive their items. StartQuizGame passes none, so a
  // game that got nothing here is started without any from this controller.
  if (quiz::ColpoSeccoController* game = colpoSeccoController.get()) {
    if (episodio) game->SetQuestions(episodio->colpoSeccoQuestions);
    Hide(game);
  }
  if (quiz::TreIndiziController* game = treIndiziController.get()) {
    if (episodio) game->SetEntries(episodio->treIndiziEntries);
    Hide(game);
  }
  if (quiz::LineaGiustaController* game = lineaGiustaController.get()) {
    if (episodio) game->SetEntries(episodio->lingeaGiustaEntries);
    Hide(game);
  }
}

// Reports unset references and changes nothing. mainPanel is not among those checked, though Start
// tolerates its absence too.
void EpisodioController::WarnMissingReferences() const {
  const auto check = [this](bool present, const char* field) {
    if (!present)
      eng::Log::Warning(std::string("[EpisodioController] Riferimento mancante: ") + field + ".", object());
  };
  check(static_cast<bool>(punteggioController), "punteggioController");
  check(static_cast<bool>(colpoSeccoController), "colpoSeccoController");
  check(static_cast<bool>(treIndiziController), "treIndiziController");
  check(static_cast<bool>(lineaGiustaController), "lineaGiustaController");
}

// Hides all three games whatever the current index, so no game stays visible after the index has
// changed.
void EpisodioController::HideQuizGames() {
  Hide(colpoSeccoController.get());
  Hide(treIndiziController.get());
  Hide(lineaGiustaController.get());
}

void EpisodioController::HideAll() {
  Hide(punteggioController.get());
  HideQuizGames();
}

// Null has two causes that callers treat alike: an index without a game, such as -1 or 3, or a
// valid index whose reference is unset. Index 1 gives treIndiziController.
quiz::QuizGameController* EpisodioController::CurrentGame() const {
  switch (currentGiocoIndex) {
    case static_cast<int>(Gioco::ColpoSecco): return colpoSeccoController.get();
    case static_cast<int>(Gioco::TreIndizi): return treIndiziController.get();
    case static_cast<int>(Gioco::LineaGiusta): return lineaGiustaController.get();
    default: return nullptr;
  }
}

void EpisodioController::StartQuizGame(int index) {
  // Stored without a range check. With 7, for example, the overload below hides everything and
  // starts nothing, and the index stays at 7 until it is changed.
  currentGiocoIndex = index;
  StartQuizGame();
}

void EpisodioController::StartQuizGame() {
  // Comes before the null check, so the screen is cleared even when there is no game to start.
  HideAll();
  quiz::QuizGameController* game = CurrentGame();
  if (!game) return;
  // HideAll has just switched this object off too, so it is switched on again before Init and
  // StartGame run, in that order.
  game->object()->SetActive(true);
  game->Init();
  game->StartGame();
}

// Besides starting a game, these three set currentGiocoIndex, so NextQuestion and the other
// forwarding operations then act on the same game.
void EpisodioController::StartColpoSecco() { StartQuizGame(static_cast<int>(Gioco::ColpoSecco)); }
void EpisodioController::StartTreIndizi() { StartQuizGame(static_cast<int>(Gioco::TreIndizi)); }
void EpisodioController::StartLineaGiusta() { StartQuizGame(static_cast<int>(Gioco::LineaGiusta)); }

void EpisodioController::NextQuestion() {
  if (quiz::QuizGameController* game = CurrentGame()) game->ShowNextItem();
}

void EpisodioController::HideCurrentQuestion() {
  if (quiz::QuizGameController* game = CurrentGame()) game->HideCurrentQuestion();
}

// Clues exist on this one controller's interface, so the call goes straight to it and does not
// depend on currentGiocoIndex.
void EpisodioController::ShowNextClue() {
  if (auto* game = treIndiziController.get()) game->ShowNextClue();
}

void EpisodioController::ShowCorrectAnswer() {
  if (quiz::QuizGameController* game = CurrentGame()) game->ShowCorrectAnswer();
}

void EpisodioController::ShowPunteggio() {
  // The games are hidden before the board is looked up, so they disappear even when there is no
  // scoreboard.
  HideQuizGames();
  quiz::PunteggioMultigiocatore* board = punteggioController.get();
  if (!board) return;
  board->object()->SetActive(true);
  if (const Episodio* e = episodio.get()) {
    const int index = currentGiocoIndex;
    // Totals are cumulative by game: index 0 writes the first pair, 1 the first two pairs and 2
    // all three. Earlier pairs are written again each time, so the board is right even if it was
    // not shown after a previous game. Any other index writes nothing and leaves the board's
    // scores as they were.
    if (index >= 0 && index <= 2)
      board->SetColpoSeccoScore(e->totaleColpoSeccoConcorrenteUno, e->totaleColpoSeccoConcorrenteDue);
    if (index >= 1 && index <= 2)
      board->SetTreIndiziScore(e->totaleTreIndiziConcorrenteUno, e->totaleTreIndiziConcorrenteDue);
    if (index == 2) board->SetLineaGiustaScore(e->totaleLineaGiustaConcorrenteUno, e->totaleLineaGiustaConcorrenteDue);
  }
  // The podium totals are read back from the board, so this has to follow the score updates above;
  // placed earlier it would send the previous sums.
  if (studio::TvStudioController* studioRoot = studio::TvStudioController::Instance(engine()))
    studioRoot->SetPunteggi(board->TotaleConcorrente1(), board->TotaleConcorrente2());
}

// Hides and counts but starts nothing: after going from 0 to 1, it takes a StartQuizGame call
// without an index to begin TreIndizi.
void EpisodioController::UpdateCurrentGameIndex() {
  HideAll();
  // Past the last game the index only has to stay outside 0..2; held at the
  // top, it never wraps round to a game.
  currentGiocoIndex = eng::SaturatingAdd(currentGiocoIndex, 1);
}

void EpisodioController::CloseQuizGame() {
  // The round is ended before HideAll switches the game's object off. The index is kept, so the
  // same game stays the current one.
  if (quiz::QuizGameController* game = CurrentGame()) game->EndRoundEarly(false);
  HideAll();
}

}  // namespace flow
