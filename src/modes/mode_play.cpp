// A game of the modes: ten questions, one at a time, each under the countdown. A right
// answer scores 10 points for each whole second left (nothing in practice); a wrong answer
// or a time-out marks the question and the game goes on. The judged question stays marked
// for JudgedSeconds, then the next one opens.
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/random.h"
#include "core/services/resources.h"
#include "modes/modes_controller.h"
#include "quiz/number_format.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {
// Indexed by button number 0 to 3 to build the element names ModeAnswerA to ModeAnswerD, so an
// index used with it must stay in that range.
constexpr const char* kLetters = "ABCD";
constexpr float kWarningSeconds = 5;
}  // namespace

// The date is read once and captured by value, so the seed, the stored result and the badge all
// belong to the same day even if midnight passes while the banks load.
void ModesController::PlayDaily() {
  const CalendarDate date = Today();
  // A stored result, even one from a game left half way, makes this run a replay. Judge and Finish
  // call SetDaily for ModeKind::Daily only, so a replay leaves the day's first result as it was.
  const bool replay = Records().Daily(date).has_value();
  waitingForBanks_ = GetHost().scheduler.Start(this, WhenBanksReady([this, date, replay] {
                                                 Game game;
                                                 game.kind = replay ? ModeKind::DailyReplay : ModeKind::Daily;
                                                 game.category = ChallengeCode::kMix;
                                                 game.seed = DailySeed(date);
                                                 game.date = date;
                                                 game.questions = DealMix(BankList(), game.seed, QuestionCount);
                                                 Begin(std::move(game));
                                               }));
}

void ModesController::QuickGame(int category) {
  // Anything outside the list of categories becomes the mix, so the index into banks_ below stays
  // in range.
  if (category < 0 || category >= static_cast<int>(CategoryNames.size())) category = ChallengeCode::kMix;
  // The upper bound is exclusive, hence the + 1: the seed can be any value from 0 to kSeedMask. It
  // is drawn before the wait and captured, and from then on it alone fixes the deal.
  const auto seed =
      static_cast<std::uint32_t>(GetHost().random.Range(0, static_cast<int>(ChallengeCode::kSeedMask) + 1));
  waitingForBanks_ = GetHost().scheduler.Start(
      this, WhenBanksReady([this, category, seed] {
        Game game;
        game.kind = ModeKind::Quick;
        game.category = category;
        game.seed = seed;
        // A bank that is absent is dealt as an empty one. That gives no questions, and Begin then
        // reports it instead of starting a game.
        game.questions = category == ChallengeCode::kMix
                             ? DealMix(BankList(), seed, QuestionCount)
                             : DealCategory(banks_[static_cast<std::size_t>(category)].value_or(std::vector<Velmora>{}),
                                            category, seed, QuestionCount);
        Begin(std::move(game));
      }));
}

// Deals from the code's category and seed by the same calls as QuickGame, so equal banks give both
// players the same questions with the answers on the same buttons.
void ModesController::PlayChallenge(const ChallengeCode& code, const std::string& name) {
  Game game;
  game.kind = ModeKind::Challenge;
  game.category = code.category;
  game.seed = code.seed;
  game.against = code;
  game.againstName = name.empty() ? "Your friend" : name;
  game.questions = code.category == ChallengeCode::kMix
                       ? DealMix(BankList(), code.seed, QuestionCount)
                       : DealCategory(banks_[static_cast<std::size_t>(code.category)].value_or(std::vector<Velmora>{}),
                                      code.category, code.seed, QuestionCount);
  Begin(std::move(game));
}

// Rebuilds questions from the deck's cards, without the banks. The texts are copied because
// PracticedRight can erase a card from the deck while the game is still being played.
void ModesController::StartPractice() {
  const auto& deck = Records().Deck();
  if (deck.empty()) {
    FillPracticePage();
    return;
  }
  Game game;
  game.kind = ModeKind::Practice;
  // The oldest cards first, ten at a time; each card's answers in a fresh order.
  for (const PracticeCard& card : deck) {
    if (static_cast<int>(game.questions.size()) >= QuestionCount) break;
    DealtQuestion d;
    // A card knows its category by name only, so there is no bank index to give. The name goes
    // into practiceCategories instead.
    d.category = -1;
    d.question.Question = card.question;
    d.question.Answer.push_back({card.answer, true});
    for (const auto& w : card.wrong) d.question.Answer.push_back({w, false});
    if (!card.picture.empty()) d.question.Image = card.picture;
    auto& answers = d.question.Answer;
    // A Fisher-Yates shuffle: place i swaps with a random place from i to the end. With four
    // answers i runs over 0, 1 and 2, as the last place has nothing left to swap with. The right
    // answer was pushed first, so without this it would always be button A.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
      std::swap(answers[i], answers[static_cast<std::size_t>(
                                GetHost().random.Range(static_cast<int>(i), static_cast<int>(answers.size())))]);
    }
    // Runs parallel to questions: Judge reads both at game_.at, and needs the category name with
    // the question text to find the card again. Add to both or to neither.
    game.practiceCategories.push_back(card.category);
    game.questions.push_back(std::move(d));
  }
  Begin(std::move(game));
}

// The one way into a game for every kind. With nothing dealt it returns before touching game_ or
// the running routines, so Present can rely on at least one question.
void ModesController::Begin(Game game) {
  if (game.questions.empty()) {
    GetHost().log.Error("modes: there are no questions to deal for " + CategoryName(game.category));
    ShowChallengeMessage("There are no questions to play in " + CategoryName(game.category) + ".", false);
    return;
  }
  // Both routines of an earlier game must stop before game_ is replaced. A leftover countdown on
  // question 0 would pass its own checks in the new game, which also opens at 0, and take seconds
  // from it.
  countdown_.Stop();
  afterJudged_.Stop();
  game_ = std::move(game);
  game_.running = true;
  game_.at = 0;
  std::string title;
  switch (game_.kind) {
    case ModeKind::Daily: title = "Daily game"; break;
    case ModeKind::DailyReplay: title = "Daily game \u00B7 practice"; break;
    case ModeKind::Quick: title = "Quick game"; break;
    case ModeKind::Challenge: title = "Challenge"; break;
    case ModeKind::Practice: title = "Practice"; break;
  }
  SetLabel("ModeGameTitle", title);
  std::string badge;
  switch (game_.kind) {
    case ModeKind::Daily: badge = game_.date.ToString(); break;
    case ModeKind::DailyReplay: badge = "Replay: not counted"; break;
    case ModeKind::Quick: badge = CategoryName(game_.category); break;
    case ModeKind::Challenge: badge = "vs " + game_.againstName; break;
    case ModeKind::Practice: badge = "No score, no lives"; break;
  }
  SetLabel("ModeGameBadge", badge);
  SetShown("ModeGameScore", game_.kind != ModeKind::Practice);
  SetLabel("ModeGameScore", "0");
  ShowPage(Page::Game, title);
  Present();
}

// Opens question game_.at, which must be a valid index. Begin calls it for the first question and
// AfterJudged for each later one, so whatever the previous question left on the page has to be set
// again here.
void ModesController::Present() {
  const DealtQuestion& dealt = game_.questions[static_cast<std::size_t>(game_.at)];
  const Velmora& q = dealt.question;
  SetLabel("ModeGameProgress",
           "Question " + std::to_string(game_.at + 1) + " / " + std::to_string(game_.questions.size()));
  SetLabel("ModeQuestionText", q.Question.value_or(""));
  const bool pictured = HasPicture(q);
  // A picture question gives the card's lower part to the picture.
  if (Element* card = Find("ModeQuestionCard")) {
    card->layout = BoxLayout(48, 352, 984, pictured ? 200 : 560);
    if (Element* text = Find("ModeQuestionText")) text->layout = BoxLayout(40, 24, 904, pictured ? 152 : 512);
  }
  Element* pictureView = Find("ModePicture");
  if (pictureView) {
    auto* picture = pictureView->Get<Picture>();
    // A picture that fails to load leaves a null pointer: the picture's element is hidden and a
    // warning logged, but the question is still played.
    SpritePtr shown = pictured ? GetHost().resources.LoadPicture("Images/" + *q.Image) : nullptr;
    if (picture) picture->picture = shown;
    pictureView->SetActive(shown != nullptr);
    if (pictured && !shown) GetHost().log.Warning("modes: no built-in picture \"" + *q.Image + "\"");
  }
  SetShown("ModePictureFrame", pictured);
  ResetButtons();
  for (int b = 0; b < 4; ++b) {
    Element* button = Find(std::string("ModeAnswer") + kLetters[b]);
    if (!button) continue;
    // A question with two answers shows A and B and hides C and D. Answers past the fourth have no
    // button, and Judge likewise looks at the first four only.
    const bool has = b < static_cast<int>(q.Answer.size());
    button->SetActive(has);
    if (has) SetText(FirstChildLabel(button), q.Answer[static_cast<std::size_t>(b)].Choices.value_or(""));
  }
  // The time and open_ are set before the routine starts, because Countdown tests both on its
  // first pass and would end at once with open_ still false.
  timeLeft_ = TimerAmount;
  ShowTimer();
  open_ = true;
  countdown_ = GetHost().scheduler.Start(this, Countdown(game_.at));
}

void ModesController::ShowTimer() {
  Element* timer = Find("ModeGameTimer");
  if (!timer) return;
  if (auto* label = timer->Get<Label>()) {
    label->text = FormatCountdown(timeLeft_);
    // The colour is chosen on every call, so the refill in Present also takes the warning colour
    // off again.
    label->color = timeLeft_ <= kWarningSeconds ? WarningColor : Color{0.973f, 0.980f, 0.988f, 1};
  }
}

// Bound to the question it was started for: it ends by itself once the game stops, another
// question opens or this one is judged.
Routine ModesController::Countdown(int question) {
  // One step a second on the scaled clock, as the game's own countdown: the label shows
  // whole seconds, and the time-out comes with 0'' TimerAmount seconds after the opening.
  while (game_.running && game_.at == question && open_) {
    if (timeLeft_ <= 0) {
      Judge(-1);
      co_return;
    }
    co_await WaitSeconds{1};
    // The question may have been answered during the second's wait. Without this second check the
    // step would still change timeLeft_ and the label.
    if (!game_.running || game_.at != question || !open_) co_return;
    timeLeft_ = std::max(0.f, timeLeft_ - 1);
    ShowTimer();
  }
}

// Takes a button's press, 0 to 3. Since open_ falls with the first judgement and rises again in
// Present, further presses while the marks are showing do nothing.
void ModesController::ModeAnswer(int button) {
  if (page_ != Page::Game || !open_ || button < 0 || button > 3) return;
  const auto& answers = game_.questions[static_cast<std::size_t>(game_.at)].question.Answer;
  if (button >= static_cast<int>(answers.size())) return;
  Judge(button);
}

// Settles the open question, for a press (0 to 3) or a time-out (-1). It scores, marks and stores
// the outcome, then schedules AfterJudged to move on.
void ModesController::Judge(int button) {
  open_ = false;
  countdown_.Stop();
  const DealtQuestion& dealt = game_.questions[static_cast<std::size_t>(game_.at)];
  const auto& answers = dealt.question.Answer;
  // Stays -1 when none of the first four answers is correct; no button is then marked as right and
  // the question counts as missed.
  int right = -1;
  for (std::size_t i = 0; i < answers.size() && i < 4; ++i) {
    if (answers[i].Correct) {
      right = static_cast<int>(i);
      break;
    }
  }
  // The test for button >= 0 matters: a time-out on a question without a right answer would
  // otherwise compare -1 with -1 and score.
  const bool isRight = button >= 0 && button == right;
  // Countdown takes off whole seconds, so a press 3.4 seconds in finds three steps done and counts
  // as 3 seconds.
  const double used = TimerAmount - timeLeft_;
  game_.seconds += used;
  if (right >= 0) MarkButton(right, CorrectColor, "\u2713");
  if (button >= 0 && !isRight) MarkButton(button, FailColor, "\u2717");
  auto* player = GetElement().Get<SoundPlayer>();
  if (player) {
    player->Stop();
    player->PlayOneShot(isRight ? CorrectSound : FailSound);
  }
  if (isRight) {
    game_.marks += '1';
    ++game_.streak;
    game_.bestStreak = std::max(game_.bestStreak, game_.streak);
    if (game_.kind != ModeKind::Practice) {
      // The bonus uses the whole seconds left as the label shows them.
      game_.points += static_cast<int>(std::lround(std::floor(timeLeft_))) * 10;
      SetLabel("ModeGameScore", FormatPoints(game_.points));
    }
  } else {
    // One character is added for each judged question, in playing order. Finish counts the '1's,
    // and the records refuse any character but '1', '0' and 't' when reading a daily result back.
    game_.marks += button < 0 ? 't' : '0';
    game_.streak = 0;
  }
  if (game_.kind == ModeKind::Practice) {
    const std::string& category = game_.practiceCategories[static_cast<std::size_t>(game_.at)];
    const std::string text = dealt.question.Question.value_or("");
    if (isRight) Records().PracticedRight(category, text);
    else Records().PracticedWrong(category, text);
  } else if (!isRight) {
    // The dealt question is passed on, not the game's category, so a miss in a mixed game is filed
    // under the category the question came from.
    RecordMiss(dealt);
  }
  if (game_.kind == ModeKind::Daily) {
    std::string marks = game_.marks;
    // The daily result is stored after every question, with those still to come as timed out:
    // "101" of ten becomes "101ttttttt". Leaving early therefore keeps the score so far and uses
    // up the day's game.
    marks.resize(game_.questions.size(), 't');
    Records().SetDaily(game_.date, DailyResult{marks, game_.points, game_.seconds});
  }
  afterJudged_ = GetHost().scheduler.Invoke(this, &ModesController::AfterJudged, JudgedSeconds);
}

// Turns a missed question into a card of plain texts, from which StartPractice can deal it again.
// AddMistake ignores the card if the question, the right answer or the wrong choices are empty.
void ModesController::RecordMiss(const DealtQuestion& dealt) {
  PracticeCard card;
  card.category = CategoryName(dealt.category);
  card.question = dealt.question.Question.value_or("");
  for (const auto& a : dealt.question.Answer) {
    if (a.Correct && card.answer.empty()) card.answer = a.Choices.value_or("");
    else card.wrong.push_back(a.Choices.value_or(""));
  }
  if (HasPicture(dealt.question)) card.picture = *dealt.question.Image;
  Records().AddMistake(std::move(card));
}

// Runs JudgedSeconds after a judgement. With ten questions, at = 8 moves on to the last one and at
// = 9 finishes the game.
void ModesController::AfterJudged() {
  if (!game_.running) return;
  if (game_.at + 1 < static_cast<int>(game_.questions.size())) {
    ++game_.at;
    Present();
    return;
  }
  Finish();
}

// The button must be 0 to 3, as it indexes kLetters. Judge checks for -1 before each call.
void ModesController::MarkButton(int button, const Color& color, const std::string& mark) {
  Element* e = Find(std::string("ModeAnswer") + kLetters[button]);
  if (!e) return;
  if (auto* picture = e->Get<Picture>()) picture->color = color;
  if (Element* m = e->FindChild("Mark")) {
    m->SetActive(true);
    if (auto* label = m->Get<Label>()) label->text = mark;
  }
  if (Label* caption = FirstChildLabel(e)) caption->color = Color{0.973f, 0.980f, 0.988f, 1};
}

// Undoes the changes of MarkButton: the tint, the mark and the caption's colour. Anything more
// that MarkButton changes must be put back here, or it would carry over to the next question.
void ModesController::ResetButtons() {
  for (int b = 0; b < 4; ++b) {
    Element* e = Find(std::string("ModeAnswer") + kLetters[b]);
    if (!e) continue;
    if (auto* picture = e->Get<Picture>()) picture->color = Color::White();
    if (Element* m = e->FindChild("Mark")) m->SetActive(false);
    if (Label* caption = FirstChildLabel(e)) caption->color = Color{0.122f, 0.161f, 0.216f, 1};
  }
}

void ModesController::Finish() {
  game_.running = false;
  open_ = false;
  ModeRecords& records = Records();
  const int right = static_cast<int>(std::count(game_.marks.begin(), game_.marks.end(), '1'));
  if (game_.kind != ModeKind::Practice) {
    // Each question has left one mark, so the length of marks is the number of questions asked.
    records.AddGame(CategoryName(game_.category), game_.points, static_cast<int>(game_.marks.size()), right);
    records.OfferAnswerStreak(game_.bestStreak);
  }
  if (game_.kind == ModeKind::Daily)
    records.SetDaily(game_.date, DailyResult{game_.marks, game_.points, game_.seconds});
  // The finished game is copied before the result page is shown, so lastGame_ already holds this
  // game when ShowResult runs.
  lastGame_ = game_;
  ShowResult();
}

}  // namespace trivium
