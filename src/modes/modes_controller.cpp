/*
 * Runs the common ground of the game modes: their pages, records, question banks and launches.
 * Operations ties names to methods; an Open method fills its page and ShowPage then makes it the
 * one visible page and sets page_, which ModesBack reads, with back_, to choose where to go. The
 * banks are read once: WhenBanksReady starts the jobs, waits, moves the results into banks_ and
 * fingerprints_ and then runs the caller's step, so code that needs either has to go through it
 * first. Stored launches are played from Update through the same pages and methods.
 */
#include "modes/modes_controller.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "quiz/bank_job.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Weekday() must count from Monday as 0 to fit kWeekdays, while months count from 1, hence the -
// 1.
std::string LongDate(const CalendarDate& d) {
  return std::string(kWeekdays[d.Weekday()]) + " " + std::to_string(d.day) + " " + kMonths[d.month - 1] + " " +
         std::to_string(d.year);
}

}  // namespace

// Commas go in from the right, so the positions still to come are not shifted by those already
// placed: 1234567 becomes 1234,567 at position 4 and 1,234,567 at position 1. The sign is put back
// last, so it is not counted as a digit.
std::string FormatPoints(int points) {
  std::string digits = std::to_string(std::abs(points));
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return points < 0 ? "-" + digits : digits;
}

// Only '1' gives a filled square; any other character gives an empty one, and an empty string
// stays empty.
std::string MarkSquares(const std::string& marks) {
  std::string out;
  for (char m : marks) out += m == '1' ? "\u25A0" : "\u25A1";
  return out;
}

ModesController::ModesController() = default;
ModesController::~ModesController() = default;

void ModesController::Reflect(FieldVisitor& v) {
  v.StringList("CategoryNames", CategoryNames);
  v.StringList("CategoryBanks", CategoryBanks);
  v.StringList("CategoryLevelKeys", CategoryLevelKeys);
  v.Float("TimerAmount", TimerAmount, FieldRole::Editor, {1, 60});
  v.Int("QuestionCount", QuestionCount, FieldRole::Editor, {1, 50});
  v.Float("JudgedSeconds", JudgedSeconds, FieldRole::Editor, {0, 10});
  v.ColorValue("CorrectColor", CorrectColor);
  v.ColorValue("FailColor", FailColor);
  v.ColorValue("WarningColor", WarningColor);
  v.SoundRef("CorrectSound", CorrectSound);
  v.SoundRef("FailSound", FailSound);
  v.String("PageAddress", PageAddress);
  constexpr auto S = FieldRole::State;
  // The names are matched to Page by position, so a new page must be added at the same place in
  // both; kKinds follows ModeKind in the same way.
  static const char* const kPages[] = {"None",   "Daily", "Quick",  "Challenge", "Practice",
                                       "Record", "Game",  "Result", "Made",      "Setup"};
  // The page, like the kind and seed below, is passed as a local copy, so a visitor that changes
  // it leaves the controller as it was.
  int page = static_cast<int>(page_);
  v.Enum("page", page, kPages, S);
  static const char* const kKinds[] = {"Daily", "DailyReplay", "Quick", "Challenge", "Practice"};
  int kind = static_cast<int>(game_.kind);
  v.Enum("kind", kind, kKinds, S);
  v.Int("category", game_.category, S);
  int seed = static_cast<int>(game_.seed);
  v.Int("seed", seed, S);
  v.Int("question", game_.at, S);
  v.Int("points", game_.points, S);
  v.String("marks", game_.marks, S);
  v.Float("timeLeft", timeLeft_, S);
  v.Bool("open", open_, S);
  // The button of the right answer on screen (-1 without a game), as the game's CorrectAnswer.
  int right = -1;
  if (game_.at >= 0 && game_.at < static_cast<int>(game_.questions.size())) {
    const auto& answers = game_.questions[static_cast<std::size_t>(game_.at)].question.Answer;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].Correct) {
        right = static_cast<int>(i);
        break;
      }
    }
  }
  v.Int("rightButton", right, S);
  std::vector<std::string> dealt;
  for (const auto& d : game_.questions) dealt.push_back(d.question.Question.value_or(""));
  v.StringList("dealt", dealt, S);
  std::string today = Today().ToString();
  v.String("today", today, S);
  // The deck is read through records_ and not Records(), so that looking at the state does not
  // create the records; before they exist the count is 0.
  int deck = records_ ? static_cast<int>(records_->Deck().size()) : 0;
  v.Int("deck", deck, S);
  v.String("code", shownCode_, S);
  v.String("shared", lastShared_, S);
}

// The strings are the names by which these methods are called from outside, so renaming a method
// must leave them alone; PlayAgain, for one, is bound as "PlayModeAgain". The lambdas hold this,
// so the table must not be used after the controller is gone.
void ModesController::Operations(OperationTable& ops) {
  ops.Add("OpenDaily", [this] { OpenDaily(); });
  ops.Add("OpenQuick", [this] { OpenQuick(); });
  ops.Add("OpenChallenge", [this] { OpenChallenge(); });
  ops.Add("OpenPractice", [this] { OpenPractice(); });
  ops.Add("OpenRecord", [this] { OpenRecord(); });
  ops.Add("ModesBack", [this] { ModesBack(); });
  ops.Add("PlayDaily", [this] { PlayDaily(); });
  ops.AddInt("QuickGame", [this](int c) { QuickGame(c); });
  ops.Add("PlayChallengeCode", [this] { PlayChallengeCode(); });
  ops.Add("PlayChallengeAnyway", [this] { PlayChallengeAnyway(); });
  ops.Add("StartPractice", [this] { StartPractice(); });
  ops.AddInt("ModeAnswer", [this](int b) { ModeAnswer(b); });
  ops.Add("ShareDaily", [this] { ShareDaily(); });
  ops.Add("ChallengeFriend", [this] { ChallengeFriend(); });
  ops.Add("ShareChallenge", [this] { ShareChallenge(); });
  ops.Add("PlayModeAgain", [this] { PlayAgain(); });
  ops.Add("ChallengeDaily", [this] { ChallengeDaily(); });
  ops.Add("ModesDone", [this] { ModesDone(); });
  ops.Add("ChallengeAfterGame", [this] { ChallengeAfterGame(); });
  ops.Add("PlaySetupChallenge", [this] { PlaySetupChallenge(); });
  ops.AddInt("RecordCategory", [this](int c) { RecordCategory(c); });
}

// The store is kept by pointer and not owned, so it must outlive the controller's use of it.
// Dropping records_ makes the next Records() call build them over the new store; references taken
// from an earlier call are then no longer valid.
void ModesController::UseStore(PreferenceStore& store) {
  store_ = &store;
  records_.reset();
}

// Without a store set by UseStore, a store in memory takes its place, so the modes still work but
// their records end with the controller. The records are built on the first call and shared by
// later ones.
ModeRecords& ModesController::Records() {
  if (!store_) {
    ownStore_ = std::make_unique<MemoryPreferenceStore>();
    store_ = ownStore_.get();
  }
  if (!records_) records_ = std::make_unique<ModeRecords>(*store_, GetHost().log);
  return *records_;
}

// A date set by a daily launch replaces the real one for the whole controller, so the pages,
// streaks and calendar agree with the game played.
CalendarDate ModesController::Today() const { return today_.value_or(CalendarDate::Today()); }

void ModesController::LaunchDaily(const CalendarDate& date) {
  launchDaily_ = date;
  today_ = date;
}

void ModesController::LaunchChallenge(const std::string& code, const std::string& name) {
  launchChallenge_ = std::make_pair(code, name);
}

void ModesController::Start() {
  if (CategoryNames.size() != CategoryBanks.size()) {
    GetHost().log.Error("modes: " + std::to_string(CategoryNames.size()) + " category names for " +
                        std::to_string(CategoryBanks.size()) + " banks; the modes use the first of each pair");
  }
  // Builds the records now, over the store chosen so far; a UseStore call made later still takes
  // effect, because it drops them.
  Records();
  Hide(Find("ModesCanvas"));
}

void ModesController::Update() {
  // The launches of the command line wait for the game's own start-up, which shows the
  // home page in its first frame.
  if (++framesStarted_ >= 2) TryLaunches();
}

void ModesController::TryLaunches() {
  if (launchDaily_) {
    const CalendarDate date = *launchDaily_;
    // The request is cleared before it is carried out, so it runs once although Update comes here
    // each frame.
    launchDaily_.reset();
    today_ = date;
    OpenDaily();
    PlayDaily();
  }
  if (launchChallenge_) {
    const auto [code, name] = *launchChallenge_;
    launchChallenge_.reset();
    // OpenChallenge has to come first because it empties both fields; PlayChallengeCode then reads
    // them as if they had been typed, and a bad code gives the usual message on the page.
    OpenChallenge();
    if (Element* field = Find("ChallengeCodeField")) {
      if (auto* input = field->Get<TextInput>()) input->text = code;
    }
    if (Element* field = Find("ChallengeNameField")) {
      if (auto* input = field->Get<TextInput>()) input->text = CleanChallengerName(name);
    }
    PlayChallengeCode();
  }
}

// ---- Banks ------------------------------------------------------------------------------

void ModesController::LoadBanks() {
  // Read when a mode first needs them, on the worker: a start that plays neither game's
  // modes reads no bank of theirs.
  if (banksRequested_) return;
  banksRequested_ = true;
  // A name without a bank, or a bank without a name, is left out, so the three lists below have
  // the same length and share the category as index. Since the banks are requested once, one that
  // fails to load stays empty.
  const std::size_t n = std::min(CategoryNames.size(), CategoryBanks.size());
  banks_.assign(n, std::nullopt);
  fingerprints_.assign(n, 0);
  jobs_.clear();
  for (std::size_t i = 0; i < n; ++i) jobs_.push_back(BankJob::Builtin(GetHost(), CategoryBanks[i]));
}

// An empty entry is a job whose result was already taken and counts as done. An empty list is
// ready as well, so this means something only after LoadBanks.
bool ModesController::BanksReady() const {
  return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& job) { return !job || job->Done(); });
}

// then is taken by value because the coroutine may be suspended for many frames, long after the
// caller's lambda is gone. When the banks are already there it runs without waiting or showing the
// loading sign.
Routine ModesController::WhenBanksReady(std::function<void()> then) {
  LoadBanks();
  if (!BanksReady()) {
    SetShown("ModesLoading", true);
    co_await WaitUntil{[this] { return BanksReady(); }};
    SetShown("ModesLoading", false);
  }
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    if (!jobs_[i]) continue;
    auto bank = jobs_[i]->Take(GetHost().log);
    // Clearing the job means its result is taken only once; a later call skips the entry and goes
    // straight to then().
    jobs_[i].reset();
    if (bank) {
      // The fingerprint must be computed before the next line moves the questions away. A bank
      // that failed keeps fingerprint 0 and no questions, and then() still runs, so callers such
      // as Check have to test for it.
      fingerprints_[i] = BankFingerprint(bank->Quizes);
      banks_[i] = std::move(bank->Quizes);
    }
  }
  then();
}

// A missing bank stays in the list as a null pointer, so positions still match the categories. The
// pointers lead into banks_ and are valid only while it is not changed.
std::vector<const std::vector<Velmora>*> ModesController::BankList() const {
  std::vector<const std::vector<Velmora>*> list;
  for (const auto& bank : banks_) list.push_back(bank ? &*bank : nullptr);
  return list;
}

// The mix depends on all banks, so a change in one category changes its fingerprint too. An index
// outside the list gives 0, the same as a bank that did not load.
std::uint64_t ModesController::Fingerprint(int category) const {
  if (category == ChallengeCode::kMix) return CombinedFingerprint(fingerprints_);
  if (category < 0 || category >= static_cast<int>(fingerprints_.size())) return 0;
  return fingerprints_[static_cast<std::size_t>(category)];
}

// Any number outside the list is named "Mix", not just kMix. This name is also the key of the mix
// in the records, so changing it would lose sight of the results stored under it.
const std::string& ModesController::CategoryName(int category) const {
  static const std::string kMixName = "Mix";
  if (category < 0 || category >= static_cast<int>(CategoryNames.size())) return kMixName;
  return CategoryNames[static_cast<std::size_t>(category)];
}

QuizController* ModesController::GameController() const { return GetScene().FindAny<QuizController>(); }

// ---- Pages --------------------------------------------------------------------------------

Element* ModesController::Find(const std::string& name) const { return GetScene().Find(name); }

// A missing element or one without a Label is passed over silently, so a misspelt name shows only
// as a label that does not change.
void ModesController::SetLabel(const std::string& name, const std::string& text) {
  Element* e = Find(name);
  if (!e) return;
  if (auto* label = e->Get<Label>()) label->text = text;
}

void ModesController::SetShown(const std::string& name, bool shown) {
  if (Element* e = Find(name)) e->SetActive(shown);
}

Element* ModesController::PageElement(Page page) const {
  switch (page) {
    case Page::Daily: return Find("DailyPage");
    case Page::Quick: return Find("QuickPage");
    case Page::Challenge: return Find("ChallengePage");
    case Page::Practice: return Find("PracticePage");
    case Page::Record: return Find("RecordPage");
    case Page::Game: return Find("ModeGamePage");
    case Page::Result: return Find("ModeResultPage");
    case Page::Made: return Find("ChallengeMadePage");
    case Page::Setup: return Find("ChallengeSetupPage");
    case Page::None: return nullptr;
  }
  return nullptr;
}

void ModesController::ShowPage(Page page, const std::string& title) {
  for (Page p : {Page::Daily, Page::Quick, Page::Challenge, Page::Practice, Page::Record, Page::Game, Page::Result,
                 Page::Made, Page::Setup}) {
    // Each page is set on every call, so two can never be left showing, whatever was open before.
    if (Element* e = PageElement(p)) e->SetActive(p == page);
  }
  page_ = page;
  // The game page has a top bar of its own.
  SetShown("ModesTopBar", page != Page::Game && page != Page::None);
  SetLabel("ModesTitle", title);
  if (page == Page::None) {
    Hide(Find("ModesCanvas"));
    return;
  }
  Show(Find("ModesCanvas"));
}

void ModesController::OpenDaily() {
  back_ = Page::None;
  FillDailyPage();
  ShowPage(Page::Daily, "Daily game");
}

void ModesController::OpenQuick() {
  back_ = Page::None;
  FillQuickPage();
  ShowPage(Page::Quick, "Quick game");
}

void ModesController::OpenChallenge() {
  back_ = Page::None;
  pendingCode_.reset();
  ShowChallengeMessage("", false);
  // A fresh visit starts with empty fields; after a refusal the page stays, and so does the code.
  for (const char* name : {"ChallengeCodeField", "ChallengeNameField"}) {
    if (Element* field = Find(name)) {
      if (auto* input = field->Get<TextInput>()) input->text.clear();
    }
  }
  ShowPage(Page::Challenge, "Play a challenge");
}

void ModesController::OpenPractice() {
  back_ = Page::None;
  FillPracticePage();
  ShowPage(Page::Practice, "Practice");
}

void ModesController::OpenRecord() {
  back_ = Page::None;
  // The chart opens on the category played most, the mix counted as the last row.
  int most = -1;
  // One step past the last category stands for the mix. Only a higher count replaces the choice,
  // so the earlier row wins a tie, and with no games at all the chart opens on row 0.
  for (int i = 0; i <= static_cast<int>(CategoryNames.size()); ++i) {
    const int games =
        Records().Category(CategoryName(i == static_cast<int>(CategoryNames.size()) ? ChallengeCode::kMix : i)).games;
    if (games > most) {
      most = games;
      chartCategory_ = i;
    }
  }
  FillRecordPage();
  ShowPage(Page::Record, "My record");
}

void ModesController::ModesBack() {
  switch (page_) {
    case Page::Game:
      // Leaving a game keeps nothing of it (a daily game left half-way is not played).
      countdown_.Stop();
      // Both routines belong to the game being left and are stopped first, so neither can act on
      // it after the page has closed.
      afterJudged_.Stop();
      game_.running = false;
      open_ = false;
      ModesDone();
      return;
    case Page::Made:
      if (back_ == Page::Result) {
        back_ = Page::None;
        // The result page is still filled in, so it is only shown again. Calling ShowResult
        // instead would offer a quick game's points to the records a second time and could turn
        // "New best" into the plain note.
        ShowPage(Page::Result, lastGame_.kind == ModeKind::Practice ? "Practice" : "Result");
        return;
      }
      if (back_ == Page::Daily) {
        OpenDaily();
        return;
      }
      ModesDone();
      return;
    default: ModesDone(); return;
  }
}

void ModesController::ModesDone() {
  // Opened from a game-over panel, the panel is there again beneath.
  ShowPage(Page::None, "");
}

void ModesController::FillDailyPage() {
  const CalendarDate today = Today();
  ModeRecords& records = Records();
  SetLabel("DailyDate", LongDate(today));
  const auto played = records.Daily(today);
  if (played) {
    SetLabel("DailyStatus", "Played today: " + std::to_string(played->Right()) + " / " +
                                std::to_string(played->marks.size()) + " right, " + FormatPoints(played->points) +
                                " points");
    SetLabel("DailyMarks", MarkSquares(played->marks));
    SetText(FirstChildLabel(Find("DailyPlayButton")), "Play again (practice)");
  } else {
    SetLabel("DailyStatus", "Not played yet today");
    SetLabel("DailyMarks", "");
    SetText(FirstChildLabel(Find("DailyPlayButton")), "Play today's game");
  }
  const int streak = records.DailyStreak(today);
  SetLabel("DailyStreakNumber", std::to_string(streak));
  SetLabel("DailyStreakCaption", streak == 1 ? "day in a row" : "days in a row");
  SetLabel("DailyBestNumber", FormatPoints(records.BestDailyPoints()));
  SetLabel("DailyBestCaption", "best score");
  // Both buttons need a stored result for today: ShareDaily and ChallengeDaily do nothing without
  // one.
  SetShown("DailyShareButton", played.has_value());
  SetShown("DailyChallengeButton", played.has_value());
}

void ModesController::FillQuickPage() {
  ModeRecords& records = Records();
  // The records are read under the same names that ShowResult uses for its offer, so a new best
  // appears here the next time the page is opened.
  SetLabel("QuickBestMix", "Best " + FormatPoints(records.QuickBest(CategoryName(ChallengeCode::kMix))));
  for (std::size_t i = 0; i < CategoryNames.size(); ++i) {
    SetLabel("QuickBest" + std::to_string(i), "Best " + FormatPoints(records.QuickBest(CategoryNames[i])));
  }
}

void ModesController::FillPracticePage() {
  const auto size = Records().Deck().size();
  SetLabel("PracticeCount", std::to_string(size));
  SetLabel("PracticeCaption", size == 1 ? "question to practise" : "questions to practise");
  SetShown("PracticeStartButton", size > 0);
  SetText(FirstChildLabel(Find("PracticeStartButton")),
          "Practise " +
              (size >= static_cast<std::size_t>(QuestionCount) ? std::to_string(QuestionCount) : std::to_string(size)));
  SetShown("PracticeEmpty", size == 0);
}

}  // namespace trivium
