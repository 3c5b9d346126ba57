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
  // A time-out closes both answer sets; a new game resets the colours of the live answers only.
  static constexpr VariantRules kRules{
      .timeOutLocksBothSets = true, .resetsScreenshotMarksOnPrepare = false, .fadeDuration = 0.5f};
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
  void HideCategory() override;
  void CloseError() override;

  std::string BannerAdUnitId = "INSERT_BANNER_AD_UNIT_ID_HERE";
  Element* CurCategoryText = nullptr;
  std::string tempCatName;
  std::vector<Demo1XmlDownloader*> GameCategories;

 protected:
  void AfterAnswer() override { Continue1(); }
  void ShowGameOverCategory() override;
  void UpdateProfile() override;
  void CollectCategories() override;
  void RequestStartupBanner() override { RequestBannerAd(BannerAdUnitId); }
};

}  // namespace trivium
