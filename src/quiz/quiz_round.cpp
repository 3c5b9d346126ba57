/*
 * Plays one quiz game by changing the round's own fields and writing progress, statistics and the
 * best score to the preference store. Each question runs through a fixed order: its choices are
 * dealt, the right button is found among them, and one judgement settles score or lives before the
 * round moves on. CorrectAnswer is a position in AnswersAvailable, so dealing again without
 * opening again leaves it stale. Judgements copy their texts, since moving on may erase the
 * question they came from.
 */
#include "quiz/quiz_round.h"

#include <algorithm>
#include <utility>

#include "core/services/prefs.h"
#include "core/services/random.h"
#include "quiz/level_rule.h"

namespace trivium {

namespace {

// One forward pass: position i swaps with a uniform draw from [i, n). The element's own
// swap is found first: a question swaps its fields in place instead of being moved three times.
template <class T>
void ShuffleInPlace(std::vector<T>& list, int& i, Random& random) {
  using std::swap;
  const int n = static_cast<int>(list.size());
  // i is the caller's variable and ends at the list's size. The last position still draws, from a
  // range of one, so a list of n costs n draws; skipping that draw would shift what a seeded game
  // deals next.
  for (i = 0; i < n; ++i) {
    const int r = random.Range(i, n);
    swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
  }
}

}  // namespace

void OrderForLevel(std::vector<Velmora>& questions, int level) {
  if (level < kLevelEasyGoLast) return;
  const auto group = [level](const Velmora& q) {
    switch (DifficultyOf(q.Extras)) {
      case QuestionDifficulty::Easy: return 2;
      case QuestionDifficulty::Hard: return level >= kLevelHardComeFirst ? 0 : 1;
      default: return 1;
    }
  };
  // Stability is what keeps the shuffle inside each group; std::sort could reorder equal
  // questions.
  std::stable_sort(questions.begin(), questions.end(),
                   [&group](const Velmora& a, const Velmora& b) { return group(a) < group(b); });
}

void CountCategoryJudgement(const CategoryStatKeys& keys, int value, PreferenceStore& prefs) {
  // A missing key reads as 0, so a first judgement divides by 1. With 3 asked and 2 right stored,
  // a right answer gives 3 / 4 * 100 = 75.
  const float asked = prefs.GetFloat(keys.QuestionPref, 0) + 1;
  const float right = prefs.GetFloat(keys.AnswerPref, 0) + static_cast<float>(value);
  prefs.SetFloat(keys.QuestionPref, asked);
  prefs.SetFloat(keys.AnswerPref, right);
  prefs.SetFloat(keys.PerformancePref, right / asked * 100);
  prefs.Save();
}

void QuizRound::EnterScreen(Screen screen) {
  const ScreenFlags flags = FlagsOf(screen);
  screen_ = screen;
  GameOver = flags.GameOver;
  Paused = flags.Paused;
  CategoryShow = flags.CategoryShow;
  isMenu = flags.isMenu;
  Playing = flags.Playing;
}

int QuizRound::QuestionOnScreen() const { return order == QuestionOrder::Walk ? CurrentQuestion : 0; }

// The pointer goes into Questions, so erasing or reordering them invalidates it. An empty list, or
// a walk that has stepped past the end, gives null.
const Velmora* QuizRound::OnScreen() const {
  const int at = QuestionOnScreen();
  if (at < 0 || static_cast<std::size_t>(at) >= Questions.size()) return nullptr;
  return &Questions[static_cast<std::size_t>(at)];
}

void QuizRound::ShuffleQuestions(Random& random) {
  if (!RandomOrder) return;
  // The exchange clears the flag as it reads it, so the next game shuffles again.
  if (std::exchange(questionsDealt, false)) return;  // shuffled ahead for this game already
  ShuffleInPlace(Questions, index, random);
}

void QuizRound::ShuffleAnswers(Random& random) { ShuffleInPlace(AnswersAvailable, index, random); }

void QuizRound::Deal(const Velmora& question, Random& random) {
  AnswersAvailable = question.Answer;
  ShuffleAnswers(random);
}

void QuizRound::Deal(Random& random) {
  if (const Velmora* question = OnScreen()) {
    Deal(*question, random);
  } else {
    // Without this the previous question's choices would stay; with none, Open sets CorrectAnswer
    // to -1.
    AnswersAvailable.clear();
  }
}

void QuizRound::ReadProgress(const PreferenceStore& prefs) {
  CorrectlyAnswered = StoredCorrectAnswers(prefs);
  CurrentLevel = StoredLevel(prefs);
}

int QuizRound::StoredLevel(const PreferenceStore& prefs) const { return prefs.GetInt(LevelPref, 1); }

int QuizRound::StoredCorrectAnswers(const PreferenceStore& prefs) const { return prefs.GetInt(AnswerPref, 0); }

void QuizRound::Begin(const PreferenceStore& prefs, Random& random) {
  AvailableLives = LivesCount;
  // The shuffle has to come before the level order, or it would scatter the groups again.
  ShuffleQuestions(random);
  // A bank that plays in file order keeps it, whatever the level.
  if (RandomOrder) OrderForLevel(Questions, StoredLevel(prefs));
  score = 0;
  scoreCount = 0;
  tally = {};
  if (order == QuestionOrder::Walk) CurrentQuestion = 0;
  highscore = prefs.GetFloat(hScorePref, 0);
}

void QuizRound::Open() {
  const std::size_t n = AnswersAvailable.size();
  CorrectAnswer = -1;
  // Stops at four because there are four buttons; a right choice dealt beyond them leaves -1,
  // which no button matches.
  for (std::size_t k = 0; k < 4 && k < n; ++k) {
    if (AnswersAvailable[k].Correct) {
      CorrectAnswer = static_cast<int>(k);
      break;
    }
  }
  Answered = false;
}

// Going from 6 to 5 returns true, from 5 to 4 false, as ticking is already set.
bool QuizRound::CountSecond() {
  TimeLeft -= 1;
  if (TimeLeft > 5) return false;
  const bool starts = !ticking;
  ticking = true;
  return starts;
}

namespace {

Judgement JudgementOf(const QuizRound& round, JudgementKind kind, int button, float points) {
  Judgement judgement;
  judgement.kind = kind;
  judgement.button = button;
  judgement.rightButton = round.CorrectAnswer;
  judgement.points = points;
  const int right = round.CorrectAnswer;
  if (right >= 0 && right < static_cast<int>(round.AnswersAvailable.size())) {
    judgement.rightAnswer = round.AnswersAvailable[static_cast<std::size_t>(right)].Choices.value_or("");
  }
  // A choice without text still adds an empty entry, so positions keep matching the buttons.
  for (const auto& choice : round.AnswersAvailable) judgement.choices.push_back(choice.Choices.value_or(""));
  if (const Velmora* question = round.OnScreen()) {
    judgement.question = question->Question.value_or("");
    judgement.explanation = question->Extras.Explanation.value_or("");
    // A built-in picture by its name; a downloaded one's link is no picture to keep.
    if (HasPicture(*question) && question->Image->find("://") == std::string::npos)
      judgement.picture = *question->Image;
  }
  return judgement;
}

}  // namespace

// Does not check CanJudge itself: a second call would score or take a life again. The returned
// reference is to lastJudgement, which the next judgement overwrites.
const Judgement& QuizRound::JudgePress(int button, PreferenceStore& prefs) {
  Answered = true;
  const bool right = IsRight(button);
  if (categoryStats) CountCategoryJudgement(*categoryStats, right ? 1 : 0, prefs);
  float points = 0;
  if (right) {
    points = SetScore(prefs);
  } else {
    LoseLife();
  }
  const JudgementKind kind = right ? JudgementKind::Right : JudgementKind::Wrong;
  tally.Add(kind);
  lastJudgement = JudgementOf(*this, kind, button, points);
  return lastJudgement;
}

const Judgement& QuizRound::JudgeTimeOut(PreferenceStore& prefs) {
  if (categoryStats) CountCategoryJudgement(*categoryStats, 0, prefs);
  LoseLife();
  Answered = true;
  tally.Add(JudgementKind::TimeOut);
  // Button -1 stands for no press. IsRight is not asked, because -1 would match a CorrectAnswer of
  // -1.
  lastJudgement = JudgementOf(*this, JudgementKind::TimeOut, -1, 0);
  return lastJudgement;
}

float QuizRound::SetScore(PreferenceStore& prefs) {
  // Has to precede the counting below, which would otherwise build on progress held from earlier.
  // With 12 seconds left the answer then earns 120 points.
  if (readsProgressAtEachRightAnswer) ReadProgress(prefs);
  const float before = scoreCount;
  scoreCount += TimeLeft * 10;
  CorrectlyAnswered += 1;
  if (CorrectlyAnswered >= RightAnswersToPassLevel(CurrentLevel)) {
    CurrentLevel += 1;
    prefs.SetInt(LevelPref, CurrentLevel);
    CorrectlyAnswered = 0;
  }
  prefs.SetInt(AnswerPref, CorrectlyAnswered);
  prefs.Save();
  return scoreCount - before;
}

void QuizRound::LoseLife() {
  if (AvailableLives > 0) --AvailableLives;
}

float QuizRound::LifeFraction() const {
  return LivesCount > 0 ? static_cast<float>(AvailableLives) / static_cast<float>(LivesCount) : 0;
}

RoundStep QuizRound::MoveOn() {
  // Lives are checked first, so losing the last one on the final question reports OutOfLives.
  if (AvailableLives <= 0) return RoundStep::OutOfLives;
  if (order == QuestionOrder::Walk) {
    // The cast keeps the subtraction signed: an empty list gives -1 and ends the game instead of
    // wrapping to a huge number.
    if (CurrentQuestion >= static_cast<int>(Questions.size()) - 1) return RoundStep::AllAnswered;
    CurrentQuestion += 1;
    return RoundStep::NextQuestion;
  }
  // The judged question is the first; the picture retry may have removed it already.
  if (!Questions.empty()) Questions.erase(Questions.begin());
  return Questions.empty() ? RoundStep::AllAnswered : RoundStep::NextQuestion;
}

bool QuizRound::SkipQuestion() {
  if (order == QuestionOrder::Walk) {
    const bool wasLast = CurrentQuestion >= static_cast<int>(Questions.size()) - 1;
    // Steps on even from the last question: with three, index 2 becomes 3, OnScreen gives null and
    // MoveOn finds every question played.
    CurrentQuestion += 1;
    return !wasLast;
  }
  if (!Questions.empty()) Questions.erase(Questions.begin());
  return !Questions.empty();
}

float QuizRound::Finish(PreferenceStore& prefs) {
  EnterScreen(Screen::GameOverPanel);
  // The score earned, not the shown one, which may still be a hair below it.
  if (scoreCount > highscore) prefs.SetFloat(hScorePref, scoreCount);
  return prefs.GetFloat(hScorePref, 0);
}

bool QuizRound::EaseScore() {
  if (GameOver || score >= scoreCount) return false;
  // Toward 100 from 0 the shown score goes 20, 36, 48.8.
  score = score + (scoreCount - score) * 0.2f;
  // A float closing a fifth of the gap stalls a hair below the earned score; the last
  // step lands on it, so the high score stored at the end is the score that was earned.
  if (scoreCount - score < 0.001f) score = scoreCount;
  return true;
}

}  // namespace trivium
