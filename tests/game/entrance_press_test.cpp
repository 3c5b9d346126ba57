// A press while the first question's buttons grow in, in both games and for every way a
// game starts: at every frame of the entrance, by finger and by key, nothing is judged,
// and once the question opens it is judged against its own right answer, with one
// countdown and no hidden one behind the offer to continue.
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>

#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

enum class Input { Finger, Key };

// Button A of the text-only set at its full size; a finger lands on it once it has grown
// far enough under the point, and the key presses whatever a finger at its centre reaches.
constexpr float kButtonAX = 540, kButtonAY = 1030;

template <class Game>
void PressA(Game& g, Input how) {
  if (how == Input::Finger) g.sim.Tap(kButtonAX, kButtonAY);
  else g.sim.PressKey(Key::Num1);
}

template <class Game>
bool QuestionOpen(Game& g) {
  return !g.controller->Answered && !g.controller->GameOver && g.controller->Timer.Running();
}

template <class Game>
int ClipsPlayedSince(Game& g, std::uint64_t frame, const std::string& clip) {
  int n = 0;
  for (const auto& p : g.sim.audio.Played()) n += p.frame >= frame && p.clip == clip;
  return n;
}

// A fresh game of either kind for each run.
struct FreshList : ListGame {
  void TestBody() override {}
};
struct FreshRandom : RandomGame {
  void TestBody() override {}
};

// How a game is brought to the frame in which its first question starts to appear.
template <class Game>
struct StartCase {
  const char* name;
  std::function<void(Game&)> arrive;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// Presses at every frame from the arrival up to and including the frame in which the
// question opens (input comes before the presentation in a frame): none is judged. Then one
// countdown runs, the right button is this question's, and nothing counts down behind the
// judged question. Returns the number of frames the entrance took.
template <class Game>
int PressThroughTheEntrance(const StartCase<Game>& start, Input how) {
  SCOPED_TRACE(std::string(start.name) + (how == Input::Finger ? ", finger" : ", key"));
  Game g;
  start.arrive(g);
  const std::uint64_t arrival = g.sim.Frame();
  const int lives = g.controller->LivesCount;
  int entrance = 0;
  while (!QuestionOpen(g) && entrance < kSecond) {
    PressA(g, how);
    ++entrance;
  }
  // Three waits of a tenth of a second while the buttons grow in.
  EXPECT_GE(entrance, 18);
  EXPECT_LE(entrance, 20);
  EXPECT_EQ(ClipsPlayedSince(g, arrival, "sounds/correct"), 0);
  EXPECT_EQ(ClipsPlayedSince(g, arrival, "sounds/fail"), 0);
  EXPECT_EQ(g.controller->AvailableLives, lives);
  EXPECT_EQ(g.controller->scoreCount, 0.0f);

  // One countdown: the label falls one second per second.
  g.sim.Step(2 * kSecond);
  EXPECT_EQ(g.controller->TimeLeft, g.controller->TimerAmount - 2);
  EXPECT_TRUE(QuestionOpen(g));

  const int right = g.controller->CorrectAnswer;
  EXPECT_GE(right, 0);
  if (right < 0) return entrance;
  EXPECT_TRUE(g.controller->AnswersAvailable[static_cast<std::size_t>(right)].Correct);
  g.sim.PressKey(static_cast<Key>(static_cast<int>(Key::Num1) + right));
  EXPECT_EQ(g.controller->scoreCount, 130.0f);

  // Twenty seconds later (behind the random game's offer to continue, or into the list
  // game's next question, which times out once) no hidden countdown has taken a life.
  g.sim.Step(20 * kSecond);
  constexpr int timeOuts = std::is_same_v<Game, FreshList> ? 1 : 0;
  EXPECT_EQ(ClipsPlayedSince(g, arrival, "sounds/fail"), timeOuts);
  EXPECT_EQ(g.controller->AvailableLives, lives - timeOuts);
  return entrance;
}

// The press in the first frame after the question opened is judged, against its own answer.
template <class Game>
void PressJustAfterItOpens(const StartCase<Game>& start, int entrance, Input how) {
  SCOPED_TRACE(std::string(start.name) + (how == Input::Finger ? ", finger" : ", key") + ", just after it opens");
  Game g;
  start.arrive(g);
  const int lives = g.controller->LivesCount;
  g.sim.Step(entrance);
  ASSERT_TRUE(QuestionOpen(g));
  PressA(g, how);
  ASSERT_TRUE(g.controller->Answered);
  const bool right = g.controller->AnswersAvailable[0].Correct;
  EXPECT_EQ(g.controller->CorrectAnswer == 0, right);
  EXPECT_EQ(g.controller->scoreCount, right ? 150.0f : 0.0f);
  EXPECT_EQ(g.controller->AvailableLives, right ? lives : lives - 1);
}

template <class Game>
void PressAtEveryFrame(const StartCase<Game>& start) {
  for (Input how : {Input::Finger, Input::Key}) {
    const int entrance = PressThroughTheEntrance(start, how);
    PressJustAfterItOpens(start, entrance, how);
  }
}

// ---- The category-list game -------------------------------------------------------------

void ListArriveFromCategory(FreshList& g) {
  g.SetBank("general", TextQuestions(4));
  g.Load();
  g.PickCategory("General");
  g.sim.StepUntil([&] { return g.Shown("GameCanvas"); }, 3);
}

const StartCase<FreshList> kListStarts[] = {
    {"a category, first game", ListArriveFromCategory},
    {"a category after giving up a game in mid-question",
     [](FreshList& g) {
       ListArriveFromCategory(g);
       g.WaitForOpenQuestion();
       g.WaitUntilPressable();
       g.sim.Click("PauseButton");
       g.sim.Click("ForfeitButton");
       g.sim.Click("PlayButton");
       g.sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
       g.sim.StepUntil([&] { return g.Shown("GameCanvas"); }, 3);
     }},
    {"Restart from the pause panel in mid-question",
     [](FreshList& g) {
       ListArriveFromCategory(g);
       g.WaitForOpenQuestion();
       g.WaitUntilPressable();
       g.sim.Click("PauseButton");
       g.sim.Click("PauseRestartButton");
     }},
    {"Play again on the game-over panel",
     [](FreshList& g) {
       g.SetBank("general", TextQuestions(4));
       g.Load([](Demo1Controller& c) { c.LivesCount = 1; });
       g.PickCategory("General");
       g.WaitForOpenQuestion();
       g.WaitUntilPressable();
       g.PressWrong();
       g.sim.StepUntil([&] { return g.Shown("GameOverCanvas"); }, 3);
       g.sim.Click("RestartButton");
     }},
};

class ListEntrance : public ::testing::TestWithParam<StartCase<FreshList>> {};

TEST_P(ListEntrance, APressAtAnyFrameOfTheEntranceIsNotJudgedAndTheQuestionOpensWithOneCountdown) {
  PressAtEveryFrame(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryStart, ListEntrance, ::testing::ValuesIn(kListStarts),
                         [](const auto& instance) { return std::to_string(instance.index); });

// ---- The random-category game -----------------------------------------------------------

void RandomArriveFromRoulette(FreshRandom& g) {
  g.SetAllBanks(TextQuestions(4));
  g.Load();
  g.OpenCategories();
  g.SpinAndPick();
  g.sim.Click("@PlayGame");
  g.sim.StepUntil([&] { return g.Shown("GameCanvas"); }, 3);
}

void RandomPlayAgain(FreshRandom& g) {
  g.sim.Click("HomePlayButton");
  g.SpinAndPick();
  g.sim.Click("@PlayGame");
  g.sim.StepUntil([&] { return g.Shown("GameCanvas"); }, 3);
}

const StartCase<FreshRandom> kRandomStarts[] = {
    {"the roulette, first game", RandomArriveFromRoulette},
    {"the roulette after giving up a game in mid-question",
     [](FreshRandom& g) {
       RandomArriveFromRoulette(g);
       g.WaitForOpenQuestion();
       g.WaitUntilPressable();
       g.sim.Click("PauseButton");
       g.sim.Click("ForfeitButton");
       RandomPlayAgain(g);
     }},
    {"the roulette after a game over",
     [](FreshRandom& g) {
       g.SetAllBanks(TextQuestions(4));
       g.Load(6, [](Demo2Controller& c) { c.LivesCount = 1; });
       g.StartGame();
       g.AnswerAndWaitForOffer(false);
       g.sim.Click("@Continue");
       g.sim.StepUntil([&] { return g.Shown("GameOverCanvas"); }, 3);
       g.sim.Click("@MainMenu");
       RandomPlayAgain(g);
     }},
};

class RandomEntrance : public ::testing::TestWithParam<StartCase<FreshRandom>> {};

TEST_P(RandomEntrance, APressAtAnyFrameOfTheEntranceIsNotJudgedAndTheQuestionOpensWithOneCountdown) {
  PressAtEveryFrame(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryStart, RandomEntrance, ::testing::ValuesIn(kRandomStarts),
                         [](const auto& instance) { return std::to_string(instance.index); });

}  // namespace
}  // namespace trivium::testing_game
