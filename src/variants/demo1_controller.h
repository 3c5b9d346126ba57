#pragma once
// The controller of the category-list game: the player picks a category from a list of
// buttons, and each category keeps its own level, correct-answer count and high score.
#include <string>
#include <vector>

#include "quiz/quiz_controller.h"

namespace trivium {

class Demo1XmlDownloader;

class Demo1Controller final : public QuizController {
 public:
  static constexpr std::string_view kTypeName = "Demo1Controller";
  std::string_view TypeName() const override { return kTypeName; }
  // Each category keeps its own level, count and high score (their keys come with the
  // category); the game goes on at once after an answer; closing the error panel reopens
  // the list; a time-out closes both answer sets; a new game resets the colours of the live
  // answers only; the start-up requests the banner.
  static constexpr VariantRules kRules{.order = QuestionOrder::Walk,
                                       .afterAnswer = AfterAnswerStep::GoOnAtOnce,
                                       .errorPanelClose = ErrorPanelClose::ReopenCategoryScreen,
                                       .timeOutLocksBothSets = true,
                                       .resetsScreenshotMarksOnPrepare = false,
                                       .requestsStartUpBanner = true,
                                       .fadeDuration = 0.5f,
                                       .timerRange = {0, 60},
                                       .timeOutRange = {5, 60},
                                       .timeOut = 10};
  Demo1Controller() : QuizController(kRules) {}
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // Called by a category button: Mode 1 downloads, 2 reads the built-in bank, any other
  // value downloads with the built-in bank to fall back on.
  void PlayGame(const std::string& CategoryName, const std::string& OnlinePath, const std::string& OfflinePath,
                int Mode, const std::string& LevelPrefName, const std::string& AnswerPrefName,
                const std::string& ScorePrefName, bool ShuffleQuestions);
  void Continue1();
  void RestartGame();

  void StartGame() override;

  std::vector<Demo1XmlDownloader*> GameCategories;

 protected:
  void UpdateProfile() override;
  void CollectCategories() override;
};

}  // namespace trivium
