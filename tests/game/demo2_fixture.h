#pragma once
// The shipped random-category scene on the simulation host. A test chooses how many of
// its category records take part (the others are switched off before start-up, so the
// controller does not find them) and writes the question banks it plays, so each case
// knows exactly what the roulette cycles through and what a game asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_game_fixture.h"
#include "core/services/files.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "support/sim/sim_host.h"
#include "quiz/cam_screenshot.h"
#include "variants/demo1_native_share.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_native_share.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium::testing_game {

inline constexpr int kSecondFrames = 60;
inline constexpr int kRouletteStep = 6;  // 0.1 s

// The built-in records of the shipped scene, in scene order: their element names and bank stems.
// The last two are the downloaded categories; Load() leaves them out unless asked for 8.
inline const std::vector<std::string> kRecordStems = {"General", "Science", "History", "Geography",
                                                      "Sport",   "Flags",   "WorldCapitals", "ScienceExtra"};

class RandomGame : public ::testing::Test {
 public:
  RandomGame() { sim.resources.SetRoot(TRIVIUM_TEST_ASSETS); }

  // Every record of the shipped scene reads its bank from "banks/<stem>"; the test's banks
  // replace the shipped ones.
  void SetBank(const std::string& stem, const std::vector<QuestionSpec>& questions) {
    sim.resources.AddText("banks/" + stem, BankXml(questions));
  }
  void SetAllBanks(const std::vector<QuestionSpec>& questions) {
    for (const auto& stem : {"general", "science", "history", "geography", "sport", "flags"}) SetBank(stem, questions);
  }

  // Loads the scene with its first `categories` records and runs the start-up frame.
  Demo2Controller& Load(int categories = 6, const std::function<void(Demo2Controller&)>& edit = {}) {
    Scene& scene = sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/random-category.json", GameKinds());
    // The shipped scene lists its built-in categories first; any after them stay out too.
    Element* records = scene.Find("/GameCategories");
    for (std::size_t i = static_cast<std::size_t>(categories); records && i < records->ChildCount(); ++i) {
      records->Child(i)->SetActive(false);
    }
    controller = scene.FindAny<Demo2Controller>();
    EXPECT_NE(controller, nullptr);
    if (edit) edit(*controller);
    sim.Step();
    EXPECT_EQ(controller->GameCategories.size(), static_cast<std::size_t>(categories));
    return *controller;
  }

  Element& E(const std::string& target) {
    Element* e = sim.CurrentScene().Find(target);
    EXPECT_NE(e, nullptr) << "no element " << target;
    if (!e) return sim.CurrentScene().Root();
    return *e;
  }
  bool Shown(const std::string& target) { return E(target).ActiveInHierarchy(); }
  std::string Text(const std::string& target) {
    auto* label = E(target).Get<Label>();
    return label ? label->text : "<no label>";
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
  void WaitForOpenQuestion() {
    sim.StepUntil([&] { return !controller->Answered && !controller->GameOver && controller->Timer.Running(); }, 10);
  }
  void WaitUntilPressable() { sim.Step(15); }  // the last button scales in over 0.25 s
  // From the home page: open the screen, spin, play the pick, wait for the first question.
  void StartGame() {
    OpenCategories();
    if (controller->GameCategories.size() > 1) SpinAndPick();
    sim.Click("@PlayGame");
    WaitForOpenQuestion();
    WaitUntilPressable();
  }
  int Right() const { return controller->CorrectAnswer; }
  int AnyWrong() const { return controller->CorrectAnswer == 0 ? 1 : 0; }
  void Press(int button) { sim.Click("@Answers(" + std::to_string(button) + ")"); }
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

  // Whether a log line holds this text anywhere.
  bool LogHas(const std::string& part) const {
    for (const auto& line : sim.log.Lines()) {
      if (line.message.find(part) != std::string::npos) return true;
    }
    return false;
  }

  sim::SimHost sim;
  Demo2Controller* controller = nullptr;
};

}  // namespace trivium::testing_game
