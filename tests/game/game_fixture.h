#pragma once
// What the game fixtures share: the simulation host with the shipped assets, the scene's
// game controller, element lookups, question banks written by the test, and the steps of
// a question that both games take. Input goes through sim.Click and sim.PressKey, as a
// player's would; the clock is stepped by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/register.h"
#include "core/scene/element.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "menus/register.h"
#include "modes/register.h"
#include "share/register.h"
#include "support/sim/sim_host.h"
#include "variants/register.h"

namespace trivium::testing_game {

inline constexpr int kSecond = 60;  // frames: the game runs at 60 a second

inline ComponentRegistry GameKinds() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterAdComponents(registry);
  RegisterShareComponents(registry);
  RegisterMenuComponents(registry);
  RegisterVariantComponents(registry);
  RegisterModeComponents(registry);  // the shipped scenes carry the modes beside the games
  return registry;
}

struct QuestionSpec {
  std::string text;
  std::vector<std::string> choices;  // the first one is right unless rightIndex says otherwise
  std::string image;                 // picture name, or empty for a text-only question
  int rightIndex = 0;                // -1: none is marked right
  std::string explanation{};         // the question's <Explanation>, none when empty
};

inline std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

inline std::string BankXml(const std::vector<QuestionSpec>& questions) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuestionDatabase>\n";
  for (const auto& q : questions) {
    xml += "  <Questions>\n    <Question>" + Escape(q.text) + "</Question>\n    <Answers>\n";
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
      const bool right = static_cast<int>(i) == q.rightIndex;
      xml += "      <Choices correct=\"" + std::string(right ? "true" : "false") + "\">" + Escape(q.choices[i]) +
             "</Choices>\n";
    }
    xml += "    </Answers>\n    <Image>" + Escape(q.image) + "</Image>\n";
    if (!q.explanation.empty()) xml += "    <Explanation>" + Escape(q.explanation) + "</Explanation>\n";
    xml += "  </Questions>\n";
  }
  return xml + "</QuestionDatabase>\n";
}

// n text-only questions "Q1".."Qn", each with the right choice "R<k>" and three wrong ones.
inline std::vector<QuestionSpec> TextQuestions(int n) {
  std::vector<QuestionSpec> out;
  for (int k = 1; k <= n; ++k) {
    const std::string s = std::to_string(k);
    out.push_back({"Q" + s, {"R" + s, "W" + s + "a", "W" + s + "b", "W" + s + "c"}, ""});
  }
  return out;
}

// The base of both games' fixtures; C is the game's controller. Public, so that tables of
// cases can drive a fixture from outside.
template <class C>
class GameFixture : public ::testing::Test {
 public:
  GameFixture() { sim.resources.SetRoot(TRIVIUM_TEST_ASSETS); }

  // Every category of the shipped scenes reads its bank from "banks/<stem>"; the test's own
  // banks replace the shipped ones.
  void SetBank(const std::string& stem, const std::vector<QuestionSpec>& questions) {
    sim.resources.AddText("banks/" + stem, BankXml(questions));
  }

  // Loads a shipped scene and runs its first frame (the controller's start-up). `prepare`
  // may change the scene and `edit` the controller's editor values first, as a scene file
  // would.
  C& LoadGame(const std::string& scenePath, const std::function<void(Scene&)>& prepare = {},
              const std::function<void(C&)>& edit = {}) {
    Scene& scene = sim.LoadScene(scenePath, GameKinds());
    if (prepare) prepare(scene);
    controller = scene.template FindAny<C>();
    EXPECT_NE(controller, nullptr);
    if (edit) edit(*controller);
    sim.Step();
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
    auto* label = E(target).template Get<Label>();
    return label ? label->text : "<no label>";
  }

  // Until the question on screen takes presses (its countdown has started).
  void WaitForOpenQuestion() {
    sim.StepUntil([&] { return !controller->Answered && !controller->GameOver && controller->Timer.Running(); }, 10);
  }
  // The last button finishes scaling in a quarter second after the countdown starts; a
  // finger cannot press it before.
  void WaitUntilPressable() { sim.Step(15); }

  int Right() const { return controller->CorrectAnswer; }
  int AnyWrong() const { return controller->CorrectAnswer == 0 ? 1 : 0; }
  void Press(int button) { sim.Click("@Answers(" + std::to_string(button) + ")"); }

  // Log lines that mention a text.
  int LogMentions(const std::string& text) const {
    int n = 0;
    for (const auto& line : sim.log.Lines()) n += line.message.find(text) != std::string::npos;
    return n;
  }
  bool LogHas(const std::string& text) const { return LogMentions(text) > 0; }

  sim::SimHost sim;
  C* controller = nullptr;
};

}  // namespace trivium::testing_game
