// The frames that the game's rules fix, played with the worker a player's machine has: each
// job runs on a real thread and is done only some frames after the frame that handed it
// over (one, a few, or half a second late). Where a job's result is due in a fixed frame,
// that frame waits for the job or the job was started early enough: the frame never moves.
// Frames count from the press that starts the load, C.
#include "online_fixture.h"

namespace trivium::testing_game {
namespace {

const int kLateness[] = {1, 3, 30};

std::string LateName(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "FramesLate"; }

// The hybrid source's fall-back: the built-in copy opens one second after the poll that
// gave the download up, C+120 after an error seen at the first poll, C+660 after a silent
// server's ten polls.
class LateHybrid : public OnlineListGame, public ::testing::WithParamInterface<int> {
 public:
  LateHybrid() { sim.worker.SetLateFrames(GetParam()); }
};

TEST_P(LateHybrid, TheBuiltInCopyOpensOneSecondAfterThePollThatGaveTheDownloadUp) {
  struct Case {
    const char* name;
    sim::Response response;
    std::uint64_t opens;
  };
  const Case cases[] = {{"an error", Failure(), 2 * kSecond}, {"a silent server", Silent(), 11 * kSecond}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.downloads.Script(kBankUrl, c.response);
    Load();
    MakeGeneral(DownloadMode::Hybrid);
    PressGeneral();
    clock.StepTo(c.opens - 1);
    EXPECT_FALSE(Started()) << "frame C+" << clock.Since();
    clock.StepTo(c.opens);
    EXPECT_TRUE(Started()) << "frame C+" << clock.Since();
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_EQ(controller->Questions.size(), 6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Worker, LateHybrid, ::testing::ValuesIn(kLateness), LateName);

// The picture pre-cache: each link's file is written at the poll that sees its body, and the
// next link starts in that same frame: C+120, 180, 240, 300 for a bank that opens at C+60.
class LatePreCache : public OnlineListGame, public ::testing::WithParamInterface<int> {
 public:
  LatePreCache() { sim.worker.SetLateFrames(GetParam()); }
};

TEST_P(LatePreCache, EachFileIsWrittenAtThePollThatSeesItsBodyAndTheNextLinkStartsThen) {
  constexpr int kLinks = 4;
  for (int k = 1; k <= kLinks; ++k) sim.downloads.ScriptBytes(PictureLink(k), sim::MakePng(64, 48));
  sim.downloads.Script(kBankUrl, Body(BankXml(PictureQuestions(kLinks))));
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(1 * kSecond);
  ASSERT_TRUE(Started());
  for (int k = 1; k <= kLinks; ++k) {
    const std::uint64_t written = static_cast<std::uint64_t>(1 + k) * kSecond;
    clock.StepTo(written - 1);
    EXPECT_FALSE(sim.files->Exists(CacheFileOf(sim, PictureLink(k)))) << "link " << k << " at C+" << clock.Since();
    EXPECT_EQ(sim.downloads.RequestCount(PictureLink(k)), 1) << "link " << k << " started a second before";
    if (k < kLinks) {
      EXPECT_EQ(sim.downloads.RequestCount(PictureLink(k + 1)), 0);
    }
    clock.StepTo(written);
    EXPECT_TRUE(sim.files->Exists(CacheFileOf(sim, PictureLink(k)))) << "link " << k << " at C+" << clock.Since();
    if (k < kLinks) {
      EXPECT_EQ(sim.downloads.RequestCount(PictureLink(k + 1)), 1) << "the next link, in this frame";
    }
  }
  EXPECT_TRUE(controller->ImageLinks.empty());
  EXPECT_FALSE(controller->CacheFailed);
}

INSTANTIATE_TEST_SUITE_P(Worker, LatePreCache, ::testing::ValuesIn(kLateness), LateName);

// A shuffled bank of 10,000 questions, whose shuffle runs on the worker: the first game
// opens at C+60 like any built-in bank, and a restart in the frame of its press, with no
// loading screen in between.
class LateLargeBank : public ListGame, public ::testing::WithParamInterface<int> {
 public:
  static constexpr int kQuestions = 10000;
  LateLargeBank() {
    sim.worker.SetLateFrames(GetParam());
    SetBank("general", TextQuestions(kQuestions));
  }
  void Open() {
    Category("General").ShuffleQuestions = true;
    PickCategory("General");
  }
  bool GameOn() { return Shown("GameCanvas") && !controller->GameOver; }
};

TEST_P(LateLargeBank, TheFirstGameOpensOneSecondAfterThePress) {
  Load();
  Open();
  const std::uint64_t press = sim.Frame();
  sim.Step(kSecond - 1);
  EXPECT_FALSE(GameOn()) << "frame C+" << sim.Frame() - press;
  EXPECT_TRUE(Shown("Loading"));
  sim.Step();
  EXPECT_TRUE(GameOn()) << "frame C+" << sim.Frame() - press;
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_FALSE(Shown("CategoryCanvas"));
  EXPECT_EQ(controller->Questions.size(), static_cast<std::size_t>(kQuestions));
}

TEST_P(LateLargeBank, ARestartOpensTheNewGameInTheFrameOfItsPress) {
  struct Case {
    const char* name;
    int lives;
    bool fromGameOver;
    const char* button;
  };
  const Case cases[] = {{"Restart on the pause panel", 3, false, "PauseRestartButton"},
                        {"Play again on the game-over panel", 1, true, "RestartButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([&](Demo1Controller& game) { game.LivesCount = c.lives; });
    Open();
    WaitForOpenQuestion();
    WaitUntilPressable();
    if (c.fromGameOver) {
      PressWrong();
      sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 3);
    } else {
      sim.Click("PauseButton");
    }
    ASSERT_TRUE(Shown(c.button));
    sim.Click(c.button);
    EXPECT_TRUE(GameOn()) << "in the press's own frame";
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_FALSE(Shown("CategoryCanvas"));
    EXPECT_FALSE(Shown("PauseCanvas"));
    EXPECT_FALSE(Shown("GameOverCanvas"));
    EXPECT_EQ(controller->Questions.size(), static_cast<std::size_t>(kQuestions));
    EXPECT_EQ(controller->AvailableLives, c.lives);
    // Back in the next frame pauses the new game: nothing is loading.
    sim.PressKey(Key::Back);
    EXPECT_TRUE(Shown("PauseCanvas"));
    sim.Click("@ResumeGame");
  }
}

INSTANTIATE_TEST_SUITE_P(Worker, LateLargeBank, ::testing::ValuesIn(kLateness), LateName);

}  // namespace
}  // namespace trivium::testing_game
