// One game of the random-category game: the question on screen is always the first of the
// list and goes when the player moves on; after every answer the game offers continue and
// review and waits; the statistics of the picked category and the global level, count and
// high score; the time-out; the error panel's way back; the controller's own values.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "core/scene/scene_file.h"
#include "core/tween.h"
#include "demo2_fixture.h"
#include "support/sim/scripted_ads.h"

namespace trivium::testing_game {
namespace {

// Every built-in bank gets the same three text questions before Load(), so whichever category the
// roulette lands on, a game has exactly three questions and a test never depends on the pick.
class RandomFlow : public RandomGame {
 protected:
  void SetUp() override { SetAllBanks(TextQuestions(3)); }

  // The pointers are read from the controller at the call, so this and AllAnswerLabels() need
  // Load() to have run first.
  std::vector<Element*> AllBars() {
    auto* c = controller;
    return {c->LongBarA, c->LongBarB, c->LongBarC, c->LongBarD, c->ShortBarA, c->ShortBarB, c->ShortBarC, c->ShortBarD};
  }
  // Flattens the eight label groups of both answer sets into one list, so a check covers the set
  // in use and the hidden one alike.
  std::vector<Label*> AllAnswerLabels() {
    std::vector<Label*> out;
    for (auto* pair : {&controller->AnswerA, &controller->AnswerB, &controller->AnswerC, &controller->AnswerD,
                       &controller->AnswervA, &controller->AnswervB, &controller->AnswervC, &controller->AnswervD}) {
      out.insert(out.end(), pair->begin(), pair->end());
    }
    return out;
  }
  // The colour belongs to the Picture on the label's parent element, not to the label; neither
  // lookup is checked, so a label without such a parent cannot be passed.
  static Color Background(Label* label) { return label->GetElement().Parent()->Get<Picture>()->color; }

  // The fallback of -1 tells a key that was never written from one stored as 0.
  float Stored(const std::string& key) { return sim.prefs.GetFloat(key, -1); }
};

TEST_F(RandomFlow, TheQuestionOnScreenIsTheFirstOfTheListAndGoesWhenThePlayerMovesOn) {
  Load();
  StartGame();
  // The count runs 3, 2, 1 and stops when it reaches 0, so the unsigned value never wraps. The
  // last round skips ContinueToNext(), which would wait for a question that does not come; the
  // click after the loop ends the game instead.
  for (std::size_t left = 3; left >= 1; --left) {
    SCOPED_TRACE(std::to_string(left) + " questions left");
    ASSERT_EQ(controller->Questions.size(), left);
    EXPECT_EQ(Text("QuestionDisplay"), controller->Questions.front().Question.value());
    EXPECT_EQ(Text("QuestionDisplaySc"), controller->Questions.front().Question.value());
    AnswerAndWaitForOffer(true);
    EXPECT_EQ(controller->Questions.size(), left);  // judged, but still the first until the player goes on
    if (left > 1) ContinueToNext();
  }
  sim.Click("@Continue");
  EXPECT_TRUE(controller->Questions.empty());
  EXPECT_TRUE(controller->GameOver);
  EXPECT_TRUE(Shown("GameOverCanvas"));
  EXPECT_EQ(Text("FinalScore"), "Genius!");
}

TEST_F(RandomFlow, OneSecondAfterAnAnswerTheGameOffersContinueAndReviewAndWaitsForThePlayer) {
  Load();
  StartGame();
  Press(AnyWrong());
  const std::uint64_t pressed = sim.Frame();
  // Stops one frame short of the full second, so the single Step() below is the frame of the offer
  // and both sides of the boundary are checked.
  sim.Step(kSecond - 1);
  EXPECT_FALSE(Shown("ContinueButton"));
  EXPECT_FALSE(sim.files->Exists(ScreenshotFile("OriginalImg")));

  sim.Step();
  ASSERT_EQ(sim.Frame() - pressed, static_cast<std::uint64_t>(kSecond));
  EXPECT_TRUE(Shown("ContinueButton"));
  EXPECT_TRUE(Shown("ReviewButton"));
  EXPECT_FALSE(Shown("LongBarAnswers"));
  EXPECT_FALSE(Shown("ShortBarAnswers"));
  // By the time of the offer both answer sets are already back to zero scale and white
  // backgrounds, so no marking from this answer is left on the bars for the next question.
  for (Element* bar : AllBars()) EXPECT_EQ(bar->scale, (Vec3{0, 0, 0})) << bar->Path();
  for (Label* label : AllAnswerLabels()) EXPECT_EQ(Background(label), Color::White()) << label->GetElement().Path();
  // The marked screenshot is read back; the unmarked one is written at the end of this frame.
  EXPECT_EQ(controller->ImageBytes, sim.files->ReadAllBytes(ScreenshotFile("Screenshot")).Value());
  // The write may still be pending after the frame, so it has to be finished before the file is
  // looked for.
  CamScreenshot::Instance()->FinishWrites();
  EXPECT_TRUE(sim.files->Exists(ScreenshotFile("OriginalImg")));

  // Thirty seconds is twice the 15 of a question's timer: were the clock still running during the
  // offer, it would have expired here.
  sim.StepSeconds(30);  // the player takes their time
  EXPECT_TRUE(Shown("ContinueButton"));
  EXPECT_EQ(controller->Questions.size(), 3u);
  EXPECT_FALSE(Shown("TimerText"));

  // The list shrinks and the timer is reset in the click itself, while the offer's buttons are
  // only required to be gone once the next question is open.
  sim.Click("@Continue");
  EXPECT_EQ(controller->Questions.size(), 2u);
  EXPECT_TRUE(Shown("TimerText"));
  EXPECT_EQ(Text("TimerText"), "15''");
  WaitForOpenQuestion();
  EXPECT_FALSE(Shown("ContinueButton"));
  EXPECT_FALSE(Shown("ReviewButton"));
}

TEST_F(RandomFlow, TheReviewShowsTheMarkedScreenshotDecodedOncePerQuestion) {
  Load();
  StartGame();
  AnswerAndWaitForOffer(false);
  // Counted after the offer, so decodes made while loading or playing do not blur what opening the
  // review costs.
  const int decodesBefore = sim.images.decodeCount;

  sim.Click("@ReviewQuestion");
  EXPECT_TRUE(Shown("ReviewPanel"));
  EXPECT_FALSE(Shown("ContinueButton"));
  EXPECT_FALSE(Shown("ReviewButton"));
  const SpritePtr first = PictureOn("ScreenshotView");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, controller->ScreenshotSp);
  EXPECT_EQ(first->bitmap, controller->ScreenshotTexture);
  EXPECT_EQ(first->bitmap->width, 1080);
  EXPECT_EQ(first->bitmap->height, 1920);
  // Shown from the pixels the capture that wrote the file holds: nothing is decoded.
  EXPECT_EQ(sim.images.decodeCount, decodesBefore);
  EXPECT_EQ(first->bitmap, controller->ImagePixels);
  const int decodesAfter = sim.images.decodeCount;

  sim.Click("CloseReviewButton");  // HideReview: back to the offer
  EXPECT_FALSE(Shown("ReviewPanel"));
  EXPECT_TRUE(Shown("ContinueButton"));
  EXPECT_TRUE(Shown("ReviewButton"));

  // Opening the review again must give the same sprite object, not just an equal picture: it is
  // built once per question and reused.
  sim.Click("@ReviewQuestion");
  EXPECT_EQ(PictureOn("ScreenshotView"), first);
  EXPECT_EQ(sim.images.decodeCount, decodesAfter);

  // Back closes the review and does not pause; a second Back pauses.
  sim.PressKey(Key::Back);
  EXPECT_FALSE(Shown("ReviewPanel"));
  EXPECT_FALSE(controller->Paused);
  sim.PressKey(Key::Back);
  EXPECT_TRUE(controller->Paused);
  // The second Back left the game paused, so a third is sent before play goes on.
  sim.PressKey(Key::Back);

  ContinueToNext();
  AnswerAndWaitForOffer(true);
  // Reaching the offer alone builds no sprite; the picture is made when the review is first
  // opened, which is why it is null here and set after the click below.
  EXPECT_EQ(PictureOn("ScreenshotView"), nullptr);  // the next question starts without a review picture
  EXPECT_EQ(controller->ScreenshotSp, nullptr);
  sim.Click("@ReviewQuestion");
  EXPECT_NE(PictureOn("ScreenshotView"), first);
  EXPECT_NE(PictureOn("ScreenshotView")->bitmap, first->bitmap) << "the new question's own capture";
  EXPECT_EQ(sim.images.decodeCount, decodesAfter);
}

TEST_F(RandomFlow, APlayedCategoryCountsEveryJudgedQuestionAndItsShareOfRightAnswers) {
  Load();
  StartGame();
  const Demo2XmlDownloader& played = Record(controller->r);
  // Taken after the game has started, so only a save caused by the press can raise the count.
  const int savesBefore = sim.prefs.SaveCount();

  Press(Right());
  // Written and saved at the press itself.
  EXPECT_EQ(Stored(played.QuestionPref), 1);
  EXPECT_EQ(Stored(played.AnswerPref), 1);
  // The value is a percentage of judged questions: 1 right of 1 gives 100, and after the time-out
  // below 1 right of 2 gives 50.
  EXPECT_EQ(Stored(played.PerformancePref), 100);
  EXPECT_GT(sim.prefs.SaveCount(), savesBefore);
  EXPECT_TRUE(sim.prefs.Saved().count(played.PerformancePref));

  WaitForOffer();
  ContinueToNext();
  sim.StepSeconds(15);  // a time-out counts as asked and not right
  // The remaining checks mean nothing unless the time-out has really judged the question, so the
  // test stops here if it has not.
  ASSERT_TRUE(controller->Answered);
  EXPECT_EQ(Stored(played.QuestionPref), 2);
  EXPECT_EQ(Stored(played.AnswerPref), 1);
  EXPECT_EQ(Stored(played.PerformancePref), 50);

  // The bound matches the six categories Load() takes by default; a different count there needs
  // the same change here.
  for (int i = 0; i < 6; ++i) {
    if (i == controller->r) continue;
    EXPECT_FALSE(sim.prefs.HasKey(Record(i).QuestionPref)) << "only the picked category keeps statistics";
  }
}

struct LevelCase {
  const char* name;
  std::optional<int> level, correct;  // stored before the answer; nothing when absent
  int levelAfter, correctAfter;
};

class GlobalLevel : public RandomFlow, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GlobalLevel, ARightAnswerCountsUnderTheGlobalKeysReadAfresh) {
  Load();
  StartGame();
  // Stored after the game started: the count is read at the answer, not at the start.
  if (GetParam().level) sim.prefs.SetInt("Level", *GetParam().level);
  if (GetParam().correct) sim.prefs.SetInt("CorrectAnswers", *GetParam().correct);
  Press(Right());
  // A Level that was never written reads as 1, which is what the case with nothing stored expects,
  // while the fallback of -1 for the count makes a missing CorrectAnswers fail.
  EXPECT_EQ(sim.prefs.GetInt("Level", 1), GetParam().levelAfter);
  EXPECT_EQ(sim.prefs.GetInt("CorrectAnswers", -1), GetParam().correctAfter);
  EXPECT_EQ(controller->CurrentLevel, GetParam().levelAfter);
}

// At level 1 a stored 4 becomes 5, which raises the level to 2 and resets the count to 0; a stored
// 2 just becomes 3. At level 2 it takes 10: 9 goes to level 3 with 0, while 7 becomes 8 and the
// level stays.
INSTANTIATE_TEST_SUITE_P(Cases, GlobalLevel,
                         ::testing::Values(LevelCase{"NothingStored", std::nullopt, std::nullopt, 1, 1},
                                           LevelCase{"FifthAtLevelOne", 1, 4, 2, 0},
                                           LevelCase{"ThirdAtLevelOne", 1, 2, 1, 3},
                                           LevelCase{"TenthAtLevelTwo", 2, 9, 3, 0},
                                           LevelCase{"NinthAtLevelTwo", 2, 7, 2, 8}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Covers both ways of not being right in one game: a wrong press first, then a question left until
// its 15 seconds are gone.
TEST_F(RandomFlow, WrongAnswersAndTimeOutsLeaveTheGlobalCountAlone) {
  sim.prefs.SetInt("CorrectAnswers", 3);
  sim.prefs.SetInt("Level", 2);
  Load();
  StartGame();
  AnswerAndWaitForOffer(false);
  ContinueToNext();
  sim.StepSeconds(15);
  EXPECT_EQ(sim.prefs.GetInt("CorrectAnswers", -1), 3);
  EXPECT_EQ(sim.prefs.GetInt("Level", -1), 2);
}

TEST_F(RandomFlow, TheHighScoreIsOneForAllCategoriesUnderHighscore) {
  sim.prefs.SetFloat("Highscore", 50);
  Load();
  StartGame();
  sim.Step(kSecond * 5);  // ten seconds left: 100 points
  Press(Right());
  WaitForOffer();
  ContinueToNext();
  // Only the first wrong answer is followed by another question. After the second, Continue ends
  // the game, so waiting for an open question is limited to q == 0.
  for (int q = 0; q < 2; ++q) {
    Press(AnyWrong());
    WaitForOffer();
    sim.Click("@Continue");
    if (q == 0) {
      WaitForOpenQuestion();
      WaitUntilPressable();
    }
  }
  ASSERT_TRUE(controller->GameOver);
  EXPECT_FLOAT_EQ(sim.prefs.GetFloat("Highscore", 0), 100);
  EXPECT_EQ(Text("CurHighscore"), "\nScore: 100\nHighscore: 100");
  // Neither the picked category nor the others may get a score key of their own, such as
  // "GeneralScore".
  for (const auto& stem : kRecordStems) EXPECT_FALSE(sim.prefs.HasKey(stem + "Score"));
}

TEST_F(RandomFlow, ATimeOutStopsInputOnTheSetInUseOnly) {
  Load();
  StartGame();
  // Text-only questions use the long bars, so this has to hold for the two groups below to be the
  // right way round.
  ASSERT_TRUE(controller->TextOnly);
  FadeGroup& inUse = *E("LongBarAnswers").Get<FadeGroup>();
  FadeGroup& other = *E("ShortBarAnswers").Get<FadeGroup>();
  // The hidden set's flag is not the time-out's to touch, whatever it holds.
  other.interactable = true;
  sim.StepSeconds(15);
  ASSERT_TRUE(controller->Answered);
  EXPECT_FALSE(inUse.interactable);
  EXPECT_TRUE(other.interactable);
  EXPECT_EQ(controller->AvailableLives, 4);
}

TEST_F(RandomFlow, ClosingTheErrorPanelReturnsToThePickedCategory) {
  Load(3);
  OpenCategories();
  const int picked = SpinAndPick();
  // The path is broken after the pick and before play, so the spin is normal and only loading the
  // bank fails.
  Record(picked).OfflinePath = "banks/not-there";
  sim.Click("@PlayGame");
  sim.StepUntil([&] { return Shown("ErrorPanel"); }, 3);
  EXPECT_FALSE(Shown("CategoryGroup"));

  sim.Click("ErrorBackButton");
  EXPECT_FALSE(Shown("ErrorPanel"));
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_TRUE(Shown("RetryButton"));
  EXPECT_TRUE(controller->CategoryShow);
  // The pick outlives the error, so the play button still refers to the category whose name is
  // shown.
  EXPECT_EQ(controller->r, picked);
  EXPECT_EQ(Text("CategoryName"), NameOf(picked));
  sim.PressKey(Key::Back);
  EXPECT_TRUE(controller->isMenu);
}

TEST_F(RandomFlow, SkippingAFaultyPictureRemovesTheOpenQuestionAndEndsTheGameWhenNoneIsLeft) {
  SetAllBanks({{"P1", {"R1", "W1"}, "flags/armenia"}, {"P2", {"R2", "W2"}, "flags/austria"}});
  // With a single category StartGame() skips the spin, and turning the shuffle off keeps P1 ahead
  // of P2, so the question left after the first skip is known.
  Load(1);
  Record(0).ShuffleQuestions = false;
  StartGame();
  ASSERT_FALSE(controller->TextOnly);
  // Both links are marked faulty up front, so each call drops the question then open: two become
  // one, then none, and the game ends with no answer given.
  controller->FaultyLinks = {"flags/armenia", "flags/austria"};
  controller->RetryImageDownload();
  ASSERT_EQ(controller->Questions.size(), 1u);
  WaitForOpenQuestion();
  EXPECT_EQ(Text("QuestionDisplay"), "P2");
  EXPECT_FALSE(controller->GameOver);

  controller->RetryImageDownload();
  EXPECT_TRUE(controller->Questions.empty());
  EXPECT_TRUE(controller->GameOver);
  EXPECT_EQ(Text("FinalScore"), "Genius!");
}

// ---- Start-up and the controller's own values ----------------------------------------

TEST(RandomController, ANewControllerHasTheRandomGamesDefaults) {
  // Built without a scene, so these are the class's own defaults and not values set by a scene
  // file.
  Demo2Controller c;
  EXPECT_EQ(c.TimeOut, 45);
  EXPECT_EQ(c.CorrectlyAnswered, 3);
  EXPECT_EQ(c.TimeLeft, 15);
  EXPECT_TRUE(c.RandomOrder);
  EXPECT_FLOAT_EQ(c.FadeDuration(), 0.4f);
  EXPECT_EQ(c.ScreenshotName, "Screenshot");
  EXPECT_EQ(c.ShareImageName, "OriginalImg");
  EXPECT_EQ(c.a, 0);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.c, 0);
  EXPECT_EQ(c.r, 0);
}

TEST_F(RandomFlow, StartUpAsksForSixtyFramesResetsTheTweenDefaultsAndRequestsNoBanner) {
  auto ads = std::make_unique<sim::ScriptedAds>(sim.clock);
  // The reference is taken before ownership moves to the host and stays usable because the host
  // keeps the object; the swap comes before Load() so that start-up runs against it.
  sim::ScriptedAds& sdk = *ads;
  sim.UseAds(std::move(ads));
  // A value other than the default is planted first, so the check after Load() proves a reset; it
  // compares with a fresh Tweener instead of naming an ease.
  sim.tweens.defaultEase = Ease::Linear;
  Load();
  EXPECT_EQ(sim.device.TargetFrameRate(), 60);
  EXPECT_EQ(sim.tweens.defaultEase, Tweener{sim.clock}.defaultEase);
  sim.StepSeconds(3);
  EXPECT_EQ(sdk.BannerCount(), 0u);
  EXPECT_TRUE(controller->isMenu);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("CategoryCanvas"));
  EXPECT_FALSE(Shown("ScreenshotCanvas"));
}

struct RangeCase {
  const char* field;
  double value;
  bool loads;
};

class RandomRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRanges, TheSceneMayOnlySetValuesInTheRandomGamesRanges) {
  std::ifstream in(TRIVIUM_TEST_ASSETS "/scenes/random-category.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  // Iterates by reference because the edit must reach the scene that is dumped and loaded below; a
  // copy would leave it unchanged. The controller is looked for in the first element only.
  for (auto& component : scene["elements"][0]["components"]) {
    if (component["type"] != "Demo2Controller") continue;
    // TimeOut is written as a JSON integer, since the case table holds every value as a double.
    if (std::string(GetParam().field) == "TimeOut") component["TimeOut"] = static_cast<int>(GetParam().value);
    else component[GetParam().field] = GetParam().value;
  }
  sim::SimHost sim;
  sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
  auto loaded = LoadSceneText(scene.dump(), "random", sim.GetHost(), GameKinds());
  EXPECT_EQ(loaded.Ok(), GetParam().loads) << (loaded.Ok() ? "" : loaded.ErrorText());
  if (!loaded.Ok()) {
    EXPECT_NE(loaded.ErrorText().find(GetParam().field), std::string::npos) << loaded.ErrorText();
  }
}

// Both ends of TimeOut are inclusive: 20 and 100 load, 19 and 101 do not. TimerAmount takes 100
// but refuses 100.5 and -1.
INSTANTIATE_TEST_SUITE_P(Values, RandomRanges,
                         ::testing::Values(RangeCase{"TimeOut", 19, false}, RangeCase{"TimeOut", 20, true},
                                           RangeCase{"TimeOut", 100, true}, RangeCase{"TimeOut", 101, false},
                                           RangeCase{"TimerAmount", 100, true}, RangeCase{"TimerAmount", 61, true},
                                           RangeCase{"TimerAmount", 100.5, false}, RangeCase{"TimerAmount", -1, false}),
                         [](const auto& instance) {
                           // Test names may hold neither a dot nor a minus sign. Ten times the
                           // value keeps one decimal, so 100 and 100.5 become 1000 and 1005, and
                           // -1 becomes m10.
                           std::string value = std::to_string(static_cast<int>(instance.param.value * 10));
                           for (char& ch : value)
                             if (ch == '-') ch = 'm';
                           return std::string(instance.param.field) + "_" + value;
                         });

}  // namespace
}  // namespace trivium::testing_game
