// A scene file that cannot be read as the author meant it is a load error that names
// the file, the element path and the key, and no component of it ever starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/sim/sim_host.h"
#include "platform/scene_file_probe.h"

namespace trivium {
namespace {

using testing::ProbeRegistry;

// A valid scene around one element under test: a screen, a title label, a controller
// and a button.
std::string SceneWith(const std::string& extraElement, const std::string& probeFields = "",
                      const std::string& topLevel = "") {
  std::string probe = R"({"type": "ProbeController")" + (probeFields.empty() ? "" : ", " + probeFields) + "}";
  return R"({ )" + topLevel + R"( "elements": [
    {"name": "Game", "components": [)" + probe + R"(]},
    {"name": "Screen", "children": [
      {"name": "Title", "components": [{"type": "Label", "text": "Hello"}]},
      {"name": "Play", "box": [0, 0, 100, 100], "components": [{"type": "Button", "onClick": ["StartGame"]}]}
    ]})" + (extraElement.empty() ? "" : ",\n    " + extraElement) + R"(
  ]})";
}

struct ErrorCase {
  const char* what;
  std::string text;
  std::vector<std::string> expected;  // each must appear in the message
};

class SceneFileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.resources.AddPicture("Images/flag_fr", 4, 4);
    sim.resources.AddSound("sounds/correct");
  }
  Result<std::unique_ptr<Scene>> Load(const std::string& text) {
    return LoadSceneText(text, "scenes/test.json", sim.GetHost(), registry);
  }
  sim::SimHost sim;
  int awoken = 0;
  ComponentRegistry registry = ProbeRegistry(&awoken);
};

TEST_F(SceneFileErrors, theBaseSceneOfTheseCasesLoads) {
  auto scene = Load(SceneWith(""));
  ASSERT_TRUE(scene.Ok()) << scene.ErrorText();
  EXPECT_EQ(awoken, 1);
}

TEST_F(SceneFileErrors, eachFaultNamesFileElementPathAndKey) {
  const std::vector<ErrorCase> cases = {
      {"unknown element key", SceneWith(R"({"name": "A", "colour": "#FFFFFF"})"),
       {"scenes/test.json: /A: colour: unknown key"}},
      {"unknown component key", SceneWith(R"({"name": "A", "components": [{"type": "Label", "txt": "x"}]})"),
       {"scenes/test.json: /A: Label.txt: unknown key"}},
      {"unknown component type", SceneWith(R"({"name": "A", "components": [{"type": "Labl"}]})"),
       {"/A: components[0].type: unknown component type \"Labl\""}},
      {"component without a type", SceneWith(R"({"name": "A", "components": [{"text": "x"}]})"),
       {"/A: components[0]: a component needs a \"type\""}},
      {"element without a name", SceneWith(R"({"active": false})"), {"/[2]: name: every element needs a name"}},
      {"nested element path", SceneWith(R"({"name": "A", "children": [{"name": "B", "scale": "big"}]})"),
       {"/A/B: scale: "}},
      {"name with a slash", SceneWith(R"({"name": "A/B"})"), {"name: \"A/B\" contains '/'"}},
      {"whole number out of range", SceneWith("", R"("Lives": 11)"),
       {"/Game: ProbeController.Lives: 11 is outside the allowed range 0 to 10"}},
      {"number out of range", SceneWith("", R"("Delay": -1)"),
       {"/Game: ProbeController.Delay: -1 is outside the allowed range 0 to 5"}},
      {"fraction for a whole number", SceneWith("", R"("Lives": 2.5)"),
       {"ProbeController.Lives: expected a whole number, not 2.5"}},
      {"text for a flag", SceneWith("", R"("Shuffle": "yes")"), {"ProbeController.Shuffle: expected true or false"}},
      {"bad colour", SceneWith(R"({"name": "A", "components": [{"type": "Label", "color": "#12345"}]})"),
       {"/A: Label.color: a colour is"}},
      {"colour part above 1", SceneWith("", R"("Tint": [1, 0, 2, 1])"), {"ProbeController.Tint: colour parts go from 0 to 1"}},
      {"unknown enumeration name", SceneWith("", R"("Mode": "Sometimes")"),
       {"ProbeController.Mode: \"Sometimes\" is not one of Online (0), Offline (1), Hybrid (2)"}},
      {"enumeration number out of range", SceneWith("", R"("Mode": 3)"), {"ProbeController.Mode: 3 is not one of"}},
      {"missing picture", SceneWith("", R"("Flag": "Images/nope")"),
       {"ProbeController.Flag: picture \"Images/nope\" not found"}},
      {"missing picture in a list", SceneWith("", R"("Avatars": ["Images/flag_fr", "Images/gone"])"),
       {"ProbeController.Avatars: picture \"Images/gone\" not found"}},
      {"missing sound", SceneWith("", R"("Ding": "sounds/none")"), {"ProbeController.Ding: sound \"sounds/none\" not found"}},
      {"state field set by the file", SceneWith("", R"("Score": 5)"), {"ProbeController.Score: is game state"}},
      {"view given an absent name", SceneWith("", R"("ErrorPanel": "Nowhere")"),
       {"/Game: ProbeController.ErrorPanel: no element named \"Nowhere\""}},
      {"view given an absent path", SceneWith("", R"("ErrorPanel": "/Screen/Nowhere")"),
       {"ProbeController.ErrorPanel: no element at path \"/Screen/Nowhere\""}},
      {"view of the wrong kind", SceneWith("", R"("Title": "Play")"), {"ProbeController.Title: /Screen/Play is not a label"}},
      {"required view set to null", SceneWith("", R"("Screen": null)"),
       {"ProbeController.Screen: is a required view and cannot be null"}},
      {"ambiguous view name", SceneWith(R"({"name": "Dup", "children": [{"name": "Title"}]})"),
       {"ProbeController.Title: \"Title\" names 2 elements"}},
      {"binding no component offers", SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["Nope"]}]})"),
       {"/B: Button.onClick[0]: no component in the scene offers the operation \"Nope\""}},
      {"binding of the wrong argument kind",
       SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["StartGame", "Answers(x)"]}]})"),
       {"/B: Button.onClick[1]: Answers takes a whole number, not \"x\""}},
      {"binding without its argument", SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["Answers"]}]})"),
       {"Button.onClick[0]: Answers needs a whole-number argument"}},
      {"binding with an argument it does not take",
       SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["StartGame(1)"]}]})"),
       {"Button.onClick[0]: StartGame takes no argument"}},
      {"binding to a kind that lacks the operation",
       SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["Label.StartGame"]}]})"),
       {"Button.onClick[0]: no Label in the scene offers the operation \"StartGame\""}},
      {"binding that is not text", SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": [3]}]})"),
       {"Button.onClick[0]: a binding is a string"}},
      {"unclosed binding", SceneWith(R"({"name": "B", "components": [{"type": "Button", "onClick": ["Answers(2"]}]})"),
       {"Button.onClick[0]: \"Answers(2\" has no closing parenthesis"}},
      {"camera of an absent canvas", SceneWith(R"({"name": "Cam", "components": [{"type": "Camera", "canvas": "Shot"}]})"),
       {"/Cam: Camera.canvas: no element named \"Shot\""}},
      {"unknown rect key", SceneWith(R"({"name": "A", "rect": {"anchor": [0, 0]}})"), {"/A: rect.anchor: unknown key"}},
      {"rect and box together", SceneWith(R"({"name": "A", "rect": {}, "box": [0, 0, 1, 1]})"),
       {"/A: box: an element has either"}},
      {"short box", SceneWith(R"({"name": "A", "box": [0, 0, 1]})"), {"/A: box: expected [x, y, w, h]"}},
      {"unknown key name", SceneWith("", "", R"("keys": {"f1": "@StartGame"},)"), {"scenes/test.json: /: keys.f1: unknown key name"}},
      {"key bound to an unknown operation", SceneWith("", "", R"("keys": {"enter": "@Nope"},)"),
       {"/: keys.enter: no component in the scene offers the operation \"Nope\""}},
      {"key bound to an absent element", SceneWith("", "", R"("keys": {"back": "Gone"},)"),
       {"/: keys.back: no element named \"Gone\""}},
      {"unknown top-level key", SceneWith("", "", R"("elementz": [],)"), {"scenes/test.json: /: elementz: unknown key"}},
      {"no elements", R"({"scene": "x"})", {"scenes/test.json: /: elements: a scene needs its list of elements"}},
      {"not JSON", "{\n  \"elements\": [\n    {\"name\": \"A\",,}\n  ]\n}", {"scenes/test.json: not valid JSON", "line 3"}},
      {"not an object", "[1, 2]", {"scenes/test.json: a scene file holds one JSON object"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    awoken = 0;
    auto scene = Load(c.text);
    ASSERT_FALSE(scene.Ok());
    for (const auto& fragment : c.expected) EXPECT_NE(scene.ErrorText().find(fragment), std::string::npos) << scene.ErrorText();
    EXPECT_EQ(awoken, 0) << "a scene that failed to load must not start";
  }
}

TEST_F(SceneFileErrors, missingRequiredViewIsNamedAsSuch) {
  auto scene = Load(R"({"elements": [{"name": "Game", "components": [{"type": "ProbeController"}]}]})");
  ASSERT_FALSE(scene.Ok());
  EXPECT_NE(scene.ErrorText().find("scenes/test.json: /Game: ProbeController.Screen: missing required view: no element named "
                                   "\"Screen\""),
            std::string::npos)
      << scene.ErrorText();
}

TEST_F(SceneFileErrors, everyFaultOfAFileIsReportedInOnePass) {
  auto scene = Load(SceneWith(R"({"name": "A", "colour": 1, "components": [{"type": "Labl"}]})", R"("Lives": 99)"));
  ASSERT_FALSE(scene.Ok());
  const std::string& text = scene.ErrorText();
  EXPECT_NE(text.find("/A: colour: unknown key"), std::string::npos) << text;
  EXPECT_NE(text.find("unknown component type \"Labl\""), std::string::npos) << text;
  EXPECT_NE(text.find("ProbeController.Lives"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "one line per fault";
}

TEST_F(SceneFileErrors, aFileThatCannotBeOpenedIsNamed) {
  auto scene = LoadSceneFile((sim.TempDir() / "absent.json").string(), sim.GetHost(), registry);
  ASSERT_FALSE(scene.Ok());
  EXPECT_NE(scene.ErrorText().find("absent.json: cannot open the scene file"), std::string::npos) << scene.ErrorText();
}

}  // namespace
}  // namespace trivium
