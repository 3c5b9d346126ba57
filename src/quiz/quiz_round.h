#pragma once
// One game of the quiz as a plain value: its questions, score, lives, level, countdown,
// answered flag, question index and screen, with the rules of a game as functions over it
// and the preference store. Nothing here knows a scene, a host or a frame: the controller
// shows a round (it derives from one, so the game's fields keep their names for the scene
// files, the runner's `state` and the tests), and a test, another mode of play or a server
// plays the same rules on a round of its own.
//
// A whole game on a round alone:
//
//   QuizRound round;                        // the rules: TimerAmount, LivesCount, order, keys
//   round.Questions = bank.Quizes;
//   round.ReadProgress(prefs);              // where each game keeps its level (the list game)
//   round.Begin(prefs, random);             // lives, score, shuffle, high score, first question
//   round.EnterScreen(Screen::Question);    // a game is running: GameOver clears
//   for (;;) {
//     round.Deal(random);                   // the choices of the question on screen, shuffled
//     round.ResetCountdown();               // TimeLeft = TimerAmount
//     round.Open();                         // its right button found; it can be judged
//     ... each second: if (round.CountSecond()) start the ticking warning;
//                      if (round.TimeIsUp()) round.JudgeTimeOut(prefs);
//     ... or a press: if (round.CanJudge()) round.JudgePress(button, prefs);
//     const RoundStep step = round.MoveOn();
//     if (step != RoundStep::NextQuestion) { round.Finish(prefs); break; }
//   }
//
// The rules keep the game's own order of reads and writes, so a store sees what the
// controller always wrote. Writes that the game saves explicitly (progress, per-category
// statistics) are saved here; the high score is written without a save, as the game does.
#include <optional>
#include <string>
#include <vector>

#include "questions/velmora.h"
#include "quiz/judgement.h"
#include "quiz/screen.h"

namespace trivium {

class PreferenceStore;
class Random;

// Which question of Questions is on screen, and what becomes of a played one.
enum class QuestionOrder {
  Walk,           // CurrentQuestion walks through Questions (the category-list game)
  TakeFromFront,  // always the first; a played question is removed (the random-category game)
};

// Where a judged question leads (checkLives without the screens).
enum class RoundStep {
  NextQuestion,  // a question is left and lives are: it is the one on screen now
  OutOfLives,    // the game ends with no life left
  AllAnswered,   // the game ends with every question played
};

// The three float keys a category keeps its statistics under (questions asked, answered
// right, and the percentage of the two).
// How a player's level shapes the dealt order, beside the shuffle: up to level 2 the deal
// stands as it fell; from level 3 the easy questions go behind the others; from level 6
// the hard ones come first, then the medium ones (and those without a difficulty), then
// the easy ones. Within each group the shuffled order stands, and no draw is made, so a
// seeded game deals the same questions in the same frames and only their order moves.
constexpr int kLevelEasyGoLast = 3;
constexpr int kLevelHardComeFirst = 6;
void OrderForLevel(std::vector<Velmora>& questions, int level);

struct CategoryStatKeys {
  std::string QuestionPref;
  std::string AnswerPref;
  std::string PerformancePref;
};

// Counts one judged question of a category: 1 right, 0 wrong or timed out. Saved at once.
void CountCategoryJudgement(const CategoryStatKeys& keys, int value, PreferenceStore& prefs);

struct QuizRound {
  // ---- The rules of the game (the scene's values and the variant's) -------------------
  float TimerAmount = 0;  // seconds to answer a question
  int LivesCount = 5;     // lives at the start of a game
  QuestionOrder order = QuestionOrder::Walk;
  // The keys of the level (integer), the right answers toward the next level (integer)
  // and the high score (float) of the game being played.
  std::string LevelPref;
  std::string AnswerPref;
  std::string hScorePref;
  // One level for all categories, shared with the profile page: it is read from the store
  // afresh at each right answer instead of being held from the start of the game.
  bool readsProgressAtEachRightAnswer = false;
  // When set, every judged question is counted under these keys.
  std::optional<CategoryStatKeys> categoryStats;

  // ---- The questions --------------------------------------------------------------------
  std::string tempCatName;  // the name of the category being played
  std::vector<Velmora> Questions;
  std::vector<Answers> AnswersAvailable;  // the choices on screen, A first
  bool RandomOrder = false;               // Begin shuffles the questions
  // The questions were already shuffled for the game Begin opens (a large bank is dealt
  // off the frame); Begin then leaves them as they are, once.
  bool questionsDealt = false;
  int index = 0;            // the position of the last shuffle
  int CurrentQuestion = 0;  // the question on screen, in the Walk order
  int CorrectAnswer = 0;    // the button (0 to 3) of the right choice; -1 when none is
  bool TextOnly = false;    // the question on screen has no picture
  // The questions were downloaded: their pictures are links, fetched ahead into the cache.
  bool OnlineMode = false;
  std::vector<std::string> ImageLinks;   // picture links still to be fetched
  std::vector<std::string> FaultyLinks;  // links that gave no usable picture in this game
  bool CacheFailed = false;              // the pre-cache stopped on an error

  // ---- The state of the game ------------------------------------------------------------
  float TimeLeft = 0;     // seconds left on the open question, whole seconds as shown
  bool Answered = false;  // the question on screen has been judged (or is not open yet)
  // The ticking warning of the last seconds has begun. Whoever runs the countdown clears it
  // when the question's countdown ends (the controller's last countdown step does), so the
  // next question warns again.
  bool ticking = false;
  float score = 0;         // the score as shown, easing toward scoreCount
  float scoreCount = 0;    // the score earned
  float highscore = 0;     // the best score as stored when the game began
  int AvailableLives = 0;  // lives left
  int CurrentLevel = 1;
  int CorrectlyAnswered = 0;  // right answers toward the next level
  GameTally tally;            // rights and streaks of this game
  Judgement lastJudgement;    // the judgement of the question on screen

  // ---- Beyond one game: the player's settings and the interstitial pacing ---------------
  int Sound = 1;         // the stored sound setting (1 on, 0 off)
  int VibrateState = 1;  // the stored vibration setting (1 on, 0 off)
  bool CanVibrate = true;
  int ActiveAvatar = 0;  // the player's avatar, an index of the scene's avatars
  int AdCount = 0;       // ends of games left until the next interstitial

  // ---- The screen: one value, and the five flags of the game that it stands for ---------
  bool GameOver = true;
  bool Paused = false;
  bool CategoryShow = false;
  bool isMenu = false;
  bool Playing = false;
  void EnterScreen(Screen screen);
  Screen CurrentScreen() const { return screen_; }

  // ---- Questions --------------------------------------------------------------------------
  // Index in Questions of the question on screen.
  int QuestionOnScreen() const;
  // The question on screen; null when there is none.
  const Velmora* OnScreen() const;
  // One forward pass: position i swaps with a draw from [i, n) (nothing unless RandomOrder).
  void ShuffleQuestions(Random& random);
  // The choices of the question on screen, shuffled.
  void ShuffleAnswers(Random& random);
  // AnswersAvailable becomes the question's choices, shuffled.
  void Deal(const Velmora& question, Random& random);
  void Deal(Random& random);  // of the question on screen

  // ---- A game -------------------------------------------------------------------------------
  // Reads the level and the right answers toward it from the store.
  void ReadProgress(const PreferenceStore& prefs);
  int StoredLevel(const PreferenceStore& prefs) const;
  int StoredCorrectAnswers(const PreferenceStore& prefs) const;
  // A new game's bookkeeping: every life, no score, the questions shuffled (where
  // RandomOrder asks), the first question, the stored high score.
  void Begin(const PreferenceStore& prefs, Random& random);
  // The countdown of a question starts from the full time.
  void ResetCountdown() { TimeLeft = TimerAmount; }
  // The question on screen opens: its right button is the first shown choice marked right
  // (-1 when none of the four is), and it can be judged.
  void Open();

  // ---- The countdown -----------------------------------------------------------------------
  // One second of the open question has passed. True when the ticking warning starts now
  // (at 5 seconds left or less, once a question).
  bool CountSecond();
  bool TimeIsUp() const { return TimeLeft <= 0; }

  // ---- Judging --------------------------------------------------------------------------------
  bool CanJudge() const { return !Answered && !GameOver; }
  bool IsRight(int button) const { return button == CorrectAnswer; }
  // Judges a press of button 0 to 3: a right one scores (SetScore), a wrong one takes a life.
  const Judgement& JudgePress(int button, PreferenceStore& prefs);
  // The countdown ran out: a life is taken.
  const Judgement& JudgeTimeOut(PreferenceStore& prefs);
  // The time bonus (10 points a second left), the right answer counted toward the level,
  // the level rule; the count (and a new level) stored and saved. Returns the points.
  float SetScore(PreferenceStore& prefs);
  // Takes a life, never going below none.
  void LoseLife();
  // The lives left as a part of all (1 with every life, 0 with none).
  float LifeFraction() const;

  // ---- Moving on ----------------------------------------------------------------------------
  // After a judged question: out of lives, every question played, or the next one on screen.
  RoundStep MoveOn();
  // The picture retry gives up the question on screen; false when none is left to show
  // (then MoveOn ends the game).
  bool SkipQuestion();
  // The end of the game: its screen, and the score written as the high score when it beats
  // the one stored at the start (without a save). Returns the best as stored now.
  float Finish(PreferenceStore& prefs);

  // ---- The score display --------------------------------------------------------------------
  // One frame of the shown score closing a fifth of its gap to the earned one, while a game
  // runs; true when it moved.
  bool EaseScore();

 private:
  // The flags above of a new round are a menu page's.
  Screen screen_ = Screen::MenuPage;
};

}  // namespace trivium
