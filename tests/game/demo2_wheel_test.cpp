// The category wheel shows the roulette's pick: it spins from the press, eases to rest, and
// has the picked record under its pointer in the very frame the pick is shown, every time.
#include <cmath>

#include "demo2_fixture.h"
#include "variants/category_wheel.h"

namespace trivium::testing_game {
namespace {

class Wheel : public RandomGame {
 protected:
  CategoryWheel& TheWheel() { return *E("CategoryWheel").Get<CategoryWheel>(); }
  // The turn between two frames, the short way round.
  static float Step(float from, float to) { return std::abs(std::remainder(to - from, 360.0f)); }
};

TEST_F(Wheel, FiftySpinsEachEaseToRestOnThePickInTheFrameItIsShown) {
  Load(6);
  OpenCategories();
  CategoryWheel& wheel = TheWheel();
  EXPECT_EQ(wheel.SegmentAtPointer(), 0);  // the record the page names
  for (int spin = 1; spin <= 50; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    const int lastPick = controller->r;
    spin == 1 ? Spin() : sim.Click("@RandomCategory");
    ASSERT_TRUE(wheel.Spinning());
    std::vector<float> angles{wheel.Angle()};
    while (!Shown("PlayButton")) {
      sim.Step();
      angles.push_back(wheel.Angle());
      ASSERT_LT(angles.size(), 200u);
    }
    EXPECT_EQ(angles.size(), 6u * 4 * 6 + 1);  // 4 passes of 6 records, 0.1 s each
    // The frame of the pick: its record under the pointer, a record other than the last.
    EXPECT_NE(controller->r, lastPick);
    EXPECT_EQ(wheel.SegmentAtPointer(), controller->r);
    EXPECT_EQ(Text("CategoryName"), NameOf(controller->r));
    // It turned the whole time, fast at first and slowly at the end.
    const float first = Step(angles[0], angles[1]);
    const float last = Step(angles[angles.size() - 2], angles.back());
    EXPECT_GT(first, 10.0f);
    EXPECT_LT(last, 0.05f);
    for (std::size_t i = 1; i + 1 < angles.size(); ++i) ASSERT_GT(Step(angles[i - 1], angles[i]), 0.0f) << i;
    sim.Step();
    EXPECT_FALSE(wheel.Spinning());
    EXPECT_EQ(wheel.SegmentAtPointer(), controller->r);  // at rest where it landed
  }
  EXPECT_EQ(wheel.Unforeseen(), 0);
}

TEST_F(Wheel, APickTheWheelCouldNotForeseeIsUnderThePointerInTheNextFrame) {
  Load(6);
  OpenCategories();
  // What the wheel will foresee, and a pick other than that one.
  auto copy = sim.random.Fork();
  int foreseen = 0;
  do {
    foreseen = copy->Range(0, 6);
  } while (foreseen == controller->c);
  int other = (foreseen + 1) % 6;
  if (other == controller->c) other = (other + 1) % 6;
  Spin();
  sim.random.Queue({other});  // drawn by the roulette, unknown to the wheel's copy
  WaitForPick();
  ASSERT_EQ(controller->r, other);
  EXPECT_EQ(TheWheel().SegmentAtPointer(), foreseen);
  sim.Step();
  EXPECT_EQ(TheWheel().SegmentAtPointer(), other);
  EXPECT_EQ(TheWheel().Unforeseen(), 1);
}

TEST_F(Wheel, AtRestItPointsAtTheRecordThePageNames) {
  Load(6);
  OpenCategories();
  const int pick = SpinAndPick();
  sim.Step();
  ASSERT_NE(pick, 0);
  sim.PressKey(Key::Back);  // back to the menu, then the screen again: record 0 is named
  OpenCategories();
  sim.Step();
  EXPECT_EQ(Text("CategoryName"), NameOf(0));
  EXPECT_EQ(TheWheel().SegmentAtPointer(), 0);
}

// The roulette shows every record four times, 0.1 s apart, in the name and picture under
// the wheel: they reach the screen at each step while the wheel turns, then the pick.
TEST_F(Wheel, TheRoulettesNamesAndPicturesShowUnderTheWheelAtEveryStep) {
  constexpr int kRecords = 4;
  Load(kRecords);
  OpenCategories();
  Element& caption = E("PickCaption");
  const Picture* picture = E("CategoryDisplay").Get<Picture>();
  Spin();  // the first step runs in the press's frame
  for (int step = 0; step < 4 * kRecords; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int shown = step % kRecords;
    ASSERT_TRUE(caption.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(caption.Get<FadeGroup>()->alpha, 1);
    EXPECT_EQ(Text("CategoryName"), NameOf(shown));
    EXPECT_EQ(picture->picture, controller->GameCategories[static_cast<std::size_t>(shown)]->CategoryImage);
    EXPECT_TRUE(TheWheel().Spinning() || step == 0);
    sim.Step(6);
  }
  ASSERT_TRUE(Shown("PlayButton")) << "the pick follows the last step's wait";
  EXPECT_EQ(Text("CategoryName"), NameOf(controller->r));
  EXPECT_FLOAT_EQ(caption.Get<FadeGroup>()->alpha, 1);
}

}  // namespace
}  // namespace trivium::testing_game
