// The runner's language on the demo scene, run on the simulation host: the same commands
// as the end-to-end scripts, with the frame count and the scene inspected directly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo_controller.h"
#include "app/game_registry.h"
#include "app/json_lines_log.h"
#include "app/runner.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using nlohmann::json;

// Lets the script runner drive the simulation host: it passes on the host and the current scene
// and turns each frame the runner asks for into one simulation step.
class SimDriver final : public RunnerDriver {
 public:
  explicit SimDriver(sim::SimHost& sim) : sim_(sim) {}
  Host& GetHost() override { return sim_.GetHost(); }
  Scene& GetScene() override { return sim_.CurrentScene(); }
  void RunFrame(FrameInput input) override {
    // The input is queued before the step so that this frame, not the next one, sees it.
    sim_.Queue(std::move(input));
    sim_.Step();
  }

 private:
  sim::SimHost& sim_;
};

// Answers(int) for scenes with answer buttons.
class AnswerProbe final : public ComponentKind<"AnswerProbe"> {
 public:
  void Operations(OperationTable& ops) override {
    ops.AddInt("Answers", [this](int i) { answers.push_back(i); });
  }
  std::vector<int> answers;
};

// Holds a simulated game and a runner that writes to a string. A test loads a scene, calls Run
// with a script and then checks the return code, the output, the frames used or the scene itself.
class RunnerOnDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answer scene names this type, so it must be registered before that scene is loaded.
    registry.Register<AnswerProbe>();
    sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  }
  void LoadDemo() { sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/demo.json", registry); }

  int Run(const std::string& script) {
    // Emptied on each run, so output and Lines show the latest script only, while the scene and
    // its state carry on between runs.
    output.str("");
    std::istringstream in(script);
    // Taken before the script starts, so that FramesSinceRun counts only the frames of this run.
    startFrame = sim.Frame();
    return runner.Run(in, true);
  }
  // Parses each printed line; output that is not JSON throws and fails the test.
  std::vector<json> Lines() const {
    std::vector<json> lines;
    std::istringstream in(output.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  std::uint64_t FramesSinceRun() const { return sim.Frame() - startFrame; }
  // Neither the element nor the component is checked for null, so a test must load the demo first.
  DemoController& Demo() { return *sim.CurrentScene().Find("Game")->Get<DemoController>(); }

  // Members are built in this order and the order matters: the driver keeps a reference to sim,
  // and the runner is built from driver and output.
  sim::SimHost sim;
  ComponentRegistry registry = GameRegistry();
  SimDriver driver{sim};
  std::ostringstream output;
  ScriptRunner runner{driver, output};
  std::uint64_t startFrame = 0;
};

// Steps through the fade and checks it at the middle, one frame before the end and at the end.
// After 29 of 30 frames the alpha is (1/30)^2 = 0.00111.
TEST_F(RunnerOnDemo, theFadeButtonFadesThePanelOutOverHalfASecond) {
  LoadDemo();
  // OutQuad from 1 to 0 over 30 frames: (1 - t)^2 after t of the way.
  EXPECT_EQ(Run("expect Panel alpha 1\n"
                "click @FadePanel\n"
                "expect Panel alpha 1\n"
                "frames 15\n"
                "expect Panel alpha 0.25\n"
                "frames 14\n"
                "expect Panel alpha 0.00111\n"
                "frames 1\n"
                "expect Panel alpha 0\n"
                "expect StatusText text The panel is hidden\n"),
            0)
      << output.str();
  // The click takes a frame of its own, in which the alpha is still 1, and then 15 + 14 + 1 frames
  // play the fade.
  EXPECT_EQ(FramesSinceRun(), 31u);
  EXPECT_FALSE(Demo().PanelShown);
  EXPECT_EQ(Demo().FadeCount, 1);
}

// References to elements are printed as scene paths, and timeScale stands beside the controller's
// own fields.
TEST_F(RunnerOnDemo, stateShowsTheControllersFieldsAndTheTimeScale) {
  LoadDemo();
  ASSERT_EQ(Run("click FadeButton\nstate\n"), 0) << output.str();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u) << output.str();
  EXPECT_EQ(lines[0]["Panel"], "/Background/Panel");
  EXPECT_EQ(lines[0]["StatusText"], "/Background/StatusText");
  EXPECT_EQ(lines[0]["FadeSeconds"], 0.5);
  EXPECT_EQ(lines[0]["PanelShown"], false);
  EXPECT_EQ(lines[0]["FadeCount"], 1);
  EXPECT_EQ(lines[0]["timeScale"], 1.0);
}

// Separates two cases: pressing a hidden button by name or by point is no error and has no effect,
// whereas an operation target finds no button to press and stops the script.
TEST_F(RunnerOnDemo, aPressAPlayerCouldNotMakeDoesNothing) {
  LoadDemo();
  sim.CurrentScene().Find("FadeButton")->SetActive(false);
  EXPECT_EQ(Run("click FadeButton\ntap 540 1470\n"), 0) << output.str();
  EXPECT_EQ(Demo().FadeCount, 0) << "a hidden button takes no press";
  // An input that hits nothing still takes its frame: one for the click, one for the tap.
  EXPECT_EQ(FramesSinceRun(), 2u) << "each input command runs one frame";

  EXPECT_EQ(Run("click @FadePanel\n"), 1);
  EXPECT_NE(output.str().find("line 1"), std::string::npos) << output.str();
  EXPECT_NE(output.str().find("FadePanel"), std::string::npos) << output.str();
}

// Checks the message and the line number for each kind of bad line. The expected texts hold a
// backslash before each quote because the output is JSON, where quotes inside a string are
// escaped.
TEST_F(RunnerOnDemo, malformedLinesAndUnknownTargetsStopTheRunNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\nclick Nowhere\nframes 5", "line 2: no element named \\\"Nowhere\\\""},
      {"click /Background/Nowhere", "line 1: no element at path \\\"/Background/Nowhere\\\""},
      {"click Caption", "line 1: target \\\"Caption\\\" is ambiguous"},
      {"click @FadePanel(3)", "line 1: target \\\"@FadePanel(3)\\\": FadePanel takes no argument"},
      {"# fine\nbogus", "line 2: unknown command \\\"bogus\\\""},
      {"frames x", "line 1: frames takes a whole number"},
      {"frames -1", "line 1: frames takes a whole number"},
      {"wait", "line 1: wait takes a number of seconds"},
      {"wait -2", "line 1: wait takes a number of seconds"},
      {"tap 10", "line 1: tap takes X Y"},
      {"key f5", "line 1: key takes one of back"},
      {"click", "line 1: click takes one TARGET"},
      {"click Title Panel", "line 1: click takes one TARGET"},
      {"expect Title text", "line 1: expect takes TARGET KEY VALUE"},
      {"expect Title nokey 1", "line 1: the dump of /Background/TopBar/Title has no key \\\"nokey\\\""},
      {"dump Title Panel", "line 1: dump takes at most one TARGET"},
      {"state now", "line 1: state takes no arguments"},
      {"quit now", "line 1: quit takes no arguments"},
      {"type", "line 1: type needs the text"},
      {"screenshot", "line 1: screenshot takes a FILE"},
  };
  LoadDemo();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), 1);
    EXPECT_NE(output.str().find(c.message), std::string::npos) << output.str();
    // The scene is loaded once for the whole table, so this also shows that no earlier case
    // pressed the button.
    EXPECT_EQ(Demo().FadeCount, 0);
  }
  // Of the three lines only the first runs: one frame, then the unknown target ends the script
  // before the five frames.
  EXPECT_EQ(Run("frames 1\nclick Nowhere\nframes 5"), 1);
  EXPECT_EQ(FramesSinceRun(), 1u) << "nothing runs after the failing line";
}

TEST_F(RunnerOnDemo, commentsAndBlankLinesAreSkipped) {
  LoadDemo();
  // Here "0.05#not" is one word and no number, so the wait on the last line fails. The second run
  // leaves that line out and also ends in a carriage return, which must do no harm.
  EXPECT_EQ(Run("# the demo\n\n   \nframes 2   # two frames\n\t# indented comment\nwait 0.05#not a comment\n"), 1)
      << "a '#' that does not follow a blank is part of the word";
  EXPECT_EQ(Run("# the demo\n\n   \nframes 2   # two frames\n\t# indented comment\r\n"), 0) << output.str();
  EXPECT_EQ(FramesSinceRun(), 2u);
  EXPECT_EQ(output.str(), "");
}

// The value to expect is the rest of the line, spaces included, so "Quiz time" needs no quotes.
TEST_F(RunnerOnDemo, aFailedExpectPrintsBothValuesAndStops) {
  LoadDemo();
  EXPECT_EQ(Run("expect Title text Quiz time\nframes 5\n"), 1);
  // An expect runs no frame itself, and the frames after the failed one are never reached.
  EXPECT_EQ(FramesSinceRun(), 0u);
  auto lines = Lines();
  ASSERT_FALSE(lines.empty()) << output.str();
  EXPECT_EQ(lines[0]["expect"], "failed");
  EXPECT_EQ(lines[0]["line"], 1);
  EXPECT_EQ(lines[0]["path"], "/Background/TopBar/Title");
  EXPECT_EQ(lines[0]["key"], "text");
  EXPECT_EQ(lines[0]["expected"], "Quiz time");
  EXPECT_EQ(lines[0]["actual"], "Trivium");
}

// A value can be plain text, a JSON number, boolean, array or object. A dot in the key steps into
// a value, so color.3 is the fourth entry of the colour array.
TEST_F(RunnerOnDemo, expectReadsJsonValuesNestedKeysAndPlainText) {
  LoadDemo();
  EXPECT_EQ(Run("expect Title text Trivium\n"
                "expect /Background/Panel/PanelHeading text A panel\n"
                "expect Panel rect.w 984\n"
                "expect Panel rect {\"x\": 48, \"y\": 640, \"w\": 984, \"h\": 440}\n"
                "expect Panel color [0.263, 0.22, 0.792, 1]\n"
                "expect Panel color.3 1\n"
                "expect Panel shown true\n"
                "expect Logo picture Images/demo/logo\n"
                "expect FadeButton onClick [\"FadePanel\"]\n"
                "expect @Quit name QuitButton\n"),
            0)
      << output.str();
}

// At 60 frames a second, 0.51 seconds is 30.6 frames and becomes 31, and the shortest wait above
// zero still runs one frame.
TEST_F(RunnerOnDemo, waitRoundsUpToWholeFrames) {
  struct Case {
    const char* script;
    std::uint64_t frames;
  };
  const Case cases[] = {{"wait 0.5", 30}, {"wait 0.51", 31}, {"wait 0", 0}, {"wait 1", 60}, {"wait 0.001", 1}};
  LoadDemo();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(Run(c.script), 0) << output.str();
    EXPECT_EQ(FramesSinceRun(), c.frames);
  }
}

// Both endings count as success. The last expect of the second script would fail if it were
// reached, so the return of 0 shows that the rest was dropped.
TEST_F(RunnerOnDemo, quitOrTheGameQuittingEndsTheRun) {
  LoadDemo();
  EXPECT_EQ(Run("quit\nframes 10\n"), 0);
  EXPECT_EQ(FramesSinceRun(), 0u);
  EXPECT_EQ(Run("click @Quit\nframes 10\nexpect Title text never checked\n"), 0) << output.str();
  EXPECT_EQ(FramesSinceRun(), 1u);
}

TEST_F(RunnerOnDemo, theScenesKeysPressTheirButtons) {
  LoadDemo();
  // Enter takes one frame and the fade 30 more; Back is the 32nd, and the three frames after it do
  // not run.
  EXPECT_EQ(Run("key enter\nframes 30\nexpect Panel alpha 0\nkey back\nframes 3\n"), 0) << output.str();
  EXPECT_EQ(Demo().FadeCount, 1);
  EXPECT_TRUE(sim.device.quit);
  EXPECT_EQ(FramesSinceRun(), 32u) << "the run ends when the Back key quits";
}

// The float is a whole number on purpose: it must print as 1250.0, so that a reader can tell it
// from an integer.
TEST_F(RunnerOnDemo, prefsPrintsIntegersFloatsAndStringsByType) {
  LoadDemo();
  sim.prefs.SetInt("Avatar", 2);
  sim.prefs.SetFloat("Highscore", 1250);
  sim.prefs.SetString("Username", "Ada");
  ASSERT_EQ(Run("prefs\n"), 0);
  EXPECT_EQ(output.str(), "{\"Avatar\":2,\"Highscore\":1250.0,\"Username\":\"Ada\"}\n");
}

// A dump without a target covers the whole scene, with the root elements as its children; with a
// target it starts at that element. Component fields appear under the component's type name.
TEST_F(RunnerOnDemo, dumpPrintsTheSceneOrOneSubtreeAsOneLine) {
  LoadDemo();
  ASSERT_EQ(Run("dump\ndump Panel\n"), 0) << output.str();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> top;
  for (const auto& child : lines[0]["children"]) top.push_back(child["name"]);
  EXPECT_EQ(top, (std::vector<std::string>{"Game", "Background"}));
  EXPECT_EQ(lines[1]["path"], "/Background/Panel");
  EXPECT_EQ(lines[1]["children"][0]["name"], "PanelHeading");
  EXPECT_EQ(lines[0]["children"][0]["DemoController"]["FadeSeconds"], 0.5);
}

TEST_F(RunnerOnDemo, screenshotWritesTheLogicalScreenAsAPng) {
  LoadDemo();
  // The file goes into the simulation's own temporary directory, and its path must come back
  // unchanged in the printed line.
  std::string file = (sim.TempDir() / "shot.png").string();
  ASSERT_EQ(Run("frames 1\nscreenshot " + file + "\n"), 0) << output.str();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (json{{"screenshot", file}, {"width", 1080}, {"height", 1920}}));
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the width and height, which a PNG stores at offsets 16 and 20.
  std::string head(24, '\0');
  in.read(head.data(), 24);
  ASSERT_TRUE(in) << "no PNG written";
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG numbers are big-endian. The casts matter where char is signed: a byte of 0x80 or more
  // would otherwise spread its sign over the higher bits.
  auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 1080);
  EXPECT_EQ(be32(20), 1920);
}

// Three buttons call Answers(1): B, one that is inactive, and one on an off-screen canvas with the
// same box as B. Only B is a button the player could press.
const char* kAnswerScene = R"j({"elements": [
  {"name": "Game", "components": [{"type": "AnswerProbe"}]},
  {"name": "GameCanvas", "children": [
    {"name": "A", "box": [0, 0, 500, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(0)"]}]},
    {"name": "B", "box": [0, 300, 500, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(1)"]}]},
    {"name": "HiddenB", "active": false, "box": [0, 600, 500, 200],
     "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(1)"]}]},
    {"name": "Name", "box": [0, 900, 500, 200], "components": [{"type": "Picture"}, {"type": "TextInput"}]}
  ]},
  {"name": "ScreenshotCanvas", "offscreen": true, "children": [
    {"name": "CopyB", "box": [0, 300, 500, 200], "components": [{"type": "Picture"}, {"type": "Button", "onClick": ["Answers(1)"]}]}
  ]}
]})j";

// An operation target must match exactly one button in play. The probe records the arguments in
// order, which shows which button was pressed and that it was pressed once.
TEST_F(RunnerOnDemo, operationTargetsFindTheOneButtonOnThePlayersScreen) {
  sim.LoadSceneText(kAnswerScene, registry);
  auto* probe = sim.CurrentScene().Find("Game")->Get<AnswerProbe>();
  EXPECT_EQ(Run("click @Answers(1)\nclick @Answers(0)\n"), 0) << output.str();
  EXPECT_EQ(probe->answers, (std::vector<int>{1, 0})) << "not the hidden one, not the off-screen copy";

  // Without an argument the target matches A as well as B, so it is ambiguous and the run stops.
  EXPECT_EQ(Run("click @Answers\n"), 1) << "two buttons on the screen call Answers";
  EXPECT_NE(output.str().find("line 1"), std::string::npos) << output.str();
  EXPECT_EQ(Run("click @Answers(one)\n"), 1);
  EXPECT_NE(output.str().find("Answers takes a whole number, not \\\"one\\\""), std::string::npos) << output.str();
  // The argument is a valid number, but no button in the scene calls Answers with 7.
  EXPECT_EQ(Run("click @Answers(7)\n"), 1);
}

// The click comes first because it gives the field its focus. For this command the text is taken
// as it stands: a '#' after a blank starts no comment, and the two spaces at the end are kept.
TEST_F(RunnerOnDemo, typeEntersTheRestOfTheLineIntoTheFocusedField) {
  sim.LoadSceneText(kAnswerScene, registry);
  ASSERT_EQ(Run("click Name\ntype Ada # Lovelace  \n"), 0) << output.str();
  EXPECT_EQ(sim.CurrentScene().Find("Name")->Get<TextInput>()->text, "Ada # Lovelace  ");
}

TEST(JsonLinesLog, writesEachLineAsAJsonObjectAsItHappens) {
  std::ostringstream out;
  JsonLinesLog log(out);
  log.Warning("Caching Timed Out");
  // Checked before the second message is logged, so the line must be written at once and end in a
  // newline.
  EXPECT_EQ(out.str(), "{\"log\":\"warning\",\"message\":\"Caching Timed Out\"}\n");
  // The byte 0xff cannot occur in valid UTF-8, so this message could not be written as JSON
  // unchanged.
  log.Error("bad \xff byte \"quoted\"");
  std::istringstream in(out.str());
  std::string first, second;
  // The stream holds both messages, so the warning is read past to reach the error.
  std::getline(in, first);
  std::getline(in, second);
  json parsed = json::parse(second);  // invalid UTF-8 is replaced, never thrown over
  EXPECT_EQ(parsed["log"], "error");
  EXPECT_NE(parsed["message"].get<std::string>().find("\"quoted\""), std::string::npos);
}

}  // namespace
}  // namespace trivium
