// A scene file that cannot be read as the author meant it is a load error that names
// the file, the element path and the key, and no component of it ever starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "platform/scene_file_probe.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using testing::ProbeRegistry;

// A valid scene around one element under test: a screen, a title label, a controller
// and a button.
std::string SceneWith(const std::string& extraElement, const std::string& probeFields = "",
                      const std::string& topLevel = "") {
  // The extra fields go inside the controller's object, after a comma that is added only when
  // there are some. The raw strings use the delimiter j because the JSON in this file contains a
  // parenthesis followed by a quote, as in "Answers(x)", which would end a plain raw string early.
  std::string probe = R"j({"type": "ProbeController")j" + (probeFields.empty() ? "" : ", " + probeFields) + "}";
  // Top-level text is placed in front of "elements", so callers must end it with their own comma.
  // The extra element lands third in the list, after Game and Screen, which is why an element
  // without a name is reported as "/[2]".
  return R"j({ )j" + topLevel + R"j( "elements": [
    {"name": "Game", "components": [)j" +
         probe + R"j(]},
    {"name": "Screen", "children": [
      {"name": "Title", "components": [{"type": "Label", "text": "Hello"}]},
      {"name": "Play", "box": [0, 0, 100, 100], "components": [{"type": "Button", "onClick": ["StartGame"]}]}
    ]})j" +
         (extraElement.empty() ? "" : ",\n    " + extraElement) + R"j(
  ]})j";
}

// One row of the table: a label for the trace, the whole scene text, and fragments of the message.
// Fragments let a row check the part it is about without repeating the full wording.
struct ErrorCase {
  const char* what;
  std::string text;
  std::vector<std::string> expected;  // each must appear in the message
};

// Gives each test a simulated host, a registry that knows the probe controller and a count of the
// components that woke. GoogleTest builds a new fixture for every TEST_F, but the cases inside one
// test share it.
class SceneFileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // One picture and one sound exist, under these names. The table refers to other names to
    // provoke "not found", and its picture list mixes a known name with an unknown one.
    sim.resources.AddPicture("Images/flag_fr", 4, 4);
    sim.resources.AddSound("sounds/correct");
  }
  // The file name passed here is only a label: the text comes from memory, and the label has to
  // come back at the front of the messages.
  Result<std::unique_ptr<Scene>> Load(const std::string& text) {
    return LoadSceneText(text, "scenes/test.json", sim.GetHost(), registry);
  }
  sim::SimHost sim;
  // The registry is given the address of this counter, so the two must live equally long, and the
  // counter is declared first.
  int awoken = 0;
  ComponentRegistry registry = ProbeRegistry(&awoken);
};

// The control for the table below. If the surrounding scene had a fault of its own, the cases
// could fail to load for a reason other than the one they name.
TEST_F(SceneFileErrors, theBaseSceneOfTheseCasesLoads) {
  auto scene = Load(SceneWith(""));
  ASSERT_TRUE(scene.Ok()) << scene.ErrorText();
  // The scene holds a single ProbeController, so one awakening is expected. It also proves that
  // the counter works, without which the zeros checked later would mean nothing.
  EXPECT_EQ(awoken, 1);
}

// Messages follow one pattern: file, element path, then the key. A key of a component has its type
// in front, as in "Label.txt", a nested key is joined by a dot, as in "rect.anchor", and a list
// entry has its index, as in "onClick[1]" for the second binding. Where the type itself is absent
// or unknown, the position stands in for it, as in "components[0]". Faults at the top level are
// given the path "/".
TEST_F(SceneFileErrors, eachFaultNamesFileElementPathAndKey) {
  // Range cases sit close to the limit: Lives 11 against 0 to 10, Delay -1 against 0 to 5, Mode 3
  // where 2 is the last number. The ambiguous view needs no field on the probe: the extra element
  // brings a second "Title", and the probe's own lookup by name then finds two. A view text
  // starting with a slash is taken as a path, any other as a name, so the two give different
  // messages. A key with one target is reported without an index, one with a list as
  // "keys.enter[1]".
  const std::vector<ErrorCase> cases = {
      {"unknown element key",
       SceneWith(R"j({"name": "A", "colour": "#FFFFFF"})j"),
       {"scenes/test.json: /A: colour: unknown key"}},
      {"unknown component key",
       SceneWith(R"j({"name": "A", "components": [{"type": "Label", "txt": "x"}]})j"),
       {"scenes/test.json: /A: Label.txt: unknown key"}},
      {"unknown component type",
       SceneWith(R"j({"name": "A", "components": [{"type": "Labl"}]})j"),
       {"/A: components[0].type: unknown component type \"Labl\""}},
      {"component without a type",
       SceneWith(R"j({"name": "A", "components": [{"text": "x"}]})j"),
       {"/A: components[0]: a component needs a \"type\""}},
      {"element without a name", SceneWith(R"j({"active": false})j"), {"/[2]: name: every element needs a name"}},
      {"nested element path",
       SceneWith(R"j({"name": "A", "children": [{"name": "B", "scale": "big"}]})j"),
       {"/A/B: scale: "}},
      {"name with a slash", SceneWith(R"j({"name": "A/B"})j"), {"name: \"A/B\" contains '/'"}},
      {"whole number out of range",
       SceneWith("", R"j("Lives": 11)j"),
       {"/Game: ProbeController.Lives: 11 is outside the allowed range 0 to 10"}},
      {"number out of range",
       SceneWith("", R"j("Delay": -1)j"),
       {"/Game: ProbeController.Delay: -1 is outside the allowed range 0 to 5"}},
      {"fraction for a whole number",
       SceneWith("", R"j("Lives": 2.5)j"),
       {"ProbeController.Lives: expected a whole number, not 2.5"}},
      {"text for a flag", SceneWith("", R"j("Shuffle": "yes")j"), {"ProbeController.Shuffle: expected true or false"}},
      {"bad colour",
       SceneWith(R"j({"name": "A", "components": [{"type": "Label", "color": "#12345"}]})j"),
       {"/A: Label.color: a colour is"}},
      {"colour part above 1",
       SceneWith("", R"j("Tint": [1, 0, 2, 1])j"),
       {"ProbeController.Tint: colour parts go from 0 to 1"}},
      {"unknown enumeration name",
       SceneWith("", R"j("Mode": "Sometimes")j"),
       {"ProbeController.Mode: \"Sometimes\" is not one of Online (0), Offline (1), Hybrid (2)"}},
      {"enumeration number out of range", SceneWith("", R"j("Mode": 3)j"), {"ProbeController.Mode: 3 is not one of"}},
      {"missing picture",
       SceneWith("", R"j("Flag": "Images/nope")j"),
       {"ProbeController.Flag: picture \"Images/nope\" not found"}},
      {"missing picture in a list",
       SceneWith("", R"j("Avatars": ["Images/flag_fr", "Images/gone"])j"),
       {"ProbeController.Avatars: picture \"Images/gone\" not found"}},
      {"missing sound",
       SceneWith("", R"j("Ding": "sounds/none")j"),
       {"ProbeController.Ding: sound \"sounds/none\" not found"}},
      {"state field set by the file", SceneWith("", R"j("Score": 5)j"), {"ProbeController.Score: is game state"}},
      {"view given an absent name",
       SceneWith("", R"j("ErrorPanel": "Nowhere")j"),
       {"/Game: ProbeController.ErrorPanel: no element named \"Nowhere\""}},
      {"view given an absent path",
       SceneWith("", R"j("ErrorPanel": "/Screen/Nowhere")j"),
       {"ProbeController.ErrorPanel: no element at path \"/Screen/Nowhere\""}},
      {"view of the wrong kind",
       SceneWith("", R"j("Title": "Play")j"),
       {"ProbeController.Title: /Screen/Play is not a label"}},
      {"required view set to null",
       SceneWith("", R"j("Screen": null)j"),
       {"ProbeController.Screen: is a required view and cannot be null"}},
      {"ambiguous view name",
       SceneWith(R"j({"name": "Dup", "children": [{"name": "Title"}]})j"),
       {"ProbeController.Title: \"Title\" names 2 elements"}},
      {"binding no component offers",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["Nope"]}]})j"),
       {"/B: Button.onClick[0]: no component in the scene offers the operation \"Nope\""}},
      {"binding of the wrong argument kind",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["StartGame", "Answers(x)"]}]})j"),
       {"/B: Button.onClick[1]: Answers takes a whole number, not \"x\""}},
      {"binding without its argument",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["Answers"]}]})j"),
       {"Button.onClick[0]: Answers needs a whole-number argument"}},
      {"binding with an argument it does not take",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["StartGame(1)"]}]})j"),
       {"Button.onClick[0]: StartGame takes no argument"}},
      {"binding to a kind that lacks the operation",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["Label.StartGame"]}]})j"),
       {"Button.onClick[0]: no Label in the scene offers the operation \"StartGame\""}},
      {"binding that is not text",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": [3]}]})j"),
       {"Button.onClick[0]: a binding is a string"}},
      {"unclosed binding",
       SceneWith(R"j({"name": "B", "components": [{"type": "Button", "onClick": ["Answers(2"]}]})j"),
       {"Button.onClick[0]: \"Answers(2\" has no closing parenthesis"}},
      {"camera of an absent canvas",
       SceneWith(R"j({"name": "Cam", "components": [{"type": "Camera", "canvas": "Shot"}]})j"),
       {"/Cam: Camera.canvas: no element named \"Shot\""}},
      {"unknown rect key",
       SceneWith(R"j({"name": "A", "rect": {"anchor": [0, 0]}})j"),
       {"/A: rect.anchor: unknown key"}},
      {"rect and box together",
       SceneWith(R"j({"name": "A", "rect": {}, "box": [0, 0, 1, 1]})j"),
       {"/A: box: an element has either"}},
      {"short box", SceneWith(R"j({"name": "A", "box": [0, 0, 1]})j"), {"/A: box: expected [x, y, w, h]"}},
      {"unknown key name",
       SceneWith("", "", R"j("keys": {"f1": "@StartGame"},)j"),
       {"scenes/test.json: /: keys.f1: unknown key name"}},
      {"key bound to an unknown operation",
       SceneWith("", "", R"j("keys": {"enter": "@Nope"},)j"),
       {"/: keys.enter: no component in the scene offers the operation \"Nope\""}},
      {"one of a key's targets unknown",
       SceneWith("", "", R"j("keys": {"enter": ["@StartGame", "@Nope"]},)j"),
       {"/: keys.enter[1]: no component in the scene offers the operation \"Nope\""}},
      {"key bound to an absent element",
       SceneWith("", "", R"j("keys": {"back": "Gone"},)j"),
       {"/: keys.back: no element named \"Gone\""}},
      {"unknown top-level key",
       SceneWith("", "", R"j("elementz": [],)j"),
       {"scenes/test.json: /: elementz: unknown key"}},
      {"no elements", R"j({"scene": "x"})j", {"scenes/test.json: /: elements: a scene needs its list of elements"}},
      {"not JSON",
       "{\n  \"elements\": [\n    {\"name\": \"A\",,}\n  ]\n}",
       {"scenes/test.json: not valid JSON", "line 3"}},
      {"not an object", "[1, 2]", {"scenes/test.json: a scene file holds one JSON object"}},
  };
  for (const auto& c : cases) {
    // Adds the label to failures inside the loop, since the line number is the same for all cases.
    SCOPED_TRACE(c.what);
    // The fixture is shared by the whole table, so the count is reset before each load to keep one
    // case from affecting the next.
    awoken = 0;
    auto scene = Load(c.text);
    // Ends the test if a faulty scene loads, because there would be no error text to search.
    ASSERT_FALSE(scene.Ok());
    for (const auto& fragment : c.expected)
      EXPECT_NE(scene.ErrorText().find(fragment), std::string::npos) << scene.ErrorText();
    // Most cases contain a valid controller beside the fault. Zero shows that loading does not
    // wake the good components before it has found the bad one.
    EXPECT_EQ(awoken, 0) << "a scene that failed to load must not start";
  }
}

// Here the view is neither given in the file nor present in the scene. The message must say so,
// and differs from the one for a view explicitly set to null in the table above.
TEST_F(SceneFileErrors, missingRequiredViewIsNamedAsSuch) {
  // Written out in full because the helper's scene always contains an element called "Screen",
  // which the lookup by name would find.
  auto scene = Load(R"j({"elements": [{"name": "Game", "components": [{"type": "ProbeController"}]}]})j");
  ASSERT_FALSE(scene.Ok());
  EXPECT_NE(
      scene.ErrorText().find("scenes/test.json: /Game: ProbeController.Screen: missing required view: no element named "
                             "\"Screen\""),
      std::string::npos)
      << scene.ErrorText();
}

// An author can mend a file in one go only if loading carries on after the first fault. The three
// faults sit at different levels: an element key, a component type, and a field value of another
// element.
TEST_F(SceneFileErrors, everyFaultOfAFileIsReportedInOnePass) {
  auto scene = Load(SceneWith(R"j({"name": "A", "colour": 1, "components": [{"type": "Labl"}]})j", R"j("Lives": 99)j"));
  ASSERT_FALSE(scene.Ok());
  const std::string& text = scene.ErrorText();
  EXPECT_NE(text.find("/A: colour: unknown key"), std::string::npos) << text;
  EXPECT_NE(text.find("unknown component type \"Labl\""), std::string::npos) << text;
  EXPECT_NE(text.find("ProbeController.Lives"), std::string::npos) << text;
  // Three faults on three lines have two line breaks between them and none at the end. A follow-up
  // message caused by one of the faults would raise the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "one line per fault";
}

TEST_F(SceneFileErrors, aFileThatCannotBeOpenedIsNamed) {
  // Nothing creates this file in the temporary directory, so opening it fails before any JSON is
  // parsed.
  auto scene = LoadSceneFile((sim.TempDir() / "absent.json").string(), sim.GetHost(), registry);
  ASSERT_FALSE(scene.Ok());
  // The check starts at the file name because the directory in front of it belongs to the
  // temporary directory of the run.
  EXPECT_NE(scene.ErrorText().find("absent.json: cannot open the scene file"), std::string::npos) << scene.ErrorText();
}

}  // namespace
}  // namespace trivium
