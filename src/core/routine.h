#pragma once
// Resumable routines: C++20 coroutines stepped by the frame loop.
//
//   Routine Countdown(Controller* self) {
//     co_await WaitSeconds(1);      // scaled game time
//     co_await WaitEndOfFrame();    // after this frame has been rendered
//     co_await WaitNextFrame();
//     co_await WaitUntil([&] { return download->IsDone(); });
//   }
//   RoutineHandle h = scheduler.Start(this, Countdown(this));
//
// Starting runs the first step inside the call. A routine belongs to the component that
// started it and is stopped when that component is destroyed. A handle of a finished or
// stopped routine stays safe to use.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/clock.h"

namespace trivium {

class Component;
class Scheduler;

enum class WaitKind { None, Seconds, EndOfFrame, NextFrame, Until };

// What a suspended routine waits for. Filled in by the awaitables below.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double deadline = 0;           // Seconds: scaled time to reach
  std::uint64_t sinceFrame = 0;  // never resume in the frame that suspended (but end of frame)
  std::function<bool()> until;   // Until: resume in the first frame it is true
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;  // routines must not throw; terminate loudly
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// The scheduler that is resuming routines right now; awaitables read the clock from it.
Scheduler& CurrentScheduler();

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct RoutineState;

// Stops a routine or a delayed call. Default-constructed and expired handles do nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  void Stop();
  bool Running() const;  // started and neither finished nor stopped

 private:
  std::weak_ptr<RoutineState> state_;
};

class Scheduler {
 public:
  explicit Scheduler(GameClock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine's first step now; owner may be null for routines nobody owns.
  RoutineHandle Start(const Component* owner, Routine routine);

  // Calls fn after `seconds` of scaled time (first frame whose time reached now + seconds).
  RoutineHandle Invoke(const Component* owner, double seconds, std::function<void()> fn);

  // A delayed call of a component's member function, as the game calls them by name.
  template <class C>
  RoutineHandle Invoke(C* self, void (C::*method)(), double seconds) {
    return Invoke(self, seconds, [self, method] { (self->*method)(); });
  }

  // Frame phases, called by the frame loop.
  void RunReady();       // routines and delayed calls whose wait is over
  void RunEndOfFrame();  // routines waiting for the end of this frame

  void StopAllOwnedBy(const Component* owner);
  void StopAll();
  std::size_t LiveCount() const;
  // True when some routine waits on something that can still happen (used by the
  // simulation host to fail loudly when nothing can ever wake up).
  bool HasTimedWaits() const;

  const GameClock& Clock() const { return clock_; }
  GameClock& Clock() { return clock_; }

 private:
  friend struct WaitSeconds;
  friend struct WaitEndOfFrame;
  friend struct WaitNextFrame;
  friend struct WaitUntil;

  void Resume(const std::shared_ptr<RoutineState>& task);
  void Reap();

  GameClock& clock_;
  std::vector<std::shared_ptr<RoutineState>> tasks_;  // stable start order
  int depth_ = 0;                                     // nested RunReady/Start calls
};

}  // namespace trivium
