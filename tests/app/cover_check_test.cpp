// The check itself, on the list game's home page: an element planted where each case puts
// it is found lying over the title in the menu's top bar (a view of the game) or is not.
#include <gtest/gtest.h>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "cover_check.h"
#include "game/list_game_fixture.h"

namespace trivium {
namespace {

using cover::CoverCheck;

// A plain picture, as an addition draws one.
Element& Plant(Element& parent, const std::string& name, RectLayout layout, float alpha = 1) {
  Element& e = parent.AddChild(name);
  e.layout = layout;
  e.Add<Picture>().color = Color{0.9f, 0.2f, 0.2f, alpha};
  return e;
}

// The box of `target` measured from `parent`'s top-left corner.
RectLayout Over(const Element& target, const Element& parent) {
  const ScreenRect t = target.WorldRect(), p = parent.WorldRect();
  return BoxLayout(t.x - p.x, t.y - p.y, t.w, t.h);
}

class CoverCheckTest : public testing_game::ListGame {
 public:
  void SetUp() override {
    Load();
    sim.Step(30);  // the home page's fade is over
    title = &E("TopBarText");
  }
  // The covers of the title found in the frames since the check began.
  std::vector<std::string> AdditionsOverTheTitle(const CoverCheck& check) {
    std::vector<std::string> out;
    for (const auto& c : check.Covers()) {
      if (c.view == "/MenuCanvas/MenuTopBar/TopBarText (Label)") out.push_back(c.addition);
    }
    return out;
  }
  Element* title = nullptr;
};

TEST_F(CoverCheckTest, AnAdditionDrawnAboveAViewIsFoundAndOneDrawnBeneathItIsNot) {
  Scene& scene = sim.CurrentScene();
  Plant(scene.Root(), "Above", Over(*title, scene.Root()));
  // The home page is drawn before the menu's top bar: this lies beneath the title.
  Plant(E("Homepage"), "Beneath", Over(*title, E("Homepage")));
  CoverCheck check(sim);
  sim.Step(2);
  EXPECT_EQ(AdditionsOverTheTitle(check), std::vector<std::string>{"/Above (Picture)"}) << check.Report();
  EXPECT_EQ(check.framesChecked, 2);
  EXPECT_TRUE(check.viewsSeen.count("/MenuCanvas/MenuTopBar/TopBarText"));
}

TEST_F(CoverCheckTest, WhatIsPlacedOnAViewLiesOverItsSurfaceButNotOverItsNeighbours) {
  Element& profile = E("ProfileButton");
  // A badge on the button, inside it: part of the button.
  const ScreenRect b = profile.WorldRect();
  Plant(profile, "Badge", BoxLayout(b.w / 4, b.h / 4, b.w / 2, b.h / 2));
  // Hanging out of the button over the title beside it: an addition over the title.
  Plant(profile, "Flag", Over(*title, profile));
  CoverCheck check(sim);
  sim.Step();
  EXPECT_EQ(AdditionsOverTheTitle(check),
            std::vector<std::string>{"/MenuCanvas/MenuTopBar/ProfileButton/Flag (Picture)"})
      << check.Report();
  for (const auto& c : check.Covers()) EXPECT_EQ(c.addition.find("Badge"), std::string::npos) << check.Report();
}

// A full-screen page of an addition, with a line of its own over the title, and a button at
// the foot of the screen that opens it.
struct Page {
  Element* page;
  Element* opener;
};
Page PlantPage(Scene& scene, const Element& title, float dim) {
  Element& page = Plant(scene.Root(), "Page", RectLayout{}, dim);  // fills the screen
  Element& line = page.AddChild("Line");
  line.layout = Over(title, scene.Root());
  line.Add<Label>().text = "A page of its own";
  page.SetActive(false);
  Element& opener = Plant(scene.Root(), "Opener", BoxLayout(440, 1880, 200, 40));
  opener.Add<Button>().AddListener([&page] { page.SetActive(true); });
  return {&page, &opener};
}

TEST_F(CoverCheckTest, APageThePlayerOpensTakesTheScreenWhileItIsUp) {
  Page page = PlantPage(sim.CurrentScene(), *title, 0.6f);
  CoverCheck check(sim);
  sim.Click("/Opener");
  sim.Step(3);
  EXPECT_TRUE(page.page->ActiveSelf());
  EXPECT_EQ(check.framesUnderAPage, 4);
  EXPECT_TRUE(AdditionsOverTheTitle(check).empty()) << check.Report();
}

struct PageCase {
  const char* name;
  float dim;
  bool byThePlayer;
};

class PagesThatDoNotTakeTheScreen : public CoverCheckTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagesThatDoNotTakeTheScreen, LieOverTheViewsBeneath) {
  Page page = PlantPage(sim.CurrentScene(), *title, GetParam().dim);
  CoverCheck check(sim);
  if (GetParam().byThePlayer) {
    sim.Click("/Opener");
  } else {
    page.page->SetActive(true);
    sim.Step();
  }
  sim.Step();
  EXPECT_EQ(check.framesUnderAPage, 0);
  const std::vector<std::string> over = AdditionsOverTheTitle(check);
  EXPECT_EQ(over, (std::vector<std::string>{"/Page (Picture)", "/Page/Line (Label)"})) << check.Report();
}

INSTANTIATE_TEST_SUITE_P(Cases, PagesThatDoNotTakeTheScreen,
                         ::testing::Values(PageCase{"ComingUpByItself", 0.6f, false},
                                           PageCase{"TooFaintToHideTheScreen", 0.3f, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace trivium
