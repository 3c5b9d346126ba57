// Downloaded banks and the hybrid source's built-in copy are decoded on the worker: a
// download's body from the frame it arrives in, so the once-a-second poll that sees the
// download done finds the questions ready; a decode that is slower is waited for, and a
// slow decode is never taken for a slow or failed download.
#include "online_fixture.h"

namespace trivium::testing_game {
namespace {

struct DecodeCase {
  const char* name;
  DownloadMode mode;
};

class DownloadedDecode : public OnlineListGame, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(DownloadedDecode, TheBodyIsHandedToTheWorkerInTheFrameItArrivesAndThePollTakesItsQuestions) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3)), 2.5));
  Load();
  MakeGeneral(GetParam().mode);
  PressGeneral();
  EXPECT_EQ(sim.worker.jobs, 0) << "nothing to decode before the body is in";
  // The body comes in at 2.5 s; the poll that sees it is the one at 3 s.
  while (sim.worker.jobs == 0 && clock.Since() < 3 * kSecond) sim.Step();
  EXPECT_EQ(clock.Since(), 2 * kSecond + kSecond / 2) << "the decode starts in the frame the body arrives in";
  EXPECT_FALSE(Started());
  clock.StepTo(3 * kSecond - 1);
  EXPECT_FALSE(Started());
  clock.StepTo(3 * kSecond);
  ASSERT_TRUE(Started());
  EXPECT_TRUE(controller->OnlineMode);
  EXPECT_EQ(controller->Questions.size(), 3u);
  EXPECT_EQ(sim.worker.jobs, 1);
}

TEST_P(DownloadedDecode, ADecodeStillRunningAtThePollIsWaitedForEvenPastTheTimeOut) {
  sim.downloads.Script(kBankUrl, Body(BankXml(TextQuestions(3)), 2.5));
  Load();
  MakeGeneral(GetParam().mode);
  sim.worker.holdJobs = true;
  PressGeneral();
  // The download was seen done at 3 s: its budget is spent, the rest is the decode's.
  clock.StepTo(3 * controller->TimeOut * kSecond);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(ErrorShown()) << "a slow decode is not a download that did not arrive";
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 1) << "nor a failed one to retry";
  EXPECT_EQ(sim.downloads.DiscardCount(), 0);
  sim.worker.RunHeld();
  sim.Step();
  ASSERT_TRUE(Started()) << "the game opens in the frame after the decode is done";
  EXPECT_TRUE(controller->OnlineMode);
  EXPECT_EQ(controller->Questions.size(), 3u);
}

TEST_P(DownloadedDecode, ABodyThatDecodesToNothingPlayableCountsAsAFailedDownloadOnceDecoded) {
  sim.downloads.Script(kBankUrl, Body(kHtml, 0.5));
  Load();
  MakeGeneral(GetParam().mode);
  sim.worker.holdJobs = true;
  PressGeneral();
  clock.StepTo(5 * kSecond);
  EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 1) << "no retry or fall-back before the decode has said so";
  EXPECT_FALSE(Started());
  EXPECT_FALSE(ErrorShown());
  sim.worker.RunHeld();
  sim.Step();
  if (GetParam().mode == DownloadMode::Online) {
    EXPECT_EQ(sim.downloads.DiscardCount(), 1) << "the refused body is dropped for the retry";
    sim.StepSeconds(2.5);
    EXPECT_EQ(sim.downloads.RequestCount(kBankUrl), 2) << "then retried as any failed download";
  } else {
    // The built-in copy is decoded on the worker too (held here), then a second of waiting.
    EXPECT_EQ(sim.worker.jobs, 2);
    sim.worker.RunHeld();
    sim.Step();  // the frame that takes the decoded copy
    sim.StepSeconds(1);
    EXPECT_TRUE(Started());
    EXPECT_FALSE(controller->OnlineMode);
    EXPECT_EQ(controller->Questions.size(), 6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, DownloadedDecode,
                         ::testing::Values(DecodeCase{"Online", DownloadMode::Online},
                                           DecodeCase{"Hybrid", DownloadMode::Hybrid}),
                         [](const auto& instance) { return std::string(instance.param.name); });

using HybridFallBack = OnlineListGame;

TEST_F(HybridFallBack, TheBuiltInCopyIsDecodedOnTheWorkerDuringTheSecondThatFollowsThePoll) {
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  sim.worker.holdJobs = true;
  PressGeneral();
  clock.StepTo(1 * kSecond);  // the poll that sees the error falls back
  EXPECT_EQ(sim.worker.jobs, 1) << "the failed download decoded nothing; the built-in copy is the one job";
  EXPECT_TRUE(controller->Questions.empty()) << "nothing is taken before its decode is done";
  // A decode within the second: the game opens one second after the poll, not after the decode.
  sim.Step(30);
  sim.worker.RunHeld();
  clock.StepTo(2 * kSecond - 1);
  EXPECT_EQ(controller->Questions.size(), 6u);
  EXPECT_FALSE(Started());
  clock.StepTo(2 * kSecond);
  EXPECT_TRUE(Started());
  EXPECT_FALSE(controller->OnlineMode);
}

TEST_F(HybridFallBack, ADecodeLongerThanTheSecondIsWaitedForAndTheGameOpensWhenItIsDone) {
  sim.downloads.Script(kBankUrl, Failure());
  Load();
  MakeGeneral(DownloadMode::Hybrid);
  sim.worker.holdJobs = true;
  PressGeneral();
  clock.StepTo(4 * kSecond);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(ErrorShown());
  EXPECT_TRUE(Shown("Loading"));
  sim.worker.RunHeld();
  sim.Step();
  EXPECT_TRUE(Started()) << "in the first frame that finds the copy decoded, the second long over";
  EXPECT_EQ(controller->Questions.size(), 6u);
  EXPECT_FALSE(controller->OnlineMode);
}

}  // namespace
}  // namespace trivium::testing_game
