/*
 * Runs a quiz whose progress is kept separately for each category. A button hands its sources and
 * preference keys to PlayGame, which stores the keys, reads the progress and then starts the
 * loading. CollectCategories gathers the buttons into GameCategories, which UpdateProfile and
 * Reflect walk later, so the listed buttons must still exist at that time.
 */
#include "variants/demo1_controller.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "quiz/number_format.h"
#include "quiz/views.h"
#include "variants/demo1_xml_downloader.h"

namespace trivium {

using namespace views;

void Demo1Controller::Reflect(FieldVisitor& v) {
  QuizController::Reflect(v);
  constexpr auto S = FieldRole::State;
  v.String("BannerAdUnitId", BannerAdUnitId);
  ViewCarrying<Label>(v, "CurCategoryText", CurCategoryText);
  v.Int("index", index, S);
  v.Int("CurrentQuestion", CurrentQuestion, S);
  v.String("LevelPref", LevelPref, S);
  v.String("AnswerPref", AnswerPref, S);
  v.String("hScorePref", hScorePref, S);
  v.String("tempCatName", tempCatName, S);
  // The visitor gets a local copy of the timer's state, so a value written to it would neither
  // start nor stop the timer.
  bool timer = Timer.Running();
  v.Bool("Timer", timer, S);
  std::vector<std::string> categories;
  // Buttons are reported by their elements' paths, in a list built anew on each visit.
  for (auto* button : GameCategories) categories.push_back(button->GetElement().Path());
  v.StringList("GameCategories", categories, S);
}

void Demo1Controller::Operations(OperationTable& ops) {
  QuizController::Operations(ops);
  ops.Add("RestartGame", [this] { RestartGame(); });
}

void Demo1Controller::PlayGame(const std::string& CategoryName, const std::string& OnlinePath,
                               const std::string& OfflinePath, int Mode, const std::string& LevelPrefName,
                               const std::string& AnswerPrefName, const std::string& ScorePrefName,
                               bool ShuffleQuestions) {
  PreferenceStore& prefs = GetHost().prefs;
  SetText(CurrentCategoryText, CategoryName);
  RandomOrder = ShuffleQuestions;
  tempCatName = CategoryName;
  // The three keys change together and before ReadProgress, so that the progress read belongs to
  // this category and not to the one played before.
  LevelPref = LevelPrefName;
  AnswerPref = AnswerPrefName;
  hScorePref = ScorePrefName;

  ReadProgress(prefs);

  // The list game's own numbering of its buttons' sources: 2 built in, 1 online, else hybrid.
  const DownloadMode source = Mode == 2   ? DownloadMode::Offline
                              : Mode == 1 ? DownloadMode::Online
                                          : DownloadMode::Hybrid;
  BeginLoading(source, OnlinePath, OfflinePath);
}

void Demo1Controller::Continue1() { GoOnAfterAnswer(); }

void Demo1Controller::RestartGame() {
  Answered = true;
  DealNewGame();  // enters the game screen, unpaused (once a large bank is dealt)
}

void Demo1Controller::UpdateProfile() {
  PreferenceStore& prefs = GetHost().prefs;
  for (auto* button : GameCategories) {
    // The text is optional, so a button without one is skipped; a category with no stored level
    // shows "Level 1".
    if (!button->PerformanceText) continue;
    SetText(button->PerformanceText, "Level " + std::to_string(prefs.GetInt(button->LevelPrefName, 1)));
  }
}

void Demo1Controller::CollectCategories() {
  // Only shown elements are found, so the category screen is up for the search; the
  // start-up hides it again.
  Show(CategoryCanvas);
  GameCategories = GetScene().FindShown<Demo1XmlDownloader>();
}

void Demo1Controller::StartGame() {
  StopAndHide(Loading);
  Hide(MenuCanvas);
  Show(CategoryCanvas);
  EnterScreen(Screen::Categories);
  Show(CategoryGroup);
  Hide(ErrorPanel);
}

}  // namespace trivium
