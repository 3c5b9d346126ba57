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

std::string PathOf(const Element* e) { return e ? e->Path() : std::string(); }
std::string PathOf(const Component* c) { return c ? c->GetElement().Path() : std::string(); }

std::vector<std::string> PathsOf(const std::array<Label*, 2>& labels) { return {PathOf(labels[0]), PathOf(labels[1])}; }

std::string Describe(const std::shared_ptr<const Bitmap>& b) {
  return b ? std::to_string(b->width) + "x" + std::to_string(b->height) : std::string();
}
std::string Describe(const SpritePtr& p) { return p ? p->name : std::string(); }

// The label that names a toggle's state: the first one below the toggle's element.
Label* LabelAmongChildren(Element* e) {
  if (!e) return nullptr;
  for (const auto& child : e->Children()) {
    if (auto* label = child->GetInChildren<Label>()) return label;
  }
  return nullptr;
}

}  // namespace

QuizController::QuizController(const VariantRules& rules) : rules_(rules) {}
QuizController::~QuizController() = default;

void QuizController::ReflectShared(FieldVisitor& v, IntRange timeOutRange, FloatRange timerRange) {
  const auto R = ViewNeed::Required;
  const auto O = ViewNeed::Optional;
  constexpr auto S = FieldRole::State;

  v.String("InterstitialAdUnitId", InterstitialAdUnitId);
  v.Int("AdFrequency", AdFrequency, FieldRole::Editor, {1, 30});
  ReflectTestMethod(v, "TestMode", TestMode);
  v.String("AdmobTestID", AdmobTestID);
  v.Int("AdCount", AdCount, S);

  v.View("MenuCanvas", MenuCanvas, O);
  v.View("CategoryCanvas", CategoryCanvas, O);
  v.View("GameCanvas", GameCanvas, R);
  v.View("ScreenshotCanvas", ScreenshotCanvas, O);
  v.View("PauseCanvas", PauseCanvas, O);
  v.View("GameOverCanvas", GameOverCanvas, O);
  v.View("ProfileButton", ProfileButton, R);
  v.View("BackButton", BackButton, R);
  v.View("SettingsButton", SettingsButton, R);
  ViewCarrying<FadeGroup>(v, "Homepage", Homepage);
  ViewCarrying<FadeGroup>(v, "ProfilePage", ProfilePage);
  ViewCarrying<FadeGroup>(v, "SettingsPage", SettingsPage);
  ViewCarrying<Label>(v, "TopBarText", TopBarText);
  ViewCarrying<Picture>(v, "ProfileAvatar", ProfileAvatar);
  ViewCarrying<TextInput>(v, "Username", Username);
  ViewCarrying<Picture>(v, "SoundButton", SoundButton);
  ViewCarrying<Picture>(v, "VibrateButton", VibrateButton);

  v.View("CategoryGroup", CategoryGroup, R);
  v.View("ErrorPanel", ErrorPanel, O);
  ViewCarrying<Animation>(v, "Loading", Loading, O);

  ViewCarrying<Label>(v, "CurrentCategoryText", CurrentCategoryText);
  ViewCarrying<Label>(v, "QuestionDisplay", QuestionDisplay);
  ViewCarrying<Picture>(v, "ImageDispay", ImageDispay);
  ViewCarrying<Label>(v, "ScoreText", ScoreText);
  ViewCarrying<Animation>(v, "ImageLoadingAnimation", ImageLoadingAnimation);
  v.View("ImageErrorPanel", ImageErrorPanel, R);
  ViewCarrying<Label>(v, "TimerText", TimerText);
  ViewCarrying<Picture>(v, "LifeFill", LifeFill);
  ViewCarrying<Label>(v, "LivesText", LivesText);
  v.View("LongBarAnswers", LongBarAnswers, R, Has<FadeGroup>(), "panel with a fade group");
  v.View("ShortBarAnswers", ShortBarAnswers, R, Has<FadeGroup>(), "panel with a fade group");
  v.View("ContinueButton", ContinueButton, R);
  v.View("ReviewButton", ReviewButton, R);
  v.View("QuitPanel", QuitPanel, R);
  v.View("ReviewPanel", ReviewPanel, O);
  ViewCarrying<Picture>(v, "ScreenshotView", ScreenshotView);
  v.View("VideoAdPanel", VideoAdPanel, O);
  ViewCarrying<Label>(v, "FinalScore", FinalScore);
  ViewCarrying<Label>(v, "CurHighscore", CurHighscore);

  v.Float("TimerAmount", TimerAmount, FieldRole::Editor, timerRange);
  v.Int("TimeOut", TimeOut, FieldRole::Editor, timeOutRange);
  v.Int("LivesCount", LivesCount, FieldRole::Editor, {1, 50});
  v.PictureList("Avatars", Avatars);
  v.SoundRef("CorrectSound", CorrectSound);
  v.SoundRef("FailSound", FailSound);
  v.SoundRef("TickingSound", TickingSound);
  v.ColorValue("CorrectColor", CorrectColor);
  v.ColorValue("FailColor", FailColor);
  v.Bool("EnablePausing", EnablePausing);

  ViewCarrying<Label>(v, "QuestionDisplaySc", QuestionDisplaySc);
  ViewCarrying<Picture>(v, "ImageDispaySc", ImageDispaySc);
  v.View("LongBarAnswersSc", LongBarAnswersSc, R);
  v.View("ShortBarAnswersSc", ShortBarAnswersSc, R);

  // State: dumped for the runner and tests under the game's own names.
  std::vector<std::string> questions;
  for (const auto& q : Questions) questions.push_back(q.Question.value_or(""));
  v.StringList("Questions", questions, S);
  std::vector<std::string> choices;
  for (const auto& a : AnswersAvailable) choices.push_back(a.Choices.value_or(""));
  v.StringList("AnswersAvailable", choices, S);

  std::string text = Describe(curTex);
  v.String("curTex", text, S);
  text = Describe(curSprite);
  v.String("curSprite", text, S);
  v.StringList("ImageLinks", ImageLinks, S);
  v.StringList("FaultyLinks", FaultyLinks, S);
  text = Describe(ScreenshotTexture);
  v.String("ScreenshotTexture", text, S);
  text = Describe(ScreenshotSp);
  v.String("ScreenshotSp", text, S);
  int imageBytes = static_cast<int>(ImageBytes.size());
  v.Int("ImageBytes", imageBytes, S);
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
  text = PathOf(SoundFX);
  v.String("SoundFX", text, S);
  v.Int("Sound", Sound, S);
  text = PathOf(SoundText);
  v.String("SoundText", text, S);
  v.Int("VibrateState", VibrateState, S);
  text = PathOf(VibrateText);
  v.String("VibrateText", text, S);
  v.Bool("CanVibrate", CanVibrate, S);
  v.Bool("CategoryShow", CategoryShow, S);
  v.Int("ActiveAvatar", ActiveAvatar, S);
  v.Bool("isMenu", isMenu, S);
  v.Bool("Playing", Playing, S);
  v.Bool("RandomOrder", RandomOrder, S);
  v.Int("CurrentLevel", CurrentLevel, S);
  const std::pair<const char*, std::array<Label*, 2>*> labelPairs[] = {
      {"AnswerA", &AnswerA},   {"AnswerB", &AnswerB},   {"AnswerC", &AnswerC},   {"AnswerD", &AnswerD},
      {"AnswervA", &AnswervA}, {"AnswervB", &AnswervB}, {"AnswervC", &AnswervC}, {"AnswervD", &AnswervD}};
  for (const auto& [name, labels] : labelPairs) {
    auto paths = PathsOf(*labels);
    v.StringList(name, paths, S);
  }
  v.Int("CorrectlyAnswered", CorrectlyAnswered, S);
  v.Bool("OnlineMode", OnlineMode, S);
  const std::pair<const char*, FadeGroup*> groups[] = {
      {"CGMenu", CGMenu}, {"CGHomepage", CGHomepage}, {"CGProfile", CGProfile}, {"CGSettings", CGSettings}};
  for (const auto& [name, group] : groups) {
    text = PathOf(group);
    v.String(name, text, S);
  }
  const std::pair<const char*, Element*> bars[] = {
      {"LongBarA", LongBarA},     {"LongBarB", LongBarB},       {"LongBarC", LongBarC},
      {"LongBarD", LongBarD},     {"ShortBarA", ShortBarA},     {"ShortBarB", ShortBarB},
      {"ShortBarC", ShortBarC},   {"ShortBarD", ShortBarD},     {"LongBarScC", LongBarScC},
      {"LongBarScD", LongBarScD}, {"ShortBarScC", ShortBarScC}, {"ShortBarScD", ShortBarScD}};
  for (const auto& [name, bar] : bars) {
    text = PathOf(bar);
    v.String(name, text, S);
  }
  v.Bool("CacheFailed", CacheFailed, S);
  float fade = FadeDuration();
  v.Float("fadeDuration", fade, S);
}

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
  AdCount = AdFrequency;
  HandTestModeToAds();
  CollectCategories();
  FindPageAndAnswerViews();
  GetHost().clock.SetTimeScale(1);
  SoundFX = GetElement().Get<SoundPlayer>();
  ApplyStoredProfile();
  ApplyStoredSettings();
  ShowHomeScreen();
  RequestStartupBanner();
}

std::array<std::array<Label*, 2>*, 4> QuizController::AnswerLabelPairs(bool screenshotCopy) {
  if (screenshotCopy) return {&AnswervA, &AnswervB, &AnswervC, &AnswervD};
  return {&AnswerA, &AnswerB, &AnswerC, &AnswerD};
}

std::array<Element*, 4> QuizController::AnswerButtons(bool textOnly) const {
  if (textOnly) return {LongBarA, LongBarB, LongBarC, LongBarD};
  return {ShortBarA, ShortBarB, ShortBarC, ShortBarD};
}

void QuizController::FindPageAndAnswerViews() {
  CGMenu = Get<FadeGroup>(MenuCanvas);
  CGHomepage = Get<FadeGroup>(Homepage);
  CGProfile = Get<FadeGroup>(ProfilePage);
  CGSettings = Get<FadeGroup>(SettingsPage);

  auto child = [](Element* parent, std::size_t i) { return parent ? parent->Child(i) : nullptr; };
  Element** const longBars[] = {&LongBarA, &LongBarB, &LongBarC, &LongBarD};
  Element** const shortBars[] = {&ShortBarA, &ShortBarB, &ShortBarC, &ShortBarD};
  const auto live = AnswerLabelPairs(false);
  const auto copies = AnswerLabelPairs(true);
  for (std::size_t k = 0; k < 4; ++k) {
    *longBars[k] = child(LongBarAnswers, k);
    *shortBars[k] = child(ShortBarAnswers, k);
    *live[k] = {FirstChildLabel(*longBars[k]), FirstChildLabel(*shortBars[k])};
    *copies[k] = {FirstChildLabel(child(LongBarAnswersSc, k)), FirstChildLabel(child(ShortBarAnswersSc, k))};
  }
  // Only C and D of the copies are kept: a question with two choices hides them.
  LongBarScC = child(LongBarAnswersSc, 2);
  LongBarScD = child(LongBarAnswersSc, 3);
  ShortBarScC = child(ShortBarAnswersSc, 2);
  ShortBarScD = child(ShortBarAnswersSc, 3);
}

void QuizController::ApplyStoredProfile() {
  Host& host = GetHost();
  ActiveAvatar = host.prefs.GetInt("Avatar", 0);
  ShowAvatar(ActiveAvatar);
  // Cleaned for the field: the store may hold a name this build would not have taken.
  if (auto* name = Get<TextInput>(Username)) name->text = NameFieldText(host.prefs.GetString("Username", "Username"));
}

void QuizController::ApplyStoredSettings() {
  // Any stored value other than 0 counts as on and is put right.
  PreferenceStore& prefs = GetHost().prefs;
  Sound = prefs.GetInt("Sound", 1);
  SoundText = LabelAmongChildren(SoundButton);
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
  EnterScreen(Screen::MenuHome);
}

void QuizController::ShowAvatar(int avatarIndex) {
  // An index the avatars do not reach (a store from another version) falls back to the first.
  if (avatarIndex < 0 || static_cast<std::size_t>(avatarIndex) >= Avatars.size()) {
    avatarIndex = 0;
    ActiveAvatar = 0;
  }
  auto* picture = Get<Picture>(ProfileAvatar);
  if (!picture) return;
  picture->picture = Avatars.empty() ? nullptr : Avatars[static_cast<std::size_t>(avatarIndex)];
}

void QuizController::Update() {
  if (EaseScore()) UpdateScore();

  if (!GetHost().input.GetKeyDown(Key::Back)) return;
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

void QuizController::ShowMenuCanvasOnly() {
  Hide(GameCanvas);
  Hide(CategoryCanvas);
  Hide(GameOverCanvas);
  Hide(PauseCanvas);
  Hide(ScreenshotCanvas);
  Show(MenuCanvas);
}

}  // namespace trivium
