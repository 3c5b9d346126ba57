#pragma once
// The shipped category-list scene on the simulation host, with question banks written by
// the test, so each case knows exactly what it plays.
#include <functional>
#include <string>

#include "game_fixture.h"
#include "variants/demo1_controller.h"
#include "variants/demo1_xml_downloader.h"

namespace trivium::testing_game {

class ListGame : public GameFixture<Demo1Controller> {
 public:
  // Loads the scene and runs its first frame (the controller's start-up). `edit` may change
  // the controller's editor values first, as a scene file would.
  Demo1Controller& Load(const std::function<void(Demo1Controller&)>& edit = {}) {
    return LoadGame(TRIVIUM_TEST_ASSETS "/scenes/category-list.json", {}, edit);
  }

  Demo1XmlDownloader& Category(const std::string& stem) {
    return *E("/CategoryCanvas/CategoryGroup/Category" + stem).Get<Demo1XmlDownloader>();
  }

  // From the home page to the category screen, then a press on a category button.
  void PickCategory(const std::string& stem) {
    sim.Click("PlayButton");
    sim.Click("/CategoryCanvas/CategoryGroup/Category" + stem);
  }

  // Category, bank load and the first question open.
  void StartGame(const std::string& stem = "General") {
    PickCategory(stem);
    WaitForOpenQuestion();
  }

  void PressRight() { Press(Right()); }
  void PressWrong() { Press(AnyWrong()); }

  // One second after a judgement the next question starts; this waits until it is open
  // and its buttons can be pressed.
  void AnswerAndWaitForNext(bool right) {
    right ? PressRight() : PressWrong();
    WaitForOpenQuestion();
    WaitUntilPressable();
  }
};

}  // namespace trivium::testing_game
