// The decorative components on small scenes of their own: the pulsing animator, the random
// caption and the header pinned to the top of its parent.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/scene/element.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "menus/category_canvas_setter.h"
#include "menus/register.h"
#include "menus/ui_animator.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

// Builds very small scenes from JSON text, runs them in a simulated host and checks what the
// components do to their elements. This registry adds the menu components to the engine's own
// kinds, so that the scene text can name either. Decor owns the host and loads the text, and the
// fixtures derived from it wrap one scene each for the pulse, the caption and the header. A test
// loads its scene before it looks elements up, since lookups go to the current scene. The pulse
// and the header need frames to be stepped, whereas a caption changes as soon as its element is
// shown.
ComponentRegistry MenuKinds() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterMenuComponents(registry);
  return registry;
}

// GoogleTest constructs a new fixture for each test, so the tweens, the log and the recorded
// random calls start afresh with the host.
class Decor : public ::testing::Test {
 protected:
  // Takes the JSON of one or more elements, separated by commas, and puts them into the scene's
  // element list.
  Scene& Load(const std::string& elements) {
    return sim.LoadSceneText(R"({"elements": [)" + elements + "]}", MenuKinds());
  }
  // A missing element is reported as a failure, but the test goes on with the root so that the
  // returned reference is valid. Later failures in the same test may then be about the root.
  Element& E(const std::string& target) {
    Element* e = sim.CurrentScene().Find(target);
    EXPECT_NE(e, nullptr) << target;
    return e ? *e : sim.CurrentScene().Root();
  }
  sim::SimHost sim;
};

// ---- UIAnimator ---------------------------------------------------------------------

// A pulsing element inside a panel, so that hiding either one can be tried.
std::string PulseScene(const std::string& animator) {
  // The animator's JSON goes in unchanged as the only component of Pulse.
  return R"({"name": "Panel", "box": [0, 0, 400, 400], "children": [
             {"name": "Pulse", "box": [100, 100, 200, 200], "components": [)" +
         animator + "]}]}";
}

::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
  // Eased scales are float sums and products, so each axis may be off by a hundred-thousandth.
  const auto close = [](float a, float b) { return std::abs(a - b) < 1e-5f; };
  if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.z, expected.z)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "scale (" << actual.x << ", " << actual.y << ", " << actual.z
                                       << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

// Gives no values, so the component's defaults apply: from scale 1 to 0.8 and back, one second
// each way.
constexpr const char* kDefaultAnimator = R"({"type": "UIAnimator"})";

class Pulse : public Decor {
 protected:
  float ScaleX() { return E("Pulse").scale.x; }
  Vec3 Scale() { return E("Pulse").scale; }
  // One frame, failing when more than one scale tween of the pulse runs at once.
  void StepWithOnePulse(int frames) {
    for (int i = 0; i < frames; ++i) {
      sim.Step();
      // Two tweens on one scale would overwrite each other, and the end value alone might hide it,
      // so the count is checked after each frame. A failure leaves this helper only, not the
      // calling test.
      ASSERT_LE(sim.tweens.ActiveCount(), 1u) << "two pulses at frame " << sim.Frame();
    }
  }
};

TEST_F(Pulse, ShrinksToTheMinimumInOneSecondAndGrowsBackInTheNext) {
  Load(PulseScene(kDefaultAnimator));
  const Vec3 small{0.8f, 0.8f, 0.8f};
  const Vec3 large{1, 1, 1};
  EXPECT_TRUE(Near(Scale(), large));
  StepWithOnePulse(30);
  // OutQuad at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, and 1 - 0.2 * 0.75 = 0.85.
  EXPECT_NEAR(ScaleX(), 0.85f, 1e-4) << "OutQuad at half time";
  StepWithOnePulse(29);
  // At frame 59 of 60 the scale is still just above the minimum, so the end falls exactly on frame
  // 60.
  EXPECT_GT(ScaleX(), 0.8f);
  StepWithOnePulse(1);
  EXPECT_TRUE(Near(Scale(), small));
  StepWithOnePulse(60);
  EXPECT_TRUE(Near(Scale(), large));
  // With no pause between pulses: the next shrink has begun in the same frame.
  StepWithOnePulse(1);
  EXPECT_LT(ScaleX(), 1);
  StepWithOnePulse(59);
  EXPECT_TRUE(Near(Scale(), small));
  // The shrink has just ended and the growth is already registered; there is no frame without a
  // tween.
  EXPECT_EQ(sim.tweens.ActiveCount(), 1u);
}

// A quarter of a second is 15 frames. Each axis runs between its own ends: x from 1.2 to 0.5, y
// from 1.1 to 0.6, while z stays at 1.
TEST_F(Pulse, FollowsTheValuesOfTheScene) {
  Load(PulseScene(R"({"type": "UIAnimator", "MinimumScale": [0.5, 0.6, 1], "MaximumScale": [1.2, 1.1, 1],
                      "DurationInSecs": 0.25})"));
  StepWithOnePulse(15);
  EXPECT_TRUE(Near(Scale(), Vec3{0.5f, 0.6f, 1}));
  StepWithOnePulse(15);
  EXPECT_TRUE(Near(Scale(), Vec3{1.2f, 1.1f, 1}));
}

struct HideCase {
  const char* name;
  const char* hidden;  // the element hidden: the animator's own, or its parent
};

class HiddenPulse : public Pulse, public ::testing::WithParamInterface<HideCase> {};

// Hiding the parent must work like hiding the element itself, although the element's own active
// flag does not change. In both cases the tween is dropped and the scale is reset at once, before
// another frame runs.
TEST_P(HiddenPulse, RestsAtScaleOneWhileHiddenAndResumesWithASinglePulse) {
  Load(PulseScene(kDefaultAnimator));
  StepWithOnePulse(30);  // in the middle of the shrink
  ASSERT_LT(ScaleX(), 1);
  E(GetParam().hidden).SetActive(false);
  EXPECT_TRUE(Near(Scale(), Vec3{1, 1, 1}));
  EXPECT_EQ(sim.tweens.ActiveCount(), 0u);
  // Five seconds is longer than two full cycles, so a pulse left over from before would show
  // itself.
  for (int i = 0; i < 300; ++i) {
    sim.Step();
    // Compared exactly, without a tolerance, because nothing may write the scale while the element
    // is hidden.
    ASSERT_EQ(Scale(), (Vec3{1, 1, 1})) << "moved while hidden, frame " << sim.Frame();
  }

  E(GetParam().hidden).SetActive(true);
  // Shown between frames: the new pulse counts from the last frame's time, from scale 1.
  for (int pulse = 0; pulse < 3; ++pulse) {
    // Three full cycles of 120 frames: a second pulse or a start out of step would shift the
    // turning points away from frames 60 and 120.
    StepWithOnePulse(59);
    EXPECT_GT(ScaleX(), 0.8f);
    StepWithOnePulse(1);
    EXPECT_FLOAT_EQ(ScaleX(), 0.8f) << "pulse " << pulse;
    StepWithOnePulse(60);
    EXPECT_FLOAT_EQ(ScaleX(), 1) << "pulse " << pulse;
  }
}

INSTANTIATE_TEST_SUITE_P(Hidden, HiddenPulse,
                         ::testing::Values(HideCase{"ItsOwnElement", "Pulse"}, HideCase{"ItsParent", "Panel"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// No frame passes between hiding and showing, so the old pulse has to be stopped by the hiding
// itself. If one survived each round, up to six would run together.
TEST_F(Pulse, HiddenAndShownQuicklyStillRunsOnePulse) {
  Load(PulseScene(kDefaultAnimator));
  for (int i = 0; i < 5; ++i) {
    StepWithOnePulse(7);
    E("Pulse").SetActive(false);
    E("Pulse").SetActive(true);
  }
  // The minimum comes a full second after the last showing; the 35 frames stepped before it do not
  // count.
  StepWithOnePulse(60);
  EXPECT_FLOAT_EQ(ScaleX(), 0.8f);
}

// A pulse between equal ends changes nothing visible, but it must still take its full time and
// start the next one.
TEST_F(Pulse, WithEqualEndsKeepsItsScaleAndStillPulses) {
  Load(PulseScene(R"({"type": "UIAnimator", "MinimumScale": [1, 1, 1], "MaximumScale": [1, 1, 1]})"));
  for (int i = 0; i < 600; ++i) {
    sim.Step();
    ASSERT_EQ(Scale(), (Vec3{1, 1, 1})) << "frame " << sim.Frame();
  }
  // A lone tween would have ended after a second: a new pulse keeps starting.
  EXPECT_EQ(sim.tweens.ActiveCount(), 1u);
  // And a scale put on it from outside is taken back by the running pulse.
  E("Pulse").scale = Vec3{0.5f, 0.5f, 0.5f};
  // Two seconds cover a whole shrink and growth, so the running pulse has written the scale again
  // by then.
  StepWithOnePulse(120);
  EXPECT_TRUE(Near(Scale(), Vec3{1, 1, 1}));
}

TEST_F(Pulse, DestroyedMidPulseLeavesNothingRunning) {
  Load(PulseScene(kDefaultAnimator));
  StepWithOnePulse(45);
  // Frame 45 is in the middle of the shrink. Destroying the panel takes the child with it, and the
  // tween must neither go on writing to the element nor start a successor.
  sim.CurrentScene().Destroy(E("Panel"));
  sim.Step(200);
  EXPECT_EQ(sim.tweens.ActiveCount(), 0u);
}

// ---- RandomText ---------------------------------------------------------------------

class Caption : public Decor {
 protected:
  // The strings are a JSON array, inserted as it is. The label starts with "Before", so a caption
  // that was never set can be told from one that was drawn.
  void LoadCaptions(const std::string& strings) {
    Load(R"({"name": "Caption", "components": [{"type": "Label", "text": "Before"},
             {"type": "RandomText", "RandomStrings": )" +
         strings + "}]}");
  }
  std::string Shown() { return E("Caption").Get<Label>()->text; }
  // The captions seen over many showings.
  std::set<std::string> ShowMany(int times) {
    // Loading the scene already shows one caption, so it is counted before the first hiding.
    std::set<std::string> seen{Shown()};
    for (int i = 0; i < times; ++i) {
      E("Caption").SetActive(false);
      // Showing the element makes the component draw again at once; no frame has to be stepped.
      E("Caption").SetActive(true);
      seen.insert(Shown());
    }
    return seen;
  }
};

TEST_F(Caption, OfThreeShowsTheFirstTwoButNeverTheLast) {
  LoadCaptions(R"(["A", "B", "C"])");
  EXPECT_EQ(ShowMany(200), (std::set<std::string>{"A", "B"}));
  // Each showing draws from 0 up to count - 1, the upper bound excluded.
  ASSERT_FALSE(sim.random.calls.empty());
  // Each recorded call holds the two bounds of the draw: three captions give 0 and 2, so only the
  // indexes 0 and 1 can come up.
  for (const auto& call : sim.random.calls) EXPECT_EQ(call, (std::pair<int, int>{0, 2}));
}

TEST_F(Caption, ShowsTheDrawnCaptionEachTimeItIsShown) {
  LoadCaptions(R"(["A", "B", "C"])");
  // Queued after loading, because the load has already used a draw for the first showing. The next
  // two showings then take 1 and 0, which are "B" and "A".
  sim.random.Queue({1, 0, 1});
  E("Caption").SetActive(false);
  E("Caption").SetActive(true);
  EXPECT_EQ(Shown(), "B");
  E("Caption").SetActive(false);
  E("Caption").SetActive(true);
  EXPECT_EQ(Shown(), "A");
}

// A JSON list of captions and the exact set of texts that may appear, so an unexpected caption
// fails as well as a missing one.
struct CaptionCase {
  const char* name;
  const char* strings;
  std::set<std::string> seen;
};

class Captions : public Caption, public ::testing::WithParamInterface<CaptionCase> {};

// Two captions give the bounds 0 and 1, which leaves index 0 alone. A single caption is still
// shown, and an empty list leaves the label's own text in place.
TEST_P(Captions, ShowOnlyWhatTheDrawCanReach) {
  LoadCaptions(GetParam().strings);
  EXPECT_EQ(ShowMany(50), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Lists, Captions,
                         ::testing::Values(CaptionCase{"TwoAlwaysShowTheFirst", R"(["A", "B"])", {"A"}},
                                           CaptionCase{"OneShowsIt", R"(["A"])", {"A"}},
                                           CaptionCase{"NoneLeavesTheLabel", "[]", {"Before"}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// An empty list has to be caught before the draw, not after it: no call is recorded over the load
// and three more showings.
TEST_F(Caption, WithNoCaptionsDrawsNothing) {
  LoadCaptions("[]");
  ShowMany(3);
  EXPECT_TRUE(sim.random.calls.empty());
}

// The element is shown twice, by the load and by the switch below, yet the warning must appear
// once. It is found by the element's path, so other log lines do not count.
TEST_F(Caption, WithoutALabelSaysSoOnceAndOtherwiseDoesNothing) {
  Load(R"({"name": "Caption", "components": [{"type": "RandomText", "RandomStrings": ["A", "B"]}]})");
  E("Caption").SetActive(false);
  E("Caption").SetActive(true);
  int warnings = 0;
  for (const auto& line : sim.log.Lines()) {
    if (line.message.find("RandomText on /Caption") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

// ---- CategoryCanvasSetter -----------------------------------------------------------

class TopPin : public Decor {
 protected:
  // The header starts with a box of its own, well away from the top, so the checks can only pass
  // if the component replaces it. Bar hangs inside it to show where its children end up.
  void LoadPinned() {
    Load(R"({"name": "Screen", "box": [100, 300, 600, 800], "children": [
              {"name": "Header", "box": [40, 500, 120, 90], "components": [{"type": "CategoryCanvasSetter"}],
               "children": [{"name": "Bar", "box": [0, 0, 600, 200]}]}]})");
  }
  ScreenRect Rect(const std::string& target) { return E(target).WorldRect(); }
};

// Layout y points up, so anchors from (0, 1) to (1, 1) span the parent's top edge. With a zero
// sizeDelta the width is the parent's 600 and the height 0.
TEST_F(TopPin, PinsTheElementToItsParentsTopEdgeAtFullWidthAndNoHeight) {
  LoadPinned();
  const RectLayout& l = E("Header").layout;
  EXPECT_EQ(l.anchorMin, (Vec2{0, 1}));
  EXPECT_EQ(l.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(l.pivot, (Vec2{0.5f, 1}));
  EXPECT_EQ(l.anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(l.sizeDelta, (Vec2{0, 0}));
  const ScreenRect r = Rect("Header");
  EXPECT_FLOAT_EQ(r.x, 100);
  // World y runs downwards from the top of the screen, so the parent's top edge is its box's own y
  // of 300.
  EXPECT_FLOAT_EQ(r.y, 300);
  EXPECT_FLOAT_EQ(r.w, 600);
  EXPECT_FLOAT_EQ(r.h, 0);
  // What hangs below it starts at the parent's top edge.
  EXPECT_FLOAT_EQ(Rect("Bar").y, 300);
}

struct Resize {
  const char* name;
  float x, y, w, h;  // the parent's new box
};

class ResizedParent : public TopPin, public ::testing::WithParamInterface<Resize> {};

TEST_P(ResizedParent, KeepsTheElementAtTheTopEdgeAndFullWidth) {
  LoadPinned();
  // Lets the header settle against the old box first, so that the test is about following a
  // change.
  sim.Step();
  const Resize& p = GetParam();
  RectLayout& parent = E("Screen").layout;
  // The box's y counts downwards and the anchored position upwards, hence the minus: a box at y 40
  // is placed at -40.
  parent.anchoredPosition = {p.x, -p.y};
  parent.sizeDelta = {p.w, p.h};
  sim.Step();
  const ScreenRect r = Rect("Header");
  EXPECT_FLOAT_EQ(r.x, p.x);
  EXPECT_FLOAT_EQ(r.y, p.y);
  EXPECT_FLOAT_EQ(r.w, p.w);
  EXPECT_FLOAT_EQ(r.h, 0);
}

INSTANTIATE_TEST_SUITE_P(Parents, ResizedParent,
                         ::testing::Values(Resize{"Taller", 100, 300, 600, 1500}, Resize{"Wider", 0, 300, 1080, 800},
                                           Resize{"Moved", 20, 40, 600, 800}, Resize{"Smaller", 200, 500, 240, 100}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(TopPin, LeavesAnElementWithoutALayoutRectangleAlone) {
  Load(R"({"name": "Loose"})");
  Element& loose = E("Loose");
  loose.hasLayout = false;
  // An unusual pivot that the pinning would overwrite with (0.5, 1), so any write to the layout
  // would be noticed.
  loose.layout.pivot = {0.25f, 0.75f};
  // A copy, not a reference; otherwise the layout would be compared with itself.
  const RectLayout before = loose.layout;
  loose.Add<CategoryCanvasSetter>();  // awakes at once in a running scene
  EXPECT_EQ(loose.layout, before);
}

}  // namespace
}  // namespace trivium
