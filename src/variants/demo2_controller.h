#pragma once
// The controller of the random-category game: the category screen spins through the
// categories and lands on a random one, different from the last pick; the player plays
// it or spins again. Level, correct-answer count and high score are one for all
// categories, each category keeps how well it was answered, and after every answer the
// player chooses to go on or to review the marked question (and share it).
#include <string>
#include <vector>

#include "quiz/quiz_controller.h"

namespace trivium {

class Demo2XmlDownloader;

class Demo2Controller final : public QuizController {
 public:
  static constexpr std::string_view kTypeName = "Demo2Controller";
  std::string_view TypeName() const override { return kTypeName; }
  // One level, count and high score for all categories, the count read afresh at each right
  // answer; the question on screen is the first of the list and a played one goes; after
  // an answer the player is offered to go on or review; closing the error panel goes back
  // to the pick; the game screen names the category when the game opens; a time-out closes
  // only the answer set on screen; a new game resets the colours of the screenshot copies
  // too; the start-up sets 60 frames a second and the tweens' defaults; the menu pages fade
  // a little faster; no banner.
  static constexpr VariantRules kRules{.order = QuestionOrder::TakeFromFront,
                                       .levelKey = "Level",
                                       .correctAnswersKey = "CorrectAnswers",
                                       .highscoreKey = "Highscore",
                                       .readsProgressAtEachRightAnswer = true,
                                       .afterAnswer = AfterAnswerStep::OfferContinue,
                                       .errorPanelClose = ErrorPanelClose::BackToThePick,
                                       .namesCategoryWhenGameOpens = true,
                                       .timeOutLocksBothSets = false,
                                       .resetsScreenshotMarksOnPrepare = true,
                                       .requestsStartUpBanner = false,
                                       .targetFrameRate = 60,
                                       .resetsTweenDefaults = true,
                                       .fadeDuration = 0.4f,
                                       .timerRange = {0, 100},
                                       .timeOutRange = {20, 100},
                                       .timeOut = 45};
  Demo2Controller();
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // ---- Category screen and roulette -----------------------------------------------
  void StartGame() override;
  void RandomCategory();
  void ShowRetryAdPanel();
  // The game-over card's Play again: this game starts anew from the category screen, so it
  // leaves the card for the menu and opens the wheel.
  void PlayAgain();
  void PlayGame();

  // Per-category statistics of the picked category: value 1 right, 0 wrong or timed out.
  void CategoryPerformance(int value);

  // ---- Views of this variant ------------------------------------------------------
  Element* LevelText = nullptr;
  Element* ProgressBar = nullptr;
  Element* CorrectAnswersLeft = nullptr;
  Element* CategoryName = nullptr;
  Element* CategoryDisplay = nullptr;
  Element* PickButton = nullptr;
  Element* RetryButton = nullptr;
  Element* PlayButton = nullptr;
  Element* RetryAdPanel = nullptr;

  // ---- Category roulette ----------------------------------------------------------
  std::vector<Demo2XmlDownloader*> GameCategories;
  int a = 0;  // the record the roulette shows next
  int b = 0;  // complete passes through GameCategories
  int c = 0;  // the previous pick; never reset, so two picks in a row always differ
  int r = 0;  // the picked category, played by PlayGame and scored by CategoryPerformance

 protected:
  void UpdateProfile() override;
  void CollectCategories() override;

 private:
  Routine CategoryLoop();
  Demo2XmlDownloader* Record(int at) const;
  int CategoryCount() const { return static_cast<int>(GameCategories.size()); }
};

}  // namespace trivium
