// The end of a game and what the player can do to a running one: pause, resume, the quit
// panel, forfeit and the way back to the menu.
#include "core/clock.h"
#include "core/scene/element.h"
#include "core/services/host.h"
#include "core/tween.h"
#include "quiz/number_format.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

void QuizController::EndGame(GameEnd form) {
  // The round writes the high score (the store writes it out at the end of this frame).
  const float best = Finish(GetHost().prefs);
  Hide(GameCanvas);
  Show(GameOverCanvas);

  if (form == GameEnd::OutOfLives) {
    SetText(FinalScore, FormatWhole(score));
    SetText(CurHighscore, "Highscore: " + FormatWhole(best));
  } else {
    SetText(FinalScore, "Genius!");
    SetText(CurHighscore, "\nScore: " + FormatWhole(score) + "\nHighscore: " + FormatWhole(best));
  }
  SetText(CurCategoryText, tempCatName);  // where the scene shows it
}

void QuizController::PauseGame() {
  if (Shown(ReviewPanel)) {
    HideReview();
    return;
  }
  if (!EnablePausing) {
    Show(QuitPanel);
    return;
  }
  GetHost().clock.SetTimeScale(0);
  if (ticking) StopSound();
  EnterScreen(Screen::Paused);
  Show(PauseCanvas);
}

void QuizController::ResumeGame() {
  GetHost().clock.SetTimeScale(1);
  if (ticking) {
    StopSound();
    PlayClip(TickingSound);
  }
  EnterScreen(Screen::Question);
  Hide(PauseCanvas);
}

void QuizController::CloseQuitPanel() { Hide(QuitPanel); }

void QuizController::ForfeitGame() {
  AdPacing();
  MainMenu();
}

void QuizController::MainMenu() {
  if (ticking) StopSound();
  AbandonQuestionWork();
  ShowMenuCanvasOnly();
  EnterScreen(Screen::MenuHome);
  GetHost().clock.SetTimeScale(1);
}

void QuizController::AbandonQuestionWork() {
  // A judged question still has its screenshot and after-answer step ahead, and a question
  // being presented its countdown; none of it may act on the menu or on a new game.
  Timer.Stop();
  presentation_.Stop();
  captureCall_.Stop();
  afterAnswerCall_.Stop();
  ticking = false;  // the stopped countdown step would have cleared it on waking

  Tweener& tweens = GetHost().tweens;
  for (bool textOnly : {true, false}) {
    for (Element* bar : AnswerButtons(textOnly)) {
      if (bar) tweens.KillAll(*bar);
    }
  }
  if (ImageDispay) tweens.KillAll(*ImageDispay);
  // The marks of the abandoned question would otherwise stay on the screenshot copy.
  ResetAnswerColors(true);
}

}  // namespace trivium
