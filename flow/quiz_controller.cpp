/*
 * Drives the quiz scene with nested coroutines: StartupRoutine prepares the scene and starts
 * QuizRoutine, which awaits PlayQuizGame for one list position after another. A game or the score
 * panel reports that it is done by going inactive, which PlayQuizGame polls for once per frame.
 * The scene controls run beside that sequence and affect it through the shared fade panel and the
 * engine's time scale. Panel references may be null: the fade helpers then skip the fade but still
 * run the follow-up action.
 */
#include "flow/quiz_controller.h"

#include <optional>

#include "engine/core/single_instance.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/storage/settings.h"
#include "engine/ui/utf8.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "flow/stored_settings.h"
#include "quiz/colpo_secco_controller.h"
#include "quiz/linea_giusta_controller.h"
#include "quiz/punteggio_controller.h"
#include "quiz/quiz_game_controller.h"
#include "quiz/quiz_sequence.h"
#include "quiz/tre_indizi_controller.h"

namespace flow {

QS_COMPONENT(QuizController, "QuizController") {
  t.Field("episodioList", &QuizController::episodioList, "Setttings")
      .Field("playerNamelabel", &QuizController::playerNamelabel, "Panels")
      .Field("header", &QuizController::header, "Panels")
      .Field("quizGamePanels", &QuizController::quizGamePanels, "Panels")
      .Field("punteggioPanel", &QuizController::punteggioPanel, "Panels")
      .Field("fineGiocoPanel", &QuizController::fineGiocoPanel, "Panels")
      .Field("fadePanel", &QuizController::fadePanel, "Panels")
      .Field("pauseModalPanel", &QuizController::pauseModalPanel, "Panels")
      .Op("RestartGame", &QuizController::RestartGame)
      .Op("ReturnToMainMenu", &QuizController::ReturnToMainMenu)
      .Op("AbandonGame", &QuizController::AbandonGame)
      .Op("CloseApp", &QuizController::CloseApp)
      .Op("OpenPauseModal", &QuizController::OpenPauseModal)
      .Op("ClosePauseModal", &QuizController::ClosePauseModal);
}

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

eng::TweenOptions Unscaled() {
  eng::TweenOptions options;
  options.unscaled = true;
  return options;
}

void SetActive(eng::Component* c, bool active) {
  if (c) c->object()->SetActive(active);
}

// Opacity 0, active, then a fade to 1.
void FadeInFromZero(eng::CanvasGroup* group, float duration) {
  if (!group) return;
  group->alpha = 0;
  group->object()->SetActive(true);
  eng::FadeAlpha(group, 1, duration);
}

// A fade to 0 that deactivates the panel when it completes; `then` follows.
void FadeOutAndHide(eng::CanvasGroup* group, float duration, eng::TweenOptions options = {},
                    std::function<void()> then = {}) {
  // A missing panel must not swallow the follow-up: ClosePauseModal passes the action that
  // restarts time here.
  if (!group) {
    if (then) then();
    return;
  }
  // The callback runs frames later, when the panel may already be destroyed, so it holds a checked
  // reference instead of the raw pointer; `then` runs in either case.
  eng::Ref<eng::CanvasGroup> ref(group);
  options.onComplete = [ref, then = std::move(then)] {
    if (ref) ref->object()->SetActive(false);
    if (then) then();
  };
  eng::FadeAlpha(group, 0, duration, std::move(options));
}

}  // namespace

QuizController* QuizController::Instance(eng::Engine& engine) { return engine.singletons().Get<QuizController>(); }

EpisodioRef QuizController::Episodio() const {
  // The negative test comes first because -1 cast to size_t would become a huge index. The null
  // result is what makes QuizRoutine skip the games.
  if (currentEpisodioIndex < 0 || currentEpisodioIndex >= static_cast<int>(episodioList.size())) return nullptr;
  return episodioList[static_cast<size_t>(currentEpisodioIndex)];
}

void QuizController::Awake() {
  // The scale belongs to the engine, not to this component. Left at 0 by a pause, it would hold
  // StartupRoutine at its first delay.
  engine().time().timeScale = 1;
  if (!eng::ClaimSingleInstance(*this)) return;
  Episodes::FollowIndex(*this, "episodioList", episodioList);
  eng::Engine* e = &engine();
  // The source captures the engine and looks the instance up on every call, so it never holds a
  // pointer to a destroyed controller; with no instance it answers nullopt.
  quiz::QuizSequence::SetGameCountSource(*e, [e]() -> std::optional<int> {
    if (QuizController* q = Instance(*e)) return q->QuizGameCount();
    return std::nullopt;
  });
}

void QuizController::OnDestroy() {
  // An instance that does not hold the claim must leave the holder's registration and its game
  // count source alone.
  if (Instance(engine()) != this) return;
  eng::ReleaseSingleInstance(*this);
  quiz::QuizSequence::SetGameCountSource(engine(), {});
}

void QuizController::Start() {
  WarnMissingReferences();
  StartRoutine(StartupRoutine());
}

void QuizController::WarnMissingReferences() const {
  const auto check = [this](bool present, const std::string& field) {
    if (!present) eng::Log::Warning("[QuizController] Riferimento mancante: " + field + ".", object());
  };
  check(static_cast<bool>(playerNamelabel), "playerNamelabel");
  check(static_cast<bool>(header), "header");
  check(static_cast<bool>(punteggioPanel), "punteggioPanel");
  check(static_cast<bool>(fineGiocoPanel), "fineGiocoPanel");
  check(static_cast<bool>(fadePanel), "fadePanel");
  check(static_cast<bool>(pauseModalPanel), "pauseModalPanel");
  for (size_t i = 0; i < quizGamePanels.size(); ++i)
    check(static_cast<bool>(quizGamePanels[i]), "quizGamePanels[" + std::to_string(i) + "]");
}

eng::Routine QuizController::StartupRoutine() {
  if (eng::CanvasGroup* fade = fadePanel.get()) {
    fade->alpha = 1;
    fade->object()->SetActive(true);
  }
  SetActive(header.get(), false);
  SetActive(punteggioPanel.get(), false);
  SetActive(fineGiocoPanel.get(), false);
  SetActive(pauseModalPanel.get(), false);
  for (const auto& game : quizGamePanels) SetActive(game.get(), false);

  eng::Settings& settings = eng::Settings::Of(engine());
  currentEpisodioIndex =
      FindEpisodioIndex(settings.GetInt(StoredSettings::kCurrentEpisodio, StoredSettings::kDefaultCurrentEpisodio));
  // The items are handed over here, before PlayQuizGame calls Init on any game.
  if (const EpisodioRef episodio = Episodio()) LoadEpisodioQuestions(*episodio);

  playerName_ = settings.GetString(StoredSettings::kPlayerName, StoredSettings::kDefaultPlayerName);
  // The limit counts characters while resize counts bytes, so the limit is converted first. Thirty
  // "è" of two bytes each are cut to 24 characters, 48 bytes, and no character is split.
  playerName_.resize(eng::utf8::PrefixBytes(playerName_, StoredSettings::kPlayerNameMaxCharacters));
  if (eng::Label* label = playerNamelabel.get()) label->SetText(playerName_);
  if (quiz::PunteggioController* panel = punteggioPanel.get())
    if (eng::Label* label = panel->playerNameLabel.get()) label->SetText(playerName_);

  co_await eng::Seconds(kStartDelay);
  currentQuizRoutine = StartRoutine(QuizRoutine());
}

// With entries null, 7, 3, 3, asking for 3 gives index 2, and asking for 9 gives index 1 with a
// warning. An empty or all-null list gives -1, which Episodio() turns into null.
int QuizController::FindEpisodioIndex(int id_puntata) const {
  int firstUsable = -1;
  for (size_t i = 0; i < episodioList.size(); ++i) {
    if (!episodioList[i]) continue;
    if (firstUsable < 0) firstUsable = static_cast<int>(i);
    if (episodioList[i]->idpuntata == id_puntata) return static_cast<int>(i);
  }
  if (firstUsable < 0) {
    eng::Log::Warning("[QuizController] Nessun episodio nella lista: nessun gioco verrà giocato.", object());
    return -1;
  }
  eng::Log::Warning("Nessun episodio con idpuntata " + std::to_string(id_puntata) + ": uso il primo della lista.",
                    object());
  return firstUsable;
}

void QuizController::LoadEpisodioQuestions(const flow::Episodio& episodio) {
  for (const auto& ref : quizGamePanels) {
    quiz::QuizGameController* game = ref.get();
    if (!game) continue;
    // The panel's concrete type decides which of the episode's lists it receives; a panel of
    // another type is left as it is.
    if (auto* colpoSecco = dynamic_cast<quiz::ColpoSeccoController*>(game))
      colpoSecco->SetQuestions(episodio.colpoSeccoQuestions);
    else if (auto* treIndizi = dynamic_cast<quiz::TreIndiziController*>(game))
      treIndizi->SetEntries(episodio.treIndiziEntries);
    else if (auto* lineaGiusta = dynamic_cast<quiz::LineaGiustaController*>(game))
      lineaGiusta->SetEntries(episodio.lingeaGiustaEntries);
  }
}

eng::Routine QuizController::QuizRoutine() {
  // The fade is started, not awaited: it takes 0.6 s of the 1 s pause below, leaving 0.4 s of
  // clear view before the first game.
  FadeOutAndHide(fadePanel.get(), kFadePanelOut);
  co_await eng::Seconds(kStepDelay);
  currentQuizgameIndex = 0;
  // Without an episode the games hold no items of this scene's choosing.
  if (Episodio()) {
    while (currentQuizgameIndex < QuizGameCount()) {
      co_await PlayQuizGame(currentQuizgameIndex);
      ++currentQuizgameIndex;
    }
  }
  FadeInFromZero(fineGiocoPanel.get(), kEndPanelFadeIn);
}

// The index must lie within quizGamePanels, since it is not checked here; the loop in QuizRoutine
// guarantees it.
eng::Routine QuizController::PlayQuizGame(int index) {
  // Held as a Ref because the coroutine suspends below, and the test after each wait must notice a
  // destroyed game.
  eng::Ref<quiz::QuizGameController> game = quizGamePanels[static_cast<size_t>(index)];
  if (!game) co_return;

  FadeInFromZero(header.get(), kHeaderFade);
  // The game has to be active before the wait loop, which would otherwise take it for finished at
  // once.
  game->object()->SetActive(true);
  game->Init();
  FadeInFromZero(game->Canvas(), kQuizGameFadeIn);

  // The game deactivates itself when its closing fade ends.
  while (game && game->IsActive()) co_await eng::NextFrame();
  if (!game) co_return;  // destroyed meanwhile: it counts as missing

  eng::Ref<quiz::PunteggioController> panel = punteggioPanel;
  // The score is read after the game has closed, so it is final, and it reaches the panel before
  // OpenPanel shows that row.
  if (panel) panel->UpdateScore(index, game->currentScore);
  FadeOutAndHide(header.get(), kHeaderFade);
  co_await eng::Seconds(kStepDelay);

  // Without a score panel the two pauses simply follow each other, 2 s in all.
  if (panel) {
    panel->object()->SetActive(true);
    panel->OpenPanel(index);
    // The panel deactivates itself when it closes.
    while (panel && panel->IsActive()) co_await eng::NextFrame();
  }
  co_await eng::Seconds(kStepDelay);
}

void QuizController::FadeToBlack(std::function<void()> then) {
  eng::CanvasGroup* fade = fadePanel.get();
  if (!fade) {
    then();
    return;
  }
  fade->alpha = 0;
  fade->object()->SetActive(true);
  eng::FadeAlpha(fade, 1, kExitFade, {.onComplete = std::move(then)});
}

void QuizController::RestartGame() {
  // The name is taken at the press, so the scene reloaded is the one active then, not when the
  // fade ends.
  const std::string scene = engine().scenes().ActiveSceneName();
  FadeToBlack([e = &engine(), scene] { e->scenes().LoadScene(scene); });
}

void QuizController::ReturnToMainMenu() {
  FadeToBlack([e = &engine()] { e->scenes().LoadScene(kMainMenuScene); });
}

void QuizController::AbandonGame() {
  // The exit fade runs on scaled time, so at scale 0 it would never complete and the menu would
  // never load.
  engine().time().timeScale = 1;
  ReturnToMainMenu();
}

void QuizController::CloseApp() {
  FadeToBlack([e = &engine()] { e->Quit(); });
}

void QuizController::OpenPauseModal() {
  eng::CanvasGroup* modal = pauseModalPanel.get();
  if (!modal) return;  // no way back from a pause without the modal
  // Time stops as the modal begins to appear, so the sequence's delays freeze at once.
  engine().time().timeScale = 0;
  modal->alpha = 0;
  modal->object()->SetActive(true);
  eng::FadeAlpha(modal, 1, kPauseFade, Unscaled());
}

void QuizController::ClosePauseModal() {
  // Time restarts only when the fade-out has completed, 0.3 s of real time after the press, or
  // immediately if there is no modal.
  FadeOutAndHide(pauseModalPanel.get(), kPauseFade, Unscaled(), [e = &engine()] { e->time().timeScale = 1; });
}

}  // namespace flow
