/*
 * Stores the modes' progress as JSON texts and plain integers in a key-value store, and checks
 * each JSON text strictly when it is read back. The practice deck is loaded once by the
 * constructor and then lives in deck_, which is written out whole after a change. Daily results
 * and category records are not cached: each call reads and parses its key again. Text that fails
 * its check goes through MoveAside, which copies it to a spare key and empties the original, and
 * an empty text counts as no value everywhere. Writers finish with Commit.
 */
#include "modes/mode_records.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "core/services/prefs.h"

namespace trivium {
namespace {

using nlohmann::json;

// These strings are the saved format: changing one makes the values already stored under it
// unreachable. DailyDates finds its entries by the "daily/" prefix, so no other kind of key should
// begin with it.
constexpr const char* kDeckKey = "practice";
constexpr const char* kDailyPrefix = "daily/";
constexpr const char* kRecordPrefix = "record/";
constexpr const char* kQuickPrefix = "quick/";
constexpr const char* kAnswerStreakKey = "answer-streak";

// Malformed text gives a discarded value instead of an exception. A bare number or string is valid
// JSON but refused too, as no key here stores one as text.
std::optional<json> ParseObjectOrArray(const std::string& text) {
  json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !(value.is_object() || value.is_array())) return std::nullopt;
  return value;
}

// An absent key is a failure only when required, and `out` then keeps its value. A key of the
// wrong type fails even when optional.
bool ReadText(const json& object, const char* key, std::string& out, bool required = true) {
  const auto it = object.find(key);
  if (it == object.end()) return !required;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// An absent key passes and leaves the default in `out`. The value is read as long long before the
// range check, so 3000000000 is refused instead of wrapping into an int.
bool ReadInt(const json& object, const char* key, int& out, int min, int max) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  if (value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

std::optional<PracticeCard> CardFrom(const json& item) {
  if (!item.is_object()) return std::nullopt;
  PracticeCard card;
  if (!ReadText(item, "category", card.category) || !ReadText(item, "question", card.question) ||
      !ReadText(item, "answer", card.answer) || !ReadText(item, "picture", card.picture, false) ||
      !ReadInt(item, "learned", card.learned, 0, ModeRecords::kLearnedAfter)) {
    return std::nullopt;
  }
  const auto wrong = item.find("wrong");
  // Three wrong choices and the right answer fill the four answer buttons, so a longer list is
  // refused.
  if (wrong == item.end() || !wrong->is_array() || wrong->size() > 3) return std::nullopt;
  for (const auto& w : *wrong) {
    if (!w.is_string()) return std::nullopt;
    card.wrong.push_back(w.get<std::string>());
  }
  if (card.question.empty() || card.answer.empty() || card.wrong.empty()) return std::nullopt;
  return card;
}

json CardJson(const PracticeCard& card) {
  json item = {{"category", card.category},
               {"question", card.question},
               {"answer", card.answer},
               {"wrong", card.wrong},
               {"learned", card.learned}};
  // Left out when empty, which CardFrom accepts because it reads the picture as optional.
  if (!card.picture.empty()) item["picture"] = card.picture;
  return item;
}

std::optional<DailyResult> DailyFrom(const json& object) {
  if (!object.is_object()) return std::nullopt;
  DailyResult result;
  if (!ReadText(object, "marks", result.marks) || !ReadInt(object, "points", result.points, 0, 1000000)) {
    return std::nullopt;
  }
  // Accepts 1 to 50 marks made up of '1', '0' and 't' only.
  if (result.marks.empty() || result.marks.size() > 50 || result.marks.find_first_not_of("10t") != std::string::npos) {
    return std::nullopt;
  }
  if (const auto s = object.find("seconds"); s != object.end()) {
    // is_number accepts both 42 and 42.5. An absent key leaves the time at 0.
    if (!s->is_number() || s->get<double>() < 0) return std::nullopt;
    result.seconds = s->get<double>();
  }
  return result;
}

std::optional<CategoryRecord> RecordFrom(const json& object) {
  if (!object.is_object()) return std::nullopt;
  CategoryRecord record;
  // 2^30 is about half of what a 32-bit int holds, so AddGame can add a game to any accepted total
  // without overflow.
  constexpr int kMax = 1 << 30;
  if (!ReadInt(object, "games", record.games, 0, kMax) || !ReadInt(object, "asked", record.asked, 0, kMax) ||
      !ReadInt(object, "right", record.right, 0, kMax) || !ReadInt(object, "best", record.best, 0, kMax) ||
      record.right > record.asked) {
    return std::nullopt;
  }
  const auto last = object.find("last");
  if (last != object.end()) {
    if (!last->is_array() || last->size() > ModeRecords::kLastScores) return std::nullopt;
    for (const auto& s : *last) {
      if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > kMax) return std::nullopt;
      record.last.push_back(static_cast<int>(s.get<long long>()));
    }
  }
  return record;
}

}  // namespace

int DailyResult::Right() const { return static_cast<int>(std::count(marks.begin(), marks.end(), '1')); }

// The store and the log are held by reference and must outlive this object. The constructor may
// already write, as LoadDeck moves an unreadable deck aside.
ModeRecords::ModeRecords(PreferenceStore& store, Log& log) : store_(store), log_(log) { LoadDeck(); }

// Call it after setting values, not before. MoveAside sets two keys and commits once, so the copy
// and the emptied original are saved together.
void ModeRecords::Commit() {
  store_.Save();
  store_.Flush();
}

// Takes the first free number, so earlier copies survive: with ".corrupt-1" present the text goes
// to ".corrupt-2". The copy must be made before the key is emptied, or there would be nothing left
// to copy.
void ModeRecords::MoveAside(const std::string& key, const std::string& what, const std::string& why) {
  std::string aside;
  for (int n = 1;; ++n) {
    aside = key + ".corrupt-" + std::to_string(n);
    if (!store_.HasKey(aside)) break;
  }
  store_.SetString(aside, store_.GetString(key, ""));
  store_.SetString(key, "");
  log_.Error("modes: " + what + " could not be read (" + why + "); kept as \"" + aside + "\", starting afresh");
  Commit();
}

// ---- Practice ---------------------------------------------------------------------

void ModeRecords::LoadDeck() {
  deck_.clear();
  const std::string text = store_.GetString(kDeckKey, "");
  if (text.empty()) return;
  const auto value = ParseObjectOrArray(text);
  if (!value || !value->is_array()) {
    MoveAside(kDeckKey, "the practice deck", "not a list of questions");
    return;
  }
  for (const auto& item : *value) {
    auto card = CardFrom(item);
    if (!card) {
      // One bad card rejects the whole list. The cards read so far are dropped, and the full text
      // stays in the copy set aside.
      deck_.clear();
      MoveAside(kDeckKey, "the practice deck", "a question in it is incomplete");
      return;
    }
    deck_.push_back(std::move(*card));
  }
  // Cards are stored oldest first, so a list of 520 loses its first 20.
  if (deck_.size() > kMaxDeck) deck_.erase(deck_.begin(), deck_.end() - static_cast<std::ptrdiff_t>(kMaxDeck));
}

void ModeRecords::SaveDeck() {
  json list = json::array();
  for (const auto& card : deck_) list.push_back(CardJson(card));
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw.
  store_.SetString(kDeckKey, list.dump(-1, ' ', false, json::error_handler_t::replace));
  Commit();
}

// Category and question text together identify a card. An existing copy is removed first and the
// new one goes to the end, which makes it the last that StartPractice reaches. The comparison has
// to come before std::move empties `card`.
void ModeRecords::AddMistake(PracticeCard card) {
  if (card.question.empty() || card.answer.empty() || card.wrong.empty()) return;
  std::erase_if(deck_,
                [&](const PracticeCard& c) { return c.category == card.category && c.question == card.question; });
  card.learned = 0;
  deck_.push_back(std::move(card));
  while (deck_.size() > kMaxDeck) deck_.erase(deck_.begin());
  SaveDeck();
}

// The first right answer takes learned from 0 to 1 and the card stays; the second reaches
// kLearnedAfter and removes it. The outcome is kept in `learned` because erasing invalidates the
// iterator. A card not in the deck gives false and no write.
bool ModeRecords::PracticedRight(const std::string& category, const std::string& question) {
  const auto it = std::find_if(deck_.begin(), deck_.end(),
                               [&](const PracticeCard& c) { return c.category == category && c.question == question; });
  if (it == deck_.end()) return false;
  const bool learned = ++it->learned >= kLearnedAfter;
  if (learned) deck_.erase(it);
  SaveDeck();
  return learned;
}

// Unlike AddMistake this leaves the card at its place in the deck. It writes only when there is
// progress to lose, so missing a card already at 0 costs no save.
void ModeRecords::PracticedWrong(const std::string& category, const std::string& question) {
  for (auto& card : deck_) {
    if (card.category == category && card.question == question && card.learned != 0) {
      card.learned = 0;
      SaveDeck();
      return;
    }
  }
}

// ---- The daily game -----------------------------------------------------------------

std::optional<DailyResult> ModeRecords::Daily(const CalendarDate& date) const {
  const std::string key = kDailyPrefix + date.ToString();
  const std::string text = store_.GetString(key, "");
  if (text.empty()) return std::nullopt;
  const auto value = ParseObjectOrArray(text);
  auto result = value ? DailyFrom(*value) : std::nullopt;
  // Reading is const for callers, but a damaged value has to be moved aside, hence the cast. The
  // day then counts as not played, and PlayDaily would deal it as a counted game.
  if (!result) const_cast<ModeRecords*>(this)->MoveAside(key, "the daily result of " + date.ToString(), "damaged");
  return result;
}

// Replaces the day's earlier result. Judge relies on this when it stores a growing result after
// each question.
void ModeRecords::SetDaily(const CalendarDate& date, const DailyResult& result) {
  json object = {{"marks", result.marks}, {"points", result.points}, {"seconds", result.seconds}};
  store_.SetString(kDailyPrefix + date.ToString(), object.dump());
  Commit();
}

std::vector<CalendarDate> ModeRecords::DailyDates() const {
  std::vector<CalendarDate> dates;
  const std::string prefix = kDailyPrefix;
  for (const auto& [key, value] : store_.All()) {
    if (key.rfind(prefix, 0) != 0) continue;
    const auto* text = std::get_if<std::string>(&value);
    // An empty text is what MoveAside leaves behind, so such a day does not count as played. The
    // text itself is not parsed here.
    if (!text || text->empty()) continue;
    if (auto date = CalendarDate::Parse(std::string_view(key).substr(prefix.size()))) dates.push_back(*date);
  }
  // DailyStreak searches this list by bisection and BestDailyStreak compares neighbours, so both
  // need it sorted.
  std::sort(dates.begin(), dates.end());
  return dates;
}

int ModeRecords::DailyStreak(const CalendarDate& today) const {
  const auto dates = DailyDates();
  long day = today.DayNumber();
  // An unplayed today does not break the streak. With the 3rd, 4th and 5th played and today the
  // 6th, counting starts at the 5th and gives 3; once the 6th is played it gives 4.
  if (!std::binary_search(dates.begin(), dates.end(), today)) --day;
  int streak = 0;
  while (std::binary_search(dates.begin(), dates.end(), CalendarDate::FromDayNumber(day))) {
    ++streak;
    --day;
  }
  return streak;
}

int ModeRecords::BestDailyStreak() const {
  int best = 0, run = 0;
  long previous = 0;
  for (const auto& date : DailyDates()) {
    // Days 1, 2, 3, 5 and 6 give runs of 1, 2, 3, 1 and 2, so the best is 3. The run > 0 test
    // keeps the first date from being compared with the initial 0 in `previous`.
    run = run > 0 && date.DayNumber() == previous + 1 ? run + 1 : 1;
    previous = date.DayNumber();
    best = std::max(best, run);
  }
  return best;
}

int ModeRecords::BestDailyPoints() const {
  int best = 0;
  // The dates are a separate list, so Daily can move a damaged entry aside during the loop without
  // disturbing it.
  for (const auto& date : DailyDates()) {
    if (auto result = Daily(date)) best = std::max(best, result->points);
  }
  return best;
}

// ---- The record -----------------------------------------------------------------------

CategoryRecord ModeRecords::Category(const std::string& name) const {
  // An absent or damaged record reads as all zeros, which lets AddGame build on the result without
  // a special case.
  const std::string key = kRecordPrefix + name;
  const std::string text = store_.GetString(key, "");
  if (text.empty()) return {};
  const auto value = ParseObjectOrArray(text);
  auto record = value ? RecordFrom(*value) : std::nullopt;
  if (!record) {
    const_cast<ModeRecords*>(this)->MoveAside(key, "the record of " + name, "damaged");
    return {};
  }
  return *record;
}

void ModeRecords::AddGame(const std::string& category, int points, int asked, int right) {
  CategoryRecord record = Category(category);
  record.games += 1;
  record.asked += std::max(asked, 0);
  // Clamping keeps right within asked, since RecordFrom refuses a record where right is larger: 12
  // right of 10 asked adds 10.
  record.right += std::clamp(right, 0, std::max(asked, 0));
  record.best = std::max(record.best, std::max(points, 0));
  record.last.push_back(std::max(points, 0));
  // One removal is enough, because a record read back holds at most 30 scores and only one was
  // added.
  if (record.last.size() > kLastScores) record.last.erase(record.last.begin());
  json object = {{"games", record.games},
                 {"asked", record.asked},
                 {"right", record.right},
                 {"best", record.best},
                 {"last", record.last}};
  store_.SetString(kRecordPrefix + category, object.dump());
  Commit();
}

int ModeRecords::BestAnswerStreak() const { return std::max(store_.GetInt(kAnswerStreakKey, 0), 0); }

// Equalling the best writes nothing, so only a longer streak costs a save.
void ModeRecords::OfferAnswerStreak(int streak) {
  if (streak <= BestAnswerStreak()) return;
  store_.SetInt(kAnswerStreakKey, streak);
  Commit();
}

int ModeRecords::QuickBest(const std::string& category) const {
  return std::max(store_.GetInt(kQuickPrefix + category, 0), 0);
}

// An absent best reads as 0, so a first game with 0 points is not a new best.
bool ModeRecords::OfferQuickBest(const std::string& category, int points) {
  if (points <= QuickBest(category)) return false;
  store_.SetInt(kQuickPrefix + category, points);
  Commit();
  return true;
}

}  // namespace trivium
