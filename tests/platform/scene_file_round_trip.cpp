// What a scene file says is what the scene holds: every value read from the file comes
// back out of the element dump under the same words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/scene/dump.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "platform/scene_file_probe.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using nlohmann::json;
using testing::ProbeController;
using testing::ProbeRegistry;

// Every key of `expected` is in `actual` with an equal value (numbers to 1e-4).
void ExpectSubset(const json& actual, const json& expected, const std::string& where = "") {
  // Walks down `expected` only, so extra keys in an object pass, but an array must match in
  // length: {"a": 1} is found in {"a": 1, "b": 2}, while [1] is not found in [1, 2]. A failed
  // ASSERT leaves just the call it stands in, so the caller goes on with its other keys, and
  // `where` tells which path failed.
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where << ": " << actual;
    for (const auto& [key, value] : expected.items()) {
      // This has to come before the lookup: operator[] on a const json must not be given a missing
      // key.
      ASSERT_TRUE(actual.contains(key)) << where << ": no key " << key << " in " << actual;
      ExpectSubset(actual[key], value, where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where << ": " << actual;
    ASSERT_EQ(actual.size(), expected.size()) << where << ": " << actual;
    for (std::size_t i = 0; i < expected.size(); ++i)
      ExpectSubset(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
  } else if (expected.is_number()) {
    // Both sides are read as double, so a file's 7 and a dumped 7.0 count as equal.
    ASSERT_TRUE(actual.is_number()) << where << ": " << actual;
    EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-4) << where;
  } else {
    EXPECT_EQ(actual, expected) << where;
  }
}

class SceneFileRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before any load, so that the paths in the scene texts have something to resolve to.
    sim.resources.AddPicture("Images/flag_fr", 4, 4);
    sim.resources.AddPicture("Images/flag_de", 4, 4);
    sim.resources.AddSound("sounds/correct");
  }
  // Looks the probe up anew on each call, so it follows whichever scene is current. A scene whose
  // element Game carries the probe must be loaded first, as both lookups are dereferenced at once.
  ProbeController& Probe() { return *sim.CurrentScene().Find("Game")->Get<ProbeController>(); }

  sim::SimHost sim;
  int awoken = 0;
  // Keeps the address of awoken, and every probe it makes counts into that number.
  ComponentRegistry registry = ProbeRegistry(&awoken);
};

// Each value given here differs from the probe's default (Lives 7 against 3, Mode Hybrid against
// Offline), so a field that the loader skipped would show. Screen, ErrorPanel and Score are not
// given: the tests rely on the first being found by name, the second staying null and the third
// staying 0.
const char* kProbeScene = R"j({
  "scene": "probe",
  "clearColor": "#102030",
  "elements": [
    {"name": "Game", "components": [{"type": "ProbeController",
      "Lives": 7, "Delay": 1.25, "Shuffle": true, "Name": "Ada", "Captions": ["one", "two"],
      "Tint": "#FF000080", "Grow": [1.2, 1.2, 1], "Mode": "Hybrid", "Flag": "Images/flag_fr",
      "Avatars": ["Images/flag_de", null], "Ding": "sounds/correct", "Title": "/Screen/Heading"}]},
    {"name": "Screen", "children": [
      {"name": "Heading", "components": [{"type": "Label", "text": "Hello"}]}
    ]}
  ]
})j";

TEST_F(SceneFileRoundTrip, everyKindOfFieldReadsBackAsWritten) {
  sim.LoadSceneText(kProbeScene, registry);
  json fields = DumpFields(Probe());
  // nlohmann::json takes a brace list for an object when every item is a pair that starts with a
  // string, and otherwise for an array, so {"one", "two"} stays a list. Tint's eight hex digits
  // are red, green, blue and alpha: the last two, 80, give 128 / 255.
  ExpectSubset(fields, {{"Lives", 7},
                        {"Delay", 1.25},
                        {"Shuffle", true},
                        {"Name", "Ada"},
                        {"Captions", {"one", "two"}},
                        {"Tint", {1, 0, 0, 128.0 / 255}},
                        {"Grow", {1.2, 1.2, 1}},
                        {"Mode", "Hybrid"},
                        {"Flag", "Images/flag_fr"},
                        {"Avatars", {"Images/flag_de", nullptr}},
                        {"Ding", "sounds/correct"},
                        {"Score", 0}});
  EXPECT_EQ(Probe().Flag->name, "Images/flag_fr");
  EXPECT_EQ(sim.CurrentScene().name, "probe");
  // Six digits leave alpha at 1; hex 10, 20 and 30 are 16, 32 and 48.
  EXPECT_EQ(sim.CurrentScene().clearColor, (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
}

TEST_F(SceneFileRoundTrip, viewsAreFoundByFieldNameByGivenPathOrLeftNull) {
  sim.LoadSceneText(kProbeScene, registry);
  json fields = DumpFields(Probe());
  // The dump writes a view as its element's path, so the pointer itself is compared once more at
  // the end.
  EXPECT_EQ(fields["Screen"], "/Screen") << "found by the field's own name";
  EXPECT_EQ(fields["Title"], "/Screen/Heading") << "found by the path the file gives";
  EXPECT_EQ(fields["ErrorPanel"], nullptr) << "an optional view the scene does not have";
  EXPECT_EQ(Probe().Screen, sim.CurrentScene().Find("/Screen"));
}

TEST_F(SceneFileRoundTrip, enumerationsReadByNumberToo) {
  std::string text = kProbeScene;
  // The 8 characters are the word and its two quotes, so the file then holds the bare number 0.
  // The default is 1, so a Mode of 0 can only come from the file.
  text.replace(text.find("\"Hybrid\""), 8, "0");
  sim.LoadSceneText(text, registry);
  EXPECT_EQ(Probe().Mode, 0);
  EXPECT_EQ(DumpFields(Probe())["Mode"], "Online");
}

TEST_F(SceneFileRoundTrip, theSceneHasBegunWhenLoaded) {
  Scene& scene = sim.LoadSceneText(kProbeScene, registry);
  EXPECT_TRUE(scene.Begun());
  EXPECT_EQ(awoken, 1);
}

TEST_F(SceneFileRoundTrip, engineComponentsDumpWhatTheFileSaid) {
  // The delimiter j is needed because the text contains )" in "Answers(2)", which would end a raw
  // string without one.
  sim.LoadSceneText(R"j({"elements": [
    {"name": "Game", "components": [{"type": "ProbeController"}]},
    {"name": "Screen", "children": [
      {"name": "Panel", "box": [48, 100, 984, 500], "components": [
        {"type": "FadeGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false},
        {"type": "Picture", "color": [0.25, 0.5, 0.75, 0.8], "fillAmount": 0.25, "fillMethod": "Horizontal"}]},
      {"name": "Flag", "components": [{"type": "Picture", "picture": "Images/flag_fr"}]},
      {"name": "Caption", "active": false, "components": [{"type": "Label", "text": "Über 9000", "color": "#F8FAFC"}]},
      {"name": "Go", "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(2)", "StartGame"], "interactable": false},
                                     {"type": "Label", "text": "Go", "color": "#1F2937"}]},
      {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4}]},
      {"name": "Spinner", "components": [{"type": "Animation", "playing": true}]},
      {"name": "NameField", "components": [{"type": "TextInput", "text": "Ada", "maxLength": 12, "onEndEdit": ["StartGame"]}]},
      {"name": "Shot", "offscreen": true, "components": [{"type": "Camera", "canvas": "Screen"}]}
    ]}
  ]})j",
                    registry);
  Scene& scene = sim.CurrentScene();
  // The result of Find is dereferenced, so each name asked for must occur once in the scene: Find
  // gives null for a name that is missing or ambiguous.
  auto dump = [&](const char* name) { return DumpElement(*scene.Find(name), false); };

  // Engine components dump under words of their own: blocksRaycasts comes back as blocksInput and
  // fillAmount as fill. Where two components share a word, the first keeps it plain and the later
  // one gets its kind in front, so alpha is FadeGroup's 0.5 and Picture.alpha is the 0.8 from the
  // picture's colour.
  ExpectSubset(dump("Panel"), {{"name", "Panel"},
                               {"path", "/Screen/Panel"},
                               {"components", {"FadeGroup", "Picture"}},
                               {"alpha", 0.5},
                               {"interactable", false},
                               {"blocksInput", false},
                               {"picture", nullptr},
                               {"color", {0.25, 0.5, 0.75, 0.8}},
                               {"Picture.alpha", 0.8},
                               {"fill", 0.25},
                               {"rect", {{"x", 48}, {"y", 100}, {"w", 984}, {"h", 500}}}});
  ExpectSubset(dump("Flag"), {{"picture", "Images/flag_fr"}});
  ExpectSubset(dump("Caption"), {{"text", "Über 9000"},
                                 {"active", false},
                                 {"shown", false},
                                 {"color", {248 / 255.0, 250 / 255.0, 252 / 255.0, 1}}});
  // Go's Picture comes first and was given no colour, so the plain key holds white, and the text's
  // #1F2937 is found under Label.color as 31, 41 and 55 out of 255.
  ExpectSubset(dump("Go"), {{"onClick", {"Answers(2)", "StartGame"}},
                            {"interactable", false},
                            {"color", {1, 1, 1, 1}},
                            {"Label.color", {31 / 255.0, 41 / 255.0, 55 / 255.0, 1}},
                            {"text", "Go"}});
  ExpectSubset(dump("Volume"), {{"value", 4}, {"min", 0}, {"max", 10}});
  ExpectSubset(dump("Spinner"), {{"playing", true}});
  ExpectSubset(dump("NameField"), {{"text", "Ada"}, {"onEndEdit", {"StartGame"}}});
  ExpectSubset(dump("Shot"), {{"offscreen", true}, {"canvas", "Screen"}});
  // These two are read from the components themselves; fillMethod is kept as an int, hence the
  // cast.
  EXPECT_EQ(scene.Find("NameField")->Get<TextInput>()->maxLength, 12);
  EXPECT_EQ(scene.Find("Panel")->Get<Picture>()->fillMethod, static_cast<int>(FillMethod::Horizontal));
}

TEST_F(SceneFileRoundTrip, gameComponentsDumpTheirFieldsUnderTheirKind) {
  sim.LoadSceneText(kProbeScene, registry);
  json game = DumpElement(*sim.CurrentScene().Find("Game"));
  // Needed before the lookups below: game is not const, so indexing it with a missing key would
  // quietly add a null.
  ASSERT_TRUE(game.contains("ProbeController")) << game;
  EXPECT_EQ(game["ProbeController"]["Name"], "Ada");
  EXPECT_EQ(game["ProbeController"]["Mode"], "Hybrid");
  EXPECT_EQ(game["components"], json({"ProbeController"}));
}

TEST_F(SceneFileRoundTrip, layoutRectanglesPlaceElementsOnTheScreen) {
  sim.LoadSceneText(R"j({"elements": [
    {"name": "Game", "components": [{"type": "ProbeController"}]},
    {"name": "Screen", "children": [
      {"name": "Box", "box": [100, 200, 300, 400]},
      {"name": "TopBar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 240]}},
      {"name": "Centred", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 100], "pos": [0, 50]}},
      {"name": "Half", "box": [0, 0, 400, 400], "scale": 0.5},
      {"name": "Flat", "scale": [2, 3]}
    ]}
  ]})j",
                    registry);
  Scene& scene = sim.CurrentScene();
  struct Case {
    const char* name;
    json rect;
  };
  // The screen is 1080 by 1920. TopBar's anchors span the full width and its size adds 0 to that,
  // which gives 1080. Centred has its middle at x 540 and 50 above y 960, so it starts at 540 -
  // 100 = 440 and 960 - 50 - 50 = 860.
  const Case cases[] = {
      {"Box", {{"x", 100}, {"y", 200}, {"w", 300}, {"h", 400}}},
      {"TopBar", {{"x", 0}, {"y", 0}, {"w", 1080}, {"h", 240}}},
      {"Centred", {{"x", 440}, {"y", 860}, {"w", 200}, {"h", 100}}},  // y up: 50 px above the centre
      {"Half", {{"x", 0}, {"y", 0}, {"w", 200}, {"h", 200}}},         // scaled about its top-left pivot
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSubset(DumpElement(*scene.Find(c.name), false)["rect"], c.rect);
  }
  // A single number scales all three axes, while a pair sets x and y and leaves z at 1.
  EXPECT_EQ(scene.Find("Half")->scale, (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(scene.Find("Flat")->scale, (Vec3{2, 3, 1}));
}

TEST_F(SceneFileRoundTrip, bindingsCarryTheirArgumentsToTheOperations) {
  sim.LoadSceneText(R"j({"elements": [
    {"name": "Game", "components": [{"type": "ProbeController"}]},
    {"name": "Screen", "children": [
      {"name": "Go", "box": [0, 0, 200, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": [
        "Answers(2)", "ProbeController.StartGame", "URL(https://example.org/q?a=(1))", "SetVolume(0.25)", "StartGame()"]}]}
    ]}
  ]})j",
                    registry);
  Button* go = sim.CurrentScene().Find("Go")->Get<Button>();
  // An ASSERT, since the lines below index the list up to 4.
  ASSERT_EQ(go->onClick.size(), 5u);
  EXPECT_EQ(go->onClick[0].operation, "Answers");
  EXPECT_EQ(go->onClick[0].arg, OpArg{2});
  EXPECT_EQ(go->onClick[1].component, "ProbeController");
  // The argument runs to the last closing parenthesis, so an address may hold parentheses of its
  // own.
  EXPECT_EQ(go->onClick[2].arg, OpArg{std::string("https://example.org/q?a=(1)")});
  EXPECT_EQ(go->onClick[3].arg, OpArg{0.25f});
  // Empty parentheses mean the same as none: no argument.
  EXPECT_EQ(go->onClick[4].arg, OpArg{});
  EXPECT_EQ(go->onClick[0].Describe(), "Answers(2)");

  sim.Step();
  sim.Click("/Screen/Go");
  EXPECT_EQ(Probe().answers, std::vector<int>{2});
  // Two of the five bindings call StartGame, one with its kind in front and one with empty
  // parentheses, and the single click runs both.
  EXPECT_EQ(Probe().starts, 2);
  EXPECT_EQ(Probe().links, std::vector<std::string>{"https://example.org/q?a=(1)"});
  EXPECT_FLOAT_EQ(Probe().volume, 0.25f);
}

TEST_F(SceneFileRoundTrip, keysPressTheButtonTheirTargetNames) {
  sim.LoadSceneText(R"j({
    "keys": {"enter": "@StartGame", "2": "@Answers(1)", "a": ["@Answers(0)", "/Screen/Go"]},
    "elements": [
      {"name": "Game", "components": [{"type": "ProbeController"}]},
      {"name": "Screen", "children": [
        {"name": "Go", "box": [0, 0, 200, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["StartGame"]}]},
        {"name": "B", "box": [0, 300, 200, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(1)"]}]}
      ]}
    ]})j",
                    registry);
  // One entry for each target rather than each key: enter and 2 have one, a has two.
  ASSERT_EQ(sim.CurrentScene().keyBindings.size(), 4u);
  sim.Step();
  // A target with @ looks for the button on screen that calls the operation with that argument, so
  // Enter presses Go and 2 presses B. A target with a slash names the element by its path.
  sim.PressKey(Key::Enter);
  sim.PressKey(Key::Num2);
  EXPECT_EQ(Probe().starts, 1);
  EXPECT_EQ(Probe().answers, std::vector<int>{1});
  // A key with several targets presses each one that is on the screen: here no button
  // calls Answers(0), and Go is there.
  sim.PressKey(Key::A);
  EXPECT_EQ(Probe().starts, 2);
  EXPECT_EQ(Probe().answers, std::vector<int>{1});
}

}  // namespace
}  // namespace trivium
