/*
 * Turns the play it watches into records. Start subscribes to the controller's judgements, and
 * those that are not right become practice cards; Update files the game's tally when the game-over
 * panel comes up. The two components are looked up when first needed and kept, and nothing is
 * recorded while either is missing.
 */
#include "modes/game_recorder.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "modes/modes_controller.h"
#include "quiz/quiz_controller.h"

namespace trivium {

QuizController* GameRecorder::Controller() const {
  if (!controller_) controller_ = ComponentRef<QuizController>(GetScene().FindAny<QuizController>());
  return controller_.Get();
}

ModesController* GameRecorder::Modes() const {
  if (!modes_) modes_ = ComponentRef<ModesController>(GetScene().FindAny<ModesController>());
  return modes_.Get();
}

void GameRecorder::Start() {
  QuizController* controller = Controller();
  // A second subscription would file each mistake twice.
  if (!controller || listening_) return;
  listening_ = true;
  controller->ListenToJudgements(*this, [this](const Judgement& j) {
    if (!j.offer) OnJudged(j);
  });
}

std::string GameRecorder::Category() const {
  QuizController* controller = Controller();
  if (!controller || !controller->CurrentCategoryText) return {};
  auto* label = controller->CurrentCategoryText->Get<Label>();
  return label ? label->text : std::string();
}

void GameRecorder::OnJudged(const Judgement& j) {
  ModesController* modes = Modes();
  if (!modes || j.kind == JudgementKind::Right) return;
  PracticeCard card;
  card.category = Category();
  card.question = j.question;
  card.answer = j.rightAnswer;
  // Only the first match is left out: choices A, B, A with right answer A give the wrong ones B
  // and A.
  bool rightSeen = false;
  for (const auto& choice : j.choices) {
    // The right answer once; every other choice is a wrong one.
    if (!rightSeen && choice == j.rightAnswer) {
      rightSeen = true;
      continue;
    }
    card.wrong.push_back(choice);
  }
  card.picture = j.picture;
  modes->Records().AddMistake(std::move(card));
}

void GameRecorder::Update() {
  QuizController* controller = Controller();
  ModesController* modes = Modes();
  if (!controller || !modes) return;
  const bool onGameOver = controller->CurrentScreen() == Screen::GameOverPanel;
  // The panel stays up for many frames, so only the frame in which it appears files the game.
  if (onGameOver && !onGameOver_) {
    const GameTally& tally = controller->Tally();
    ModeRecords& records = modes->Records();
    records.AddGame(Category(), static_cast<int>(controller->scoreCount), tally.judged, tally.rights);
    records.OfferAnswerStreak(tally.bestStreak);
  }
  // Following the panel down as well lets the next game be counted.
  onGameOver_ = onGameOver;
}

}  // namespace trivium
