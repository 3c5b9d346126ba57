#include "variants/demo2_controller.h"

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "core/tween.h"
#include "quiz/level_rule.h"
#include "quiz/number_format.h"
#include "quiz/views.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium {

using namespace views;

namespace {

// The number format "0 '%'": a whole number, a space, a percent sign.
std::string FormatPercent(float value) { return FormatWhole(value) + " %"; }

void ShowPicture(Element* view, const SpritePtr& picture) {
  if (auto* p = Get<Picture>(view)) p->picture = picture;
}

CategoryStatKeys StatKeysOf(const Demo2XmlDownloader& record) {
  return {record.QuestionPref, record.AnswerPref, record.PerformancePref};
}

}  // namespace

Demo2Controller::Demo2Controller() : QuizController(kRules) {
  // Overwritten before any use: the count when a correct answer is scored or the profile
  // opens, the time when a game is prepared, the order when a game starts.
  CorrectlyAnswered = 3;
  TimeLeft = 15;
  RandomOrder = true;
}

void Demo2Controller::Reflect(FieldVisitor& v) {
  QuizController::Reflect(v);
  const auto R = ViewNeed::Required;
  constexpr auto S = FieldRole::State;
  ViewCarrying<Label>(v, "LevelText", LevelText);
  ViewCarrying<Slider>(v, "ProgressBar", ProgressBar);
  ViewCarrying<Label>(v, "CorrectAnswersLeft", CorrectAnswersLeft);
  ViewCarrying<Label>(v, "CategoryName", CategoryName);
  ViewCarrying<Picture>(v, "CategoryDisplay", CategoryDisplay);
  v.View("PickButton", PickButton, R);
  v.View("RetryButton", RetryButton, R);
  v.View("PlayButton", PlayButton, R);
  v.View("RetryAdPanel", RetryAdPanel, R);

  std::vector<std::string> categories;
  for (auto* record : GameCategories) categories.push_back(record->GetElement().Path());
  v.StringList("GameCategories", categories, S);
  v.Int("a", a, S);
  v.Int("b", b, S);
  v.Int("c", c, S);
  v.Int("r", r, S);
}

void Demo2Controller::Operations(OperationTable& ops) {
  QuizController::Operations(ops);
  ops.Add("RandomCategory", [this] { RandomCategory(); });
  ops.Add("ShowRetryAdPanel", [this] { ShowRetryAdPanel(); });
  ops.Add("PlayAgain", [this] { PlayAgain(); });
  ops.Add("PlayGame", [this] { PlayGame(); });
}

void Demo2Controller::CollectCategories() { GameCategories = GetScene().FindShown<Demo2XmlDownloader>(); }

Demo2XmlDownloader* Demo2Controller::Record(int at) const {
  if (at < 0 || at >= CategoryCount()) return nullptr;
  return GameCategories[static_cast<std::size_t>(at)];
}

// ---- Category screen -------------------------------------------------------------

void Demo2Controller::StartGame() {
  StopAndHide(Loading);
  Hide(ErrorPanel);
  Hide(MenuCanvas);
  Show(CategoryCanvas);

  if (Demo2XmlDownloader* first = Record(0)) {
    ShowPicture(CategoryDisplay, first->CategoryImage);
    SetText(CategoryName, first->Name);
  } else {
    GetHost().log.Error("the category screen has no category to show: the scene holds no Demo2XmlDownloader");
  }

  EnterScreen(Screen::Categories);

  Show(CategoryGroup);
  Hide(RetryAdPanel);

  if (CategoryCount() < 2) {
    r = 0;
    Hide(PickButton);
    // Without any category there is nothing to play.
    if (CategoryCount() == 1) Show(PlayButton);
    else Hide(PlayButton);
  } else {
    Show(PickButton);
    Hide(PlayButton);
  }
  Hide(RetryButton);
}

void Demo2Controller::RandomCategory() {
  // The pick must differ from the previous one, which takes two categories; with fewer
  // the screen offers no roulette, and a stray call leaves it as it is.
  if (CategoryCount() < 2) {
    GetHost().log.Warning("the category roulette needs at least two categories");
    return;
  }
  a = 0;
  b = 0;
  GetHost().scheduler.Start(this, CategoryLoop());
  Hide(PickButton);
  Hide(PlayButton);
  Hide(RetryButton);
}

void Demo2Controller::ShowRetryAdPanel() { RandomCategory(); }

void Demo2Controller::PlayAgain() {
  MainMenu();
  StartGame();
}

Routine Demo2Controller::CategoryLoop() {
  EnterScreen(Screen::Roulette);

  if (Demo2XmlDownloader* shown = Record(a)) {
    ShowPicture(CategoryDisplay, shown->CategoryImage);
    SetText(CategoryName, shown->Name);
  }
  const int n = CategoryCount();
  a += 1;
  if (a > n - 1) {
    a = 0;
    b += 1;
  }

  co_await WaitSeconds{0.1};

  if (b <= 3) {
    // Each display is a fresh run; nothing keeps or stops it, and none can start beside it
    // because every button of the screen is hidden while it spins.
    GetHost().scheduler.Start(this, CategoryLoop());
    co_return;
  }

  Random& random = GetHost().random;
  do {
    r = random.Range(0, n);
  } while (r == c);
  c = r;

  if (Demo2XmlDownloader* picked = Record(r)) {
    SetText(CategoryName, picked->Name);
    ShowPicture(CategoryDisplay, picked->CategoryImage);
  }
  Show(PlayButton);
  Show(RetryButton);
  EnterScreen(Screen::CategoryPicked);
}

void Demo2Controller::PlayGame() {
  Demo2XmlDownloader* record = Record(r);
  if (!record) {
    GetHost().log.Error("no category to play at index " + std::to_string(r));
    return;
  }
  RandomOrder = record->ShuffleQuestions;
  // The game screen names the category when it opens; every judged question counts toward
  // its statistics.
  tempCatName = record->Name;
  categoryStats = StatKeysOf(*record);
  switch (record->Mode) {
    case DownloadMode::Online: BeginLoading(DownloadMode::Online, record->OnlinePath, ""); break;
    case DownloadMode::Offline: BeginLoading(DownloadMode::Offline, "", record->OfflinePath); break;
    case DownloadMode::Hybrid: BeginLoading(DownloadMode::Hybrid, record->OnlinePath, record->OfflinePath); break;
  }
}

// ---- Game flow differences -------------------------------------------------------

void Demo2Controller::CategoryPerformance(int value) {
  if (Demo2XmlDownloader* record = Record(r)) CountCategoryJudgement(StatKeysOf(*record), value, GetHost().prefs);
}

void Demo2Controller::UpdateProfile() {
  PreferenceStore& prefs = GetHost().prefs;
  CurrentLevel = prefs.GetInt("Level", 1);
  CorrectlyAnswered = prefs.GetInt("CorrectAnswers", 0);
  SetText(LevelText, "Level " + std::to_string(CurrentLevel));

  const int left = RightAnswersToPassLevel(CurrentLevel) - CorrectlyAnswered;
  SetText(CorrectAnswersLeft, std::to_string(left) + (left < 2 ? " correct answer to the next level"
                                                               : " correct answers to the next level"));

  if (auto* bar = Get<Slider>(ProgressBar)) {
    bar->maxValue = static_cast<float>(RightAnswersToPassLevel(CurrentLevel));
    bar->value = static_cast<float>(CorrectlyAnswered);
  }

  for (auto* record : GameCategories) {
    SetText(record->PerformanceText, FormatPercent(prefs.GetFloat(record->PerformancePref, 0)));
  }
}

}  // namespace trivium
