// Sharing the question from the review panel: the share component's lookup of its
// controller, the Android calls in their order with the picture as a file URI, the review
// panel closing after them, and a failing call ending the share with the panel left open.
#include <memory>

#include "demo2_fixture.h"
#include "support/sim/recording_bridge.h"

namespace trivium::testing_game {
namespace {

using sim::BridgeCall;
using sim::RecordingBridge;

// Runs the random-category game with a bridge that records each call instead of reaching Android.
// The bridge keeps every call twice: as text in `calls`, compared with ExpectedCalls, and as a
// record with target, arguments and result in `records`, which shows that the same object is
// passed on from call to call.
class Share : public RandomGame {
 protected:
  Share() {
    auto recording = std::make_unique<RecordingBridge>();
    // Taken before the move empties `recording`; the simulation owns the bridge from the next line
    // on.
    bridge = recording.get();
    sim.UseBridge(std::move(recording));
  }

  // A judged question with its review open and the share button in reach.
  void OpenReview() {
    SetAllBanks(TextQuestions(2));
    Load();
    StartGame();
    AnswerAndWaitForOffer(false);
    sim.Click("@ReviewQuestion");
    ASSERT_TRUE(Shown("ReviewPanel"));
    // The component is looked up after the scene has loaded, so `share` stays null until
    // OpenReview has run.
    share = E("ShareButton").Get<Demo2NativeShare>();
    ASSERT_NE(share, nullptr);
  }

  std::string PictureUri() { return "file://" + ScreenshotFile("OriginalImg"); }

  // The fourteen calls of one share, in order. Other tests rely on the positions, counted from 0:
  // 1 makes the intent, 5 parses the URI, 9 adds the text, 12 makes the chooser and 13 starts it.
  // A call added or moved here shifts those numbers and the range of FailingCall.
  std::vector<std::string> ExpectedCalls(const std::string& text) {
    return {
        "FindClass android.content.Intent",
        "NewObject android.content.Intent()",
        "GetStaticString android.content.Intent.ACTION_SEND",
        "Call android.content.Intent.setAction(android.intent.action.SEND)",
        "FindClass android.net.Uri",
        "CallStatic android.net.Uri.parse(" + PictureUri() + ")",
        "GetStaticString android.content.Intent.EXTRA_STREAM",
        "Call android.content.Intent.putExtra(android.intent.extra.STREAM, android.net.Uri[" + PictureUri() + "])",
        "GetStaticString android.content.Intent.EXTRA_TEXT",
        "Call android.content.Intent.putExtra(android.intent.extra.TEXT, " + text + ")",
        "Call android.content.Intent.setType(image/png)",
        "CurrentActivity",
        "CallStatic android.content.Intent.createChooser(android.content.Intent, Share with)",
        "Call android.app.Activity.startActivity(android.content.Intent[chooser: Share with])",
    };
  }

  RecordingBridge* bridge = nullptr;
  Demo2NativeShare* share = nullptr;
};

TEST_F(Share, TheShareButtonMakesTheAndroidCallsInOrderThenClosesTheReview) {
  OpenReview();
  EXPECT_EQ(share->GameController.Get(), controller);
  sim.Click("@ShareQuestion");

  EXPECT_EQ(share->destination, sim.files->TemporaryCachePath() + "/Screenshots/OriginalImg.png");
  EXPECT_EQ(PictureUri().rfind("file:///", 0), 0u) << "an absolute path gives three slashes";
  EXPECT_EQ(bridge->calls, ExpectedCalls(share->ShareText));
  EXPECT_FALSE(Shown("ReviewPanel"));
  EXPECT_TRUE(Shown("ContinueButton"));
  EXPECT_TRUE(Shown("ReviewButton"));
  // Errors of a share are logged with the prefix "share:", so its absence means that no step
  // complained.
  EXPECT_FALSE(LogHas("share:"));
}

TEST_F(Share, TheChooserWrapsTheVeryIntentThatCarriesThePictureAndTheText) {
  OpenReview();
  sim.Click("@ShareQuestion");
  ASSERT_EQ(bridge->records.size(), 14u);
  const std::vector<BridgeCall>& r = bridge->records;
  // Result of NewObject, the second call. The texts alone would look the same for two different
  // intents, so the references are compared.
  const JavaRef intent = r[1].result;
  // These are setAction, the two putExtra calls and setType; all four must act on the one intent.
  for (std::size_t i : {3u, 7u, 9u, 10u}) EXPECT_EQ(r[i].target, intent) << r[i].text;
  // args[0] of putExtra is the key and args[1] the value. std::get throws if the value is a plain
  // string rather than a reference, so a URI passed as text fails here.
  EXPECT_EQ(std::get<JavaRef>(r[7].args[1]), r[5].result) << "the parsed URI goes on the intent";
  EXPECT_EQ(std::get<JavaRef>(r[12].args[0]), intent);
  EXPECT_EQ(r[13].target, r[11].result) << "the current activity starts it";
  EXPECT_EQ(std::get<JavaRef>(r[13].args[0]), r[12].result) << "and what it starts is the chooser";

  EXPECT_EQ(std::get<std::string>(*JavaState(intent, "action")), "android.intent.action.SEND");
  EXPECT_EQ(std::get<std::string>(*JavaState(intent, "type")), "image/png");
  EXPECT_EQ(std::get<std::string>(*JavaState(intent, "android.intent.extra.TEXT")), share->ShareText);
  // JavaState gives null for a key that was not put on the object, while an extra with empty text
  // would still give a value.
  EXPECT_EQ(JavaState(intent, "android.intent.extra.SUBJECT"), nullptr) << "the subject only titles the chooser";
}

TEST_F(Share, TheRoutineWaitsForTheEndOfTheFrameAndFindsThePictureWhole) {
  OpenReview();
  // ShareQuestion just starts the routine. Its first Android call waits for the end of the frame,
  // so nothing is recorded until the Step below.
  share->ShareQuestion();  // as a press would, in the middle of a frame
  EXPECT_TRUE(bridge->calls.empty());
  EXPECT_TRUE(Shown("ReviewPanel"));
  sim.Step();
  EXPECT_EQ(bridge->calls.size(), 14u);
  EXPECT_TRUE(sim.files->Exists(share->destination));
}

TEST_F(Share, AnEmptyTextAndAnotherTitleGoOnTheIntentAsTheyStand) {
  OpenReview();
  share->ShareText = "";
  share->subject = "Send the question";
  sim.Click("@ShareQuestion");
  ASSERT_EQ(bridge->calls.size(), 14u);
  // An empty text is still put on the intent; the call is not left out, and the count stays at 14.
  EXPECT_EQ(bridge->calls[9], "Call android.content.Intent.putExtra(android.intent.extra.TEXT, )");
  EXPECT_EQ(bridge->calls[12],
            "CallStatic android.content.Intent.createChooser(android.content.Intent, Send the question)");
}

TEST_F(Share, TwoPressesInOneFrameStartTwoSharesEachWithItsOwnIntent) {
  OpenReview();
  // Neither call replaces the other: each starts a routine of its own, and both go on at the end
  // of the same frame.
  share->ShareQuestion();
  share->ShareQuestion();
  sim.Step();
  ASSERT_EQ(bridge->records.size(), 28u);
  // The second fourteen calls match a whole share, so the two shares run one after the other and
  // their calls do not mix.
  EXPECT_EQ(std::vector<std::string>(bridge->calls.begin() + 14, bridge->calls.end()), ExpectedCalls(share->ShareText));
  // Record 15 is the NewObject of the second share, 1 + 14.
  EXPECT_NE(bridge->records[1].result, bridge->records[15].result);
}

// The parameter is the number of the call that fails, counted from 1.
class FailingCall : public Share, public ::testing::WithParamInterface<int> {};

TEST_P(FailingCall, EndsTheShareThereWithTheErrorLoggedAndTheReviewStillOpen) {
  OpenReview();
  bridge->failAtCall = GetParam();
  sim.Click("@ShareQuestion");
  // With parameter 3, three calls are recorded, the third is marked as failed, and the eleven
  // after it are not made.
  EXPECT_EQ(bridge->calls.size(), static_cast<std::size_t>(GetParam()));
  EXPECT_TRUE(bridge->records.back().failed);
  EXPECT_TRUE(LogHas("(failed on purpose)"));
  EXPECT_TRUE(Shown("ReviewPanel"));
  // The continue button stays hidden as long as the review is open; a successful share would have
  // shown it.
  EXPECT_FALSE(Shown("ContinueButton"));
  // The game goes on: the review closes as usual, and the next question follows.
  sim.Click("CloseReviewButton");
  ContinueToNext();
  EXPECT_FALSE(controller->GameOver);
}

// The end of Range is not included, so this gives 1 to 14, one test for each call in
// ExpectedCalls.
INSTANTIATE_TEST_SUITE_P(EachCall, FailingCall, ::testing::Range(1, 15),
                         [](const auto& instance) { return "Call" + std::to_string(instance.param); });

TEST(ShareLookup, EachShareComponentFindsTheControllerOfItsOwnGameOnly) {
  sim::SimHost sim;
  sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  Scene& scene = sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/category-list.json", GameKinds());
  Element& holder = scene.Root().AddChild("Shares");
  auto& one = holder.Add<Demo1NativeShare>();
  auto& two = holder.Add<Demo2NativeShare>();
  // The components look for their controller in this frame; before it neither has had a chance to
  // run.
  sim.Step();
  EXPECT_EQ(one.GameController.Get(), scene.FindAny<Demo1Controller>());
  // The list scene has a Demo1Controller and none for the second component, which must stay
  // without one rather than take the other game's.
  EXPECT_EQ(two.GameController.Get(), nullptr);
  EXPECT_EQ(one.subject, "Share with");
  EXPECT_FALSE(one.ShareText.empty());

  // A SimHost comes with a recording bridge unless another is put in, so no set-up is needed here.
  auto* recording = dynamic_cast<RecordingBridge*>(sim.bridge.get());
  ASSERT_NE(recording, nullptr);
  two.ShareQuestion();
  sim.Step();
  // A missing controller ends the share before its first Android call, with the reason in the log.
  EXPECT_TRUE(recording->calls.empty());
  EXPECT_TRUE(sim.log.Contains("share: the scene has no game controller for Demo2NativeShare"));
}

TEST(ShareLookup, TheListGameShowsNoShareButton) {
  sim::SimHost sim;
  sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  Scene& scene = sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/category-list.json", GameKinds());
  EXPECT_EQ(scene.FindAny<Demo1NativeShare>(), nullptr);
  EXPECT_EQ(scene.FindAny<Demo2NativeShare>(), nullptr);
}

// ---- The recording bridge answers as the framework would ---------------------------------

TEST(RecordingBridgeAnswers, AMisspeltClassFieldOrMethodFailsAsOnAPhone) {
  RecordingBridge bridge;
  auto intentClass = bridge.FindClass("android.content.Intent");
  ASSERT_TRUE(intentClass.Ok());
  auto intent = bridge.NewObject("android.content.Intent", {});
  ASSERT_TRUE(intent.Ok());
  EXPECT_FALSE(bridge.FindClass("android.content.Intnet").Ok());
  EXPECT_FALSE(bridge.GetStaticString(*intentClass, "EXTRA_STREM").Ok());
  EXPECT_FALSE(bridge.Call(*intent, "setActon", {std::string("x")}).Ok());
  EXPECT_FALSE(bridge.Call(*intentClass, "setAction", {std::string("x")}).Ok()) << "a class is not an intent";
  EXPECT_FALSE(bridge.CallStatic(*intentClass, "createChooser", {std::string("not an intent"), std::string("t")}).Ok());
  // A null reference as the target is refused with an error like any other bad call.
  EXPECT_FALSE(bridge.Call(nullptr, "setType", {std::string("image/png")}).Ok());
  // Two calls that succeed and six that are refused.
  EXPECT_EQ(bridge.calls.size(), 8u) << "refused calls are recorded too";
  // Record 2 is the misspelt FindClass, the first refused call.
  EXPECT_FALSE(bridge.records[2].failed == false);
}

}  // namespace
}  // namespace trivium::testing_game
