// The category roulette of the random-category game, to the frame: what it shows and when,
// where it lands, and what the player can do while it spins and after it has landed.
#include "demo2_fixture.h"

namespace trivium::testing_game {
namespace {

// Loads a chosen number of records, opens the category screen, and compares what it shows with the
// controller's state before, during and after a spin. The parameterised test records one spin
// frame by frame through Watch; other tests use SpinAndPick, or Spin followed by WaitForPick, and
// look at the state around the landing. The rule behind many of the checks is that a pick differs
// from the one before it, across retries, menu visits and whole games. A single record gets no
// roulette at all.
class Roulette : public RandomGame {};

// What the category screen showed, frame by frame, from the click that started a spin.
struct Frame {
  std::string name;
  SpritePtr picture;
  bool playShown;
  bool retryShown;
};

// Entry 0 is read as soon as Spin returns, and entry i after i further steps, so an index into the
// result is a frame number of the spin.
std::vector<Frame> Watch(RandomGame& t, int frames) {
  std::vector<Frame> seen;
  auto look = [&] {
    seen.push_back(
        {t.Text("CategoryName"), t.PictureOn("CategoryDisplay"), t.Shown("PlayButton"), t.Shown("RetryButton")});
  };
  t.Spin();
  look();
  for (int i = 1; i < frames; ++i) {
    t.sim.Step();
    look();
  }
  return seen;
}

// The fixture is already a gtest Test, so only the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class RouletteOf : public Roulette, public ::testing::WithParamInterface<int> {};

TEST_P(RouletteOf, ShowsEveryRecordInOrderFourTimesATenthApartThenLandsAfterFourTenthsPerRecord) {
  const int n = GetParam();
  Load(n);
  OpenCategories();
  const int pickFrame = 4 * n * kRouletteStep;
  // The landing is entry pickFrame, so pickFrame + 1 entries would reach it. The extra one means
  // the controller is read below a frame later, and its pick must still match what the landing
  // frame showed.
  const std::vector<Frame> seen = Watch(*this, pickFrame + 2);

  for (int frame = 0; frame < pickFrame; ++frame) {
    // With three records, the first kRouletteStep frames give record 0, the next two groups give 1
    // and 2, and frame 3 * kRouletteStep wraps round to 0.
    const int record = (frame / kRouletteStep) % n;
    SCOPED_TRACE("frame " + std::to_string(frame) + " of the spin");
    ASSERT_EQ(seen[static_cast<std::size_t>(frame)].name, NameOf(record));
    ASSERT_EQ(seen[static_cast<std::size_t>(frame)].picture, Record(record).CategoryImage);
    ASSERT_FALSE(seen[static_cast<std::size_t>(frame)].playShown);
    ASSERT_FALSE(seen[static_cast<std::size_t>(frame)].retryShown);
  }
  const Frame& landed = seen[static_cast<std::size_t>(pickFrame)];
  EXPECT_TRUE(landed.playShown);
  EXPECT_TRUE(landed.retryShown);
  EXPECT_EQ(landed.name, NameOf(controller->r));
  EXPECT_EQ(landed.picture, Record(controller->r).CategoryImage);
  EXPECT_FALSE(Shown("PickButton"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_TRUE(controller->Playing);
  // The first pick after the scene starts is never the first record.
  EXPECT_NE(controller->r, 0);
  EXPECT_EQ(controller->c, controller->r);
}

// Two is the smallest count that has a roulette.
INSTANTIATE_TEST_SUITE_P(Categories, RouletteOf, ::testing::Values(2, 3, 6),
                         [](const auto& instance) { return std::to_string(instance.param) + "Records"; });

TEST_F(Roulette, WhileItSpinsTheScreenTakesNoBackAndOffersNoButton) {
  Load(3);
  OpenCategories();
  Spin();
  EXPECT_TRUE(controller->Playing);
  EXPECT_FALSE(controller->CategoryShow);
  for (const char* button : {"PickButton", "PlayButton", "RetryButton"}) EXPECT_FALSE(Shown(button)) << button;

  sim.Step(5);
  sim.PressKey(Key::Back);
  controller->HideCategory();  // the screen's own back control does nothing either
  EXPECT_TRUE(Shown("CategoryCanvas"));
  EXPECT_FALSE(Shown("MenuCanvas"));
  EXPECT_FALSE(controller->isMenu);
  // Landing here shows that the ignored Back did not cancel the spin either.
  WaitForPick();  // and the roulette lands all the same
  EXPECT_TRUE(Shown("CategoryCanvas"));
}

TEST_F(Roulette, BackAfterThePickReturnsToTheMenuAndClearsPlaying) {
  Load(3);
  OpenCategories();
  SpinAndPick();
  sim.PressKey(Key::Back);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("CategoryCanvas"));
  EXPECT_TRUE(controller->isMenu);
  EXPECT_FALSE(controller->Playing);
  EXPECT_FALSE(controller->CategoryShow);
}

TEST_F(Roulette, ReopeningAfterAPickShowsTheFirstRecordAndHidesPlayUntilANewSpinLandsElsewhere) {
  Load(3);
  OpenCategories();
  const int first = SpinAndPick();
  sim.Click("CategoryBackButton");
  ASSERT_TRUE(controller->isMenu);

  OpenCategories();
  EXPECT_EQ(Text("CategoryName"), NameOf(0));
  EXPECT_EQ(PictureOn("CategoryDisplay"), Record(0).CategoryImage);
  EXPECT_TRUE(Shown("PickButton"));
  EXPECT_FALSE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("RetryButton"));
  EXPECT_FALSE(controller->Playing);
  EXPECT_EQ(controller->r, first);  // the old pick stands until a new roulette ends

  // The comparison with the earlier pick outlives the visit to the menu, although the page named
  // record 0 in between.
  EXPECT_NE(SpinAndPick(), first);
}

TEST_F(Roulette, RetryHidesPlayAndRetryAndSpinsAgainFromTheFirstRecord) {
  Load(3);
  OpenCategories();
  SpinAndPick();
  sim.Click("RetryButton");
  EXPECT_FALSE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("RetryButton"));
  EXPECT_EQ(Text("CategoryName"), NameOf(0));
  EXPECT_EQ(controller->a, 1);
  EXPECT_EQ(controller->b, 0);
  EXPECT_FALSE(controller->CategoryShow);
}

TEST_F(Roulette, APickEqualToThePreviousOneIsDrawnAgainFromTheWholeRange) {
  Load(3);
  OpenCategories();
  Spin();
  // Stops one frame short of the landing, so the single step below makes the draw and nothing
  // earlier can use up the queued numbers.
  sim.Step(4 * 3 * kRouletteStep - 1);
  const std::size_t before = sim.random.calls.size();
  sim.random.Queue({0, 0, 2});  // c is 0 when the scene starts
  sim.Step();
  ASSERT_TRUE(Shown("PlayButton"));
  EXPECT_EQ(controller->r, 2);
  EXPECT_EQ(controller->c, 2);
  // Only calls made after the mark count. The two queued zeros are turned down and the 2 is kept,
  // which makes three draws, each over 0 to 3 and not over a range narrowed to leave out the
  // previous pick.
  const std::vector<std::pair<int, int>> draws(sim.random.calls.begin() + static_cast<long>(before),
                                               sim.random.calls.end());
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 3}, {0, 3}, {0, 3}}));
}

TEST_F(Roulette, TwoRecordsAlternateFromTheSecondOnAcrossRetriesVisitsAndGames) {
  // One question per bank, so a single answer is enough to finish the game further down.
  SetAllBanks(TextQuestions(1));
  Load(2);
  OpenCategories();
  std::vector<int> picks{SpinAndPick()};
  sim.Click("RetryButton");
  WaitForPick();
  picks.push_back(controller->r);

  // A visit of the menu in between.
  sim.PressKey(Key::Back);
  OpenCategories();
  picks.push_back(SpinAndPick());

  // A whole game in between.
  sim.Click("@PlayGame");
  WaitForOpenQuestion();
  // The countdown starts before the last button has finished growing, so an open question alone is
  // not enough for a press to land.
  WaitUntilPressable();
  Press(Right());
  WaitForOffer();
  sim.Click("@Continue");
  ASSERT_TRUE(Shown("GameOverCanvas"));
  sim.Click("@MainMenu");
  OpenCategories();
  picks.push_back(SpinAndPick());

  // With two records, a pick that must differ from the last can only be the other one, so the
  // sequence is fixed whatever the random numbers are.
  EXPECT_EQ(picks, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(Roulette, EveryPickDiffersFromTheOneBeforeAmongThreeRecords) {
  Load(3);
  OpenCategories();
  int previous = SpinAndPick();
  std::set<int> landed{previous};
  for (int spin = 0; spin < 30; ++spin) {
    sim.Click("RetryButton");
    WaitForPick();
    ASSERT_NE(controller->r, previous) << "spin " << spin;
    // Only the pick directly before is ruled out, so the comparison moves on with each spin and
    // older picks may return.
    previous = controller->r;
    landed.insert(previous);
  }
  EXPECT_EQ(landed.size(), 3u);  // and it does land on each of them
}

TEST_F(Roulette, OneRecordIsPlayedDirectlyWithoutARoulette) {
  SetAllBanks(TextQuestions(2));
  Load(1);
  OpenCategories();
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("PickButton"));
  EXPECT_FALSE(Shown("RetryButton"));
  EXPECT_EQ(controller->r, 0);
  EXPECT_EQ(Text("CategoryName"), NameOf(0));

  sim.Click("@PlayGame");
  WaitForOpenQuestion();
  EXPECT_EQ(Text("CurrentCategoryText"), NameOf(0));
  EXPECT_FALSE(Shown("PickButton"));
  EXPECT_FALSE(Shown("RetryButton"));
}

TEST_F(Roulette, ARouletteCalledWithOneRecordLeavesTheScreenAsItIs) {
  Load(1);
  OpenCategories();
  // Drawing until the pick differs from the previous one could never end with a single record, so
  // the call has to be turned down before it draws.
  controller->RandomCategory();  // no control offers it; a stray call must not hang the game
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_TRUE(sim.log.Contains("the category roulette needs at least two categories"));
}

TEST_F(Roulette, ShowRetryAdPanelSpinsLikeTheRouletteAndShowsNoAdvert) {
  Load(3);
  OpenCategories();
  SpinAndPick();
  const int first = controller->r;
  controller->ShowRetryAdPanel();
  EXPECT_FALSE(Shown("RetryAdPanel"));
  EXPECT_FALSE(Shown("PlayButton"));
  EXPECT_EQ(Text("CategoryName"), NameOf(0));
  WaitForPick();
  EXPECT_NE(controller->r, first);
}

}  // namespace
}  // namespace trivium::testing_game
