// The pictures of a downloaded bank: the pre-cache chain with its attempts and time-outs,
// files that are not pictures, the question's wait for its file, the picture error panel
// and its retry button in both games, and chains that run side by side. The bank answers
// at once, so the game is prepared (and the chain starts) one second after the press.
#include "online_fixture.h"

namespace trivium::testing_game {
namespace {

constexpr std::uint64_t kGame = 1 * kSecond;  // the frame of PrepareNewGame, counted from the press

class PreCache : public OnlineListGame {
 public:
  // The downloaded General with these questions; returns once the game is prepared.
  void StartGame(const std::vector<QuestionSpec>& questions) {
    sim.downloads.Script(kBankUrl, Body(BankXml(questions)));
    Load();
    MakeGeneral(DownloadMode::Online);
    PressGeneral();
    clock.StepTo(kGame);
    ASSERT_TRUE(Started());
    ASSERT_TRUE(controller->OnlineMode);
  }
  void Png(int k, double delay = 0, int width = 64, int height = 48) {
    sim.downloads.ScriptBytes(PictureLink(k), sim::MakePng(width, height), delay);
  }
  bool Cached(int k) { return sim.files->Exists(CacheFileOf(sim, PictureLink(k))); }
  bool QuestionShown() { return Shown("QuestionDisplay"); }
  bool PictureErrorShown() { return Shown("ImageErrorPanel"); }
  int Requests(int k) { return sim.downloads.RequestCount(PictureLink(k)); }
};

TEST_F(PreCache, CachesThePicturesInQuestionOrderOneAfterAnotherWithoutAPause) {
  for (int k = 1; k <= 3; ++k) Png(k, 0.5);
  StartGame(PictureQuestions(3));
  EXPECT_EQ(controller->ImageLinks, (std::vector<std::string>{PictureLink(1), PictureLink(2), PictureLink(3)}));
  EXPECT_EQ(Requests(1), 1);
  EXPECT_EQ(Requests(2), 0);

  // Each link's body is seen at its first poll one second later; the next link starts in that frame.
  clock.StepTo(kGame + kSecond);
  EXPECT_TRUE(Cached(1));
  EXPECT_EQ(Requests(2), 1);
  clock.StepTo(kGame + 2 * kSecond);
  EXPECT_TRUE(Cached(2));
  EXPECT_EQ(Requests(3), 1);
  clock.StepTo(kGame + 3 * kSecond);
  EXPECT_TRUE(Cached(3));
  EXPECT_TRUE(controller->ImageLinks.empty());
  EXPECT_FALSE(controller->CacheFailed);

  // The files hold the downloaded bytes unchanged.
  auto bytes = sim.files->ReadAllBytes(CacheFileOf(sim, PictureLink(2)));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, sim::MakePng(64, 48));
}

TEST_F(PreCache, TheFirstQuestionWaitsForItsFileThenShowsThePictureFromIt) {
  Png(1, 0.5);
  StartGame(PictureQuestions(1));
  EXPECT_TRUE(Shown("ImageLoadingAnimation"));
  EXPECT_FALSE(QuestionShown());
  WaitForOpenQuestion();
  EXPECT_FALSE(Shown("ImageLoadingAnimation"));
  EXPECT_TRUE(QuestionShown());
  EXPECT_FALSE(controller->TextOnly);
  ASSERT_NE(controller->curTex, nullptr);
  EXPECT_EQ(controller->curTex->width, 64);
  EXPECT_EQ(controller->curTex->height, 48);
  ASSERT_NE(controller->curSprite, nullptr);
  EXPECT_EQ(controller->curSprite->bitmap, controller->curTex);
  EXPECT_EQ(controller->curSprite->pivot.x, 0.5f);
  EXPECT_EQ(controller->curSprite->pivot.y, 0.0f);
  EXPECT_EQ(E("ImageDispay").Get<Picture>()->picture, controller->curSprite);
  EXPECT_EQ(E("ImageDispaySc").Get<Picture>()->picture, controller->curSprite);
  EXPECT_TRUE(Shown("ShortBarAnswers"));
}

TEST_F(PreCache, ThePreviousQuestionsPictureIsReleasedBeforeTheNextIsDecoded) {
  Png(1, 0, 64, 48);
  Png(2, 0, 32, 16);
  StartGame(PictureQuestions(2));
  WaitForOpenQuestion();
  std::weak_ptr<const Bitmap> first = controller->curTex;
  std::weak_ptr<const Sprite> firstSprite = controller->curSprite;
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  EXPECT_TRUE(first.expired()) << "nothing may keep the old bitmap alive";
  EXPECT_TRUE(firstSprite.expired());
  ASSERT_NE(controller->curTex, nullptr);
  EXPECT_EQ(controller->curTex->width, 32);
}

TEST_F(PreCache, ACachedFileFromAnEarlierGameIsUsedWithoutADownload) {
  Load();  // for the cache directory
  WriteFile(CacheFileOf(sim, PictureLink(1)), AsText(sim::MakePng(40, 30)));
  WriteFile(CacheFileOf(sim, PictureLink(2)), AsText(sim::MakePng(40, 30)));
  sim.downloads.Script(kBankUrl, Body(BankXml(PictureQuestions(2))));
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(kGame);
  ASSERT_TRUE(Started());
  EXPECT_TRUE(controller->ImageLinks.empty()) << "both links are dropped in the frame the chain starts";
  // The file is read in the next frame, and the question goes on at once.
  clock.StepTo(kGame + 1);
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(controller->curTex->width, 40);
  sim.StepSeconds(3);
  EXPECT_EQ(Requests(1), 0);
  EXPECT_EQ(Requests(2), 0);
}

// Each dropped link once started the next routine from inside the current one, a native
// stack frame per link, until some 13,000 cached links overflowed the stack.
TEST_F(PreCache, FiftyThousandCachedLinksAreDroppedInTheFrameTheChainStartsWithoutADownload) {
  constexpr int kLinks = 50000;
  std::vector<QuestionSpec> questions;
  questions.reserve(kLinks);
  for (int k = 1; k <= kLinks; ++k) {
    const std::string s = std::to_string(k);
    questions.push_back({"P" + s, {"R" + s, "W" + s}, PictureLink(k % 7)});
  }
  Load();  // for the cache directory
  for (int k = 0; k < 7; ++k) WriteFile(CacheFileOf(sim, PictureLink(k)), AsText(sim::MakePng(40, 30)));
  sim.downloads.Script(kBankUrl, Body(BankXml(questions)));
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(kGame);
  ASSERT_TRUE(Started());
  EXPECT_TRUE(controller->ImageLinks.empty());
  EXPECT_FALSE(controller->CacheFailed);
  clock.StepTo(kGame + 1);
  EXPECT_TRUE(QuestionShown());
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Requests(k), 0);
}

// A deep home directory: the rule's cut path would end inside the directory's own name.
TEST_F(PreCache, APictureCategoryPlaysFromACacheDirectoryOfTwoHundredCharacters) {
  std::string deep = (sim.TempDir() / "home").string();
  while (deep.size() < 192) deep += "/deeper";
  deep.resize(199, 'p');
  if (deep.back() == '/') deep.back() = 'p';
  deep += "c";
  ASSERT_EQ(deep.size(), 200u);
  sim.files = std::make_unique<DiskFileSystem>(deep);  // before the host is built
  Png(1);
  Png(2);
  StartGame(PictureQuestions(2));
  sim.StepUntil([&] { return QuestionShown(); }, 3);
  EXPECT_FALSE(PictureErrorShown());
  ASSERT_NE(controller->curTex, nullptr);
  EXPECT_EQ(controller->curTex->width, 64);
  for (int k = 1; k <= 2; ++k) {
    const std::string file = CacheFileOf(sim, PictureLink(k));
    EXPECT_EQ(file.substr(0, deep.size() + 1), deep + "/") << "in the cache directory itself";
    EXPECT_TRUE(sim.files->Exists(file)) << file;
  }
  EXPECT_FALSE(controller->CacheFailed);
}

TEST_F(PreCache, AServerThatAlwaysFailsGetsThreeAttemptsThenTheChainStops) {
  sim.downloads.Script(PictureLink(1), Failure("HTTP 503"));
  Png(2);
  StartGame(PictureQuestions(2));
  // Attempt, failure seen at the next poll, a second's wait, the next attempt.
  EXPECT_EQ(Requests(1), 1);
  int made = 1;
  for (std::uint64_t at : {kGame + 2 * kSecond, kGame + 4 * kSecond}) {
    clock.StepTo(at - 1);
    EXPECT_EQ(Requests(1), made) << "the frame before attempt " << made + 1;
    clock.StepTo(at);
    EXPECT_EQ(Requests(1), ++made);
  }
  clock.StepTo(kGame + 5 * kSecond - 1);
  EXPECT_FALSE(controller->CacheFailed);
  clock.StepTo(kGame + 5 * kSecond);
  EXPECT_TRUE(controller->CacheFailed);
  EXPECT_EQ(sim.log.Count("Caching stopped due to error."), 1);
  EXPECT_EQ(controller->ImageLinks.front(), PictureLink(1)) << "the failed link stays first";
  EXPECT_EQ(Requests(2), 0) << "the chain stopped at the failed link";

  // The question gives up after TimeOut one-second waits.
  clock.StepTo(kGame + 10 * kSecond - 1);
  EXPECT_FALSE(PictureErrorShown());
  clock.StepTo(kGame + 10 * kSecond);
  EXPECT_TRUE(PictureErrorShown());
  EXPECT_FALSE(Shown("ImageLoadingAnimation"));
  EXPECT_FALSE(QuestionShown());
  EXPECT_EQ(controller->AvailableLives, 5);

  // The retry button restarts the chain at the failed link: three attempts again.
  sim.Click("@RetryImageDownload");
  clock.Mark();
  EXPECT_FALSE(PictureErrorShown());
  EXPECT_FALSE(controller->CacheFailed);
  EXPECT_EQ(Requests(1), 4);
  EXPECT_TRUE(Shown("ImageLoadingAnimation"));
  clock.StepTo(5 * kSecond);
  EXPECT_EQ(Requests(1), 6);
  EXPECT_TRUE(controller->CacheFailed);
  EXPECT_EQ(sim.log.Count("Caching stopped due to error."), 2);
}

TEST_F(PreCache, AfterTheRetryButtonARecoveredServerDeliversThePicture) {
  sim.downloads.Script(PictureLink(1), Failure());
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 10 * kSecond);
  ASSERT_TRUE(PictureErrorShown());
  Png(1);  // the server is back
  sim.Click("@RetryImageDownload");
  clock.Mark();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Cached(1));
  WaitForOpenQuestion();
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(controller->CurrentQuestion, 0) << "a failed download is retried, not skipped";
}

TEST_F(PreCache, EnterOnThePictureErrorPanelRetriesAsItsButtonDoes) {
  sim.downloads.Script(PictureLink(1), Failure());
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 10 * kSecond);
  ASSERT_TRUE(PictureErrorShown());
  sim.PressKey(Key::Back);  // paused over the panel: Enter resumes and does not retry behind it
  ASSERT_TRUE(Shown("PauseCanvas"));
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("PauseCanvas"));
  EXPECT_TRUE(PictureErrorShown());
  EXPECT_EQ(Requests(1), 3);
  Png(1);  // the server is back
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(PictureErrorShown());
  EXPECT_EQ(Requests(1), 4);
  clock.Mark();
  clock.StepTo(1 * kSecond);
  EXPECT_TRUE(Cached(1));
  WaitForOpenQuestion();
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(controller->AvailableLives, 5) << "the key answered nothing";
}

TEST_F(PreCache, ASlowBodyThatIsCompleteAtTheTenthPollIsAccepted) {
  Png(1, 9.5);
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 10 * kSecond - 1);
  EXPECT_FALSE(sim.log.Contains("Caching Timed Out"));
  clock.StepTo(kGame + 10 * kSecond);
  EXPECT_EQ(sim.log.Count("Caching Timed Out"), 1);
  EXPECT_TRUE(Cached(1));
  EXPECT_EQ(Requests(1), 1);
  EXPECT_FALSE(controller->CacheFailed);
}

TEST_F(PreCache, ABodyLaterThanTenPollsIsAbandonedAndTriedAgainASecondLater) {
  Png(1, 10.5);
  Png(1, 0.2);
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 10 * kSecond);
  EXPECT_EQ(sim.log.Count("Caching Timed Out"), 1);
  EXPECT_FALSE(Cached(1));
  EXPECT_EQ(sim.downloads.DiscardCount(), 1);
  clock.StepTo(kGame + 11 * kSecond - 1);
  EXPECT_EQ(Requests(1), 1);
  clock.StepTo(kGame + 11 * kSecond);
  EXPECT_EQ(Requests(1), 2);
  clock.StepTo(kGame + 12 * kSecond);
  EXPECT_TRUE(Cached(1));
}

TEST_F(PreCache, AFileAtTheCheckAfterTheNinthWaitIsStillLoadedAndNoneAfterTheTenth) {
  sim.downloads.Script(PictureLink(1), Silent());
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 9 * kSecond - 1);
  WriteFile(CacheFileOf(sim, PictureLink(1)), AsText(sim::MakePng(20, 10)));
  clock.StepTo(kGame + 9 * kSecond + 1);
  EXPECT_FALSE(PictureErrorShown());
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(controller->curTex->width, 20);
}

TEST_F(PreCache, AFileWrittenJustAfterTheTenthWaitIsTooLate) {
  sim.downloads.Script(PictureLink(1), Silent());
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 10 * kSecond - 1);
  EXPECT_FALSE(PictureErrorShown());
  EXPECT_TRUE(Shown("ImageLoadingAnimation"));
  WriteFile(CacheFileOf(sim, PictureLink(1)), AsText(sim::MakePng(20, 10)));
  // The tenth wait ends without a look at the file.
  clock.StepTo(kGame + 10 * kSecond);
  EXPECT_TRUE(PictureErrorShown());
  EXPECT_FALSE(QuestionShown());
}

TEST_F(PreCache, AnHtmlPageInsteadOfAPictureLeavesNoFileAndTheRetryButtonSkipsItsQuestion) {
  sim.downloads.Script(PictureLink(1), Body(kHtml));
  Png(2);
  StartGame(PictureQuestions(2));
  clock.StepTo(kGame + kSecond);
  EXPECT_TRUE(sim.log.Contains("Unsupported image was downloaded. Deleting file..."));
  EXPECT_FALSE(Cached(1));
  EXPECT_EQ(Count(controller->FaultyLinks, PictureLink(1)), 1);
  EXPECT_EQ(Requests(2), 1) << "a faulty link is not retried; the chain goes on";

  clock.StepTo(kGame + 10 * kSecond);
  ASSERT_TRUE(PictureErrorShown());
  EXPECT_FALSE(Cached(1));
  const int lives = controller->AvailableLives;
  sim.Click("@RetryImageDownload");
  EXPECT_EQ(controller->CurrentQuestion, 1);
  EXPECT_FALSE(PictureErrorShown());
  sim.Step();  // the file of the second picture is read
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(Text("QuestionDisplay"), "P2");
  EXPECT_EQ(controller->AvailableLives, lives) << "a skipped question costs no life";
}

TEST_F(PreCache, WhileAPictureIsMissingAnEmptiedListIsRebuiltFromTheOpenQuestionOn) {
  sim.downloads.Script(PictureLink(1), Body(kHtml));
  Png(2);
  StartGame(PictureQuestions(2));
  clock.StepTo(kGame + 2 * kSecond);
  ASSERT_TRUE(controller->ImageLinks.empty()) << "the chain has handled both links";
  EXPECT_EQ(Requests(1), 1);
  // The question's next look finds the list empty: both links again, and a new chain,
  // which takes the faulty one to the server once more and drops the cached one.
  clock.StepTo(kGame + 3 * kSecond);
  EXPECT_EQ(Requests(1), 2);
  clock.StepTo(kGame + 4 * kSecond);
  EXPECT_EQ(Count(controller->FaultyLinks, PictureLink(1)), 2);
  EXPECT_EQ(Requests(2), 1) << "a cached link is not downloaded again";
}

TEST_F(PreCache, ACachedFileThatIsNotAPictureIsDeletedQueuedAgainAndReplaced) {
  Load();
  WriteFile(CacheFileOf(sim, PictureLink(1)), kHtml);
  Png(1);
  sim.downloads.Script(kBankUrl, Body(BankXml(PictureQuestions(1))));
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(kGame);
  ASSERT_TRUE(Started());
  EXPECT_EQ(Requests(1), 0) << "the chain takes the existing file as cached";
  clock.StepTo(kGame + 1);  // the file is read and refused
  EXPECT_TRUE(sim.log.Contains("Unsupported Image file found. Retrying..."));
  EXPECT_FALSE(Cached(1));
  EXPECT_EQ(Requests(1), 1) << "the link is queued again and a chain fetches it";
  EXPECT_TRUE(Shown("ImageLoadingAnimation"));
  WaitForOpenQuestion();
  EXPECT_TRUE(QuestionShown());
  EXPECT_EQ(controller->curTex->width, 64);
}

TEST_F(PreCache, AGenuineEightByEightPictureIsAPicture) {
  Png(1, 0, 8, 8);
  StartGame(PictureQuestions(1));
  WaitForOpenQuestion();
  EXPECT_TRUE(Cached(1));
  EXPECT_TRUE(controller->FaultyLinks.empty());
  EXPECT_EQ(LogMentions("Unsupported"), 0);
  EXPECT_EQ(controller->curTex->width, 8);
  EXPECT_EQ(controller->curTex->height, 8);
}

TEST_F(PreCache, TheFaultyPictureOfTheLastQuestionEndsTheGameAsAllAnsweredAtTheRetryButton) {
  sim.downloads.Script(PictureLink(2), Body(kHtml));
  StartGame({TextQuestions(1)[0], PictureQuestions(2)[1]});
  WaitForOpenQuestion();
  WaitUntilPressable();
  PressRight();
  sim.StepUntil([&] { return PictureErrorShown(); }, 15);
  ASSERT_EQ(controller->CurrentQuestion, 1);
  sim.Click("@RetryImageDownload");
  EXPECT_TRUE(controller->GameOver);
  EXPECT_TRUE(Shown("GameOverCanvas"));
  EXPECT_EQ(Text("FinalScore"), "Genius!");
  EXPECT_EQ(controller->AvailableLives, 5);
}

TEST_F(PreCache, GameOverStopsTheChainBeforeTheNextLink) {
  for (int k = 1; k <= 3; ++k) Png(k, 2.5);
  StartGame(PictureQuestions(3));
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  ASSERT_TRUE(controller->GameOver);
  clock.StepTo(kGame + 4 * kSecond);
  // The link in hand is finished; no other is started.
  EXPECT_TRUE(Cached(1));
  EXPECT_EQ(Requests(2), 0);
  EXPECT_EQ(controller->ImageLinks, (std::vector<std::string>{PictureLink(2), PictureLink(3)}));
}

TEST_F(PreCache, AChainLeftFromADownloadedGameStopsOnceABuiltInGameIsOn) {
  SetBank("science", TextQuestions(3));
  for (int k = 1; k <= 3; ++k) Png(k, 2.5);
  StartGame(PictureQuestions(3));
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  sim.Click("PlayButton");
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryScience");
  WaitForOpenQuestion();
  ASSERT_FALSE(controller->GameOver);
  ASSERT_FALSE(controller->OnlineMode);
  clock.StepTo(kGame + 4 * kSecond);
  EXPECT_TRUE(Cached(1)) << "the link in hand is finished";
  EXPECT_EQ(Requests(2), 0);
}

TEST_F(PreCache, APauseFreezesThePollsOfThePreCache) {
  Png(1, 0.5);
  StartGame(PictureQuestions(1));
  sim.Click("PauseButton");
  sim.StepSeconds(5);
  EXPECT_FALSE(Cached(1)) << "the poll one second after the start is on game time";
  sim.Click("ResumeButton");
  sim.StepSeconds(1);
  EXPECT_TRUE(Cached(1));
}

TEST_F(PreCache, TwoChainsOnOneListEachRemoveOnlyTheLinkTheyHandled) {
  Png(1, 3);    // the first chain's request: slow
  Png(1, 0.5);  // a second chain's request for the same link: quick
  Png(2, 0.5);
  Png(3, 5);
  StartGame(PictureQuestions(3));
  sim.scheduler.Start(controller, controller->CacheImages());
  ASSERT_EQ(Requests(1), 2);
  clock.StepTo(kGame + 2 * kSecond);
  // The second chain cached links 1 and 2 and is on link 3.
  EXPECT_EQ(controller->ImageLinks, std::vector<std::string>{PictureLink(3)});
  clock.StepTo(kGame + 3 * kSecond);
  // The first chain is done with link 1, which is no longer in the list: link 3 stays.
  EXPECT_EQ(controller->ImageLinks, std::vector<std::string>{PictureLink(3)});
  sim.StepSeconds(10);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(Cached(k)) << k;
  EXPECT_TRUE(controller->ImageLinks.empty());
}

TEST_F(PreCache, ACacheFileThatCannotBeWrittenStopsTheChainWithCacheFailed) {
  Png(1);
  Load();
  // A directory where the file should go: the replacing rename fails.
  std::filesystem::create_directories(CacheFileOf(sim, PictureLink(1)));
  sim.downloads.Script(kBankUrl, Body(BankXml(PictureQuestions(1))));
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(kGame + kSecond);
  EXPECT_TRUE(controller->CacheFailed);
  EXPECT_EQ(LogMentions("cannot cache the picture"), 1);
  EXPECT_EQ(controller->ImageLinks, std::vector<std::string>{PictureLink(1)});
  // Once the way is clear, the retry button gets the picture.
  clock.StepTo(kGame + 10 * kSecond);
  ASSERT_TRUE(PictureErrorShown());
  std::filesystem::remove(CacheFileOf(sim, PictureLink(1)));
  sim.Click("@RetryImageDownload");
  WaitForOpenQuestion();
  EXPECT_TRUE(QuestionShown());
}

TEST_F(PreCache, APictureLinkThatIsNotHttpIsAFailedDownloadAndNothingIsCopied) {
  const std::string secret = (sim.TempDir() / "secret.png").string();
  WriteFile(secret, AsText(sim::MakePng(16, 16)));
  const std::string link = "file://" + secret;
  StartGame({{"Local?", {"a", "b"}, link}});
  clock.StepTo(kGame + 2 * kSecond - 1);
  EXPECT_FALSE(controller->CacheFailed);
  // Refused at once each time: three attempts a second apart.
  clock.StepTo(kGame + 2 * kSecond);
  EXPECT_TRUE(controller->CacheFailed);
  EXPECT_EQ(sim.downloads.RequestCount(link), 0);
  EXPECT_FALSE(sim.files->Exists(CacheFileOf(sim, link)));
  EXPECT_EQ(
      sim.log.Count("cannot download the picture \"" + link + "\": refused: only http and https links are downloaded"),
      3);
}

// ---- The random-category game ------------------------------------------------------

class RandomPreCache : public OnlineRandomGame {
 public:
  void StartGame(const std::vector<QuestionSpec>& questions) {
    sim.downloads.Script(kBankUrl, Body(BankXml(questions)));
    Load();
    MakePicked(DownloadMode::Online);
    SpinAndPlay();
    clock.StepTo(kGame);
    ASSERT_TRUE(Shown("GameCanvas"));
  }
};

TEST_F(RandomPreCache, TheRetryButtonRemovesTheFaultyFirstQuestionAndPlaysTheNext) {
  sim.downloads.Script(PictureLink(1), Body(kHtml));
  sim.downloads.ScriptBytes(PictureLink(2), sim::MakePng(30, 20));
  StartGame(PictureQuestions(2));
  ASSERT_EQ(controller->TimeOut, 45);
  clock.StepTo(kGame + 45 * kSecond - 1);
  EXPECT_FALSE(Shown("ImageErrorPanel"));
  clock.StepTo(kGame + 45 * kSecond);
  ASSERT_TRUE(Shown("ImageErrorPanel"));
  sim.Click("@RetryImageDownload");
  ASSERT_EQ(controller->Questions.size(), 1u);
  EXPECT_EQ(controller->Questions[0].Question, "P2");
  sim.Step();
  EXPECT_TRUE(Shown("QuestionDisplay"));
  EXPECT_EQ(Text("QuestionDisplay"), "P2");
  EXPECT_EQ(controller->curTex->width, 30);
}

TEST_F(RandomPreCache, EnterOnThePictureErrorPanelRetriesAsItsButtonDoes) {
  sim.downloads.Script(PictureLink(1), Body(kHtml));
  sim.downloads.ScriptBytes(PictureLink(2), sim::MakePng(30, 20));
  StartGame(PictureQuestions(2));
  clock.StepTo(kGame + 45 * kSecond);
  ASSERT_TRUE(Shown("ImageErrorPanel"));
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("ImageErrorPanel"));
  ASSERT_EQ(controller->Questions.size(), 1u) << "the faulty question is skipped, as by the button";
  sim.Step();
  EXPECT_EQ(Text("QuestionDisplay"), "P2");
}

TEST_F(RandomPreCache, TheFaultyPictureOfTheOnlyQuestionLeftEndsTheGameAsAllAnswered) {
  sim.downloads.Script(PictureLink(1), Body(kHtml));
  StartGame(PictureQuestions(1));
  clock.StepTo(kGame + 45 * kSecond);
  ASSERT_TRUE(Shown("ImageErrorPanel"));
  sim.Click("@RetryImageDownload");
  EXPECT_TRUE(controller->GameOver);
  EXPECT_TRUE(Shown("GameOverCanvas"));
  EXPECT_EQ(Text("FinalScore"), "Genius!");
}

TEST_F(RandomPreCache, AnEmptiedListIsRebuiltFromAllQuestionsLeft) {
  sim.downloads.Script(PictureLink(1), Silent());
  StartGame(PictureQuestions(2));
  // The first chain sits on link 1; empty the list as if other chains had taken it.
  controller->ImageLinks.clear();
  sim.StepSeconds(1);
  EXPECT_EQ(controller->ImageLinks.size(), 2u);
  EXPECT_EQ(controller->ImageLinks[0], PictureLink(1));
  EXPECT_EQ(controller->ImageLinks[1], PictureLink(2));
}

}  // namespace
}  // namespace trivium::testing_game
