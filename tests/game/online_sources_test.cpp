// Banks from the web: when the online source starts the game, retries or gives up, when
// the hybrid source falls back to the built-in copy, what counts as a failed download,
// and the way back from the error panel in both games. Every frame number counts from
// the press that started the download; the downloads are polled once a second.
#include "online_fixture.h"

namespace trivium::testing_game {
namespace {

struct SourceCase {
  const char* name;
  std::vector<sim::Response> responses;  // one per request, the last one repeats
  std::uint64_t outcomeFrame;            // the frame in which the game starts or the panel shows
  bool starts;                           // false: the outcome is the error panel
  int requests;
};

std::vector<sim::Response> Bank(double delay = 0) { return {Body(BankXml(TextQuestions(3)), delay)}; }

// A bank whose only question has no right answer: nothing in it can be played.
std::string UnplayableBank() { return BankXml({{"Q", {"a", "b"}, "", -1}}); }

class OnlineSource : public OnlineListGame, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(OnlineSource, StartsOrGivesUpAtTheFrameOfThePollThatDecides) {
  const SourceCase& p = GetParam();
  for (const auto& r : p.responses) sim.downloads.Script(kBankUrl, r);
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_FALSE(Shown("CategoryGroup"));

  clock.StepTo(p.outcomeFrame - 1);
  EXPECT_FALSE(Started()) << "at frame " << clock.Since();
  EXPECT_FALSE(ErrorShown()) << "at frame " << clock.Since();
  EXPECT_TRUE(Shown("Loading"));

  clock.StepTo(p.outcomeFrame);
  EXPECT_EQ(Started(), p.starts);
  EXPECT_EQ(ErrorShown(), !p.starts);
  EXPECT_FALSE(Shown("Loading"));
  if (p.starts) {
    EXPECT_TRUE(controller->OnlineMode);
    EXPECT_EQ(controller->Questions.size(), 3u);
  } else {
    EXPECT_TRUE(Shown("CategoryCanvas"));
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_FALSE(sim.downloads.HasPending()) << "an abandoned download is discarded";
  }

  // Nothing more happens afterwards: no third request, no late start.
  sim.StepSeconds(15);
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), p.requests);
  EXPECT_EQ(Started(), p.starts);
}

INSTANTIATE_TEST_SUITE_P(Timing, OnlineSource,
                         ::testing::Values(
                             // The first poll is in the press's own frame, before any answer can be there.
                             SourceCase{"AnswerWithinTheFirstSecond", Bank(0.5), 1 * kSecond, true, 1},
                             SourceCase{"AnswerInTheThirdSecond", Bank(2.5), 3 * kSecond, true, 1},
                             SourceCase{"AnswerJustBeforeTheLastPoll", Bank(8.9), 9 * kSecond, true, 1},
                             // Error seen at 1 s, the second download starts 2 s later and is seen at the poll after.
                             SourceCase{"ErrorThenAnswer", {Failure(), Bank()[0]}, 4 * kSecond, true, 2},
                             SourceCase{"ErrorThenError", {Failure(), Failure("HTTP 404")}, 4 * kSecond, false, 2},
                             SourceCase{
                                 "LateErrorThenAnswer", {Failure("reset", 4.2), Bank()[0]}, 8 * kSecond, true, 2},
                             // The retry has a fresh budget of TimeOut polls.
                             SourceCase{"ErrorThenSilence", {Failure(), Silent()}, 13 * kSecond, false, 2},
                             // A time-out is never retried; a body in the last second is too late.
                             SourceCase{"SilentServer", {Silent()}, 10 * kSecond, false, 1},
                             SourceCase{"BodyAtNineAndAHalfSeconds", Bank(9.5), 10 * kSecond, false, 1},
                             // A body that is not a bank the game can play is a failed download.
                             SourceCase{"NotABankThenABank", {Body(kHtml), Bank()[0]}, 4 * kSecond, true, 2},
                             SourceCase{"NotABankTwice", {Body(kHtml)}, 4 * kSecond, false, 2},
                             SourceCase{"NoPlayableQuestionTwice", {Body(UnplayableBank())}, 4 * kSecond, false, 2},
                             SourceCase{"EmptyBodyTwice", {Body("")}, 4 * kSecond, false, 2}),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct HybridCase {
  const char* name;
  std::vector<sim::Response> responses;
  std::uint64_t startFrame;
  bool downloaded;  // false: the built-in copy
};

class HybridSource : public OnlineListGame, public ::testing::WithParamInterface<HybridCase> {};

TEST_P(HybridSource, StartsFromTheDownloadOrFromTheBuiltInCopyAndNeverShowsTheErrorPanel) {
  const HybridCase& p = GetParam();
  for (const auto& r : p.responses) sim.downloads.Script(kBankUrl, r);
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  PressGeneral();

  clock.StepTo(p.startFrame - 1);
  EXPECT_FALSE(Started()) << "at frame " << clock.Since();
  clock.StepTo(p.startFrame);
  ASSERT_TRUE(Started());
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(controller->OnlineMode, p.downloaded);
  EXPECT_EQ(controller->Questions.size(), p.downloaded ? 3u : 6u);
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 1) << "the hybrid source never retries";
  EXPECT_FALSE(sim.downloads.HasPending());
}

INSTANTIATE_TEST_SUITE_P(
    Timing, HybridSource,
    ::testing::Values(HybridCase{"Answer", Bank(0.5), 1 * kSecond, true},
                      // The fall-back starts the game one second after the poll that saw the error.
                      HybridCase{"Error", {Failure()}, 2 * kSecond, false},
                      HybridCase{"LateError", {Failure("reset", 3.5)}, 5 * kSecond, false},
                      HybridCase{"SilentServer", {Silent()}, 11 * kSecond, false},
                      HybridCase{"BodyAtNineAndAHalfSeconds", Bank(9.5), 11 * kSecond, false},
                      HybridCase{"NotABank", {Body(kHtml)}, 2 * kSecond, false},
                      HybridCase{"NoPlayableQuestion", {Body(UnplayableBank())}, 2 * kSecond, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

using Sources = OnlineListGame;

TEST_F(Sources, TheBankDownloadIsGivenTheShippedTimeOutAsItsWaitAndTheTransportNeverEndsItFirst) {
  sim.downloads.Script(kBankUrl, Silent());
  Load();
  ASSERT_EQ(controller->TimeOut, 10) << "the shipped scene's value";
  MakeGeneral(DownloadMode::Hybrid);
  PressGeneral();
  clock.StepTo(11 * kSecond);
  EXPECT_TRUE(Started());
  EXPECT_EQ(sim.downloads.Waits(), std::vector<int>{10});
  EXPECT_EQ(sim.downloads.TransportTimeOutCount(), 0);
  bool named = false;
  for (const auto& line : sim.log.Lines())
    named = named || line.message.find("(did not answer within 10 seconds)") != std::string::npos;
  EXPECT_TRUE(named) << "the fall-back's log line names a time-out as one";
}

TEST_F(Sources, HybridSilentServerHidesTheLoadingGraphicAtTheTimeOutAndStartsASecondLater) {
  sim.downloads.Script(kBankUrl, Silent());
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  PressGeneral();
  clock.StepTo(10 * kSecond - 1);
  EXPECT_TRUE(Shown("Loading"));
  clock.StepTo(10 * kSecond);
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_FALSE(Started());
  EXPECT_EQ(sim.downloads.DiscardCount(), 1);
}

TEST_F(Sources, TheHybridFallBackShowsBuiltInPicturesByName) {
  SetBank("general", {{"Which flag?", {"France", "Italy", "Chad", "Peru"}, "flags/france"}});
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  PressGeneral();
  WaitForOpenQuestion();
  EXPECT_FALSE(controller->OnlineMode);
  auto* picture = E("ImageDispay").Get<Picture>();
  ASSERT_NE(picture->picture, nullptr);
  EXPECT_EQ(picture->picture->name, "Images/flags/france");
  EXPECT_TRUE(controller->ImageLinks.empty()) << "a built-in bank starts no pre-cache";
  EXPECT_EQ(sim.downloads.Requests().size(), 1u);
}

TEST_F(Sources, AHybridCategoryWhoseBuiltInCopyFailsTooShowsTheErrorPanel) {
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  Category("General").OfflinePath = "banks/missing";
  PressGeneral();
  // In the frame the copy's read ends: the poll's, or as many frames on as the worker is late.
  clock.StepTo(1 * kSecond + static_cast<std::uint64_t>(sim.worker.LateFrames()));
  EXPECT_TRUE(ErrorShown());
  EXPECT_FALSE(Shown("Loading"));
  sim.StepSeconds(3);
  EXPECT_FALSE(Started());
}

TEST_F(Sources, AnAddressThatIsNotHttpIsAFailedDownloadAndIsNeverOpened) {
  const std::string secret = (sim.TempDir() / "secret.xml").string();
  WriteFile(secret, BankXml(TextQuestions(2)));
  for (const std::string& address :
       std::vector<std::string>{"file://" + secret, "ftp://quiz.test/bank.xml", "banks/general"}) {
    SCOPED_TRACE(address);
    Load();
    MakeGeneral(DownloadMode::Online, address);
    PressGeneral();
    // Refused at once, so each poll sees the failure in its own frame: the retry 2 s later.
    clock.StepTo(2 * kSecond - 1);
    EXPECT_FALSE(ErrorShown());
    clock.StepTo(2 * kSecond);
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(Started());
    EXPECT_TRUE(sim.downloads.Requests().empty()) << "nothing reached the downloader";
    EXPECT_GE(LogMentions("only http and https"), 1);
  }
}

TEST_F(Sources, AHybridAddressThatIsNotHttpFallsBackAtOnce) {
  Load();
  MakeGeneral(DownloadMode::Hybrid, "file:///etc/hostname");
  PressGeneral();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Started());
  EXPECT_FALSE(controller->OnlineMode);
  EXPECT_TRUE(sim.downloads.Requests().empty());
}

TEST_F(Sources, ADownloadedBankReplacesThePreviousGamesQuestionsCompletely) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(2))));
  Load();
  StartGame();  // the built-in General of six questions
  ASSERT_EQ(controller->Questions.size(), 6u);
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  ASSERT_TRUE(Shown("MenuCanvas"));
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(1 * kSecond);
  ASSERT_TRUE(Started());
  ASSERT_EQ(controller->Questions.size(), 2u);
  EXPECT_EQ(controller->Questions[0].Question, "Q1");
  EXPECT_EQ(controller->Questions[1].Question, "Q2");
}

TEST_F(Sources, AFailedDownloadLeavesThePreviousQuestionsAndTheModeAlone) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(2))));
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(1 * kSecond);
  ASSERT_TRUE(Started());
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  PressGeneral();
  clock.StepTo(4 * kSecond);
  ASSERT_TRUE(ErrorShown());
  EXPECT_EQ(controller->Questions.size(), 2u);
  EXPECT_TRUE(controller->OnlineMode);
}

TEST_F(Sources, TheErrorPanelsButtonShowsTheCategoryScreenAfreshAndTheCategoryCanBePlayedAgain) {
  sim.downloads.Script(kBankUrl, Failure());
  sim.downloads.Script(kBankUrl, Failure());
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3))));
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(4 * kSecond);
  ASSERT_TRUE(ErrorShown());
  EXPECT_FALSE(Shown("CategoryGroup"));
  // The buttons under the panel cannot be reached.
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryScience");
  EXPECT_FALSE(Started());

  sim.Click("ErrorBackButton");
  EXPECT_FALSE(ErrorShown());
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_FALSE(controller->Playing);

  sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
  clock.Mark();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Started());
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 3);
}

TEST_F(Sources, TheBackKeyDoesNothingWhileTheBankDownloads) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3)), 2.5));
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  sim.PressKey(Key::Back);
  EXPECT_TRUE(Shown("CategoryCanvas"));
  EXPECT_TRUE(Shown("Loading"));
  clock.StepTo(3 * kSecond);
  EXPECT_TRUE(Started());
}

// ---- The random-category game ------------------------------------------------------

using RandomSources = OnlineRandomGame;

TEST_F(RandomSources, ASilentServerShowsTheErrorPanelAfterTheGamesLongerTimeOut) {
  sim.downloads.Script(kBankUrl, Silent());
  Demo2Controller& c = Load();
  ASSERT_EQ(c.TimeOut, 45);
  MakePicked(DownloadMode::Online);
  SpinAndPlay();
  clock.StepTo(45 * kSecond - 1);
  EXPECT_FALSE(Shown("ErrorPanel"));
  clock.StepTo(45 * kSecond);
  EXPECT_TRUE(Shown("ErrorPanel"));
  EXPECT_FALSE(Shown("Loading"));
}

// The shipped TimeOut of 45 is the whole budget of the download: a bank slower than the
// transport's usual limits still plays, and a silent server is given up by the game at
// 45 s (never by the transport, which would count as an error and be retried).
struct BudgetCase {
  const char* name;
  DownloadMode mode;
  sim::Response response;
  std::uint64_t outcomeFrame;
  bool starts;      // false: the error panel
  bool downloaded;  // a started game plays the downloaded copy
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class RandomBudget : public OnlineRandomGame, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(RandomBudget, TheShippedTimeOutIsTheOneBudgetOfTheBankDownload) {
  const BudgetCase& p = GetParam();
  sim.downloads.Script(kBankUrl, p.response);
  Demo2Controller& c = Load();
  ASSERT_EQ(c.TimeOut, 45) << "the shipped scene's value";
  MakePicked(p.mode);
  SpinAndPlay();
  clock.StepTo(p.outcomeFrame - 1);
  EXPECT_FALSE(Shown("GameCanvas")) << "at frame " << clock.Since();
  EXPECT_FALSE(Shown("ErrorPanel")) << "at frame " << clock.Since();
  clock.StepTo(p.outcomeFrame);
  EXPECT_EQ(Shown("GameCanvas"), p.starts);
  EXPECT_EQ(Shown("ErrorPanel"), !p.starts);
  if (p.starts) {
    EXPECT_EQ(controller->OnlineMode, p.downloaded);
  }
  sim.StepSeconds(10);
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 1) << "a time-out is never retried";
  EXPECT_EQ(sim.downloads.TransportTimeOutCount(), 0);
  EXPECT_EQ(sim.downloads.Waits(), std::vector<int>{45});
}

INSTANTIATE_TEST_SUITE_P(
    ShippedTimeOut, RandomBudget,
    ::testing::Values(
        BudgetCase{"BankAfter22Seconds", DownloadMode::Online, Bank(22.5)[0], 23 * kSecond, true, true},
        BudgetCase{"BankBeforeTheLastPoll", DownloadMode::Online, Bank(43.5)[0], 44 * kSecond, true, true},
        BudgetCase{"BankInTheLastSecond", DownloadMode::Online, Bank(44.5)[0], 45 * kSecond, false, false},
        BudgetCase{"SilentServer", DownloadMode::Online, Silent(), 45 * kSecond, false, false},
        BudgetCase{"HybridBankAfter30Seconds", DownloadMode::Hybrid, Bank(30.5)[0], 31 * kSecond, true, true},
        // Given up at 45 s, the built-in copy a second later.
        BudgetCase{"HybridSilentServer", DownloadMode::Hybrid, Silent(), 46 * kSecond, true, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(RandomSources, ADownloadedBankStartsThePickedCategory) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3)), 0.2));
  Load();
  MakePicked(DownloadMode::Online);
  SpinAndPlay();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Shown("GameCanvas"));
  EXPECT_TRUE(controller->OnlineMode);
  EXPECT_EQ(Text("CurrentCategoryText"), Picked().Name);
}

TEST_F(RandomSources, TheHybridFallBackPlaysThePickedRecordsBuiltInCopy) {
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakePicked(DownloadMode::Hybrid);
  SpinAndPlay();
  clock.StepTo(2 * kSecond - 1);
  EXPECT_FALSE(Shown("GameCanvas"));
  clock.StepTo(2 * kSecond);
  EXPECT_TRUE(Shown("GameCanvas"));
  EXPECT_FALSE(controller->OnlineMode);
  EXPECT_EQ(controller->Questions.size(), 4u);
}

TEST_F(RandomSources, TheErrorPanelsButtonReturnsToThePickWhichCanBePlayedAgain) {
  sim.downloads.Script(kBankUrl, Failure());
  sim.downloads.Script(kBankUrl, Failure());
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3))));
  Load();
  MakePicked(DownloadMode::Online);
  SpinAndPlay();
  clock.StepTo(4 * kSecond);
  ASSERT_TRUE(Shown("ErrorPanel"));
  const std::string pickedName = Text("CategoryName");

  sim.Click("ErrorBackButton");
  EXPECT_FALSE(Shown("ErrorPanel"));
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_EQ(controller->r, 1);
  EXPECT_EQ(Text("CategoryName"), pickedName);
  ASSERT_TRUE(Shown("PlayButton"));

  sim.Click("PlayButton");
  clock.Mark();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Shown("GameCanvas"));
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 3);
}

}  // namespace
}  // namespace trivium::testing_game
