// The ends of the modes' games, their share texts, the challenge codes made and typed, and
// the record page.
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "mobile/android_bridge.h"
#include "mobile/android_names.h"
#include "mobile/mobile_services.h"
#include "modes/modes_controller.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {

// The score bars and the played days of the calendar share this colour, so a change here shows in
// both parts of the record page.
const Color kBarColor{0.961f, 0.620f, 0.043f, 1};    // amber
const Color kTrackColor{1, 1, 1, 0.12f};             // an empty day
// Used for today's number only while today is unplayed; on a played day the number is dark against
// the amber cell.
const Color kTodayColor{0.780f, 0.824f, 0.996f, 1};  // secondary text colour

// Cuts between code points, not bytes: the lead byte gives the step, 1 for ASCII, 2 below 0xE0, 3
// below 0xF0, else 4. The text must be valid UTF-8, since continuation bytes are not checked. The
// limit is tested only while bytes are left, so a text of exactly codePoints characters comes back
// whole, without the ellipsis. For "héllo" and a limit of 2, at goes 0, 1, 3 and the result is
// "hé…".
std::string Shortened(const std::string& text, std::size_t codePoints) {
  std::size_t count = 0, at = 0;
  while (at < text.size()) {
    if (count == codePoints) return text.substr(0, at) + "\u2026";
    const auto c = static_cast<unsigned char>(text[at]);
    at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return text;
}

// Finds the child by name and makes it, with its Picture, only the first time, so refilling the
// record page reuses the boxes instead of adding more. The name must therefore be unique within
// the parent. The layout is set on each call, while colour and active state are left to the
// caller.
Element& ChildBox(Element& parent, const std::string& name, float x, float y, float w, float h) {
  Element* e = parent.FindChild(name);
  if (!e) {
    e = &parent.AddChild(name);
    auto& picture = e->Add<Picture>();
    picture.raycastTarget = false;
  }
  e->layout = BoxLayout(x, y, w, h);
  return *e;
}

}  // namespace

// ---- The result page ------------------------------------------------------------------

void ModesController::ShowResult() {
  // The page is drawn from lastGame_, which ShareDaily, ChallengeFriend and PlayAgain read too, so
  // the buttons act on the same game that is shown.
  const Game& g = lastGame_;
  // marks has one character per question, '1' for a right answer, so both counts come from this
  // string: "1101" is 3 right of 4 asked.
  const int right = static_cast<int>(std::count(g.marks.begin(), g.marks.end(), '1'));
  const int asked = static_cast<int>(g.marks.size());
  std::string heading;
  switch (g.kind) {
    case ModeKind::Daily: heading = "Daily game \u00B7 " + g.date.ToString(); break;
    case ModeKind::DailyReplay: heading = "Daily game \u00B7 practice replay"; break;
    case ModeKind::Quick: heading = "Quick game \u00B7 " + CategoryName(g.category); break;
    case ModeKind::Challenge: heading = "Challenge \u00B7 " + CategoryName(g.category); break;
    case ModeKind::Practice: heading = "Practice"; break;
  }
  SetLabel("ResultHeading", heading);
  // Practice has no score to show, so its count of right answers takes the large label; the other
  // kinds put the points there and the count in the label below.
  SetLabel("ResultScore", g.kind == ModeKind::Practice ? std::to_string(right) + " / " + std::to_string(asked)
                                                       : FormatPoints(g.points));
  SetLabel("ResultRight", g.kind == ModeKind::Practice
                              ? "right in practice"
                              : std::to_string(right) + " / " + std::to_string(asked) + " right");
  SetLabel("ResultMarks", MarkSquares(g.marks));
  // Each question with its right answer: a mark, the question shortened, the answer; under
  // the two results of a challenge, or right under the marks.
  const bool versus = g.kind == ModeKind::Challenge && g.against;
  // Ten lines of 48 in steps of 52 take 516 units, so they end at 940, or at 1188 below the two
  // results of a challenge. Both stay above the buttons, which start at 1272; moving either block
  // means checking the other.
  const float linesTop = versus ? 672 : 424;
  for (int i = 0; i < 10; ++i) {
    const std::string name = "ResultLine" + std::to_string(i);
    if (Element* line = Find(name)) line->layout = BoxLayout(48, linesTop + 52.f * static_cast<float>(i), 984, 48);
    if (i >= asked) {
      SetShown(name, false);
      continue;
    }
    SetShown(name, true);
    // questions and marks run in parallel: mark i judges question i, so marks must not be longer
    // than questions.
    const Velmora& q = g.questions[static_cast<std::size_t>(i)].question;
    const char mark = g.marks[static_cast<std::size_t>(i)];
    SetLabel(name, std::string(mark == '1' ? "\u2713 " : "\u2717 ") + Shortened(q.Question.value_or(""), 44) +
                       "  \u2192 " + RightAnswerText(q));
  }
  std::string note;
  ModeRecords& records = Records();
  if (g.kind == ModeKind::DailyReplay) {
    note = "A replay is practice: today's result stays the one of your first game.";
  } else if (g.kind == ModeKind::Daily) {
    // The streak is counted up to the game's own date and not to Today(), so a game finished after
    // midnight still reports the run of the day it belongs to.
    const int streak = records.DailyStreak(g.date);
    note = std::to_string(streak) + (streak == 1 ? " day" : " days") + " in a row \u00B7 best " +
           FormatPoints(records.BestDailyPoints());
  } else if (g.kind == ModeKind::Quick) {
    const std::string category = CategoryName(g.category);
    // The old best has to be read before the offer, which may replace it; when the offer is
    // refused, this figure is still the best and is the one shown. The offer also makes ShowResult
    // more than a redraw: calling it again for the same quick game offers the points again.
    const int before = records.QuickBest(category);
    note = records.OfferQuickBest(category, g.points) ? "New best for " + category + "!"
                                                      : "Best for " + category + ": " + FormatPoints(before);
  } else if (g.kind == ModeKind::Practice) {
    note = std::to_string(records.Deck().size()) + " questions left in the deck";
  }
  SetLabel("ResultNote", note);
  // A challenge shows both results side by side.
  SetShown("ResultVersus", versus);
  if (versus) {
    // The dereference relies on versus, which is true only when against holds a code. The friend's
    // right answers are shown out of the number asked in this game.
    const ChallengeCode& them = *g.against;
    SetLabel("VersusYouName", "You");
    SetLabel("VersusYouScore", FormatPoints(g.points));
    SetLabel("VersusYouRight", std::to_string(right) + " / " + std::to_string(asked) + " right");
    SetLabel("VersusThemName", g.againstName);
    SetLabel("VersusThemScore", FormatPoints(them.points));
    SetLabel("VersusThemRight", std::to_string(them.right) + " / " + std::to_string(asked) + " right");
    // Points alone decide the verdict: equal points are a draw even when the counts of right
    // answers differ.
    SetLabel("VersusVerdict", g.points > them.points   ? "You win!"
                              : g.points < them.points ? g.againstName + " wins this one"
                                                       : "A draw!");
  }
  // The buttons the game has take the slots from the first on, two to a row.
  const std::pair<const char*, bool> buttons[] = {
      {"ResultShareButton", g.kind == ModeKind::Daily || g.kind == ModeKind::DailyReplay},
      {"ResultChallengeButton", g.kind != ModeKind::Practice},
      {"ResultAgainButton", g.kind == ModeKind::Quick || g.kind == ModeKind::Practice},
      {"ResultDoneButton", true},
  };
  // A hidden button uses no slot, so the shown ones close up. slot % 2 picks the column at 48 or
  // 552 and slot / 2 the row. A daily game shows share and challenge in slots 0 and 1 at height
  // 1272, and done in slot 2 at 48, 1424.
  int slot = 0;
  for (const auto& [name, shown] : buttons) {
    SetShown(name, shown);
    if (Element* e = Find(name); e && shown) {
      e->layout = BoxLayout(slot % 2 == 0 ? 48.f : 552.f, 1272.f + 152.f * static_cast<float>(slot / 2), 480, 128);
      ++slot;
    }
  }
  ShowPage(Page::Result, g.kind == ModeKind::Practice ? "Practice" : "Result");
}

// The total is the number of stored marks, not the current QuestionCount, so an older result keeps
// its own length. The text gives the score and the squares but no question, and so tells a reader
// nothing about the answers.
std::string ModesController::DailyShareText(const CalendarDate& date, const DailyResult& result) const {
  return "Trivium daily " + date.ToString() + "  " + std::to_string(result.Right()) + "/" +
         std::to_string(result.marks.size()) + "  " + FormatPoints(result.points) + "  " + MarkSquares(result.marks);
}

void ModesController::ShareDaily() {
  // The day's first game is what is shared, also from a replay.
  const CalendarDate date = page_ == Page::Result ? lastGame_.date : Today();
  // On the result page the date is the finished game's, so a game that ran past midnight still
  // finds its record; elsewhere it is today. A day without a stored result shares nothing.
  const auto result = Records().Daily(date);
  if (!result) return;
  Share(DailyShareText(date, *result));
}

// After a practice round the deck may have run empty. The check comes after StartPractice and then
// opens the practice page, where FillPracticePage shows the empty notice and hides the start
// button. Any other kind goes on as a quick game in the same category.
void ModesController::PlayAgain() {
  if (lastGame_.kind == ModeKind::Practice) {
    StartPractice();
    if (Records().Deck().empty()) OpenPractice();
    return;
  }
  QuickGame(lastGame_.category);
}

// ---- Challenges -------------------------------------------------------------------------

ChallengeCheck ModesController::Check(const ChallengeCode& code) const {
  // The mix is left out of both tests because its value is not an index into banks_. A category
  // past the end and one whose bank did not load get the same answer. banks_ is filled by
  // WhenBanksReady, so a check made before that would call each single category unknown.
  if (code.category != ChallengeCode::kMix && code.category >= static_cast<int>(banks_.size()))
    return ChallengeCheck::UnknownCategory;
  if (code.category != ChallengeCode::kMix && !banks_[static_cast<std::size_t>(code.category)])
    return ChallengeCheck::UnknownCategory;
  // A code carries only the fingerprint bits under kFingerprintMask, so the full fingerprint is
  // cut to the same bits before comparing. ChallengeFriend and ChallengeDaily must use this same
  // mask when they make a code.
  return (Fingerprint(code.category) & ChallengeCode::kFingerprintMask) == code.fingerprint
             ? ChallengeCheck::Fits
             : ChallengeCheck::BankChanged;
}

// Packs the finished game into a code: category and seed name the questions, the fingerprint tells
// whether the friend's banks match, and points and right answers are the result to beat. The
// fingerprint is read at once, without waiting, so the game just played must already have loaded
// the banks.
void ModesController::ChallengeFriend() {
  const Game& g = lastGame_;
  const int right = static_cast<int>(std::count(g.marks.begin(), g.marks.end(), '1'));
  ChallengeCode code;
  code.category = g.category;
  code.seed = g.seed;
  code.fingerprint = static_cast<std::uint32_t>(Fingerprint(g.category) & ChallengeCode::kFingerprintMask);
  code.points = g.points;
  code.right = right;
  // A replay of the daily game challenges with the day's first result, which is the record.
  if (g.kind == ModeKind::DailyReplay) {
    // If no first result is stored for that day, the replay's own points and count stay in the
    // code.
    if (auto first = Records().Daily(g.date)) {
      code.points = first->points;
      code.right = first->Right();
    }
  }
  // ModesBack reads this on the page with the code to return to the result; ShowPage itself does
  // not touch it.
  back_ = Page::Result;
  ShowMadeCode(code);
}

void ModesController::ChallengeDaily() {
  const CalendarDate today = Today();
  const auto result = Records().Daily(today);
  if (!result) return;
  // The fingerprint of the mix needs the banks, which may not be read yet when this is called from
  // the daily page. The callback can run some frames later, so it holds copies of the date and the
  // result: the code then describes the day that was asked for even if midnight passes in between.
  waitingForBanks_ = GetHost().scheduler.Start(
      this, WhenBanksReady([this, today, result = *result] {
        ChallengeCode code;
        code.category = ChallengeCode::kMix;
        code.seed = DailySeed(today);
        code.fingerprint =
            static_cast<std::uint32_t>(Fingerprint(ChallengeCode::kMix) & ChallengeCode::kFingerprintMask);
        code.points = result.points;
        code.right = result.Right();
        back_ = Page::Daily;
        ShowMadeCode(code);
      }));
}

void ModesController::ShowMadeCode(const ChallengeCode& code) {
  // shownCode_ is what ShareChallenge reads back into a code, so it must stay the exact output of
  // Text(), with no formatting added for the label.
  shownCode_ = code.Text();
  SetLabel("MadeCode", shownCode_);
  SetLabel("MadeDetail", CategoryName(code.category) + " \u00B7 your score " + FormatPoints(code.points) + " (" +
                             std::to_string(code.right) + " / " + std::to_string(QuestionCount) + ")");
  ShowPage(Page::Made, "Challenge a friend");
}

std::string ModesController::ChallengeShareText(const ChallengeCode& code) const {
  // "Username" is the default returned when the preference is not set, so it counts as no name,
  // just like an empty one; the text then leaves out both "from" and the link's from parameter.
  std::string name = CleanChallengerName(GetHost().prefs.GetString("Username", "Username"));
  std::string text = "Trivium challenge " + code.Text();
  if (!name.empty() && name != "Username") text += " from " + name;
  text += ": " + std::to_string(code.right) + "/" + std::to_string(QuestionCount) + ", " + FormatPoints(code.points) +
          " in " + CategoryName(code.category) + ". Can you beat it?";
  if (!PageAddress.empty()) {
    text += " " + PageAddress + "?challenge=" + code.Text();
    if (!name.empty() && name != "Username") {
      std::string encoded;
      // Encodes the name byte by byte, so a space becomes %20 and é, two bytes in UTF-8, becomes
      // %C3%A9. Left plain, an & in the name would end the from parameter early. c must be
      // unsigned: that keeps c >> 4 between 0 and 15 for the table, and isalnum is undefined for
      // negative values other than EOF.
      for (unsigned char c : name) {
        const bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.';
        if (plain) {
          encoded += static_cast<char>(c);
        } else {
          static const char* kHex = "0123456789ABCDEF";
          encoded += '%';
          encoded += kHex[c >> 4];
          encoded += kHex[c & 15];
        }
      }
      text += "&from=" + encoded;
    }
  }
  return text;
}

void ModesController::ShareChallenge() {
  // The code's points, right answers and category are recovered from its text, so no second copy
  // has to be kept in step. A text that does not parse, such as one never set, shares nothing.
  auto code = ChallengeCode::Read(shownCode_);
  if (!code) return;
  Share(ChallengeShareText(*code));
}

// An empty text with false clears the page's message. Pass true only while pendingCode_ is set,
// because PlayChallengeAnyway returns at once without it.
void ModesController::ShowChallengeMessage(const std::string& text, bool offerAnyway) {
  SetLabel("ChallengeMessage", text);
  SetShown("ChallengeAnywayButton", offerAnyway);
}

void ModesController::PlayChallengeCode() {
  std::string typed, name;
  if (Element* field = Find("ChallengeCodeField")) {
    if (auto* input = field->Get<TextInput>()) typed = input->text;
  }
  if (Element* field = Find("ChallengeNameField")) {
    if (auto* input = field->Get<TextInput>()) name = CleanChallengerName(input->text);
  }
  // A code left pending by an earlier try is dropped before the new one is read, so a refusal
  // cannot leave the old challenge ready to be started by PlayChallengeAnyway.
  pendingCode_.reset();
  auto code = ChallengeCode::Read(typed);
  if (!code) {
    GetHost().log.Info("modes: challenge code refused: " + code.ErrorText());
    std::string why = code.ErrorText();
    // The same error text ends a log line and begins a sentence on the page, so its first letter
    // is raised here. The empty test guards why[0], and the cast is needed because toupper is
    // undefined for a negative char.
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    ShowChallengeMessage(why + ".", false);
    return;
  }
  // Check compares fingerprints, which exist only once the banks are read, so the verdict waits
  // for them. The code and the name are copied into the callback, and later edits of the fields do
  // not change the challenge being checked.
  waitingForBanks_ = GetHost().scheduler.Start(
      this, WhenBanksReady([this, code = *code, name] {
        switch (Check(code)) {
          case ChallengeCheck::UnknownCategory:
            ShowChallengeMessage("This code names a category this game does not have.", false);
            return;
          case ChallengeCheck::BankChanged:
            // Changed questions are a warning, not a refusal: the code and the name are kept so
            // that PlayChallengeAnyway can start the game without reading the fields again.
            pendingCode_ = code;
            pendingName_ = name;
            ShowChallengeMessage(code.category == ChallengeCode::kMix
                                     ? "The questions of a category have changed since this challenge was made, so "
                                       "yours would differ from your friend's."
                                     : "The questions of " + CategoryName(code.category) +
                                           " have changed since this challenge was made, so yours would differ from "
                                           "your friend's.",
                                 true);
            return;
          case ChallengeCheck::Fits:
            ShowChallengeMessage("", false);
            PlayChallenge(code, name);
            return;
        }
      }));
}

void ModesController::PlayChallengeAnyway() {
  if (!pendingCode_) return;
  // The code is copied out before reset destroys it. Clearing it makes the offer good for one use,
  // so a second tap finds nothing pending and starts no second game.
  const ChallengeCode code = *pendingCode_;
  pendingCode_.reset();
  ShowChallengeMessage("", false);
  PlayChallenge(code, pendingName_);
}

// Takes the category from the label on the main game's screen, since that text is all it reads
// from the other controller. No controller, no label or a text that is not in CategoryNames all
// lead to the mix. setupCategory_ keeps the text as read, and PlaySetupChallenge repeats the
// lookup.
void ModesController::ChallengeAfterGame() {
  QuizController* controller = GameController();
  std::string category;
  if (controller && controller->CurrentCategoryText) {
    if (auto* label = controller->CurrentCategoryText->Get<Label>()) category = label->text;
  }
  setupCategory_ = category;
  const auto it = std::find(CategoryNames.begin(), CategoryNames.end(), category);
  const std::string shown = it == CategoryNames.end() ? std::string("a mix of every category") : category;
  SetLabel("SetupBlurb", "Play ten questions of " + shown +
                             ", then send the code. Your friend gets the very same ten and sees your score.");
  back_ = Page::None;
  ShowPage(Page::Setup, "Challenge a friend");
}

void ModesController::PlaySetupChallenge() {
  const auto it = std::find(CategoryNames.begin(), CategoryNames.end(), setupCategory_);
  // The distance from begin() is the category's index, so the third name gives 2; a name that is
  // not found gives -1, the mix the setup page announced.
  QuickGame(it == CategoryNames.end() ? -1 : static_cast<int>(it - CategoryNames.begin()));
}

// ---- Sharing ------------------------------------------------------------------------------

void ModesController::Share(const std::string& text) {
  // The game's share path: a text/plain send intent in a chooser, started by the activity.
  // A host without a share sheet of its own (the desktop, the browser) stands in for it.
  lastShared_ = text;
  // lastShared_ is already set here, so the "shared" value in Reflect shows the text even when a
  // step below fails.
  Log& log = GetHost().log;
  AndroidBridge* platform = BridgeOf(GetHost());
  if (!platform) {
    log.Error("modes: this host has no platform bridge to share through");
    return;
  }
  AndroidBridge& bridge = *platform;
  // A failed step logs its name with the bridge's reason and ends the share, as each later step
  // needs the earlier ones. The lambda returns void, which is what allows "return fail(...)" in
  // this void method.
  auto fail = [&log](const std::string& step, const std::string& why) {
    log.Error("modes: sharing failed at " + step + ": " + why);
  };
  // The class is needed beside the object: the action and extra names are read as its static
  // strings, and createChooser is its static method.
  auto intentClass = bridge.FindClass(android::kIntentClass);
  if (!intentClass) return fail("the intent class", intentClass.ErrorText());
  auto intent = bridge.NewObject(android::kIntentClass, {});
  if (!intent) return fail("the intent", intent.ErrorText());
  auto action = bridge.GetStaticString(*intentClass, "ACTION_SEND");
  if (!action) return fail("ACTION_SEND", action.ErrorText());
  if (auto r = bridge.Call(*intent, "setAction", {*action}); !r) return fail("setAction", r.ErrorText());
  auto extra = bridge.GetStaticString(*intentClass, "EXTRA_TEXT");
  if (!extra) return fail("EXTRA_TEXT", extra.ErrorText());
  if (auto r = bridge.Call(*intent, "putExtra", {*extra, text}); !r) return fail("putExtra", r.ErrorText());
  if (auto r = bridge.Call(*intent, "setType", {std::string("text/plain")}); !r) return fail("setType", r.ErrorText());
  auto activity = bridge.CurrentActivity();
  if (!activity) return fail("the activity", activity.ErrorText());
  // The intent has its action, text and type before it is wrapped. The activity starts the chooser
  // and not the send intent itself, so the player picks the receiving app.
  auto chooser = bridge.CallStatic(*intentClass, "createChooser", {*intent, std::string("Share with")});
  if (!chooser) return fail("createChooser", chooser.ErrorText());
  if (auto r = bridge.Call(*activity, "startActivity", {*chooser}); !r) return fail("startActivity", r.ErrorText());
  log.Info("modes: shared \"" + text + "\"");
}

// ---- The record page ---------------------------------------------------------------------

void ModesController::RecordCategory(int category) {
  // The number is a row of the record table, where CategoryNames.size() stands for the mix. The
  // whole page is refilled because the row colours change along with the chart.
  chartCategory_ = category;
  FillRecordPage();
}

void ModesController::FillRecordPage() {
  ModeRecords& records = Records();
  PreferenceStore& prefs = GetHost().prefs;
  const std::size_t rows = CategoryNames.size() + 1;  // the mix last
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    const bool mix = i == CategoryNames.size();
    const std::string name = mix ? CategoryName(ChallengeCode::kMix) : CategoryNames[i];
    // Records are looked up by category name, so the mix uses CategoryName's "Mix" here while its
    // row is labelled "Mix and daily".
    const CategoryRecord r = records.Category(name);
    SetLabel("RecordName" + n, mix ? "Mix and daily" : name);
    SetLabel("RecordGames" + n, std::to_string(r.games));
    // The test avoids dividing by zero for a category never played, which shows a dash. 7 right of
    // 9 is 77.8 and rounds to 78 %.
    SetLabel("RecordAccuracy" + n,
             r.asked > 0 ? std::to_string(static_cast<int>(std::lround(100.0 * r.right / r.asked))) + " %" : "\u2013");
    SetLabel("RecordBest" + n, FormatPoints(r.best));
    std::string level = "\u2013";
    // The mix has no level, and neither has a category whose key is missing or empty; these show a
    // dash. A key with nothing stored yet reads as level 1.
    if (!mix && i < CategoryLevelKeys.size() && !CategoryLevelKeys[i].empty()) {
      level = std::to_string(prefs.GetInt(CategoryLevelKeys[i], 1));
    }
    SetLabel("RecordLevel" + n, level);
    if (Element* row = Find("RecordRow" + n)) {
      if (auto* picture = row->Get<Picture>()) {
        const bool chosen =
            static_cast<int>(i) == chartCategory_ || (mix && chartCategory_ >= static_cast<int>(CategoryNames.size()));
        picture->color = chosen ? Color{0.263f, 0.220f, 0.792f, 1} : Color{0.192f, 0.180f, 0.506f, 1};
      }
    }
  }
  // A number below zero or past the last category selects the mix, which keeps the index into
  // CategoryNames below in range.
  const bool mixChosen = chartCategory_ < 0 || chartCategory_ >= static_cast<int>(CategoryNames.size());
  const std::string chosen =
      mixChosen ? CategoryName(ChallengeCode::kMix) : CategoryNames[static_cast<std::size_t>(chartCategory_)];
  const CategoryRecord r = records.Category(chosen);
  const std::string shownName = mixChosen ? std::string("mix and daily") : chosen;
  SetLabel("RecordChartTitle", r.last.empty()       ? "No games of " + shownName + " yet"
                               : r.last.size() == 1 ? "The last game: " + shownName
                                                    : "Last " + std::to_string(r.last.size()) + " games: " + shownName);
  FillChart(r.last);
  FillCalendar();
  SetLabel("RecordStreak", "Best run of right answers: " + std::to_string(records.BestAnswerStreak()));
}

void ModesController::FillChart(const std::vector<int>& scores) {
  Element* chart = Find("RecordChart");
  if (!chart) return;
  const ScreenRect box = chart->UnscaledWorldRect();
  const float pad = 16, gap = 6;
  const int slots = static_cast<int>(ModeRecords::kLastScores);
  // The width left after both pads and the gaps between bars is shared evenly. Ten slots in a box
  // 986 wide would give (986 - 32 - 54) / 10 = 90 each.
  const float barW = (box.w - 2 * pad - gap * (slots - 1)) / slots;
  const float height = box.h - 2 * pad - 40;
  // Bars are scaled to the highest score shown. Starting at 1 keeps the division below from
  // dividing by zero when there are no scores or all are 0.
  int top = 1;
  for (int score : scores) top = std::max(top, score);
  for (int i = 0; i < slots; ++i) {
    Element& bar = ChildBox(*chart, "Bar" + std::to_string(i), 0, 0, 0, 0);
    // Slots without a score are switched off and not removed, so a category with fewer games hides
    // the bars left by the one shown before.
    if (i >= static_cast<int>(scores.size())) {
      bar.SetActive(false);
      continue;
    }
    const int score = scores[static_cast<std::size_t>(i)];
    // A score of 500 under a top of 2,000 fills a quarter of the height; the minimum of 4 keeps a
    // score of 0 visible as a thin bar.
    const float h = std::max(4.f, height * static_cast<float>(score) / static_cast<float>(top));
    // Positions count down from the top of the box, so the bar's height is taken off the start to
    // make all bars stand on one base line. The extra 40 is the strip kept free above the tallest
    // bar.
    bar.layout = BoxLayout(pad + i * (barW + gap), pad + 40 + height - h, barW, h);
    bar.SetActive(true);
    if (auto* picture = bar.Get<Picture>()) {
      picture->color = kBarColor;
      picture->cornerRadius = std::min(6.f, barW / 2);
    }
  }
  SetLabel("RecordChartTop", scores.empty() ? "No games yet" : "Top " + FormatPoints(top));
}

void ModesController::FillCalendar() {
  Element* calendar = Find("RecordCalendar");
  if (!calendar) return;
  ModeRecords& records = Records();
  const CalendarDate today = Today();
  const auto dates = records.DailyDates();
  const ScreenRect box = calendar->UnscaledWorldRect();
  constexpr int kWeeks = 5;
  const float gap = 8;
  const float cellW = (box.w - gap * 6) / 7, cellH = (box.h - gap * (kWeeks - 1)) / kWeeks;
  // Weeks run Monday to Sunday; the last row holds today.
  const long last = today.DayNumber() + (6 - today.Weekday());
  // Weekday() counts from Monday as 0. On a Wednesday, 2, last is four days ahead, a Sunday, and
  // first is 34 days before that, a Monday. Today is then cell 30: column 30 % 7 = 2, row 30 / 7 =
  // 4, the bottom one.
  const long first = last - kWeeks * 7 + 1;
  for (long day = first; day <= last; ++day) {
    const int cell = static_cast<int>(day - first);
    Element& e = ChildBox(*calendar, "Day" + std::to_string(cell), (cell % 7) * (cellW + gap),
                          static_cast<float>(cell / 7) * (cellH + gap), cellW, cellH);
    const CalendarDate date = CalendarDate::FromDayNumber(day);
    // The binary search needs DailyDates() in ascending order; unsorted dates would leave played
    // days unmarked.
    const bool played = std::binary_search(dates.begin(), dates.end(), date);
    auto* picture = e.Get<Picture>();
    picture->cornerRadius = 12;
    picture->color = played ? kBarColor : kTrackColor;
    // The last week is laid out in full, but its days after today are hidden.
    e.SetActive(day <= today.DayNumber());
    // The number is made once per cell and reused, but its text is set each time, because a cell's
    // date moves on as the weeks pass.
    Element* number = e.FindChild("Number");
    if (!number) {
      number = &e.AddChild("Number");
      auto& label = number->Add<Label>();
      label.fontSize = 26;
      label.wrap = false;
    }
    number->layout = BoxLayout(0, 0, cellW, cellH);
    auto* label = number->Get<Label>();
    label->text = std::to_string(date.day);
    label->bold = day == today.DayNumber();
    label->color = played ? Color{0.122f, 0.161f, 0.216f, 1}
                          : (day == today.DayNumber() ? kTodayColor : Color{0.78f, 0.82f, 1, 0.6f});
  }
  SetLabel("RecordCalendarTitle", "Daily games: " + std::to_string(records.DailyStreak(today)) +
                                      " in a row now, best " + std::to_string(records.BestDailyStreak()));
}

}  // namespace trivium
