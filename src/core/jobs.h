#pragma once
// Every thread of the game is a thread of one pool, and every piece of work handed to it is
// a named job. A frame that must show a job's result waits for it with Job::Wait, which runs
// the job on the waiting thread when no pool thread has begun it, so a wait never queues
// behind other work. Without threads (the browser's page) Start runs the job before it
// returns, through the same calls.
//
// Defining a job, in three lines and one comment:
//
//   // Owns: the copy of the bytes it captured. Writes: only `decoded`, read after Wait.
//   Job job = jobs.Start("decode-icons", [bytes, decoded] { *decoded = Decode(*bytes); });
//   ...
//   job.Wait();  // in the frame that draws them; Done() polls without waiting
//
// The comment where a job is defined says what it owns and what it writes of anything shared:
// the captures are the job's, and nothing else may be touched until it is done. Jobs that
// must run one after another (the game's worker: a bank read, then its deal) go on a JobLane.
// At the pool's end every job still queued is run and every running one waited for, except
// those started with AtQuit::Abandon: a quitting game does not wait for those (opening the
// sound device, which may probe hardware for a tenth of a second), and their captures must
// keep alive whatever they use.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/services/worker.h"

namespace trivium {

namespace jobs_detail {
struct Pool;
struct JobState;
struct LaneState;
}  // namespace jobs_detail

// What the end of the pool does with a job that is still running.
enum class AtQuit { Finish, Abandon };

// A handle on a started job; copies share it. An empty handle is a job that is done.
class Job {
 public:
  Job() = default;
  bool Done() const;
  // Returns once the job has run: runs it here when no thread has begun it, else blocks
  // until its thread is done with it.
  void Wait() const;
  const std::string& Name() const;

 private:
  friend class JobSystem;
  friend class JobLane;
  friend struct jobs_detail::JobState;  // the worker's handle on a job waits as a Job does
  explicit Job(std::shared_ptr<jobs_detail::JobState> state) : state_(std::move(state)) {}
  std::shared_ptr<jobs_detail::JobState> state_;
};

class JobSystem {
 public:
  // As many threads as the machine has cores (at least four, at most eight, started as
  // jobs need them), or none where the build has no threads.
  JobSystem();
  // At most `maxThreads` threads; 0 runs every job inside Start, as the browser does.
  explicit JobSystem(unsigned maxThreads);
  ~JobSystem();
  JobSystem(const JobSystem&) = delete;
  JobSystem& operator=(const JobSystem&) = delete;

  Job Start(std::string name, std::function<void()> work, AtQuit atQuit = AtQuit::Finish);
  // False when every job runs inside Start.
  bool Threaded() const;
  // How many jobs may run side by side, the waiting thread not counted.
  unsigned MaxThreads() const;
  // The machine's cores, at least 1: how finely work that a frame waits for is worth splitting.
  static unsigned Cores();
  // Run by every pool thread as it ends, for a library that keeps state per thread and
  // frees it only when told (SDL's error text).
  void AtThreadEnd(std::function<void()> hook);
  // Jobs started with AtQuit::Abandon that are still running: at the pool's end these are
  // left to the process's end, and the process should then end without running its
  // libraries' exit handlers under them.
  std::size_t AbandonableRunning() const;

 private:
  friend class JobLane;
  std::shared_ptr<jobs_detail::Pool> pool_;
};

// Jobs that run one at a time, in the order they were started, on the pool. The game's
// worker (Host::worker) is one: Run hands over a job and the frame polls it. A lane may
// instead run every job inside Start (Inline), as the scripted runner's worker does, so
// that a script plays the same frames on every machine.
class JobLane final : public Worker {
 public:
  enum class Mode { Threads, Inline };
  JobLane(JobSystem& jobs, std::string name, Mode mode = Mode::Threads);
  // Drops the jobs not yet begun and waits for the one running.
  ~JobLane() override;
  JobLane(const JobLane&) = delete;
  JobLane& operator=(const JobLane&) = delete;

  Job Start(std::function<void()> work);
  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;
  // Returns once every job started so far has run (running here those not yet begun).
  void WaitAll();
  // Jobs started and not yet done.
  std::size_t InFlight() const;

 private:
  std::shared_ptr<jobs_detail::Pool> pool_;
  std::shared_ptr<jobs_detail::LaneState> lane_;
};

// A lane with a pool of its own, for a test or benchmark that needs a real worker thread
// and no game around it.
class ThreadWorker final : public Worker {
 public:
  ThreadWorker() : jobs_(1), lane_(jobs_, "worker") {}
  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override { return lane_.Run(std::move(work)); }

 private:
  JobSystem jobs_;
  JobLane lane_;
};

}  // namespace trivium
