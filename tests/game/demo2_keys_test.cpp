// The random-category game by the keyboard: Tab spins (and spins again), Enter plays the
// pick on the category screen and continues after an answer in a game, the digits answer.
// Each key presses only what a finger could press on the screen shown.
#include <nlohmann/json.hpp>

#include <fstream>

#include "core/scene/scene_file.h"
#include "demo2_fixture.h"

namespace trivium::testing_game {
namespace {

class RandomKeys : public RandomGame {
 protected:
  void SetUp() override { SetAllBanks(TextQuestions(3)); }
};

TEST_F(RandomKeys, TabSpinsAndEnterPlaysThePickThenContinuesAfterAnAnswer) {
  Load(3);
  OpenCategories();
  sim.PressKey(Key::Enter);  // nothing picked yet: nothing to play
  EXPECT_FALSE(controller->Playing);

  sim.PressKey(Key::Tab);
  EXPECT_FALSE(controller->CategoryShow);  // spinning
  sim.PressKey(Key::Tab);                  // no button to press while it spins
  WaitForPick();
  const int first = controller->r;
  sim.PressKey(Key::Tab);  // spin again
  WaitForPick();
  EXPECT_NE(controller->r, first);

  sim.PressKey(Key::Enter);
  EXPECT_TRUE(Shown("Loading"));
  WaitForOpenQuestion();
  WaitUntilPressable();
  EXPECT_EQ(Text("CurrentCategoryText"), NameOf(controller->r));

  sim.PressKey(Key::Enter);  // no continue offered while the question is open
  EXPECT_FALSE(controller->Answered);
  sim.PressKey(static_cast<Key>(static_cast<int>(Key::Num1) + Right()));
  EXPECT_TRUE(controller->Answered);
  WaitForOffer();
  sim.PressKey(Key::Enter);
  EXPECT_EQ(controller->Questions.size(), 2u);
  WaitForOpenQuestion();
}

TEST(RandomKeysFile, EachTargetOfAKeyIsCheckedAndNamedInErrors) {
  std::ifstream in(TRIVIUM_TEST_ASSETS "/scenes/random-category.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  scene["keys"]["enter"] = {"@Continue", "@Nope", 3};
  sim::SimHost sim;
  sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  auto loaded = LoadSceneText(scene.dump(), "random", sim.GetHost(), GameKinds());
  ASSERT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.ErrorText().find("keys.enter[1]: no component in the scene offers the operation \"Nope\""),
            std::string::npos)
      << loaded.ErrorText();
  EXPECT_NE(loaded.ErrorText().find("keys.enter[2]: expected a target"), std::string::npos) << loaded.ErrorText();
  EXPECT_EQ(loaded.ErrorText().find("keys.enter[0]"), std::string::npos);
}

}  // namespace
}  // namespace trivium::testing_game
