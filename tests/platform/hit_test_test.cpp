// Presses reach a button only as a finger would: through the topmost raycast target under
// the point, honouring what is shown, the fade groups above it and a zero scale.
#include <gtest/gtest.h>

#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using sim::SimHost;

// A box from the parent's top-left corner, y down, as scene files write it.
void Box(Element& e, float x, float y, float w, float h) {
  e.layout = RectLayout{{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}};
}

Button& AddButton(Element& parent, const std::string& name, float x, float y, float w, float h) {
  Element& e = parent.AddChild(name);
  Box(e, x, y, w, h);
  e.Add<Picture>();
  return e.Add<Button>();
}

// Canvas (full screen, no picture) > Group (full screen) > Target: a button around (540, 960).
struct Board {
  SimHost sim;
  Scene* scene = nullptr;
  Element* canvas = nullptr;
  Element* group = nullptr;
  Button* target = nullptr;

  Board() {
    auto owned = std::make_unique<Scene>(sim.GetHost());
    canvas = &owned->Root().AddChild("Canvas");
    group = &canvas->AddChild("Group");
    target = &AddButton(*group, "Target", 440, 900, 200, 120);
    scene = &sim.Adopt(std::move(owned));
  }
  Element& TargetElement() { return target->GetElement(); }
  std::string HitName(float x = 540, float y = 960) {
    Button* hit = scene->HitTest(x, y);
    return hit ? hit->GetElement().Name() : "nothing";
  }
};

TEST(HitTest, thePressGoesToTheTopmostTargetAndOnlyAsAFingerCouldReachIt) {
  struct Case {
    const char* what;
    std::function<void(Board&)> arrange;
    std::string hit;
  };
  const Case cases[] = {
      {"a plain button", [](Board&) {}, "Target"},
      {"a later sibling button over it", [](Board& b) { AddButton(*b.group, "Over", 500, 940, 100, 100); }, "Over"},
      {"a later button elsewhere", [](Board& b) { AddButton(*b.group, "Other", 0, 0, 100, 100); }, "Target"},
      {"a button in a later branch of the tree", [](Board& b) { AddButton(*b.canvas, "Late", 440, 900, 200, 120); },
       "Late"},
      {"a child button over its parent button", [](Board& b) { AddButton(b.TargetElement(), "Inner", 0, 0, 200, 120); },
       "Inner"},
      {"a panel picture over it blocks it",
       [](Board& b) {
         Element& panel = b.canvas->AddChild("Panel");
         panel.Add<Picture>();
       },
       "nothing"},
      {"a panel picture that is no raycast target lets it through",
       [](Board& b) { b.canvas->AddChild("Panel").Add<Picture>().raycastTarget = false; }, "Target"},
      {"a label over it is no target by default", [](Board& b) { b.canvas->AddChild("Caption").Add<Label>(); },
       "Target"},
      {"a label that is a raycast target blocks it",
       [](Board& b) { b.canvas->AddChild("Caption").Add<Label>().raycastTarget = true; }, "nothing"},
      {"a text field over it blocks it", [](Board& b) { b.canvas->AddChild("Field").Add<TextInput>(); }, "nothing"},
      {"its own icon child leads to it",
       [](Board& b) {
         Element& icon = b.TargetElement().AddChild("Icon");
         icon.Add<Picture>();
       },
       "Target"},
      {"a hidden panel over it does not block it",
       [](Board& b) {
         Element& panel = b.canvas->AddChild("Panel");
         panel.Add<Picture>();
         panel.SetActive(false);
       },
       "Target"},
      {"its parent is inactive", [](Board& b) { b.group->SetActive(false); }, "nothing"},
      {"it is inactive", [](Board& b) { b.TargetElement().SetActive(false); }, "nothing"},
      {"it is not interactable", [](Board& b) { b.target->interactable = false; }, "nothing"},
      {"a fade group above it takes no input", [](Board& b) { b.group->Add<FadeGroup>().interactable = false; },
       "nothing"},
      {"a fade group on it takes no input", [](Board& b) { b.TargetElement().Add<FadeGroup>().interactable = false; },
       "nothing"},
      {"a fade group above it lets touches through", [](Board& b) { b.group->Add<FadeGroup>().blocksRaycasts = false; },
       "nothing"},
      {"a transparent fade group still blocks and takes input", [](Board& b) { b.group->Add<FadeGroup>().alpha = 0; },
       "Target"},
      {"a panel over it under a fade group that lets touches through",
       [](Board& b) {
         Element& overlay = b.canvas->AddChild("Overlay");
         overlay.Add<FadeGroup>().blocksRaycasts = false;
         overlay.Add<Picture>();
       },
       "Target"},
      {"it is at zero width",
       [](Board& b) {
         b.TargetElement().scale = Vec3{0, 1, 1};
       },
       "nothing"},
      {"its parent is at zero height",
       [](Board& b) {
         b.group->scale = Vec3{1, 0, 1};
       },
       "nothing"},
      {"it is on an offscreen canvas", [](Board& b) { b.canvas->SetOffscreen(true); }, "nothing"},
      {"a button over it on an offscreen canvas",
       [](Board& b) {
         Element& copy = b.scene->Root().AddChild("ScreenshotCanvas");
         copy.SetOffscreen(true);
         AddButton(copy, "Copy", 440, 900, 200, 120);
       },
       "Target"},
      {"a disabled button over it still blocks it",
       [](Board& b) { AddButton(*b.group, "Over", 440, 900, 200, 120).interactable = false; }, "nothing"},
      {"a button being destroyed", [](Board& b) { b.scene->Destroy(b.TargetElement()); }, "nothing"},
  };
  for (const Case& c : cases) {
    Board board;
    c.arrange(board);
    EXPECT_EQ(board.HitName(), c.hit) << c.what;
  }
}

TEST(HitTest, aPressLandsOnlyInsideTheButtonsScaledRectangle) {
  Board board;
  // Scaled to half about its pivot, the top-left corner (440, 900): 440..540 by 900..960.
  board.TargetElement().scale = Vec3{0.5f, 0.5f, 1};
  EXPECT_EQ(board.HitName(445, 905), "Target");
  EXPECT_EQ(board.HitName(535, 955), "Target");
  EXPECT_EQ(board.HitName(545, 930), "nothing");
  EXPECT_EQ(board.HitName(500, 965), "nothing");
  // Scaled about the centre of the parent it sits in (540, 960), by the parent's scale.
  board.TargetElement().scale = Vec3{1, 1, 1};
  board.group->scale = Vec3{0.5f, 0.5f, 1};  // the target becomes 490..590 by 930..990
  EXPECT_EQ(board.HitName(495, 935), "Target");
  EXPECT_EQ(board.HitName(585, 985), "Target");
  EXPECT_EQ(board.HitName(485, 960), "nothing");
  EXPECT_EQ(board.HitName(540, 995), "nothing");
}

TEST(HitTest, aClickIsAPressAndAReleaseOverTheSameButton) {
  Board board;
  Button& other = AddButton(*board.group, "Other", 0, 0, 200, 200);
  int targetClicks = 0, otherClicks = 0;
  board.target->AddListener([&] { ++targetClicks; });
  other.AddListener([&] { ++otherClicks; });
  using Type = PointerEvent::Type;

  board.sim.Queue(FrameInput{{{Type::Down, 540, 960}}, {}, ""});
  board.sim.Step();
  EXPECT_TRUE(board.target->pressed) << "held down";
  EXPECT_EQ(targetClicks, 0) << "not before the release";
  board.sim.Queue(FrameInput{{{Type::Up, 545, 965}}, {}, ""});
  board.sim.Step();
  EXPECT_FALSE(board.target->pressed);
  EXPECT_EQ(targetClicks, 1);

  // Pressed on one, released on another: neither is clicked.
  board.sim.Queue(FrameInput{{{Type::Down, 540, 960}, {Type::Up, 100, 100}}, {}, ""});
  board.sim.Step();
  EXPECT_EQ(targetClicks, 1);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_FALSE(board.target->pressed);

  // Hidden between the press and the release: no click.
  board.sim.Queue(FrameInput{{{Type::Down, 540, 960}}, {}, ""});
  board.sim.Step();
  board.TargetElement().SetActive(false);
  board.sim.Queue(FrameInput{{{Type::Up, 540, 960}}, {}, ""});
  board.sim.Step();
  EXPECT_EQ(targetClicks, 1);

  board.TargetElement().SetActive(true);
  board.sim.Click("Target");
  EXPECT_EQ(targetClicks, 2);
}

TEST(HitTest, aKeyPressesTheButtonItNamesOnlyWhenAFingerCouldPressIt) {
  Board board;
  int clicks = 0;
  board.target->AddListener([&] { ++clicks; });
  board.scene->keyBindings.push_back({Key::Enter, "Target"});
  board.sim.PressKey(Key::Enter);
  EXPECT_EQ(clicks, 1);

  board.canvas->AddChild("Panel").Add<Picture>();  // covers it
  board.sim.PressKey(Key::Enter);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace trivium
