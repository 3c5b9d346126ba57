#pragma once
// What the two games do differently, given by each variant to the controller base when it
// is made: the base reads these as values instead of asking a hook. What a value cannot
// say (a category screen of buttons or of a roulette, a profile page of levels or of
// percentages) stays with the variant's own operations.
#include <string_view>

#include "core/scene/reflect.h"
#include "quiz/quiz_round.h"

namespace trivium {

// The step 0.5 s after the capture of a judged question.
enum class AfterAnswerStep {
  GoOnAtOnce,     // the next question or the end, without waiting for the player
  OfferContinue,  // the continue and review buttons, and the unmarked picture for sharing
};

// Where closing the download error panel leads.
enum class ErrorPanelClose {
  ReopenCategoryScreen,  // the category screen afresh (StartGame)
  BackToThePick,         // the category screen as the pick left it, ready to play it again
};

struct VariantRules {
  // Which question is on screen, and what becomes of a played one.
  QuestionOrder order = QuestionOrder::Walk;
  // Fixed keys of the level, the right answers toward it and the high score, one for all
  // categories; empty where each category gives its own when its game starts.
  std::string_view levelKey{};
  std::string_view correctAnswersKey{};
  std::string_view highscoreKey{};
  // The level and count are read from the store at each right answer (they are shared
  // with the profile page) instead of when the game starts.
  bool readsProgressAtEachRightAnswer = false;
  AfterAnswerStep afterAnswer = AfterAnswerStep::GoOnAtOnce;
  ErrorPanelClose errorPanelClose = ErrorPanelClose::ReopenCategoryScreen;
  // The game screen takes the category's name when the game opens (otherwise when it is chosen).
  bool namesCategoryWhenGameOpens = false;
  // At a time-out, both answer sets stop taking input (otherwise only the set on screen).
  bool timeOutLocksBothSets = false;
  // A new game also clears the marks on the screenshot copies of the answers.
  bool resetsScreenshotMarksOnPrepare = false;
  // The start-up requests the banner advert.
  bool requestsStartUpBanner = false;
  // The start-up sets this target frame rate first (0: the platform's own) and the tweening
  // facility's defaults.
  int targetFrameRate = 0;
  bool resetsTweenDefaults = false;
  // Length of the cross-fades between menu pages, in seconds (the game's fadeDuration).
  float fadeDuration = 0.5f;
  // The editor's range of TimerAmount, and the range and default of TimeOut.
  FloatRange timerRange{0, 60};
  IntRange timeOutRange{5, 60};
  int timeOut = 10;
};

}  // namespace trivium
