// How a question is laid out: text-only or with a picture, short questions, the order of
// play, a bank that cannot be played, keyboard presses, and the category buttons.
#include "list_game_fixture.h"
#include "quiz/cam_screenshot.h"

namespace trivium::testing_game {
namespace {

using Presentation = ListGame;

// One picture value and the layout it must lead to. `textOnly` is the single expectation: the
// long-bar views must match it, and the short-bar and picture views its opposite.
struct LayoutCase {
  const char* name;
  std::string image;
  bool textOnly;
};

// Runs one LayoutCase per test on the category-list scene, so each picture value meets a freshly
// loaded controller.
class Layout : public ListGame, public ::testing::WithParamInterface<LayoutCase> {};

// Only the picture field varies; question and choices stay the same. The flag, the live views and
// the `Sc` copy are all checked, because a layout switched in one set but not in the other would
// go unseen on the live screen.
TEST_P(Layout, APictureOfTwoOrMoreCharactersChoosesThePictureSet) {
  SetBank("general", {{"Which flag?", {"France", "Italy", "Chad", "Peru"}, GetParam().image}});
  Load();
  StartGame();
  EXPECT_EQ(controller->TextOnly, GetParam().textOnly);
  EXPECT_EQ(Shown("LongBarAnswers"), GetParam().textOnly);
  EXPECT_EQ(Shown("ShortBarAnswers"), !GetParam().textOnly);
  EXPECT_EQ(Shown("ImageDispay"), !GetParam().textOnly);
  EXPECT_EQ(Shown("LongBarAnswersSc"), GetParam().textOnly);
  EXPECT_EQ(Shown("ShortBarAnswersSc"), !GetParam().textOnly);
  EXPECT_EQ(Text("QuestionDisplay"), "Which flag?");
  EXPECT_EQ(Text("QuestionDisplaySc"), "Which flag?");
}

// The rows sit on both sides of the limit and show that characters are counted, not bytes:
// OneTwoByteCharacter is two bytes long and OneFourByteCharacter four, yet both stay text-only,
// while TwoTwoByteCharacters, also four bytes, gets the picture set. A plain `size() >= 2` would
// fail three of these rows.
INSTANTIATE_TEST_SUITE_P(Images, Layout,
                         ::testing::Values(LayoutCase{"Empty", "", true}, LayoutCase{"OneCharacter", "x", true},
                                           LayoutCase{"OneTwoByteCharacter", "\xC3\xA9", true},
                                           LayoutCase{"OneNoBreakSpace", "\xC2\xA0", true},
                                           LayoutCase{"OneFourByteCharacter", "\xF0\x9F\x8C\x8D", true},
                                           LayoutCase{"TwoTwoByteCharacters", "\xC3\xA9\xC3\xA9", false},
                                           LayoutCase{"TwoCharacters", "xy", false},
                                           LayoutCase{"BuiltInPicture", "flags/france", false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Presentation, ABuiltInPictureComesFromImagesAndFadesInOverOneSecond) {
  SetBank("general", {{"Which flag?", {"France", "Italy", "Chad", "Peru"}, "flags/france"}});
  Load();
  PickCategory("General");
  // Stops in the first frame that shows the picture, so the fade can be measured from its start.
  // StartGame would run on until the question is open and might miss it.
  sim.StepUntil([&] { return Shown("ImageDispay"); }, 5);
  auto* picture = E("ImageDispay").Get<Picture>();
  ASSERT_NE(picture->picture, nullptr);
  // The bank gives the path without its folder: "flags/france" is loaded as "Images/flags/france".
  EXPECT_EQ(picture->picture->name, "Images/flags/france");
  // The copy shows the very same picture object, not a second load of it.
  EXPECT_EQ(E("ImageDispaySc").Get<Picture>()->picture, picture->picture);
  EXPECT_LT(picture->color.a, 0.1f);
  // Half of the 60 frames that make a second: the fade must be under way but not finished. The
  // next 30 must bring it to full opacity.
  sim.Step(30);
  EXPECT_GT(picture->color.a, 0.1f);
  EXPECT_LT(picture->color.a, 1.0f);
  sim.Step(30);
  EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
}

// The layout follows from the text of the picture field alone, not from whether a picture was
// found, so a wrong path leaves an empty picture view with the short bars instead of falling back
// to the long ones.
TEST_F(Presentation, AMissingBuiltInPictureShowsNoneButKeepsThePictureLayout) {
  SetBank("general", {{"Which flag?", {"France", "Italy", "Chad", "Peru"}, "flags/atlantis"}});
  Load();
  StartGame();
  EXPECT_FALSE(controller->TextOnly);
  EXPECT_EQ(E("ImageDispay").Get<Picture>()->picture, nullptr);
  EXPECT_TRUE(Shown("ShortBarAnswers"));
}

// The choices of the second question and the buttons they must bring up. `shown` needs four
// entries, since the test indexes it for A to D whatever the number of choices.
struct ChoiceCase {
  const char* name;
  std::vector<std::string> choices;
  std::vector<bool> shown;  // A to D, on the live set and the copy alike
};

// Runs one ChoiceCase per test; the second question of its bank is the one examined.
class ChoiceCount : public ListGame, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceCount, OnlyButtonsWithAnEntryAreShown) {
  const auto& p = GetParam();
  // A four-choice question first, so a stale label would have something to show.
  SetBank("general", {{"First", {"one", "two", "three", "four"}, ""}, {"Second", p.choices, ""}});
  Load();
  // Keeps "First" ahead of "Second". Shuffled, the short question could come first and no earlier
  // labels would be there to go stale.
  Category("General").ShuffleQuestions = false;
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  // Fatal on purpose: on any other question the button and label checks below would mean nothing.
  ASSERT_EQ(Text("QuestionDisplay"), "Second");
  const std::string letters = "ABCD";
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(letters[k]);
    EXPECT_EQ(Shown(std::string("Long") + letters[k]), p.shown[k]);
    EXPECT_EQ(Shown(std::string("LongSc") + letters[k]), p.shown[k]);
    // Labels are read by full path, because every answer button has a child named "Label". Hidden
    // buttons are skipped, as their text does not matter.
    if (p.shown[k]) labels.push_back(Text(std::string("/GameCanvas/LongBarAnswers/Long") + letters[k] + "/Label"));
  }
  std::vector<std::string> expected = p.choices;
  // The choices are shuffled even when the questions are not, so both lists are sorted before
  // comparing: red, green, blue becomes blue, green, red on either side. A lost, doubled or stale
  // label still shows up as a difference.
  std::sort(labels.begin(), labels.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(labels, expected);
}

// Buttons fill from A without gaps: two choices show A and B, three add C, four show them all.
INSTANTIATE_TEST_SUITE_P(Counts, ChoiceCount,
                         ::testing::Values(ChoiceCase{"Two", {"yes", "no"}, {true, true, false, false}},
                                           ChoiceCase{"Three", {"red", "green", "blue"}, {true, true, true, false}},
                                           ChoiceCase{"Four", {"a", "b", "c", "d"}, {true, true, true, true}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// With several choices marked right, only one button can count as the answer. Which one depends on
// the shuffle, so the expectation is worked out from the shown order and not from the bank.
TEST_F(Presentation, TheFirstChoiceMarkedRightInShownOrderIsTheRightButton) {
  std::vector<QuestionSpec> bank = {{"Q", {"x", "y", "z", "w"}, ""}};
  std::string xml = BankXml(bank);
  // Two right choices: y and w.
  xml.replace(xml.find("correct=\"false\">y"), 17, "correct=\"true\">y");
  // 17 is the length of the text being replaced, up to and including the choice's letter. Should
  // the bank writer's format change, `find` returns npos and `replace` throws, so the test cannot
  // pass on an unedited bank.
  xml.replace(xml.find("correct=\"false\">w"), 17, "correct=\"true\">w");
  sim.resources.AddText("banks/general", xml);
  Load();
  StartGame();
  const auto& shown = controller->AnswersAvailable;
  // The index of the first entry marked right. With none marked it would be the list's size, which
  // matches no button.
  const int firstRight = static_cast<int>(
      std::find_if(shown.begin(), shown.end(), [](const auto& a) { return a.Correct; }) - shown.begin());
  EXPECT_EQ(controller->CorrectAnswer, firstRight);
}

TEST_F(Presentation, WithoutShufflingTheQuestionsArePlayedInBankOrderButTheChoicesAreShuffled) {
  SetBank("general", TextQuestions(3));
  Load();
  Category("General").ShuffleQuestions = false;
  // Queued after question shuffling is turned off; otherwise that shuffle would use up the first
  // three values. The 3 swaps positions 0 and 3, then 1, 2 and 3 each leave their own position
  // alone, so W1c comes first and the right choice ends at index 3.
  sim.random.Queue({3, 1, 2, 3});  // the first draws: the first question's choices
  StartGame();
  EXPECT_EQ(Text("QuestionDisplay"), "Q1");
  ASSERT_EQ(controller->AnswersAvailable.size(), 4u);
  EXPECT_EQ(controller->AnswersAvailable[0].Choices, "W1c");  // position 0 swapped with 3
  EXPECT_EQ(controller->CorrectAnswer, 3);
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  EXPECT_EQ(Text("QuestionDisplay"), "Q2");
  AnswerAndWaitForNext(true);
  EXPECT_EQ(Text("QuestionDisplay"), "Q3");
}

// Pins the shuffle's exact sequence of draws: the questions first, then the choices of the first
// question. Tests that queue random values rely on this order.
TEST_F(Presentation, ShufflingDrawsEachPositionFromItselfToTheEnd) {
  SetBank("general", TextQuestions(3));
  Load();
  // Draws made while the scene loads are left out by remembering how many there were.
  const auto before = static_cast<std::ptrdiff_t>(sim.random.calls.size());
  StartGame();
  // Three questions, then four choices: lower bound i, upper bound n, excluded.
  const std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
  // Also guards the copy below, which takes seven calls from `before` and would otherwise read
  // past the end. The last draw of each shuffle, such as {2, 3}, has one possible result but is
  // still made.
  ASSERT_GE(sim.random.calls.size(), static_cast<std::size_t>(before) + expected.size());
  const std::vector<std::pair<int, int>> drawn(sim.random.calls.begin() + before,
                                               sim.random.calls.begin() + before + 7);
  EXPECT_EQ(drawn, expected);
}

TEST_F(Presentation, TheTimerLabelShowsTheWholeTimeWhenTheGameIsPrepared) {
  SetBank("general", TextQuestions(2));
  Load([](Demo1Controller& c) { c.TimerAmount = 10; });
  PickCategory("General");
  // GameOver is true on the menus, so this stops in the first frame of the prepared game, before
  // the countdown can change the label from its full 10.
  sim.StepUntil([&] { return !controller->GameOver; }, 5);
  EXPECT_EQ(Text("TimerText"), "10''");
  EXPECT_EQ(Text("ScoreText"), "Score: 0");
  EXPECT_EQ(Text("LivesText"), "5");
  EXPECT_EQ(Text("CurrentCategoryText"), "General Knowledge");
}

TEST_F(Presentation, ATimerOfZeroTimesOutAtOnceAndMarksThisQuestionsAnswer) {
  SetBank("general", TextQuestions(2));
  Load([](Demo1Controller& c) { c.TimerAmount = 0; });
  PickCategory("General");
  // The time-out costs one of the five lives, which is the sign waited for; no button is pressed
  // in this test.
  sim.StepUntil([&] { return controller->AvailableLives == 4; }, 5);
  EXPECT_TRUE(controller->Answered);
  const std::string letters = "ABCD";
  // Turns the index into a button name: CorrectAnswer 2 gives "C", so the picture of LongC must
  // have the right-answer colour.
  const std::string right(1, letters[static_cast<std::size_t>(controller->CorrectAnswer)]);
  EXPECT_EQ(E("Long" + right).Get<Picture>()->color, controller->CorrectColor);
}

// ---- Banks that cannot be played ------------------------------------------------------

struct BadBankCase {
  // One way a bank can be unplayable. All rows expect the same panel, so only the resource's text
  // differs.
  const char* name;
  std::optional<std::string> text;  // nullopt: no such resource
};

class BadBank : public ListGame, public ::testing::WithParamInterface<BadBankCase> {};

// Back is ignored while the error panel is up, so its button is the way out and must restore both
// the category view and the controller's CategoryShow flag.
TEST_P(BadBank, ShowsTheErrorPanelWhoseButtonLeadsBackToTheCategories) {
  Load();
  // A path of the test's own, so that the Missing row really finds nothing there.
  Category("General").OfflinePath = "banks/test_bad";
  if (GetParam().text) sim.resources.AddText("banks/test_bad", *GetParam().text);
  PickCategory("General");
  // One and a half seconds, well past the one second a built-in bank takes to open.
  sim.Step(90);
  EXPECT_TRUE(Shown("ErrorPanel"));
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_TRUE(controller->GameOver);
  EXPECT_GE(LogMentions("banks/test_bad"), 1);
  sim.PressKey(Key::Back);  // the loading rule: Back does nothing here
  EXPECT_TRUE(Shown("ErrorPanel"));

  sim.Click("ErrorBackButton");
  EXPECT_FALSE(Shown("ErrorPanel"));
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_TRUE(controller->CategoryShow);
}

INSTANTIATE_TEST_SUITE_P(Banks, BadBank,
                         ::testing::Values(BadBankCase{"Missing", std::nullopt},
                                           BadBankCase{"Empty", "<QuestionDatabase></QuestionDatabase>"},
                                           BadBankCase{"NotXml", "this is not a question bank"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Presentation, AnOnlineCategorySaysOnTheErrorPanelThatItCannotBeDownloaded) {
  // The button's mode and path are changed after loading, since the component exists only then,
  // and before the press that uses them.
  Load();
  Category("General").Mode = DownloadMode::Online;
  Category("General").OnlinePath = "https://example.org/general.xml";
  PickCategory("General");
  // Nothing answers on the simulated network: the failure, the retry 2 s later, its failure.
  sim.StepSeconds(4);
  EXPECT_TRUE(Shown("ErrorPanel"));
  EXPECT_GE(LogMentions("https://example.org/general.xml"), 1);
}

// ---- Category buttons and keys --------------------------------------------------------

TEST_F(Presentation, EachCategoryButtonPlaysItsOwnBankUnderItsOwnName) {
  // Only this bank holds the question about H2O, so seeing it proves which button's bank was
  // loaded.
  SetBank("science", {{"What is H2O?", {"Water", "Salt", "Gold", "Air"}, ""}});
  Load();
  StartGame("Science");
  EXPECT_EQ(Text("QuestionDisplay"), "What is H2O?");
  EXPECT_EQ(Text("CurrentCategoryText"), "Science");
  // Progress is stored per category under a prefix with Level, Correct or Score added. The caption
  // is no guide to the prefix: General shows "General Knowledge" but keeps its level under
  // "GeneralLevel".
  EXPECT_EQ(controller->LevelPref, "ScienceLevel");
  EXPECT_EQ(controller->AnswerPref, "ScienceCorrect");
  EXPECT_EQ(controller->hScorePref, "ScienceScore");
}

TEST_F(Presentation, ACategoryNeverPlayedStartsAtLevelOneWithNoAnswersAndNoBest) {
  SetBank("general", TextQuestions(2));
  Load();
  StartGame();
  EXPECT_EQ(controller->CurrentLevel, 1);
  EXPECT_EQ(controller->CorrectlyAnswered, 0);
  EXPECT_EQ(controller->highscore, 0);
}

// A key and the zero-based button it stands for.
struct KeyCase {
  Key key;
  int button;
};

class AnswerKeys : public ListGame, public ::testing::WithParamInterface<KeyCase> {};

// The shuffle decides which button is right, so the expected lives depend on it: Num3 means button
// 2, which keeps five lives if CorrectAnswer is 2 and leaves four otherwise.
TEST_P(AnswerKeys, PressTheButtonOfTheirLetter) {
  SetBank("general", TextQuestions(2));
  Load();
  StartGame();
  WaitUntilPressable();
  sim.PressKey(GetParam().key);
  ASSERT_TRUE(controller->Answered);
  const bool right = GetParam().button == controller->CorrectAnswer;
  EXPECT_EQ(controller->AvailableLives, right ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Keys, AnswerKeys,
                         ::testing::Values(KeyCase{Key::Num1, 0}, KeyCase{Key::Num2, 1}, KeyCase{Key::Num3, 2},
                                           KeyCase{Key::Num4, 3}, KeyCase{Key::A, 0}, KeyCase{Key::B, 1},
                                           KeyCase{Key::C, 2}, KeyCase{Key::D, 3}));

// With two choices, Num3 and D point at hidden buttons. The final Num2 shows that keys were being
// accepted, so the silence before it was not just a question still closed.
TEST_F(Presentation, AnAnswerKeyOnAMissingButtonDoesNothing) {
  SetBank("general", {{"Yes or no?", {"yes", "no"}, ""}});
  Load();
  StartGame();
  WaitUntilPressable();
  sim.PressKey(Key::Num3);
  sim.PressKey(Key::D);
  EXPECT_FALSE(controller->Answered);
  sim.PressKey(Key::Num2);
  EXPECT_TRUE(controller->Answered);
}

TEST_F(Presentation, ASecondPressOfAJudgedQuestionReachesNothing) {
  SetBank("general", TextQuestions(2));
  Load();
  StartGame();
  WaitUntilPressable();
  PressWrong();
  // Counted after the judgement. At most one of the two keys below can be the right answer, so a
  // press that got through would cost another life.
  const int lives = controller->AvailableLives;
  sim.PressKey(Key::Num1);
  sim.PressKey(Key::Num2);
  EXPECT_EQ(controller->AvailableLives, lives);
}

TEST_F(Presentation, CapturesReuseTheirMemoryOnceNothingHoldsIt) {
  SetBank("general", TextQuestions(12));
  Load();
  StartGame();
  // Ten captures from a bank of twelve, so the game never runs out of questions. Without reuse the
  // count of buffers would grow with each one.
  for (int i = 0; i < 10; ++i) {
    WaitUntilPressable();
    AnswerAndWaitForNext(true);
  }
  CamScreenshot* camera = CamScreenshot::Instance();
  ASSERT_NE(camera, nullptr);
  // One for the file as last written (what the review shows), one for the capture after it.
  EXPECT_LE(camera->BuffersMade(), 3);
  EXPECT_EQ(controller->ImagePixels, camera->WrittenPixels("Screenshot"));
}

TEST_F(Presentation, TheReviewDecodesTheScreenshotOncePerQuestion) {
  SetBank("general", TextQuestions(3));
  Load();
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  ASSERT_FALSE(controller->ImageBytes.empty());
  // A baseline, so that only decodes caused by opening the review are counted.
  const int before = sim.images.decodeCount;
  controller->ReviewQuestion();
  EXPECT_TRUE(Shown("ReviewPanel"));
  auto* view = E("ScreenshotView").Get<Picture>();
  ASSERT_NE(view->picture, nullptr);
  ASSERT_NE(view->picture->bitmap, nullptr);
  EXPECT_EQ(view->picture->bitmap->width, 1080);
  EXPECT_EQ(view->picture->bitmap->height, 1920);
  EXPECT_EQ(view->picture->pivot, (Vec2{0.5f, 0}));
  controller->HideReview();
  controller->ReviewQuestion();
  // Shown from the pixels the capture holds, so nothing is decoded, then or again.
  EXPECT_EQ(sim.images.decodeCount, before);
  EXPECT_EQ(view->picture->bitmap, controller->ImagePixels);

  // Without them (a file the game did not write this run) the file is decoded, once.
  controller->HideReview();
  view->picture = nullptr;
  // Clearing the pixels as well as the shown picture forces the path that decodes the file. Two
  // reviews then add one decode, so the decoded picture is kept between them.
  controller->ImagePixels = nullptr;
  controller->ReviewQuestion();
  controller->HideReview();
  controller->ReviewQuestion();
  EXPECT_EQ(sim.images.decodeCount, before + 1);
  ASSERT_NE(view->picture, nullptr);
  EXPECT_EQ(view->picture->bitmap->width, 1080);

  // The next read-back drops the decoded picture.
  controller->HideReview();
  // The new capture belongs to another question, so both the view and the controller must let go
  // of the old picture.
  AnswerAndWaitForNext(true);
  EXPECT_EQ(view->picture, nullptr);
  EXPECT_EQ(controller->ScreenshotTexture, nullptr);
}

}  // namespace
}  // namespace trivium::testing_game

namespace trivium::testing_game {
namespace {

// A download mode and what it must do when the server has nothing to give.
struct SourceCase {
  const char* name;
  DownloadMode mode;
  bool downloads;     // the button's online path is requested
  bool playsBuiltIn;  // with nothing served, the built-in bank is played
};

class CategorySource : public ListGame, public ::testing::WithParamInterface<SourceCase> {};

// The button has both a built-in bank and an online path in every row, so the mode alone decides
// which is used. Online must fail without touching the built-in bank, and Hybrid must fall back to
// it and leave online mode.
TEST_P(CategorySource, TheButtonsModePicksTheSourceAndThePathsItIsGiven) {
  SetBank("general", TextQuestions(2));
  Load();
  Demo1XmlDownloader& button = Category("General");
  button.Mode = GetParam().mode;
  button.OnlinePath = "https://example.org/general.xml";
  sim.downloads.Script(button.OnlinePath, sim::Response{.body = std::nullopt, .error = "HTTP 404"});
  PickCategory("General");
  // Long enough for the online retry after two seconds and for the hybrid fall-back, which opens
  // two seconds after the press when the download fails at once.
  sim.StepSeconds(4);
  const auto& requests = sim.downloads.Requests();
  const bool requested = std::find(requests.begin(), requests.end(), button.OnlinePath) != requests.end();
  EXPECT_EQ(requested, GetParam().downloads);
  EXPECT_EQ(Shown("GameCanvas"), GetParam().playsBuiltIn);
  if (GetParam().playsBuiltIn) {
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_EQ(controller->Questions.size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CategorySource,
                         ::testing::Values(SourceCase{"Offline", DownloadMode::Offline, false, true},
                                           SourceCase{"Online", DownloadMode::Online, true, false},
                                           SourceCase{"Hybrid", DownloadMode::Hybrid, true, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace trivium::testing_game
