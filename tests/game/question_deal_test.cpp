// A large bank is dealt with its draws made on the frame thread and its swaps on the
// worker: the game dealt must be the one the in-frame shuffle deals from the same draws,
// and the game opens only once the swaps are done.
#include "quiz/question_deal.h"

#include <utility>

#include "core/services/random.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

// The in-frame shuffle, written out: position i swaps with a draw from [i, n) as it goes.
std::vector<int> InterleavedShuffle(int n, Random& random) {
  std::vector<int> list(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
  for (int i = 0; i < n; ++i)
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.Range(i, n))]);
  return list;
}

TEST(QuestionDeal, DrawingFirstAndSwappingAfterwardsDealsWhatTheInFrameShuffleDeals) {
  for (const int n : {0, 1, 2, 7, 1000}) {
    for (const std::uint64_t seed : {1u, 42u}) {
      SeededRandom inFrame(seed), split(seed);
      const std::vector<int> expected = InterleavedShuffle(n, inFrame);
      std::vector<int> list(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
      ApplyShuffle(list, DrawShuffle(split, n));
      EXPECT_EQ(list, expected) << n << " items, seed " << seed;
      EXPECT_EQ(split.Range(0, 1 << 30), inFrame.Range(0, 1 << 30)) << "both used as many draws";
    }
  }
}

using LargeBankDeal = ListGame;

constexpr int kLargeBankForTests = 10000;  // the smallest bank dealt and freed on the worker

TEST_F(LargeBankDeal, TheGameOpensOnceTheWorkerHasSwappedTheDrawnOrder) {
  constexpr int kQuestions = kLargeBankForTests;
  SetBank("general", TextQuestions(kQuestions));
  Load();
  Category("General").ShuffleQuestions = true;
  sim.worker.holdJobs = true;
  PickCategory("General");
  ASSERT_EQ(sim.worker.jobs, 1) << "the decode";
  // Whatever the game draws next is what this copy draws.
  const std::unique_ptr<Random> ahead = sim.random.Fork();
  ASSERT_NE(ahead, nullptr);
  sim.worker.RunHeld();
  sim.StepUntil([&] { return sim.worker.jobs == 2; }, 2);
  const std::size_t draws = sim.random.calls.size();
  ASSERT_GE(draws, static_cast<std::size_t>(kQuestions));
  for (int i = 0; i < kQuestions; ++i) {
    ASSERT_EQ(sim.random.calls[draws - kQuestions + static_cast<std::size_t>(i)], std::make_pair(i, kQuestions))
        << "the shuffle's draws, all made in the frame that hands the swaps over";
  }
  sim.Step(3);
  EXPECT_TRUE(controller->GameOver) << "no game before the swaps are done";
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_EQ(sim.random.calls.size(), draws) << "and no draw either";

  sim.worker.RunHeld();
  sim.Step();
  ASSERT_FALSE(controller->GameOver);
  const std::vector<int> order = InterleavedShuffle(kQuestions, *ahead);
  ASSERT_EQ(controller->Questions.size(), static_cast<std::size_t>(kQuestions));
  for (int i = 0; i < kQuestions; ++i) {
    ASSERT_EQ(controller->Questions[static_cast<std::size_t>(i)].Question,
              "Q" + std::to_string(order[static_cast<std::size_t>(i)] + 1))
        << "position " << i;
  }
  EXPECT_EQ(sim.random.calls[draws].second, 4) << "the next draws are the first question's answers, as before";
}

// A restart of a large bank's game: from the pause panel, or Play again on the game-over
// panel (one life, so the first wrong answer ends the game).
struct RestartCase {
  const char* name;
  int lives;
  void (*reach)(LargeBankDeal&);
  const char* button;
};

const RestartCase kRestarts[] = {
    {"Restart on the pause panel", 3, [](LargeBankDeal& g) { g.sim.Click("PauseButton"); }, "PauseRestartButton"},
    {"Play again on the game-over panel", 1,
     [](LargeBankDeal& g) {
       g.PressWrong();
       g.sim.StepUntil([&] { return g.Shown("GameOverCanvas"); }, 3);
     },
     "RestartButton"},
};

TEST_F(LargeBankDeal, ARestartDealsOnTheWorkerWithTheLoadingGraphicUpAndTheSameDraws) {
  constexpr int kQuestions = kLargeBankForTests;
  SetBank("general", TextQuestions(kQuestions));
  for (const RestartCase& c : kRestarts) {
    SCOPED_TRACE(c.name);
    Load([&](Demo1Controller& game) { game.LivesCount = c.lives; });
    Category("General").ShuffleQuestions = true;
    StartGame();
    WaitUntilPressable();
    c.reach(*this);
    ASSERT_TRUE(Shown(c.button));

    sim.worker.holdJobs = true;
    const std::unique_ptr<Random> ahead = sim.random.Fork();
    ASSERT_NE(ahead, nullptr);
    std::vector<std::string> was;  // the old game's order, which the restart shuffles
    for (const Velmora& q : controller->Questions) was.push_back(q.Question.value_or(""));
    const std::size_t before = sim.random.calls.size();
    const int jobs = sim.worker.jobs;
    sim.Click(c.button);
    ASSERT_EQ(sim.worker.jobs, jobs + 1) << "the swaps, handed to the worker";
    ASSERT_EQ(sim.random.calls.size(), before + kQuestions) << "every draw made in the press frame";
    for (int i = 0; i < kQuestions; ++i) {
      ASSERT_EQ(sim.random.calls[before + static_cast<std::size_t>(i)], std::make_pair(i, kQuestions));
    }
    sim.Step(3);
    EXPECT_TRUE(controller->Questions.empty()) << "the questions are the worker's meanwhile";
    EXPECT_FALSE(Shown("GameCanvas")) << "so the old game is not left on screen";
    EXPECT_FALSE(Shown("PauseCanvas"));
    EXPECT_FALSE(Shown("GameOverCanvas"));
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_FALSE(Shown("CategoryGroup")) << "no category can be picked meanwhile";
    EXPECT_FALSE(controller->Playing && !controller->GameOver);
    sim.PressKey(Key::Back);
    EXPECT_FALSE(Shown("PauseCanvas")) << "the key does nothing while the game is dealt";
    ASSERT_TRUE(Shown("CategoryBackButton")) << "the loading screen of a new game, top bar and all";
    sim.Click("CategoryBackButton");
    EXPECT_FALSE(Shown("MenuCanvas")) << "nor does the loading screen's Back button";
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_EQ(sim.random.calls.size(), before + kQuestions) << "and nothing draws";

    sim.worker.holdJobs = false;
    sim.worker.RunHeld();
    sim.Step();
    ASSERT_FALSE(controller->GameOver);
    EXPECT_TRUE(Shown("GameCanvas"));
    EXPECT_FALSE(Shown("Loading"));
    const std::vector<int> order = InterleavedShuffle(kQuestions, *ahead);
    ASSERT_EQ(controller->Questions.size(), static_cast<std::size_t>(kQuestions));
    for (int i = 0; i < kQuestions; ++i) {
      ASSERT_EQ(controller->Questions[static_cast<std::size_t>(i)].Question,
                was[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])])
          << "position " << i;
    }
    EXPECT_EQ(controller->CurrentQuestion, 0);
    EXPECT_EQ(controller->AvailableLives, c.lives);
    WaitForOpenQuestion();
    EXPECT_EQ(Text("QuestionDisplay"), controller->Questions[0].Question.value()) << "the new game's first question";
  }
}

// The worker jobs of a second load of the same bank, after a game of it was given up.
int JobsOfASecondLoad(LargeBankDeal& game, int questions) {
  game.SetBank("general", TextQuestions(questions));
  game.Load();
  game.Category("General").ShuffleQuestions = true;
  game.StartGame();
  game.sim.Click("PauseButton");
  game.sim.Click("ForfeitButton");
  EXPECT_TRUE(game.Shown("MenuCanvas"));
  const int before = game.sim.worker.jobs;
  game.StartGame();
  EXPECT_EQ(game.controller->Questions.size(), static_cast<std::size_t>(questions));
  return game.sim.worker.jobs - before;
}

TEST_F(LargeBankDeal, TheNextLoadLetsTheWorkerFreeALargePreviousBank) {
  EXPECT_EQ(JobsOfASecondLoad(*this, kLargeBankForTests), 3) << "the decode, the deal, and freeing the previous bank";
}

TEST_F(LargeBankDeal, ASmallBankIsShuffledAndFreedInTheFrameAsBefore) {
  EXPECT_EQ(JobsOfASecondLoad(*this, 50), 1) << "the decode only";
}

}  // namespace
}  // namespace trivium::testing_game
