#pragma once
// The modes beside the two games, on pages of their own over the menu: the daily game, the
// quick game, challenges to and from a friend, practice of missed questions and the
// player's record. They deal from the built-in banks the scene lists, play ten questions
// under the game's countdown and score rule (10 points a second left), one question at a
// time with no lives, and keep their results in a store of their own (ModeRecords), so no
// value of the two games changes.
//
// The pages are children of ModesCanvas, found by name (docs/scene-files.md lists them).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/routine.h"
#include "core/scene/component.h"
#include "core/types.h"
#include "modes/calendar_date.h"
#include "modes/challenge_code.h"
#include "modes/mode_deal.h"
#include "modes/mode_records.h"

namespace trivium {

class BankJob;
class Element;
class Label;
class PreferenceStore;
class QuizController;

enum class ModeKind { Daily, DailyReplay, Quick, Challenge, Practice };

// How a challenge that a player typed in stands.
enum class ChallengeCheck { Fits, BankChanged, UnknownCategory };

class ModesController final : public ComponentKind<"ModesController"> {
 public:
  ModesController();
  ~ModesController() override;

  void Start() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // ---- Set in the scene ------------------------------------------------------------
  std::vector<std::string> CategoryNames;  // the categories the modes deal from, in order
  std::vector<std::string> CategoryBanks;  // their built-in banks, as resource paths
  // Each category's level key as the game stores it ("" for none), for the record page.
  std::vector<std::string> CategoryLevelKeys;
  float TimerAmount = 15;
  int QuestionCount = 10;
  float JudgedSeconds = 1;  // how long a judged question stays marked before the next
  Color CorrectColor{0.086f, 0.639f, 0.290f, 1};
  Color FailColor{0.863f, 0.149f, 0.149f, 1};
  Color WarningColor{0.961f, 0.620f, 0.043f, 1};
  SoundClipPtr CorrectSound;
  SoundClipPtr FailSound;
  // The address of the served page, where the game has one (the browser build sets it):
  // a challenge's share text then carries a link that opens it.
  std::string PageAddress;

  // ---- What the app hands over before the first frame --------------------------------
  // The modes' own store (modes.json); without one they keep their records in memory.
  void UseStore(PreferenceStore& store);
  // A fixed "today" (the runner's --daily DATE); otherwise the machine's local date.
  void SetToday(const CalendarDate& date) { today_ = date; }
  // What the first frames open: the daily game of a date, or a challenge code (with the
  // challenger's name, which travels beside it).
  void LaunchDaily(const CalendarDate& date);
  void LaunchChallenge(const std::string& code, const std::string& name);

  // ---- Operations of the pages ---------------------------------------------------------
  void OpenDaily();
  void OpenQuick();
  void OpenChallenge();
  void OpenPractice();
  void OpenRecord();
  void ModesBack();
  void PlayDaily();
  void QuickGame(int category);  // -1: a mix of every category
  void PlayChallengeCode();      // the typed code
  void PlayChallengeAnyway();    // a code whose bank has changed since
  void StartPractice();
  void ModeAnswer(int button);
  void ShareDaily();
  void ChallengeFriend();  // from the result page: the code of the game just played
  void ChallengeDaily();   // from the daily page: the code of today's game
  void ShareChallenge();
  void PlayAgain();
  void ModesDone();
  void ChallengeAfterGame();  // from either game's game-over panel
  void PlaySetupChallenge();
  void RecordCategory(int category);  // the record page's chart shows this category

  // ---- For tests and the runner's state ------------------------------------------------
  ModeRecords& Records();
  CalendarDate Today() const;
  const std::vector<DealtQuestion>& Dealt() const { return game_.questions; }
  int QuestionIndex() const { return game_.at; }
  bool BanksReady() const;
  // The fingerprint of a category's bank (of all of them for the mix).
  std::uint64_t Fingerprint(int category) const;
  ChallengeCheck Check(const ChallengeCode& code) const;
  // The share text of the result on screen.
  std::string DailyShareText(const CalendarDate& date, const DailyResult& result) const;
  const std::string& LastShared() const { return lastShared_; }
  const std::string& ShownCode() const { return shownCode_; }

 private:
  enum class Page { None, Daily, Quick, Challenge, Practice, Record, Game, Result, Made, Setup };
  struct Game {
    ModeKind kind = ModeKind::Quick;
    int category = ChallengeCode::kMix;
    std::uint32_t seed = 0;
    CalendarDate date;
    std::vector<DealtQuestion> questions;
    std::vector<std::string> practiceCategories;  // practice: each card's category
    int at = 0;
    std::string marks;
    int points = 0;
    double seconds = 0;
    int streak = 0, bestStreak = 0;
    // A challenge being played: what the challenger scored, and their name.
    std::optional<ChallengeCode> against;
    std::string againstName;
    bool running = false;
  };

  // Pages.
  void ShowPage(Page page, const std::string& title);
  Element* PageElement(Page page) const;
  Element* Find(const std::string& name) const;
  void SetLabel(const std::string& name, const std::string& text);
  void SetShown(const std::string& name, bool shown);
  void FillDailyPage();
  void FillQuickPage();
  void FillPracticePage();
  void FillRecordPage();
  void FillChart(const std::vector<int>& scores);
  void FillCalendar();

  // Banks.
  void LoadBanks();
  Routine WhenBanksReady(std::function<void()> then);
  std::vector<const std::vector<Velmora>*> BankList() const;
  const std::string& CategoryName(int category) const;

  // Play.
  void Begin(Game game);
  void Present();
  Routine Countdown(int question);
  void Judge(int button);
  void AfterJudged();
  void Finish();
  void MarkButton(int button, const Color& color, const std::string& mark);
  void ResetButtons();
  void ShowTimer();
  void RecordMiss(const DealtQuestion& question);

  // Results.
  void ShowResult();
  void ShowMadeCode(const ChallengeCode& code);
  void Share(const std::string& text);
  std::string ChallengeShareText(const ChallengeCode& code) const;
  void ShowChallengeMessage(const std::string& text, bool offerAnyway);
  void PlayChallenge(const ChallengeCode& code, const std::string& name);
  void TryLaunches();

  QuizController* GameController() const;

  std::unique_ptr<PreferenceStore> ownStore_;
  PreferenceStore* store_ = nullptr;
  std::unique_ptr<ModeRecords> records_;
  std::optional<CalendarDate> today_;
  std::vector<std::shared_ptr<BankJob>> jobs_;
  std::vector<std::optional<std::vector<Velmora>>> banks_;
  std::vector<std::uint64_t> fingerprints_;
  bool banksRequested_ = false;

  Page page_ = Page::None;
  Page back_ = Page::None;  // where Back leads from the result and code pages
  Game game_;
  Game lastGame_;      // the game whose result is on screen, for Play again and Challenge
  bool open_ = false;  // the question on screen can be answered
  float timeLeft_ = 0;
  RoutineHandle countdown_;
  RoutineHandle afterJudged_;
  RoutineHandle waitingForBanks_;
  int chartCategory_ = 0;
  std::optional<ChallengeCode> pendingCode_;  // a typed code whose bank changed
  std::string pendingName_;
  std::string setupCategory_;  // the game-over panel's category, for a challenge set from it
  std::optional<CalendarDate> launchDaily_;
  std::optional<std::pair<std::string, std::string>> launchChallenge_;
  std::string lastShared_;
  std::string shownCode_;
  int framesStarted_ = 0;
};

// "1,240": the score as the modes show it, with a comma between thousands.
std::string FormatPoints(int points);
// The marks of a game as squares: ■ right, □ wrong or timed out.
std::string MarkSquares(const std::string& marks);

}  // namespace trivium
