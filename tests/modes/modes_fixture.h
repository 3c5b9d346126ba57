#pragma once
// One player's device: the shipped category-list scene on a simulation host of its own,
// with a modes store of its own (as one data directory), driven through the buttons as a
// finger would. A test makes two of them for two players.
#include <memory>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "modes/modes_controller.h"
#include "variants/demo1_controller.h"

namespace trivium::testing_game {

struct ModesDevice {
  explicit ModesDevice(const std::string& date = "2027-01-04") : today(date) {
    sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  }

  // Loads the scene and runs its first two frames (the game's start-up, then the modes').
  ModesController& Load(const std::string& scene = "category-list") {
    Scene& loaded = sim.LoadScene(std::string(TRIVIUM_TEST_ASSETS) + "/scenes/" + scene + ".json", GameKinds());
    modes = loaded.FindAny<ModesController>();
    EXPECT_NE(modes, nullptr);
    modes->UseStore(*store);
    modes->SetToday(*CalendarDate::Parse(today));
    sim.Step(2);
    return *modes;
  }

  Element& E(const std::string& target) {
    Element* e = sim.CurrentScene().Find(target);
    EXPECT_NE(e, nullptr) << "no element " << target;
    return e ? *e : sim.CurrentScene().Root();
  }
  bool Shown(const std::string& target) { return E(target).ActiveInHierarchy(); }
  std::string Text(const std::string& target) {
    auto* label = E(target).Get<Label>();
    return label ? label->text : "<no label>";
  }

  int RightButton() {
    const auto& q = modes->Dealt()[static_cast<std::size_t>(modes->QuestionIndex())].question;
    for (std::size_t i = 0; i < q.Answer.size(); ++i) {
      if (q.Answer[i].Correct) return static_cast<int>(i);
    }
    return -1;
  }
  void Answer(int button) { sim.Click("@ModeAnswer(" + std::to_string(button) + ")"); }

  // Plays the game on screen as `plan` says, question by question: '1' presses the right
  // answer, '0' a wrong one, 't' lets the countdown run out. Each press comes `waitFrames`
  // after the question opened.
  void Play(const std::string& plan, int waitFrames = 1) {
    for (char step : plan) {
      const int at = modes->QuestionIndex();
      if (step != 't') {
        sim.Step(waitFrames);
        const int right = RightButton();
        Answer(step == '1' ? right : (right == 0 ? 1 : 0));
      }
      sim.StepUntil([&] { return modes->QuestionIndex() != at || Shown("ModeResultPage"); }, 20);
    }
  }

  std::vector<std::string> Dealt() {
    std::vector<std::string> out;
    for (const auto& d : modes->Dealt()) {
      std::string line = d.question.Question.value_or("");
      for (const auto& a : d.question.Answer) line += " | " + a.Choices.value_or("");
      out.push_back(line);
    }
    return out;
  }

  void TypeInto(const std::string& field, const std::string& text) {
    sim.Click(field);
    sim.TypeText(text);
  }

  int LogMentions(const std::string& text) const {
    int n = 0;
    for (const auto& line : sim.log.Lines()) n += line.message.find(text) != std::string::npos;
    return n;
  }

  std::string today;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
  sim::SimHost sim;
  ModesController* modes = nullptr;
};

}  // namespace trivium::testing_game
