// The modes as a player meets them on the shipped scene: the daily game, challenges between
// two devices, the quick game, practice and the record.
#include <gtest/gtest.h>

#include <fstream>
#include "modes_fixture.h"

#include "platform/desktop/desktop_share_bridge.h"
#include "support/sim/recording_bridge.h"

namespace trivium::testing_game {
namespace {

// Each call builds a new device with an empty store, so two equal deals can come only from the
// date and not from something kept. The returned lines hold the question and its answers as dealt,
// so comparing them checks the order of both.
std::vector<std::string> DailyDeal(const std::string& date) {
  ModesDevice device(date);
  device.Load();
  device.sim.Click("DailyButton");
  device.sim.Click("@PlayDaily");
  EXPECT_TRUE(device.Shown("ModeGamePage"));
  return device.Dealt();
}

TEST(Daily, TwoRunsOfADateDealTheSameTenInTheSameOrderAndAnotherDateDealsOthers) {
  const auto first = DailyDeal("2027-01-04");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(DailyDeal("2027-01-04"), first);
  const auto next = DailyDeal("2027-01-05");
  EXPECT_NE(next, first);
  int shared = 0;
  // Adds one for each question of the next day that also occurs in the first deal. The whole line
  // is compared, so a match needs the same answers in the same order too.
  for (const auto& q : next) shared += std::count(first.begin(), first.end(), q) > 0;
  EXPECT_LT(shared, 5) << "another day is mostly other questions";
  // The random-category game's scene deals the same day alike.
  ModesDevice random("2027-01-04");
  // A different scene must give the same deal, so the daily choice may not depend on which of the
  // two games the player has.
  random.Load("random-category");
  random.sim.Click("DailyButton");
  random.sim.Click("@PlayDaily");
  EXPECT_EQ(random.Dealt(), first);
}

TEST(Daily, TheCountdownRunsToTheFrameAndARightAnswerEarnsTenPointsASecondLeft) {
  ModesDevice d;
  d.Load();
  d.sim.Click("DailyButton");
  d.sim.Click("@PlayDaily");
  EXPECT_EQ(d.Text("ModeGameTimer"), "15''");
  d.sim.Step(5 * kSecond);
  EXPECT_EQ(d.Text("ModeGameTimer"), "10''");
  // Together with the five seconds above this is one frame short of eight seconds. The display
  // rounds up, so it still says 8'' with barely more than seven seconds left.
  d.sim.Step(3 * kSecond - 1);  // one frame before 7'' shows
  EXPECT_EQ(d.Text("ModeGameTimer"), "8''");
  d.sim.Step(1);
  EXPECT_EQ(d.Text("ModeGameTimer"), "7''");
  d.Answer(d.RightButton());
  // A right answer must not put a card into the practice deck. The score checked next is the 7
  // seconds on display times ten.
  EXPECT_EQ(d.modes->Records().Deck().size(), 0u);
  EXPECT_EQ(d.Text("ModeGameScore"), "70");
  // The index of the right button picks the letter in the element's name: button 2, for example,
  // gives ModeAnswerC.
  EXPECT_EQ(d.Text("/ModesCanvas/ModeGamePage/ModeAnswer" + std::string(1, "ABCD"[d.RightButton()]) + "/Mark"),
            "\u2713");
  // The judged question stays marked for a second; then the next opens at full time.
  d.sim.Step(kSecond - 1);
  EXPECT_EQ(d.modes->QuestionIndex(), 0);
  d.sim.Step(1);
  EXPECT_EQ(d.modes->QuestionIndex(), 1);
  EXPECT_EQ(d.Text("ModeGameTimer"), "15''");
  // Left alone, the question times out with 0'' fifteen seconds after it opened.
  const std::string question = d.Text("ModeQuestionText");
  // Stops one frame before the time-out, when the rounded-up display still shows 1''; the next
  // single frame brings it to zero and judges the question.
  d.sim.Step(15 * kSecond - 1);
  EXPECT_EQ(d.Text("ModeGameTimer"), "1''");
  d.sim.Step(1);
  EXPECT_EQ(d.Text("ModeGameTimer"), "0''");
  ASSERT_EQ(d.modes->Records().Deck().size(), 1u) << "a time-out joins the practice deck";
  EXPECT_EQ(d.modes->Records().Deck()[0].question, question);
  // Whether button 0 is right or wrong does not matter: the score must stay at 70 either way.
  d.Answer(0);  // too late: the question is judged
  EXPECT_EQ(d.Text("ModeGameScore"), "70");
}

TEST(Daily, TheFirstGameOfTheDayIsKeptAndSharedAndAReplayIsPracticeThatSaysSo) {
  ModesDevice d;
  d.Load();
  d.sim.Click("DailyButton");
  EXPECT_EQ(d.Text("/ModesCanvas/DailyPage/DailyPlayButton/Caption"), "Play today's game");
  d.sim.Click("@PlayDaily");
  d.Play("1101111011", 2 * kSecond);  // each answered with 13'' left: 130 points
  ASSERT_TRUE(d.Shown("ModeResultPage"));
  // Eight right answers at 130 points each make 1,040; the two wrong ones add nothing. The page
  // groups the thousands, while the record below keeps the plain number.
  EXPECT_EQ(d.Text("ResultScore"), "1,040");
  EXPECT_EQ(d.Text("ResultRight"), "8 / 10 right");
  const auto kept = d.modes->Records().Daily(*CalendarDate::Parse("2027-01-04"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->marks, "1101111011");
  EXPECT_EQ(kept->points, 1040);
  // Share: a text that spoils nothing, through the game's share path.
  auto& bridge = static_cast<sim::RecordingBridge&>(*d.sim.bridge);
  d.sim.Click("@ShareDaily");
  const std::string expected =
      "Trivium daily 2027-01-04  8/10  1,040  \u25A0\u25A0\u25A1\u25A0\u25A0\u25A0\u25A0\u25A1\u25A0\u25A0";
  EXPECT_EQ(d.modes->LastShared(), expected);
  bool sentAsText = false, typed = false, started = false;
  // The text, its type and the start of the share are separate calls on the bridge, so each flag
  // gathers its own evidence over the whole list and all three are required at the end.
  for (const auto& call : bridge.calls) {
    sentAsText |= call.find("putExtra") != std::string::npos && call.find(expected) != std::string::npos;
    typed |= call.find("setType(text/plain)") != std::string::npos;
    started |= call.find("startActivity") != std::string::npos;
  }
  EXPECT_TRUE(sentAsText && typed && started);

  // The result page has to be closed before the daily page can be opened afresh, which is where
  // the button's new caption and the kept numbers are read.
  d.sim.Click("@ModesDone");
  d.sim.Click("DailyButton");
  EXPECT_EQ(d.Text("/ModesCanvas/DailyPage/DailyPlayButton/Caption"), "Play again (practice)");
  EXPECT_EQ(d.Text("DailyStreakNumber"), "1");
  EXPECT_EQ(d.Text("DailyBestNumber"), "1,040");
  d.sim.Click("@PlayDaily");
  EXPECT_EQ(d.Text("ModeGameBadge"), "Replay: not counted");
  // Ten right answers, each pressed one frame after its question opens, score well above 1,040.
  // The check at the end therefore shows that even a better replay does not replace the first
  // game.
  d.Play("1111111111");
  EXPECT_NE(d.Text("ResultNote").find("A replay is practice"), std::string::npos);
  EXPECT_EQ(d.modes->Records().Daily(*CalendarDate::Parse("2027-01-04"))->points, 1040) << "the first game stands";
}

TEST(Daily, TheDayCountsFromTheFirstAnswerSoLeavingHalfWayLeavesNoSecondTry) {
  ModesDevice d;
  d.Load();
  d.sim.Click("DailyButton");
  d.sim.Click("@PlayDaily");
  // Only two of the ten questions are answered; Play returns once the third is open, so the game
  // is still running when the record is read.
  d.Play("10", 2 * kSecond);
  const auto kept = d.modes->Records().Daily(*CalendarDate::Parse("2027-01-04"));
  ASSERT_TRUE(kept) << "kept from the first answer on";
  // Questions not reached are already stored as time-outs, so the day has ten marks from the first
  // answer on. The points are those of the single right answer, 130.
  EXPECT_EQ(kept->marks, "10tttttttt");
  EXPECT_EQ(kept->points, 130);
  d.sim.Click("@ModesBack");  // leaves the game
  EXPECT_FALSE(d.Shown("ModesCanvas"));
  d.sim.Click("DailyButton");
  EXPECT_EQ(d.Text("/ModesCanvas/DailyPage/DailyPlayButton/Caption"), "Play again (practice)");
  // The squares tell right from not right only: the wrong answer and the eight time-outs all show
  // as hollow.
  EXPECT_EQ(d.Text("DailyMarks"), "\u25A0\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1");
}

// A quick game of Science on one device, and the code it gives.
std::string QuickChallenge(ModesDevice& d, const std::string& plan) {
  // Loads the scene itself, so callers pass a device that is not loaded yet. It ends on the page
  // that shows the code, with the finished game's deal still readable.
  d.Load();
  d.sim.Click("QuickButton");
  d.sim.Click("QuickCategory1");  // Science
  EXPECT_TRUE(d.Shown("ModeGamePage"));
  d.Play(plan, 3 * kSecond);  // 12'' left at each press: 120 points a right answer
  EXPECT_TRUE(d.Shown("ModeResultPage"));
  d.sim.Click("@ChallengeFriend");
  EXPECT_TRUE(d.Shown("ChallengeMadePage"));
  return d.Text("MadeCode");
}

TEST(Challenge, ACodeMadeOnOneDeviceDealsTheSameQuestionsOnAnotherAndShowsBothResults) {
  ModesDevice ada;
  const std::string code = QuickChallenge(ada, "1111111000");
  EXPECT_EQ(code.size(), 11u);
  // Seven right answers at 120 points make 840; the three wrong ones at the end add nothing.
  EXPECT_EQ(ada.Text("MadeDetail"), "Science \u00B7 your score 840 (7 / 10)");
  const auto adaDealt = ada.Dealt();

  ModesDevice bob;  // another data directory: nothing of Ada's
  bob.Load();
  bob.sim.Click("ChallengeButton");
  bob.TypeInto("ChallengeCodeField", code);
  // The name typed here is the one the badge and the comparison show for the opponent.
  bob.TypeInto("ChallengeNameField", "Ada");
  bob.sim.Click("@PlayChallengeCode");
  ASSERT_TRUE(bob.Shown("ModeGamePage")) << bob.Text("ChallengeMessage");
  // Equality covers the questions, their order and the order of the answers, so both players face
  // the same buttons.
  EXPECT_EQ(bob.Dealt(), adaDealt);
  EXPECT_EQ(bob.Text("ModeGameBadge"), "vs Ada");
  bob.Play("1111111111", 3 * kSecond);
  ASSERT_TRUE(bob.Shown("ResultVersus"));
  // Ten right answers at 120 points make 1,200 against the 840 that Bob's device can know only
  // through the code.
  EXPECT_EQ(bob.Text("VersusYouScore"), "1,200");
  EXPECT_EQ(bob.Text("VersusThemName"), "Ada");
  EXPECT_EQ(bob.Text("VersusThemScore"), "840");
  EXPECT_EQ(bob.Text("VersusThemRight"), "7 / 10 right");
  EXPECT_EQ(bob.Text("VersusVerdict"), "You win!");
}

TEST(Challenge, AChangedBankIsNamedAndCanStillBePlayedAnyway) {
  ModesDevice ada;
  const std::string code = QuickChallenge(ada, "1111111111");
  ModesDevice bob;
  // Bob's copy of the game ships another Science bank.
  bob.sim.resources.AddText("banks/science", BankXml(TextQuestions(12)));
  bob.Load();
  bob.sim.Click("ChallengeButton");
  bob.TypeInto("ChallengeCodeField", code);
  bob.sim.Click("@PlayChallengeCode");
  // The first press must not start a game: it leaves the player on the page with the reason and
  // the second button. Only that button deals, and it still gives a full game of ten.
  EXPECT_FALSE(bob.Shown("ModeGamePage"));
  EXPECT_NE(bob.Text("ChallengeMessage").find("The questions of Science have changed"), std::string::npos)
      << bob.Text("ChallengeMessage");
  ASSERT_TRUE(bob.Shown("ChallengeAnywayButton"));
  bob.sim.Click("@PlayChallengeAnyway");
  EXPECT_TRUE(bob.Shown("ModeGamePage"));
  EXPECT_EQ(bob.modes->Dealt().size(), 10u);
}

TEST(Challenge, ABadCodeIsRefusedWithAMessageThatSaysWhatIsWrong) {
  ModesDevice d;
  d.Load();
  const std::string good = ChallengeCode{.category = 1, .seed = 5, .fingerprint = 7, .points = 100, .right = 1}.Text();
  std::string typo = good;
  // Changes one character and keeps the length. An A becomes B and everything else becomes A, so
  // the result differs from the good code whatever stood there.
  typo[3] = typo[3] == 'A' ? 'B' : 'A';
  struct Case {
    std::string typed;
    std::string says;
  };
  // (A code for a category the game lacks cannot be written any more: the list game's
  // sixteen categories fill all fifteen the code's four bits can name.)
  for (const Case& c :
       {Case{"", "Type the challenge code"}, Case{"K3M9Q", "this one has 5"}, Case{typo, "typing mistake"}}) {
    // Every round opens the page anew and leaves it by the back button below, so each case starts
    // from the same place.
    d.sim.Click("ChallengeButton");
    d.TypeInto("ChallengeCodeField", c.typed);
    d.sim.Click("@PlayChallengeCode");
    EXPECT_FALSE(d.Shown("ModeGamePage")) << c.typed;
    EXPECT_NE(d.Text("ChallengeMessage").find(c.says), std::string::npos)
        << c.typed << ": " << d.Text("ChallengeMessage");
    // Playing anyway is offered for a changed bank, where the code itself was understood. A code
    // that cannot be read gives nothing to play.
    EXPECT_FALSE(d.Shown("ChallengeAnywayButton"));
    d.sim.Click("@ModesBack");
  }
}

TEST(Practice, TheMissesOfTheListGameAndTheModesFormTheDeckAndLeaveItWhenLearned) {
  ModesDevice d;
  // The lambda runs at once because the scene must be loaded before its controller can be found;
  // the reference then lasts for the rest of the test.
  auto& controller = *[&]() -> Demo1Controller* {
    d.Load();
    return d.sim.CurrentScene().FindAny<Demo1Controller>();
  }();
  // A list game of General Knowledge: two misses, then a right answer.
  d.sim.Click("PlayButton");
  d.sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
  std::vector<std::string> missed;
  std::vector<PracticeCard> expected;
  for (int k = 0; k < 3; ++k) {
    // Waits until a new question is open and its countdown runs. Without this the loop could read
    // or press while the previous answer is still being judged.
    d.sim.StepUntil([&] { return !controller.Answered && !controller.GameOver && controller.Timer.Running(); }, 10);
    d.sim.Step(15);
    missed.push_back(d.Text("QuestionDisplay"));
    PracticeCard card{"General Knowledge", missed.back(), "", {}, "", 0};
    // The expected card is built before the press, while the controller still holds this question.
    // Wrong answers keep their button order with the right one left out: if button 2 is right, the
    // list holds buttons 0, 1 and 3.
    for (int i = 0; i < static_cast<int>(controller.AnswersAvailable.size()); ++i) {
      const std::string choice = controller.AnswersAvailable[static_cast<std::size_t>(i)].Choices.value_or("");
      if (i == controller.CorrectAnswer) card.answer = choice;
      else card.wrong.push_back(choice);
    }
    expected.push_back(card);
    const int wrong = controller.CorrectAnswer == 0 ? 1 : 0;
    // Rounds 0 and 1 press a wrong button and round 2 the right one.
    d.sim.Click("@Answers(" + std::to_string(k < 2 ? wrong : controller.CorrectAnswer) + ")");
  }
  // The third question was answered right, so it must not be among the misses.
  missed.pop_back();
  // This is a reference, not a copy: the size checks after each practice game below read the live
  // deck through it.
  const auto& deck = d.modes->Records().Deck();
  ASSERT_EQ(deck.size(), 2u);
  EXPECT_EQ(deck[0], expected[0]);
  EXPECT_EQ(deck[1], expected[1]);
  d.sim.Click("PauseButton");
  d.sim.Click("@ForfeitGame");
  d.sim.Step(kSecond);

  d.sim.Click("PracticeButton");
  EXPECT_EQ(d.Text("PracticeCount"), "2");
  d.sim.Click("@StartPractice");
  EXPECT_EQ(d.Text("ModeGameBadge"), "No score, no lives");
  EXPECT_FALSE(d.Shown("ModeGameScore"));
  // The plan needs one mark for each card in the deck. After this game the first card has one
  // right answer and the second none, so both stay.
  d.Play("10");  // the first right once, the second missed again
  EXPECT_EQ(deck.size(), 2u);
  d.sim.Click("@PlayModeAgain");
  d.Play("11");  // the first learned; the second right once
  ASSERT_EQ(deck.size(), 1u);
  // The first card reached its second right answer and left, while the second has only one since
  // its miss. One card remains, so the next plan is a single mark.
  EXPECT_EQ(deck[0].question, missed[1]);
  d.sim.Click("@PlayModeAgain");
  d.Play("1");
  EXPECT_TRUE(deck.empty());
  EXPECT_EQ(d.Text("ResultNote"), "0 questions left in the deck");
}

TEST(Record, ThePageShowsWhatTheGamesAndTheModesKept) {
  ModesDevice d;
  d.Load();
  d.sim.Click("QuickButton");
  d.sim.Click("QuickCategory1");
  // Five right answers give 500 points, half of the ten questions and a run of five, which are the
  // figures the record page must show further down.
  d.Play("1111100000", 5 * kSecond);  // 10'' left: 100 a right answer
  EXPECT_EQ(d.Text("ResultNote"), "New best for Science!");
  d.sim.Click("@ModesDone");
  d.sim.Click("QuickButton");
  EXPECT_EQ(d.Text("QuickBest1"), "Best 500");
  d.sim.Click("@ModesBack");
  d.sim.Click("RecordButton");
  EXPECT_EQ(d.Text("RecordGames1"), "1");
  EXPECT_EQ(d.Text("RecordAccuracy1"), "50 %");
  EXPECT_EQ(d.Text("RecordBest1"), "500");
  EXPECT_EQ(d.Text("RecordLevel1"), "1");
  EXPECT_EQ(d.Text("RecordStreak"), "Best run of right answers: 5");
  d.sim.Click("RecordRow1");
  EXPECT_EQ(d.Text("RecordChartTitle"), "The last game: Science");
  // One finished game makes one bar, so the second bar must stay hidden.
  EXPECT_TRUE(d.Shown("/ModesCanvas/RecordPage/RecordChart/Bar0"));
  EXPECT_FALSE(d.Shown("/ModesCanvas/RecordPage/RecordChart/Bar1"));
  // The modes were given a store of their own when the scene was loaded, so the host's
  // preferences, where these keys would appear, must remain without them.
  EXPECT_EQ(d.sim.prefs.All().count("Highscore"), 0u) << "no value of the two games is written";
  EXPECT_EQ(d.sim.prefs.All().count("ScienceScore"), 0u);
  EXPECT_EQ(d.sim.prefs.All().count("ScienceCorrect"), 0u);
}

}  // namespace
}  // namespace trivium::testing_game

namespace trivium::testing_game {
namespace {

// The share of a text alone on the desktop: the clipboard (or whatever the host hands it
// to) and a toast, or, with nowhere to hand it, a file among the shared pictures.
TEST(DesktopTextShare, AModesShareGoesToTheHostsTextDeliveryOrIsSavedBesideThePictures) {
  ModesDevice d;
  // The folder lies inside the simulation's temporary directory, so the saved file does not land
  // among real pictures.
  const std::filesystem::path pictures = d.sim.TempDir() / "Pictures";
  std::vector<std::string> toasts, delivered;
  auto bridge = std::make_unique<DesktopShareBridge>(
      pictures, d.sim.log, [&](const std::string& m) { toasts.push_back(m); }, /*openViewer=*/false);
  // The plain reference is taken before ownership moves to the host, because the unique pointer is
  // empty afterwards and the test still needs the bridge.
  DesktopShareBridge& desktop = *bridge;
  d.sim.UseBridge(std::move(bridge));
  d.Load();
  d.sim.Click("QuickButton");
  d.sim.Click("QuickMix");
  d.Play("1111111111");
  d.sim.Click("@ChallengeFriend");
  d.sim.Click("@ShareChallenge");
  ASSERT_EQ(toasts.size(), 1u);
  // Searching backwards from position 0 tests for a prefix, so the name of the saved file after
  // the folder is left open.
  EXPECT_EQ(toasts[0].rfind("Saved to " + (pictures / "Trivium").string(), 0), 0u) << toasts[0];
  ASSERT_FALSE(desktop.LastText().empty());
  std::ifstream saved(desktop.LastText());
  std::string line;
  std::getline(saved, line);
  EXPECT_EQ(line, d.modes->LastShared());
  // Only the start of the line is fixed: the code and the right answers are checked, and the
  // points after the comma are not.
  EXPECT_EQ(line.rfind("Trivium challenge " + d.Text("MadeCode") + ": 10/10, ", 0), 0u) << line;

  // Once a delivery function is set, the same press hands the text to it instead of saving a file,
  // and the string it returns becomes the toast.
  desktop.SetTextDelivery([&](const std::string& text) -> Result<std::string> {
    delivered.push_back(text);
    return std::string("Copied to the clipboard");
  });
  d.sim.Click("@ShareChallenge");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], d.modes->LastShared());
  EXPECT_EQ(toasts.back(), "Copied to the clipboard");
}

}  // namespace
}  // namespace trivium::testing_game
