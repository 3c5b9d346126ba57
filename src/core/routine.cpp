/*
 * Steps coroutines from the frame loop and owns their frames. Start takes the frame out of the
 * Routine, lists its state and runs it to its first suspension, where await_suspend writes into
 * the promise what to wait for and in which frame the wait began. RunReady and RunEndOfFrame later
 * read that record and call Resume for the routines whose wait is over. Stopped and finished
 * states stay listed until Reap, which erases them only when no pass or Start is under way.
 */
#include "core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace trivium {

// The scheduler's list owns this state and the handles hold it weakly. The coroutine handle is
// emptied once the frame is destroyed, so Wait may only be called on a live state.
struct RoutineState {
  Routine::Handle handle;
  const Component* owner = nullptr;
  bool running = false;  // inside resume() right now
  bool stopped = false;
  bool done = false;

  WaitState& Wait() { return handle.promise().wait; }
  bool Live() const { return !stopped && !done; }
};

namespace {

// The scheduler whose routine is executing; a stack so Start() inside a routine works.
thread_local Scheduler* gCurrent = nullptr;

// Puts back the previous scheduler on leaving, so a routine that starts another can still await
// after the inner Start returns.
class CurrentGuard {
 public:
  explicit CurrentGuard(Scheduler* s) : previous_(gCurrent) { gCurrent = s; }
  ~CurrentGuard() { gCurrent = previous_; }

 private:
  Scheduler* previous_;
};

// The coroutine frame holds its own fn, so the caller's may be gone by the time it is called.
Routine RunDelayed(double seconds, std::function<void()> fn) {
  co_await WaitSeconds{seconds};
  fn();
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
  std::fputs("fatal: a routine threw an exception\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Scheduler& CurrentScheduler() {
  if (!gCurrent) {
    std::fputs("fatal: a routine awaited outside the scheduler\n", stderr);
    std::terminate();
  }
  return *gCurrent;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& clock = CurrentScheduler().Clock();
  auto& w = h.promise().wait;
  w.kind = WaitKind::Seconds;
  // With the clock at 10 and 1.5 seconds asked for, the deadline is 11.5; zero seconds still waits
  // for a later frame because of sinceFrame.
  w.deadline = clock.Time() + seconds;
  w.sinceFrame = clock.Frame();
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w.kind = WaitKind::EndOfFrame;
  w.sinceFrame = CurrentScheduler().Clock().Frame();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w.kind = WaitKind::NextFrame;
  w.sinceFrame = CurrentScheduler().Clock().Frame();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w.kind = WaitKind::Until;
  w.until = condition;
  w.sinceFrame = CurrentScheduler().Clock().Frame();
}

void RoutineHandle::Stop() {
  auto state = state_.lock();
  if (!state || !state->Live()) return;
  // Set before the frame is destroyed: a local's destructor that stops the same routine again then
  // finds it no longer live and returns.
  state->stopped = true;
  // A routine that stops itself is destroyed once it suspends (see Resume).
  if (!state->running && state->handle) {
    state->handle.destroy();
    state->handle = {};
  }
}

bool RoutineHandle::Running() const {
  auto state = state_.lock();
  return state && state->Live();
}

Scheduler::~Scheduler() { StopAll(); }

RoutineHandle Scheduler::Start(const Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->owner = owner;
  if (!state->handle) {
    state->done = true;
    return RoutineHandle(state);
  }
  tasks_.push_back(state);
  // While depth_ is above 0 a Reap called from inside the routine does nothing, so the list does
  // not shift under an outer pass.
  ++depth_;
  Resume(state);
  --depth_;
  return RoutineHandle(state);
}

RoutineHandle Scheduler::Invoke(const Component* owner, double seconds, std::function<void()> fn) {
  return Start(owner, RunDelayed(seconds, std::move(fn)));
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& task) {
  CurrentGuard guard(this);
  task->Wait() = WaitState{};
  task->running = true;
  task->handle.resume();
  task->running = false;
  // final_suspend suspends too, so a finished frame still exists and has to be destroyed here.
  if (task->handle.done()) {
    task->done = true;
    task->handle.destroy();
    task->handle = {};
  } else if (task->stopped) {
    task->handle.destroy();
    task->handle = {};
  }
}

void Scheduler::RunReady() {
  ++depth_;
  const auto frame = clock_.Frame();
  // Index loop: routines started during this pass are appended and looked at too;
  // their first step already ran, and none resumes in the frame it suspended.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    // A copy of the pointer, since a routine that calls Start may make the vector reallocate.
    auto task = tasks_[i];
    if (!task->Live() || task->running) continue;
    const WaitState& w = task->Wait();
    if (frame <= w.sinceFrame) continue;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::Seconds: ready = clock_.Reached(w.deadline); break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until: ready = !w.until || w.until(); break;
      case WaitKind::EndOfFrame: [[fallthrough]];
      case WaitKind::None: ready = false; break;
    }
    if (ready && task->Live()) Resume(task);
  }
  --depth_;
  Reap();
}

void Scheduler::RunEndOfFrame() {
  ++depth_;
  const std::size_t count = tasks_.size();  // routines that ask for the end of frame now wait for the next one
  for (std::size_t i = 0; i < count; ++i) {
    auto task = tasks_[i];
    if (!task->Live() || task->running) continue;
    if (task->Wait().kind == WaitKind::EndOfFrame) Resume(task);
  }
  --depth_;
  Reap();
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
  // Null marks routines nobody owns; without this check they would all match and stop.
  if (!owner) return;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    auto task = tasks_[i];
    if (task->owner == owner) RoutineHandle(task).Stop();
  }
  Reap();
}

void Scheduler::StopAll() {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    auto task = tasks_[i];
    RoutineHandle(task).Stop();
  }
  Reap();
}

std::size_t Scheduler::LiveCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->Live(); }));
}

bool Scheduler::HasTimedWaits() const {
  for (const auto& t : tasks_) {
    if (!t->Live() || !t->handle) continue;
    const WaitState& w = t->handle.promise().wait;
    // A deadline is in scaled time, so it counts only while the time scale is above 0.
    if (w.kind == WaitKind::Seconds && clock_.TimeScale() > 0) return true;
    if (w.kind == WaitKind::NextFrame || w.kind == WaitKind::EndOfFrame || w.kind == WaitKind::Until) return true;
  }
  return false;
}

void Scheduler::Reap() {
  if (depth_ > 0) return;
  std::erase_if(tasks_, [](const auto& t) { return !t->Live(); });
}

}  // namespace trivium
