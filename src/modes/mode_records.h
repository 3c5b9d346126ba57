#pragma once
// What the modes keep between runs, in a store of their own (the file modes.json beside the
// preferences, never the preference file itself, so no key of theirs can meet one of the
// game's): the practice deck of missed questions, the daily results by date, and the record
// of each category. Every change is written out at once, whole and durably, as the store
// writes (a temp file, fsync, rename), so a kill loses nothing that was shown to the player.
//
// Keys of the store:
//   "practice"            the deck, oldest first (a JSON text)
//   "daily/YYYY-MM-DD"    the result of that day's daily game (a JSON text)
//   "record/CATEGORY"     games, questions, right answers, best and the last 30 scores
//   "quick/CATEGORY"      the best score of a quick game of the category (an integer)
//   "answer-streak"       the best run of right answers in any scored game (an integer)
// A value that does not read as what its key holds is moved aside to "KEY.corrupt-N" with
// an error in the log, and the key starts afresh.
#include <optional>
#include <string>
#include <vector>

#include "modes/calendar_date.h"

namespace trivium {

class Log;
class PreferenceStore;

// One missed question, as the deck keeps it: enough to deal it again without its bank.
struct PracticeCard {
  std::string category;
  std::string question;
  std::string answer;              // the right answer
  std::vector<std::string> wrong;  // the other choices, in bank order
  std::string picture;             // a built-in picture's name, or ""
  int learned = 0;                 // right answers in practice since it was last missed
  bool operator==(const PracticeCard&) const = default;
};

struct DailyResult {
  std::string marks;  // one character a question: '1' right, '0' wrong, 't' timed out
  int points = 0;
  double seconds = 0;  // time spent answering
  int Right() const;
  bool operator==(const DailyResult&) const = default;
};

struct CategoryRecord {
  int games = 0;
  int asked = 0;
  int right = 0;
  int best = 0;
  std::vector<int> last;  // the scores of the last games, oldest first, at most 30
};

class ModeRecords {
 public:
  static constexpr std::size_t kMaxDeck = 500;
  static constexpr std::size_t kLastScores = 30;
  static constexpr int kLearnedAfter = 2;

  ModeRecords(PreferenceStore& store, Log& log);

  // ---- Practice -------------------------------------------------------------------
  const std::vector<PracticeCard>& Deck() const { return deck_; }
  // A missed question joins the deck as its newest card (again unlearned if it was there);
  // the oldest card goes when the deck is full.
  void AddMistake(PracticeCard card);
  // A right answer in practice; true when that was the second and the card left the deck.
  bool PracticedRight(const std::string& category, const std::string& question);
  // A miss in practice: the card must be learned again from the start.
  void PracticedWrong(const std::string& category, const std::string& question);

  // ---- The daily game -------------------------------------------------------------
  std::optional<DailyResult> Daily(const CalendarDate& date) const;
  void SetDaily(const CalendarDate& date, const DailyResult& result);
  // The days in a row played up to `today` (up to yesterday while today is not played yet).
  int DailyStreak(const CalendarDate& today) const;
  int BestDailyStreak() const;
  int BestDailyPoints() const;
  std::vector<CalendarDate> DailyDates() const;  // in date order

  // ---- The record -----------------------------------------------------------------
  CategoryRecord Category(const std::string& name) const;
  void AddGame(const std::string& category, int points, int asked, int right);
  int BestAnswerStreak() const;
  void OfferAnswerStreak(int streak);
  int QuickBest(const std::string& category) const;
  // True when `points` is a new best of the category's quick game.
  bool OfferQuickBest(const std::string& category, int points);

 private:
  void LoadDeck();
  void SaveDeck();
  void Commit();
  // A value of `key` that cannot be read goes aside, with `why` in the log.
  void MoveAside(const std::string& key, const std::string& what, const std::string& why);

  PreferenceStore& store_;
  Log& log_;
  std::vector<PracticeCard> deck_;
};

}  // namespace trivium
