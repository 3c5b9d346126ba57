#pragma once
// Every view of the controller in one place: the elements the scene editor names (bound by
// their field names, which scene files use), the parts found among them at start-up (answer
// buttons, their labels, fade groups, the sound player), and the pictures the views show
// that the controller owns (the current question's decoded picture and the review picture).
// The controller derives from it, so every view keeps its game name for scene files, the
// runner's `state` and tests.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/types.h"

namespace trivium {

class Element;
class FadeGroup;
class FieldVisitor;
class Label;
class SoundPlayer;

struct QuizViews {
  // ---- Screens and menu views -----------------------------------------------------
  Element* MenuCanvas = nullptr;
  Element* CategoryCanvas = nullptr;
  Element* GameCanvas = nullptr;
  Element* ScreenshotCanvas = nullptr;
  Element* PauseCanvas = nullptr;
  Element* GameOverCanvas = nullptr;
  Element* ProfileButton = nullptr;
  Element* BackButton = nullptr;
  Element* SettingsButton = nullptr;
  Element* Homepage = nullptr;
  Element* ProfilePage = nullptr;
  Element* SettingsPage = nullptr;
  Element* TopBarText = nullptr;
  Element* ProfileAvatar = nullptr;
  Element* Username = nullptr;
  Element* SoundButton = nullptr;
  Element* VibrateButton = nullptr;

  // ---- Category screen views ------------------------------------------------------
  Element* CategoryGroup = nullptr;
  Element* ErrorPanel = nullptr;  // optional
  Element* Loading = nullptr;     // optional

  // ---- Game screen views ----------------------------------------------------------
  Element* CurrentCategoryText = nullptr;
  Element* QuestionDisplay = nullptr;
  Element* ImageDispay = nullptr;
  Element* ScoreText = nullptr;
  Element* ImageLoadingAnimation = nullptr;
  Element* ImageErrorPanel = nullptr;
  Element* TimerText = nullptr;
  Element* LifeFill = nullptr;
  Element* LivesText = nullptr;
  Element* LongBarAnswers = nullptr;
  Element* ShortBarAnswers = nullptr;
  Element* ContinueButton = nullptr;
  Element* ReviewButton = nullptr;
  Element* QuitPanel = nullptr;
  Element* ReviewPanel = nullptr;  // optional
  Element* ScreenshotView = nullptr;
  Element* VideoAdPanel = nullptr;  // optional
  Element* FinalScore = nullptr;
  Element* CurHighscore = nullptr;
  // The category's name on the game-over screen: in the list game's scene only, which binds it.
  Element* CurCategoryText = nullptr;

  // ---- Screenshot copies of the game screen ---------------------------------------
  Element* QuestionDisplaySc = nullptr;
  Element* ImageDispaySc = nullptr;
  Element* LongBarAnswersSc = nullptr;
  Element* ShortBarAnswersSc = nullptr;

  // ---- Found at start-up among the views above ------------------------------------
  SoundPlayer* SoundFX = nullptr;  // the controller's own sound player
  Label* SoundText = nullptr;      // the label inside SoundButton
  Label* VibrateText = nullptr;    // the label inside VibrateButton
  FadeGroup* CGMenu = nullptr;
  FadeGroup* CGHomepage = nullptr;
  FadeGroup* CGProfile = nullptr;
  FadeGroup* CGSettings = nullptr;
  // Buttons A to D of the text-only set (LongBar) and of the picture set (ShortBar).
  Element *LongBarA = nullptr, *LongBarB = nullptr, *LongBarC = nullptr, *LongBarD = nullptr;
  Element *ShortBarA = nullptr, *ShortBarB = nullptr, *ShortBarC = nullptr, *ShortBarD = nullptr;
  // Only C and D of the copies are kept: a question with two choices hides them.
  Element *LongBarScC = nullptr, *LongBarScD = nullptr, *ShortBarScC = nullptr, *ShortBarScD = nullptr;
  // The label of each button: element 0 on the text-only set, element 1 on the picture set;
  // Answerv are those of the screenshot copies.
  std::array<Label*, 2> AnswerA{}, AnswerB{}, AnswerC{}, AnswerD{};
  std::array<Label*, 2> AnswervA{}, AnswervB{}, AnswervC{}, AnswervD{};

  // ---- What the views show besides the round ---------------------------------------
  std::string Prefix = "Score: ";  // before the score on ScoreText
  // The screenshot files: the judged question, and the unmarked one for sharing.
  std::string ScreenshotName = "Screenshot";
  std::string ShareImageName = "OriginalImg";

  // ---- Pictures the views show, owned here ----------------------------------------
  // The current downloaded question's picture; released before the next is decoded.
  std::shared_ptr<const Bitmap> curTex;
  SpritePtr curSprite;
  // The judged question's screenshot: its file bytes, and the review picture made of them
  // once per question.
  std::shared_ptr<const Bitmap> ScreenshotTexture;
  SpritePtr ScreenshotSp;
  std::vector<std::uint8_t> ImageBytes;
  // The pixels that ImageBytes decode to, as the capture that wrote the file holds them
  // (null when they are not known): the review shows these rather than decode the file.
  std::shared_ptr<const Bitmap> ImagePixels;

  // The label pairs of buttons A to D (AnswerA to AnswerD, or the screenshot copies' AnswervA
  // to AnswervD), and buttons A to D of the text-only set (LongBar) or of the picture set.
  std::array<std::array<Label*, 2>*, 4> AnswerLabelPairs(bool screenshotCopy);
  std::array<Element*, 4> AnswerButtons(bool textOnly) const;

  // The scene editor's views, by their field names: the menu, category and game screens,
  // then the screenshot copies (in the order the controller's fields list them).
  void ReflectScreenViews(FieldVisitor& v);
  void ReflectScreenshotCopies(FieldVisitor& v);
  // What was found and is held, dumped for the runner and tests under the game's names.
  void ReflectFound(FieldVisitor& v);

  // Start-up: the fade groups of the menu pages, the answer buttons and their labels.
  void FindPageAndAnswerViews();
};

}  // namespace trivium
