/*
 * Ties the quiz's views to the scene in two stages and reports the outcome as text. The two screen
 * reflect methods hand the editor-bound pointers to a visitor under the names scene files use;
 * FindPageAndAnswerViews then walks from those elements to the fade groups, answer buttons and
 * labels, so it has to run after the binding. ReflectFound describes what that search stored,
 * along with the pictures held, through local copies, so it changes no view.
 */
#include "quiz/quiz_views.h"

#include <utility>

#include "core/scene/element.h"
#include "core/scene/reflect.h"
#include "core/scene/ui.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {

// A view that was not found gives an empty path, so its field still appears in the dump.
std::string PathOf(const Element* e) { return e ? e->Path() : std::string(); }
std::string PathOf(const Component* c) { return c ? c->GetElement().Path() : std::string(); }

// Keeps both places even when a label is missing: without one on the picture set, the list is the
// first path and then an empty string.
std::vector<std::string> PathsOf(const std::array<Label*, 2>& labels) { return {PathOf(labels[0]), PathOf(labels[1])}; }

// Gives the size only, such as "640x480" for a bitmap 640 wide and 480 high; no bitmap gives an
// empty string.
std::string Describe(const std::shared_ptr<const Bitmap>& b) {
  return b ? std::to_string(b->width) + "x" + std::to_string(b->height) : std::string();
}
std::string Describe(const SpritePtr& p) { return p ? p->name : std::string(); }

}  // namespace

// Hands out the addresses of the member arrays, not copies, so that FindPageAndAnswerViews can
// fill the members through them; they hold only as long as this object does.
std::array<std::array<Label*, 2>*, 4> QuizViews::AnswerLabelPairs(bool screenshotCopy) {
  if (screenshotCopy) return {&AnswervA, &AnswervB, &AnswervC, &AnswervD};
  return {&AnswerA, &AnswerB, &AnswerC, &AnswerD};
}

// Returns the pointers as they stand at the call: all are null until FindPageAndAnswerViews has
// run.
std::array<Element*, 4> QuizViews::AnswerButtons(bool textOnly) const {
  if (textOnly) return {LongBarA, LongBarB, LongBarC, LongBarD};
  return {ShortBarA, ShortBarB, ShortBarC, ShortBarD};
}

// The strings are the keys of the scene files, odd spellings such as "ImageDispay" included, so
// renaming one breaks the binding of scenes that use it.
void QuizViews::ReflectScreenViews(FieldVisitor& v) {
  const auto R = ViewNeed::Required;
  const auto O = ViewNeed::Optional;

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
  // The answer panels carry an extra condition, a fade group; their screenshot copies are bound
  // without it.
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
}

void QuizViews::ReflectScreenshotCopies(FieldVisitor& v) {
  const auto R = ViewNeed::Required;
  ViewCarrying<Label>(v, "QuestionDisplaySc", QuestionDisplaySc);
  ViewCarrying<Picture>(v, "ImageDispaySc", ImageDispaySc);
  v.View("LongBarAnswersSc", LongBarAnswersSc, R);
  v.View("ShortBarAnswersSc", ShortBarAnswersSc, R);
}

void QuizViews::ReflectFound(FieldVisitor& v) {
  constexpr auto S = FieldRole::State;
  std::string text = Describe(curTex);
  v.String("curTex", text, S);
  text = Describe(curSprite);
  v.String("curSprite", text, S);
  text = Describe(ScreenshotTexture);
  v.String("ScreenshotTexture", text, S);
  text = Describe(ScreenshotSp);
  v.String("ScreenshotSp", text, S);
  // Only the number of bytes is dumped, not the screenshot file itself.
  int imageBytes = static_cast<int>(ImageBytes.size());
  v.Int("ImageBytes", imageBytes, S);

  text = PathOf(SoundFX);
  v.String("SoundFX", text, S);
  text = PathOf(SoundText);
  v.String("SoundText", text, S);
  text = PathOf(VibrateText);
  v.String("VibrateText", text, S);
  const std::pair<const char*, std::array<Label*, 2>*> labelPairs[] = {
      {"AnswerA", &AnswerA},   {"AnswerB", &AnswerB},   {"AnswerC", &AnswerC},   {"AnswerD", &AnswerD},
      {"AnswervA", &AnswervA}, {"AnswervB", &AnswervB}, {"AnswervC", &AnswervC}, {"AnswervD", &AnswervD}};
  for (const auto& [name, labels] : labelPairs) {
    auto paths = PathsOf(*labels);
    v.StringList(name, paths, S);
  }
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
}

void QuizViews::FindPageAndAnswerViews() {
  CGMenu = Get<FadeGroup>(MenuCanvas);
  CGHomepage = Get<FadeGroup>(Homepage);
  CGProfile = Get<FadeGroup>(ProfilePage);
  CGSettings = Get<FadeGroup>(SettingsPage);

  // A panel that is not bound yields null for its children instead of being dereferenced, so its
  // four buttons come out null.
  auto child = [](Element* parent, std::size_t i) { return parent ? parent->Child(i) : nullptr; };
  // Addresses of the members let one loop fill all four letters: at k = 2 it sets LongBarC,
  // ShortBarC, AnswerC and AnswervC.
  Element** const longBars[] = {&LongBarA, &LongBarB, &LongBarC, &LongBarD};
  Element** const shortBars[] = {&ShortBarA, &ShortBarB, &ShortBarC, &ShortBarD};
  const auto live = AnswerLabelPairs(false);
  const auto copies = AnswerLabelPairs(true);
  // The order of the children in the scene decides the letter: child 0 is A and child 3 is D, on
  // the live panels and the copies alike.
  for (std::size_t k = 0; k < 4; ++k) {
    *longBars[k] = child(LongBarAnswers, k);
    *shortBars[k] = child(ShortBarAnswers, k);
    *live[k] = {FirstChildLabel(*longBars[k]), FirstChildLabel(*shortBars[k])};
    *copies[k] = {FirstChildLabel(child(LongBarAnswersSc, k)), FirstChildLabel(child(ShortBarAnswersSc, k))};
  }
  LongBarScC = child(LongBarAnswersSc, 2);
  LongBarScD = child(LongBarAnswersSc, 3);
  ShortBarScC = child(ShortBarAnswersSc, 2);
  ShortBarScD = child(ShortBarAnswersSc, 3);
}

}  // namespace trivium
