#include "core/jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace trivium {
namespace jobs_detail {

// Pending: behind another job of its lane. Queued: the pool may begin it. Running: a thread
// (or a waiter) has begun it. Done: it ran, or was dropped before it began.
enum class Stage { Pending, Queued, Running, Done };

struct JobState final : WorkerJob, std::enable_shared_from_this<JobState> {
  bool Done() const override { return done.load(std::memory_order_acquire); }
  void Wait() const override;

  std::string name;
  std::function<void()> work;
  AtQuit atQuit = AtQuit::Finish;
  std::shared_ptr<Pool> pool;       // null for a job that ran inside Start
  std::shared_ptr<LaneState> lane;  // set while it is its lane's, guarded by the pool's mutex
  Stage stage = Stage::Queued;      // guarded by the pool's mutex
  std::atomic<bool> done{false};    // stage is Done: for polling without the mutex
};

void Finished(JobState& job) {
  job.stage = Stage::Done;
  job.done.store(true, std::memory_order_release);
}

struct LaneState {
  std::string name;
  std::deque<std::shared_ptr<JobState>> pending;  // waiting for the one in the pool
  std::shared_ptr<JobState> current;              // queued in or running on the pool
  bool inline_ = false;
};

// Shared by the JobSystem and its threads, so that a thread left running an abandoned job
// at the end still has it.
struct Pool : std::enable_shared_from_this<Pool> {
  mutable std::mutex mutex;
  std::condition_variable wake;     // threads: a job is queued, or the pool ends
  std::condition_variable changed;  // waiters: a job changed stage, or a thread ended
  std::deque<std::shared_ptr<JobState>> ready;
  std::vector<std::function<void()>> atThreadEnd;
  unsigned maxThreads = 0;
  unsigned alive = 0;                  // threads started and not yet ended
  unsigned idle = 0;                   // of those, waiting for a job
  std::size_t abandonableRunning = 0;  // running jobs with AtQuit::Abandon
  bool stopping = false;

  // With the mutex held.
  void Queue(std::unique_lock<std::mutex>& lock, const std::shared_ptr<JobState>& job);
  // Runs a job that this thread took, then hands its lane the next; takes the lock itself.
  void Run(std::unique_lock<std::mutex>& lock, const std::shared_ptr<JobState>& job);
  // Takes a queued job off the ready queue for the calling thread; true if it did.
  bool Take(const std::shared_ptr<JobState>& job);
  void Serve();
};

void Pool::Queue(std::unique_lock<std::mutex>& lock, const std::shared_ptr<JobState>& job) {
  job->stage = Stage::Queued;
  ready.push_back(job);
  if (ready.size() > idle && alive < maxThreads) {
    try {
      std::thread([self = shared_from_this()] { self->Serve(); }).detach();
      ++alive;
    } catch (const std::system_error&) {
      // No thread to spare: a thread already running takes it, or its waiter does.
      if (alive == 0) {
        ready.pop_back();
        Run(lock, job);
        return;
      }
    }
  }
  wake.notify_one();
}

bool Pool::Take(const std::shared_ptr<JobState>& job) {
  auto it = std::find(ready.begin(), ready.end(), job);
  if (it == ready.end()) return false;
  ready.erase(it);
  return true;
}

void Pool::Run(std::unique_lock<std::mutex>& lock, const std::shared_ptr<JobState>& job) {
  job->stage = Stage::Running;
  if (job->atQuit == AtQuit::Abandon) ++abandonableRunning;
  std::function<void()> work = std::move(job->work);
  lock.unlock();
  if (work) work();
  work = nullptr;  // what it captured goes here, on the thread that ran it
  lock.lock();
  if (job->atQuit == AtQuit::Abandon) --abandonableRunning;
  Finished(*job);
  std::shared_ptr<LaneState> lane = std::move(job->lane);
  if (lane && lane->current == job) {
    lane->current = nullptr;
    if (!lane->pending.empty()) {
      lane->current = std::move(lane->pending.front());
      lane->pending.pop_front();
      Queue(lock, lane->current);
    }
  }
  changed.notify_all();
}

void Pool::Serve() {
  std::unique_lock lock(mutex);
  for (;;) {
    ++idle;
    wake.wait(lock, [this] { return stopping || !ready.empty(); });
    --idle;
    if (ready.empty()) break;  // stopping, and nothing left to run
    std::shared_ptr<JobState> job = std::move(ready.front());
    ready.pop_front();
    Run(lock, job);
  }
  const std::vector<std::function<void()>> hooks = atThreadEnd;
  lock.unlock();
  for (const auto& hook : hooks) hook();
  lock.lock();
  --alive;
  changed.notify_all();
}

}  // namespace jobs_detail

using jobs_detail::JobState;
using jobs_detail::LaneState;
using jobs_detail::Pool;
using jobs_detail::Stage;

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kThreadsInBuild = false;  // a page has threads only when cross-origin isolated
#else
constexpr bool kThreadsInBuild = true;
#endif

unsigned DefaultThreads() {
  if (!kThreadsInBuild) return 0;
  return std::clamp(JobSystem::Cores(), 4u, 8u);
}

std::shared_ptr<JobState> RanInline(std::string name, std::function<void()> work) {
  if (work) work();
  work = nullptr;
  auto job = std::make_shared<JobState>();
  job->name = std::move(name);
  Finished(*job);
  return job;
}

}  // namespace

bool Job::Done() const { return !state_ || state_->Done(); }

const std::string& Job::Name() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

void Job::Wait() const {
  if (!state_ || state_->Done()) return;
  Pool* pool = state_->pool.get();
  std::unique_lock lock(pool->mutex);
  for (;;) {
    switch (state_->stage) {
      case Stage::Done: return;
      case Stage::Queued:
        if (pool->Take(state_)) {
          pool->Run(lock, state_);
          continue;
        }
        break;
      case Stage::Pending:
        // Behind others of its lane: the one the lane is on now is helped along first.
        if (state_->lane && state_->lane->current && state_->lane->current->stage == Stage::Queued) {
          std::shared_ptr<JobState> head = state_->lane->current;
          if (pool->Take(head)) {
            pool->Run(lock, head);
            continue;
          }
        }
        break;
      case Stage::Running: break;
    }
    pool->changed.wait(lock);
  }
}

namespace jobs_detail {

// The worker's job waited for as a Job is.
void JobState::Wait() const { Job(std::const_pointer_cast<JobState>(shared_from_this())).Wait(); }

}  // namespace jobs_detail

JobSystem::JobSystem() : JobSystem(DefaultThreads()) {}

JobSystem::JobSystem(unsigned maxThreads) : pool_(std::make_shared<Pool>()) {
  pool_->maxThreads = kThreadsInBuild ? maxThreads : 0;
}

JobSystem::~JobSystem() {
  std::unique_lock lock(pool_->mutex);
  // A job that may be abandoned and has not begun is not begun now.
  std::erase_if(pool_->ready, [](const std::shared_ptr<JobState>& job) {
    if (job->atQuit != AtQuit::Abandon) return false;
    job->work = nullptr;
    Finished(*job);
    return true;
  });
  pool_->stopping = true;
  pool_->wake.notify_all();
  // The rest run, here too, so that none waits behind a thread that is being abandoned.
  while (!pool_->ready.empty()) {
    std::shared_ptr<JobState> job = std::move(pool_->ready.front());
    pool_->ready.pop_front();
    pool_->Run(lock, job);
  }
  pool_->changed.wait(lock, [this] { return pool_->alive <= pool_->abandonableRunning; });
}

Job JobSystem::Start(std::string name, std::function<void()> work, AtQuit atQuit) {
  if (pool_->maxThreads == 0) return Job(RanInline(std::move(name), std::move(work)));
  auto job = std::make_shared<JobState>();
  job->name = std::move(name);
  job->work = std::move(work);
  job->atQuit = atQuit;
  job->pool = pool_;
  std::unique_lock lock(pool_->mutex);
  pool_->Queue(lock, job);
  return Job(job);
}

bool JobSystem::Threaded() const { return pool_->maxThreads > 0; }

unsigned JobSystem::MaxThreads() const { return pool_->maxThreads; }

unsigned JobSystem::Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

void JobSystem::AtThreadEnd(std::function<void()> hook) {
  std::lock_guard lock(pool_->mutex);
  pool_->atThreadEnd.push_back(std::move(hook));
}

std::size_t JobSystem::AbandonableRunning() const {
  std::lock_guard lock(pool_->mutex);
  return pool_->abandonableRunning;
}

JobLane::JobLane(JobSystem& jobs, std::string name, Mode mode) : lane_(std::make_shared<LaneState>()) {
  lane_->name = std::move(name);
  lane_->inline_ = mode == Mode::Inline || !jobs.Threaded();
  pool_ = jobs.pool_;
}

JobLane::~JobLane() {
  if (lane_->inline_) return;
  std::unique_lock lock(pool_->mutex);
  const auto drop = [](JobState& job) {
    job.work = nullptr;
    job.lane = nullptr;
    Finished(job);
  };
  for (auto& job : lane_->pending) drop(*job);
  lane_->pending.clear();
  if (std::shared_ptr<JobState> current = lane_->current) {
    if (current->stage == Stage::Queued && pool_->Take(current)) {
      drop(*current);
      lane_->current = nullptr;
    }
  }
  pool_->changed.notify_all();
  pool_->changed.wait(lock, [this] { return lane_->current == nullptr; });
}

Job JobLane::Start(std::function<void()> work) {
  if (lane_->inline_) return Job(RanInline(lane_->name, std::move(work)));
  auto job = std::make_shared<JobState>();
  job->name = lane_->name;
  job->work = std::move(work);
  job->pool = pool_;
  job->lane = lane_;
  std::unique_lock lock(pool_->mutex);
  if (lane_->current) {
    job->stage = Stage::Pending;
    lane_->pending.push_back(job);
  } else {
    lane_->current = job;
    pool_->Queue(lock, job);
  }
  return Job(job);
}

std::shared_ptr<const WorkerJob> JobLane::Run(std::function<void()> work) { return Start(std::move(work)).state_; }

void JobLane::WaitAll() {
  if (lane_->inline_) return;
  std::shared_ptr<JobState> last;
  {
    std::lock_guard lock(pool_->mutex);
    last = !lane_->pending.empty() ? lane_->pending.back() : lane_->current;
  }
  if (last) Job(last).Wait();
}

std::size_t JobLane::InFlight() const {
  if (lane_->inline_) return 0;
  std::lock_guard lock(pool_->mutex);
  return lane_->pending.size() + (lane_->current ? 1 : 0);
}

}  // namespace trivium
