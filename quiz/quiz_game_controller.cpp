/*
 * Carries a quiz game from its intro page through a timed round to its closing, and hands out the
 * items of the round in play order. Init shows the intro; StartGame opens the round and starts the
 * countdown. Timeout and EndRoundEarly both lead to EndRoundRoutine, which shuts the round, waits,
 * fades and deactivates the object. The countdown and the closing share currentGameRoutine, so
 * stopping that one handle stops whichever is running. A derived game builds the order with
 * BuildPlayOrder before it draws items with TakeNextItem.
 */
#include "quiz/quiz_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"

namespace quiz {

QS_COMPONENT(QuizGameController, "QuizGameController") {
  t.Field("gametime", &QuizGameController::gametime, "Settings")
      .Field("autoEndOnTimeout", &QuizGameController::autoEndOnTimeout)
      .Field("introPanel", &QuizGameController::introPanel, "Elements")
      .Field("gamePanel", &QuizGameController::gamePanel)
      .Field("timerLabel", &QuizGameController::timerLabel)
      .Field("introStartButton", &QuizGameController::introStartButton)
      .Field("introMusicSource", &QuizGameController::introMusicSource, "Audio")
      .Field("gongAudioSource", &QuizGameController::gongAudioSource)
      .Field("currentScore", &QuizGameController::currentScore)
      .Op("Init", &QuizGameController::Init)
      .Op("StartGame", &QuizGameController::StartGame)
      .Op("EndRoundEarly", &QuizGameController::EndRoundEarly)
      .Op("HideCurrentQuestion", &QuizGameController::HideCurrentQuestion);
}

namespace {
constexpr float kClosingWait = 1.0f;
constexpr float kClosingFade = 0.4f;
constexpr const char* kNoCanvas =
    "[QuizGameController] Nessun CanvasGroup sull'oggetto del gioco: la chiusura avverrà senza dissolvenza.";
constexpr const char* kNoTimerLabel =
    "[QuizGameController] Nessuna etichetta del tempo (timerLabel): il conto alla rovescia non verrà mostrato.";
}  // namespace

eng::CanvasGroup* QuizGameController::Canvas() const { return canvas_.get(); }

void QuizGameController::Init() {
  // Each Init starts a fresh set of warnings, so something still missing is reported again.
  warned_.clear();
  StopRoutine(nextItemRoutine_);
  canvas_ = GetComponent<eng::CanvasGroup>();
  if (!canvas_)
    WarnMissingOnce("Canvas", kNoCanvas);
  if (eng::Object* page = gamePanel.get()) page->SetActive(false);
  if (eng::Object* page = introPanel.get()) page->SetActive(true);
  if (eng::Button* start = introStartButton.get()) {
    // With intro music assigned, the start button stays disabled until the music stops.
    const bool waitForMusic = static_cast<bool>(introMusicSource);
    start->SetInteractable(!waitForMusic);
    if (waitForMusic) {
      StopRoutine(introButtonRoutine_);
      introButtonRoutine_ = StartRoutine(EnableIntroStartButtonAfterMusic());
    }
  }
}

eng::Routine QuizGameController::EnableIntroStartButtonAfterMusic() {
  // The first check comes a frame later, so music started after Init in the same frame is still
  // waited for. If the source goes away meanwhile, the loop ends and the button is enabled.
  co_await eng::NextFrame();
  while (introMusicSource && introMusicSource->IsPlaying()) co_await eng::NextFrame();
  if (eng::Button* start = introStartButton.get()) start->SetInteractable(true);
}

void QuizGameController::StartGame() {
  // A countdown or closing still held would otherwise run beside the new one.
  StopGameRoutine();
  // An item queued in the previous round would otherwise find roundActive true again and appear in
  // the new one.
  StopRoutine(nextItemRoutine_);
  RestoreOpacityAfterClosing();
  ShowHiddenQuestion();
  if (eng::Object* page = introPanel.get()) page->SetActive(false);
  if (eng::Object* page = gamePanel.get()) page->SetActive(true);
  // Before the countdown: one that ends at once must find the round open
  // so that its closing can end it.
  roundActive = true;
  currentGameRoutine = StartRoutine(GameRoutine());
}

// Counts in whole seconds and may step past zero: a gametime of 2.5 shows 00:03, 00:02, 00:01 and
// 00:00 and ends after three seconds. A gametime of zero or less goes straight to the timeout.
eng::Routine QuizGameController::GameRoutine() {
  currentGametime = gametime;
  WriteTimer();
  while (currentGametime > 0) {
    co_await eng::Seconds(1);
    currentGametime -= 1;
    WriteTimer();
  }
  // Without the automatic end the timer rests at zero and roundActive stays true, so items can
  // still be taken until something else ends the round.
  if (!autoEndOnTimeout) co_return;
  if (eng::AudioSource* gong = gongAudioSource.get()) gong->Play();
  co_await EndRoundRoutine();
}

// With false it only stops the countdown and zeroes the timer: roundActive stays as it was and
// OnRoundEnd is not called.
void QuizGameController::EndRoundEarly(bool call_end_routine) {
  StopGameRoutine();
  currentGametime = 0;
  WriteTimer();
  if (call_end_routine) currentGameRoutine = StartRoutine(EndRoundRoutine());
}

eng::Routine QuizGameController::EndRoundRoutine() {
  closing_ = true;
  // Cleared before OnRoundEnd and the wait, so the hook already sees a closed round and a queued
  // item that comes due is not shown.
  roundActive = false;
  OnRoundEnd();
  co_await eng::Seconds(kClosingWait);
  eng::CanvasGroup* group = canvas_.get();
  if (!group) {
    // Warned about in Init; keep the closing's length so callers still see
    // the game go 1.4 s after its end.
    WarnMissingOnce("Canvas", kNoCanvas);
    co_await eng::Seconds(kClosingFade);
    object()->SetActive(false);
    co_return;
  }
  eng::Ref<eng::Object> self(object());
  // Tells the next StartGame that this closing lowered the opacity and that it has to be put back.
  closingDimmed_ = true;
  closingFade_ = eng::FadeAlpha(group, 0, kClosingFade, {.onComplete = [self] {
                                  if (self) self->SetActive(false);
                                }});
  // Keeps the routine alive for the length of the fade, so Closing stays true until the fade is
  // over.
  co_await eng::WaitWhile([this] { return eng::Tweens::IsActive(closingFade_); });
}

void QuizGameController::StopGameRoutine() {
  StopRoutine(currentGameRoutine);
  closing_ = false;
  // The fade belongs to the closing: stopping the closing must not let it
  // deactivate the game later.
  eng::Tweens::Kill(closingFade_);
  closingFade_.Reset();
}

// Acts only after a closing has begun its fade, so an opacity set elsewhere is not overwritten on
// an ordinary start.
void QuizGameController::RestoreOpacityAfterClosing() {
  if (!closingDimmed_) return;
  closingDimmed_ = false;
  if (eng::CanvasGroup* group = canvas_.get()) group->alpha = 1;
}

// Both tests are needed: the same handle also runs the countdown, and closing_ alone can stay set
// after the routine has ended.
bool QuizGameController::Closing() const {
  // Deactivation ends the routine without telling us, so ask the scheduler.
  return closing_ && IsRoutineRunning(currentGameRoutine);
}

void QuizGameController::WriteTimer() {
  if (eng::Label* label = timerLabel.get()) {
    label->SetText(FormatTime(currentGametime));
    return;
  }
  WarnMissingOnce("timerLabel", kNoTimerLabel);
}

std::string QuizGameController::FormatTime(float seconds) {
  // Whole seconds, rounded up; NaN and negatives show as zero, and absurdly
  // large values are held to what fits the integer conversion.
  double total = std::ceil(static_cast<double>(seconds));
  if (!(total > 0)) total = 0;
  total = std::min(total, 1e12);
  const long long whole = static_cast<long long>(total);
  char text[32];
  // 75.2 seconds round up to 76 and read 01:16. Minutes are not wrapped into hours, so 6000
  // seconds read 100:00.
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

// Hides the page's active children except the branch holding the timer. Only those it hid are
// recorded, so children that were already inactive stay so when the question returns. A call while
// the list is filled does nothing.
void QuizGameController::HideCurrentQuestion() {
  eng::Object* page = gamePanel.get();
  if (!page || !hiddenQuestionObjects.empty()) return;
  eng::Object* timerRoot = FindTimerRoot();
  for (eng::Object* child : page->Children()) {
    if (child == timerRoot || !child->ActiveSelf()) continue;
    child->SetActive(false);
    hiddenQuestionObjects.emplace_back(child);
  }
}

// Climbs from the label to its ancestor directly under the page. A label outside the page gives
// null, and then no child is spared.
eng::Object* QuizGameController::FindTimerRoot() const {
  eng::Label* label = timerLabel.get();
  eng::Object* page = gamePanel.get();
  if (!label || !page) return nullptr;
  for (eng::Object* o = label->object(); o; o = o->Parent())
    if (o->Parent() == page) return o;
  return nullptr;
}

void QuizGameController::ShowHiddenQuestion() {
  for (auto& hidden : hiddenQuestionObjects)
    if (eng::Object* o = hidden.get(); o && !o->IsDestroyed()) o->SetActive(true);
  hiddenQuestionObjects.clear();
}

// Fills 0 to itemCount - 1, then shuffles from the back: with three items, slot 2 swaps with one
// of 0 to 2, then slot 1 with 0 or 1. A negative count gives an empty order.
void QuizGameController::BuildPlayOrder(int itemCount, bool shuffle) {
  playOrder_.resize(static_cast<size_t>(std::max(itemCount, 0)));
  std::iota(playOrder_.begin(), playOrder_.end(), 0);
  if (shuffle)
    for (int i = static_cast<int>(playOrder_.size()) - 1; i >= 1; --i)
      std::swap(playOrder_[i], playOrder_[eng::Random::Range(0, i + 1)]);
  playOrderCursor_ = 0;
}

std::optional<int> QuizGameController::TakeNextItem(int itemCount) {
  // A closing that began inside StartGame (a countdown that ended at once)
  // stays closed even if the game reopens roundActive after the base.
  if (!roundActive || Closing() || itemCount <= 0) return std::nullopt;
  // Asking for an item past the end of the order is what closes the game.
  if (playOrderCursor_ >= static_cast<int>(playOrder_.size())) {
    EndRoundEarly(true);
    return std::nullopt;
  }
  ShowHiddenQuestion();
  const int index = playOrder_[playOrderCursor_++];
  // The list may have shrunk since the order was built: with an order made for 5 and 3 items left,
  // index 4 yields nothing, yet its place in the order is used up.
  if (index >= itemCount) return std::nullopt;
  return index;
}

// The cursor points past the item last taken, so with the cursor at 2 the current one is
// playOrder_[1]. Before the first item there is none.
std::optional<int> QuizGameController::CurrentItem(int itemCount) const {
  if (playOrderCursor_ <= 0 || playOrderCursor_ > static_cast<int>(playOrder_.size())) return std::nullopt;
  const int index = playOrder_[playOrderCursor_ - 1];
  if (index >= itemCount) return std::nullopt;
  return index;
}

// At most one item waits at a time; queueing another drops the earlier wait.
void QuizGameController::QueueNextItem(eng::Routine delay) {
  StopRoutine(nextItemRoutine_);
  nextItemRoutine_ = StartRoutine(std::move(delay));
}

eng::Routine QuizGameController::NextItemAfterDelay(float seconds) {
  co_await eng::Seconds(seconds);
  // The round may have ended during the delay.
  if (roundActive) ShowNextItem();
}

void QuizGameController::WarnMissingOnce(const std::string& key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  eng::Log::Warning(message, object());
}

}  // namespace quiz
