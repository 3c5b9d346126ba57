/*
 * Sets the controller up from its variant's rules, exposes its fields and named operations, and
 * runs its per-frame work. Start hands the test mode to the ads, gathers categories and views,
 * then applies the stored profile and settings before it shows the home screen. Each Update eases
 * the score first, then turns the back key into one action chosen by the current screen. That
 * choice relies on every change of view also recording its screen, as ShowHomeScreen does.
 */
#include "quiz/quiz_controller.h"

#include <algorithm>

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/reflect.h"
#include "core/services/audio.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "core/services/prefs.h"
#include "menus/player_name.h"
#include "quiz/views.h"

// Fields, operations, start-up and the per-frame work of the controller. The game flow
// lives beside it: quiz_presentation.cpp (game start and questions), quiz_judging.cpp
// (countdown, judging, scoring), quiz_controls.cpp (game over and in-game controls).

namespace trivium {

using namespace views;

namespace {

// The label that names a toggle's state: the first one below the toggle's element.
Label* LabelAmongChildren(Element* e) {
  if (!e) return nullptr;
  // The search starts at the children, so a label on the toggle's own element is passed over.
  for (const auto& child : e->Children()) {
    if (auto* label = child->GetInChildren<Label>()) return label;
  }
  return nullptr;
}

}  // namespace

// Copies the variant's values into the fields the game works with. TimeOut is a starting value:
// Reflect exposes it as an editor field, within the variant's own range.
QuizController::QuizController(const VariantRules& rules) : rules_(rules) {
  order = rules.order;
  LevelPref = rules.levelKey;
  AnswerPref = rules.correctAnswersKey;
  hScorePref = rules.highscoreKey;
  readsProgressAtEachRightAnswer = rules.readsProgressAtEachRightAnswer;
  TimeOut = rules.timeOut;
}
QuizController::~QuizController() = default;

void QuizController::Reflect(FieldVisitor& v) {
  constexpr auto S = FieldRole::State;

  v.String("InterstitialAdUnitId", InterstitialAdUnitId);
  v.Int("AdFrequency", AdFrequency, FieldRole::Editor, {1, 30});
  ReflectTestMethod(v, "TestMode", TestMode);
  v.String("AdmobTestID", AdmobTestID);
  v.Int("AdCount", AdCount, S);

  ReflectScreenViews(v);

  v.Float("TimerAmount", TimerAmount, FieldRole::Editor, rules_.timerRange);
  v.Int("TimeOut", TimeOut, FieldRole::Editor, rules_.timeOutRange);
  v.Int("LivesCount", LivesCount, FieldRole::Editor, {1, 50});
  v.PictureList("Avatars", Avatars);
  v.SoundRef("CorrectSound", CorrectSound);
  v.SoundRef("FailSound", FailSound);
  v.SoundRef("TickingSound", TickingSound);
  v.ColorValue("CorrectColor", CorrectColor);
  v.ColorValue("FailColor", FailColor);
  v.Bool("EnablePausing", EnablePausing);

  ReflectScreenshotCopies(v);

  // State: dumped for the runner and tests under the game's own names.
  std::vector<std::string> questions;
  // An item without text gives an empty string, so the dumped list keeps the length and order of
  // Questions. The list is a local copy: a visitor that writes to it changes nothing in the game.
  for (const auto& q : Questions) questions.push_back(q.Question.value_or(""));
  v.StringList("Questions", questions, S);
  std::vector<std::string> choices;
  for (const auto& a : AnswersAvailable) choices.push_back(a.Choices.value_or(""));
  v.StringList("AnswersAvailable", choices, S);

  v.StringList("ImageLinks", ImageLinks, S);
  v.StringList("FaultyLinks", FaultyLinks, S);
  v.String("ScreenshotName", ScreenshotName, S);
  v.String("ShareImageName", ShareImageName, S);
  v.Int("CorrectAnswer", CorrectAnswer, S);
  v.Bool("TextOnly", TextOnly, S);
  v.Float("TimeLeft", TimeLeft, S);
  v.Bool("Answered", Answered, S);
  v.Bool("Paused", Paused, S);
  v.Float("score", score, S);
  v.Float("scoreCount", scoreCount, S);
  v.Float("highscore", highscore, S);
  v.String("Prefix", Prefix, S);
  v.Bool("GameOver", GameOver, S);
  v.Bool("ticking", ticking, S);
  v.Int("AvailableLives", AvailableLives, S);
  v.Int("Sound", Sound, S);
  v.Int("VibrateState", VibrateState, S);
  v.Bool("CanVibrate", CanVibrate, S);
  v.Bool("CategoryShow", CategoryShow, S);
  v.Int("ActiveAvatar", ActiveAvatar, S);
  v.Bool("isMenu", isMenu, S);
  v.Bool("Playing", Playing, S);
  v.Bool("RandomOrder", RandomOrder, S);
  v.Int("CurrentLevel", CurrentLevel, S);
  v.Int("CorrectlyAnswered", CorrectlyAnswered, S);
  v.Bool("OnlineMode", OnlineMode, S);
  v.Bool("CacheFailed", CacheFailed, S);
  float fade = FadeDuration();
  v.Float("fadeDuration", fade, S);
  ReflectFound(v);
}

// Binds names to the controller's methods. The lambdas capture this, so the table must not be used
// once the controller is gone.
void QuizController::Operations(OperationTable& ops) {
  ops.AddInt("Answers", [this](int i) { Answers(i); });
  ops.Add("PauseGame", [this] { PauseGame(); });
  ops.Add("ResumeGame", [this] { ResumeGame(); });
  ops.Add("CloseQuitPanel", [this] { CloseQuitPanel(); });
  ops.Add("ForfeitGame", [this] { ForfeitGame(); });
  ops.Add("MainMenu", [this] { MainMenu(); });
  ops.Add("ReviewQuestion", [this] { ReviewQuestion(); });
  ops.Add("HideReview", [this] { HideReview(); });
  ops.Add("Continue", [this] { Continue(); });
  ops.Add("StartGame", [this] { StartGame(); });
  ops.Add("HideCategory", [this] { HideCategory(); });
  ops.Add("ShowMainMenu", [this] { ShowMainMenu(); });
  ops.Add("ShowProfile", [this] { ShowProfile(); });
  ops.Add("ShowSettings", [this] { ShowSettings(); });
  ops.Add("CloseError", [this] { CloseError(); });
  ops.Add("RetryImageDownload", [this] { RetryImageDownload(); });
  MenuOperations(ops);
}

void QuizController::Start() {
  Host& host = GetHost();
  // A rate of 0 or less in the rules leaves the device's frame rate as it is.
  if (rules_.targetFrameRate > 0) host.device.SetTargetFrameRate(rules_.targetFrameRate);
  // A new Tweener is built just to read its defaultEase, which undoes any ease set earlier on the
  // host's shared one.
  if (rules_.resetsTweenDefaults) host.tweens.defaultEase = Tweener{host.clock}.defaultEase;  // the facility's own
  AdCount = AdFrequency;
  HandTestModeToAds();
  CollectCategories();
  FindPageAndAnswerViews();
  // The clock is the host's, so a time scale set before this start, such as a stopped one, would
  // otherwise stay in force.
  host.clock.SetTimeScale(1);
  SoundFX = GetElement().Get<SoundPlayer>();
  ApplyStoredProfile();
  ApplyStoredSettings();
  ShowHomeScreen();
  if (rules_.requestsStartUpBanner) RequestBannerAd(BannerAdUnitId);
}

void QuizController::ApplyStoredProfile() {
  Host& host = GetHost();
  ActiveAvatar = host.prefs.GetInt("Avatar", 0);
  // ShowAvatar also puts ActiveAvatar right when the index is out of range. The store is not
  // rewritten here, so a bad index is met again at the next start.
  ShowAvatar(ActiveAvatar);
  // Cleaned for the field: the store may hold a name this build would not have taken.
  if (auto* name = Get<TextInput>(Username)) name->text = NameFieldText(host.prefs.GetString("Username", "Username"));
}

void QuizController::ApplyStoredSettings() {
  // Any stored value other than 0 counts as on and is put right.
  PreferenceStore& prefs = GetHost().prefs;
  Sound = prefs.GetInt("Sound", 1);
  SoundText = LabelAmongChildren(SoundButton);
  // A stored 5 is rewritten as 1, and the switch below shows on for it as well, since it tests for
  // anything but 0. A missing key reads as 1, so sound starts on.
  if (Sound != 0 && Sound != 1) prefs.SetInt("Sound", 1);
  ShowSoundSwitch(Sound != 0);

  VibrateState = prefs.GetInt("Vibration", 1);
  VibrateText = LabelAmongChildren(VibrateButton);
  if (VibrateState != 0 && VibrateState != 1) prefs.SetInt("Vibration", 1);
  ShowVibrationSwitch(VibrateState != 0);
}

void QuizController::ShowHomeScreen() {
  ShowMenuCanvasOnly();
  Show(ProfileButton);
  Show(SettingsButton);
  Hide(BackButton);
  Show(Homepage);
  Hide(ProfilePage);
  Hide(SettingsPage);
  SetText(TopBarText, "Home");
  // Update picks the back key's action from the current screen, so this must match the views just
  // shown: from the home page the key quits the app.
  EnterScreen(Screen::MenuHome);
}

void QuizController::ShowAvatar(int avatarIndex) {
  // An index the avatars do not reach (a store from another version) falls back to the first.
  if (avatarIndex < 0 || static_cast<std::size_t>(avatarIndex) >= Avatars.size()) {
    // Both are reset: the parameter picks the picture below, the field keeps the controller's own
    // record in step. With 4 avatars, an index of 4 or -1 becomes 0.
    avatarIndex = 0;
    ActiveAvatar = 0;
  }
  auto* picture = Get<Picture>(ProfileAvatar);
  if (!picture) return;
  // With no avatars even the fallback index 0 is out of range, so the empty list is tested again
  // and the picture is cleared.
  picture->picture = Avatars.empty() ? nullptr : Avatars[static_cast<std::size_t>(avatarIndex)];
}

void QuizController::Update() {
  // Comes before the key check, whose early return would otherwise stop the score from easing in
  // frames without a press.
  if (EaseScore()) UpdateScore();

  if (!GetHost().input.GetKeyDown(Key::Back)) return;
  // There is no default case, so a compiler that checks enum switches can point out a Screen value
  // added without a decision here.
  switch (CurrentScreen()) {
    case Screen::Question: PauseGame(); break;  // or closes the review, or opens the quit panel
    case Screen::Paused: ResumeGame(); break;
    case Screen::Categories:
    case Screen::CategoryPicked: HideCategory(); break;
    case Screen::MenuPage: ShowMainMenu(); break;
    case Screen::MenuHome: GetHost().device.Quit(); break;
    // Spinning, loading and the game-over panel have their own buttons and ignore the key.
    case Screen::Roulette:
    case Screen::Loading:
    case Screen::GameOverPanel: break;
  }
}

// Switches canvases only: the pages inside the menu and the current screen are left to the caller,
// as in ShowHomeScreen.
void QuizController::ShowMenuCanvasOnly() {
  Hide(GameCanvas);
  Hide(CategoryCanvas);
  Hide(GameOverCanvas);
  Hide(PauseCanvas);
  Hide(ScreenshotCanvas);
  Show(MenuCanvas);
}

}  // namespace trivium
