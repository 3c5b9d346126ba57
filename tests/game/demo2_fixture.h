#pragma once
// The shipped random-category scene on the simulation host. A test chooses how many of
// its category records take part (the others are switched off before start-up, so the
// controller does not find them) and writes the question banks it plays, so each case
// knows exactly what the roulette cycles through and what a game asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/files.h"
#include "list_game_fixture.h"
#include "quiz/cam_screenshot.h"
#include "support/sim/sim_host.h"
#include "variants/demo1_native_share.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_native_share.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium::testing_game {

inline constexpr int kRouletteStep = 6;  // 0.1 s

// The built-in records of the shipped scene, in scene order: their element names and bank stems.
// The last two are the downloaded categories; Load() leaves them out unless asked for 8.
inline const std::vector<std::string> kRecordStems = {"General", "Science", "History",       "Geography",
                                                      "Sport",   "Flags",   "WorldCapitals", "ScienceExtra"};

class RandomGame : public GameFixture<Demo2Controller> {
 public:
  void SetAllBanks(const std::vector<QuestionSpec>& questions) {
    for (const auto& stem : {"general", "science", "history", "geography", "sport", "flags"}) SetBank(stem, questions);
  }

  // Loads the scene with its first `categories` records and runs the start-up frame.
  Demo2Controller& Load(int categories = 6, const std::function<void(Demo2Controller&)>& edit = {}) {
    // The shipped scene lists its built-in categories first; any after them stay out too.
    const auto leaveOut = [categories](Scene& scene) {
      Element* records = scene.Find("/GameCategories");
      for (std::size_t i = static_cast<std::size_t>(categories); records && i < records->ChildCount(); ++i) {
        records->Child(i)->SetActive(false);
      }
    };
    LoadGame(TRIVIUM_TEST_ASSETS "/scenes/random-category.json", leaveOut, edit);
    EXPECT_EQ(controller->GameCategories.size(), static_cast<std::size_t>(categories));
    return *controller;
  }

  SpritePtr PictureOn(const std::string& target) { return E(target).Get<Picture>()->picture; }

  Demo2XmlDownloader& Record(int i) { return *controller->GameCategories[static_cast<std::size_t>(i)]; }
  std::string NameOf(int i) { return Record(i).Name; }

  // ---- The category screen --------------------------------------------------------
  void OpenCategories() { sim.Click("HomePlayButton"); }
  void Spin() { sim.Click("@RandomCategory"); }
  // Until the roulette has landed: the play button shows then.
  void WaitForPick() {
    sim.StepUntil([&] { return Shown("PlayButton"); }, 10);
  }
  int SpinAndPick() {
    Spin();
    WaitForPick();
    return controller->r;
  }

  // ---- A game -----------------------------------------------------------------------
  // From the home page: open the screen, spin, play the pick, wait for the first question.
  void StartGame() {
    OpenCategories();
    if (controller->GameCategories.size() > 1) SpinAndPick();
    sim.Click("@PlayGame");
    WaitForOpenQuestion();
    WaitUntilPressable();
  }
  // One second after a judgement the continue and review buttons are offered.
  void WaitForOffer() {
    sim.StepUntil([&] { return Shown("ContinueButton"); }, 5);
  }
  void AnswerAndWaitForOffer(bool right) {
    Press(right ? Right() : AnyWrong());
    WaitForOffer();
  }
  void ContinueToNext() {
    sim.Click("@Continue");
    WaitForOpenQuestion();
    WaitUntilPressable();
  }

  std::string ScreenshotFile(const std::string& name) { return controller->ScreenshotPath(name); }
};

}  // namespace trivium::testing_game
