#include "core/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trivium {
namespace {

using namespace std::chrono_literals;

// A gate a job blocks on until the test opens it; bounded, so a broken pool fails the test
// rather than hanging it.
struct Gate {
  std::promise<void> opened;
  std::shared_future<void> open = opened.get_future().share();
  void Open() { opened.set_value(); }
  bool Pass() const { return open.wait_for(10s) == std::future_status::ready; }
};

TEST(Jobs, AJobRunsOnAPoolThreadAndWaitReturnsOnceItIsDone) {
  JobSystem jobs(2);
  std::thread::id ranOn;
  Gate gate;
  Job job = jobs.Start("probe", [&] {
    ranOn = std::this_thread::get_id();
    gate.Pass();
  });
  std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(job.Done()) << "held at the gate";
  gate.Open();
  job.Wait();
  EXPECT_TRUE(job.Done());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(job.Name(), "probe");
}

TEST(Jobs, AWaitForAJobNoThreadHasBegunRunsItOnTheWaitingThread) {
  JobSystem jobs(1);
  Gate gate;
  std::atomic<bool> began{false};
  Job busy = jobs.Start("busy", [&] {  // the one thread is held here
    began = true;
    gate.Pass();
  });
  while (!began) std::this_thread::yield();
  std::thread::id ranOn;
  Job waited = jobs.Start("waited", [&] { ranOn = std::this_thread::get_id(); });
  waited.Wait();  // would hang until the gate opens if it queued behind `busy`
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(busy.Done());
  gate.Open();
  busy.Wait();
}

TEST(Jobs, WithoutThreadsEveryJobRunsInsideStartThroughTheSameCalls) {
  JobSystem jobs(0);
  EXPECT_FALSE(jobs.Threaded());
  std::thread::id ranOn;
  Job job = jobs.Start("inline", [&] { ranOn = std::this_thread::get_id(); });
  EXPECT_TRUE(job.Done());
  job.Wait();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  JobLane lane(jobs, "lane");
  int ran = 0;
  EXPECT_TRUE(lane.Start([&] { ++ran; }).Done());
  EXPECT_EQ(ran, 1);
}

TEST(Jobs, ALaneRunsItsJobsOneAtATimeInTheOrderGivenAndWaitAllWaitsForTheLast) {
  JobSystem jobs(4);
  JobLane lane(jobs, "ordered");
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 50; ++i) {
    lane.Start([&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      std::this_thread::sleep_for(50us);
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      running.fetch_sub(1);
    });
  }
  lane.WaitAll();
  EXPECT_EQ(lane.InFlight(), 0u);
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(Jobs, WaitingForALaterJobOfALaneRunsTheEarlierOnesFirst) {
  JobSystem jobs(1);
  Gate gate;
  std::atomic<bool> began{false};
  Job busy = jobs.Start("busy", [&] {
    began = true;
    gate.Pass();
  });
  while (!began) std::this_thread::yield();
  JobLane lane(jobs, "ordered");
  std::vector<int> order;
  lane.Start([&] { order.push_back(1); });
  Job second = lane.Start([&] { order.push_back(2); });
  second.Wait();  // the pool's one thread is held: both run here, in order
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  gate.Open();
  busy.Wait();
}

TEST(Jobs, AnInlineLaneOnAThreadedPoolRunsItsJobsInsideStart) {
  JobSystem jobs(2);
  JobLane lane(jobs, "scripted", JobLane::Mode::Inline);
  std::thread::id ranOn;
  std::shared_ptr<const WorkerJob> job = lane.Run([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_TRUE(job->Done());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Jobs, ALaneAtItsEndDropsWhatHasNotBegunAndWaitsForWhatRuns) {
  JobSystem jobs(2);
  Gate gate;
  std::atomic<bool> firstBegan{false}, firstEnded{false}, secondRan{false};
  Job first, second;
  std::thread opener([&] {
    std::this_thread::sleep_for(20ms);
    gate.Open();
  });
  {
    JobLane lane(jobs, "dropping");
    first = lane.Start([&] {
      firstBegan = true;
      gate.Pass();
      firstEnded = true;
    });
    second = lane.Start([&] { secondRan = true; });
    while (!firstBegan) std::this_thread::yield();
  }
  opener.join();
  EXPECT_TRUE(firstEnded) << "the running job was waited for";
  EXPECT_FALSE(secondRan) << "the queued one was dropped";
  EXPECT_TRUE(second.Done()) << "and a dropped job reads as done, so nobody waits for ever";
}

TEST(Jobs, ThePoolAtItsEndRunsWhatIsQueuedButLeavesAnAbandonableJobRunning) {
  auto gate = std::make_shared<Gate>();
  auto abandonedEnded = std::make_shared<std::atomic<bool>>(false);
  std::atomic<int> finished{0};
  Job abandoned;
  {
    JobSystem jobs(1);
    abandoned = jobs.Start(
        "probe-hardware",
        [gate, abandonedEnded] {
          gate->Pass();
          *abandonedEnded = true;
        },
        AtQuit::Abandon);
    while (jobs.AbandonableRunning() == 0) std::this_thread::yield();
    for (int i = 0; i < 3; ++i) jobs.Start("queued", [&] { ++finished; });
    jobs.Start(
        "never-begun", [] {}, AtQuit::Abandon);
    EXPECT_EQ(jobs.AbandonableRunning(), 1u);
  }  // returns with the gate still shut: the abandoned job is not waited for
  EXPECT_EQ(finished.load(), 3) << "the queued jobs ran, on the ending thread as the pool's one thread is held";
  EXPECT_FALSE(*abandonedEnded);
  EXPECT_FALSE(abandoned.Done());
  gate->Open();
  for (int i = 0; i < 10000 && !abandoned.Done(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(*abandonedEnded) << "it ends on its own thread, which still has what it captured";
}

TEST(Jobs, EveryPoolThreadRunsTheEndHooksAsItEnds) {
  std::atomic<int> ends{0};
  {
    JobSystem jobs(3);
    jobs.AtThreadEnd([&] { ++ends; });
    Gate gate;
    std::vector<Job> held;
    for (int i = 0; i < 3; ++i) held.push_back(jobs.Start("held", [&] { gate.Pass(); }));
    std::this_thread::sleep_for(10ms);
    gate.Open();
    for (const Job& job : held) job.Wait();
    EXPECT_EQ(ends.load(), 0);
  }
  EXPECT_GE(ends.load(), 1);
  EXPECT_LE(ends.load(), 3);
}

TEST(Jobs, WhatAJobCapturedIsLetGoOfOnItsThreadBeforeItReadsAsDone) {
  JobSystem jobs(1);
  struct Probe {
    std::atomic<std::thread::id>* freedOn;
    ~Probe() { freedOn->store(std::this_thread::get_id()); }
  };
  std::atomic<std::thread::id> freedOn{};
  std::thread::id ranOn;
  Gate gate;
  Job job = jobs.Start("capturing", [&, probe = std::make_shared<Probe>(Probe{&freedOn})] {
    ranOn = std::this_thread::get_id();
    gate.Pass();
  });
  gate.Open();
  while (!job.Done()) std::this_thread::yield();
  EXPECT_EQ(freedOn.load(), ranOn);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace trivium
