// The built-in source decodes its bank on the worker during the second of waiting, and a
// decode that takes longer is waited for: the game starts once the bank is there, never
// from a half-read bank and never before the second is over.
#include <algorithm>

#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

using BuiltinWorker = ListGame;

TEST_F(BuiltinWorker, TheBankIsDecodedOnTheWorkerAndTheGameStartsOneSecondAfterThePress) {
  SetBank("general", TextQuestions(5));
  Load();
  PickCategory("General");
  const std::uint64_t press = sim.Frame();
  EXPECT_EQ(sim.worker.jobs, 1);
  sim.StepUntil([&] { return !controller->GameOver; }, 3);
  EXPECT_EQ(sim.Frame() - press, 60u);
  EXPECT_EQ(controller->Questions.size(), 5u);
}

TEST_F(BuiltinWorker, ADecodeLongerThanTheSecondIsWaitedForWithTheLoadingGraphicUp) {
  SetBank("general", TextQuestions(5));
  Load();
  sim.worker.holdJobs = true;
  PickCategory("General");
  sim.StepSeconds(3);
  EXPECT_TRUE(controller->GameOver) << "no game before its bank is decoded";
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_TRUE(controller->Questions.empty());
  sim.worker.RunHeld();
  sim.Step();
  EXPECT_FALSE(controller->GameOver) << "at once once the second is long over";
  EXPECT_EQ(controller->Questions.size(), 5u);
  EXPECT_FALSE(Shown("Loading"));
}

TEST_F(BuiltinWorker, ABankWithNothingToPlayShowsTheErrorPanelWithTheReadersLinesInTheLog) {
  sim.resources.AddText("banks/general", "<VelmoraContainer><Quizes></Quizes></VelmoraContainer>");
  Load();
  PickCategory("General");
  // Said in the frame the decode ends: the next one, or as many frames on as the worker is late.
  sim.Step(std::max(1, sim.worker.LateFrames()));
  EXPECT_TRUE(Shown("ErrorPanel"));
  bool named = false;
  for (const auto& line : sim.log.Lines())
    named = named || line.message.find("has no question to play") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace trivium::testing_game
