// Timing rules of the frame loop on the simulation host, to the frame: the order of the
// phases inside one frame, the scaled clock, routines, delayed calls and tweens.
#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>

#include <cmath>

#include "core/routine.h"
#include "core/scene/ui.h"
#include "core/tween.h"
#include "lifecycle_probe.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using sim::SimHost;
using testing::AfterSeconds;
using testing::LifecycleProbe;

// A host with one shown element "Panel" carrying a probe, a fade group and a picture;
// stepped once so the probe has started.
struct Stage {
  // Declared first because the constructor builds the scene from its host. It also owns that scene
  // after Adopt, so the pointers below are borrowed and end with it, or earlier if a test destroys
  // the panel.
  SimHost sim;
  LifecycleProbe* probe = nullptr;
  FadeGroup* fade = nullptr;
  Picture* picture = nullptr;
  Element* panel = nullptr;

  Stage() {
    // Adopt moves the unique_ptr and not the scene itself, so the pointers taken here stay valid.
    auto scene = std::make_unique<Scene>(sim.GetHost());
    panel = &scene->Root().AddChild("Panel");
    probe = &panel->Add<LifecycleProbe>();
    fade = &panel->Add<FadeGroup>();
    picture = &panel->Add<Picture>();
    sim.Adopt(std::move(scene));
    // Tests read Frame() after this step, so their frame counts start from a stage that is already
    // running.
    sim.Step();
  }
  Scene& scene() { return sim.CurrentScene(); }
};

// Resumes once in the routine phase of the frame in which the time is up, and again at the end of
// that same frame. The arguments are taken by value so that they live in the coroutine across both
// waits.
Routine WaitSecondsThenEndOfFrame(double seconds, std::function<void()> then) {
  co_await WaitSeconds{seconds};
  co_await WaitEndOfFrame{};
  then();
}

TEST(FrameLoop, inputUpdatesRoutinesDelayedCallsTweensRenderAndEndOfFrameRunInThatOrder) {
  Stage stage;
  SimHost& sim = stage.sim;
  Element& buttonElement = stage.scene().Root().AddChild("Button");
  buttonElement.layout = RectLayout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}};
  buttonElement.Add<Picture>();
  Button& button = buttonElement.Add<Button>();

  // The simulation runs 60 frames to the second, so half a second is 30 frames.
  const std::uint64_t due = sim.Frame() + 30;
  std::vector<std::string> order;
  auto note = [&](const std::string& what) { order.push_back(what + "@" + std::to_string(sim.Frame())); };
  // The render counters as they stood at the update of frame `due`. The end-of-frame note
  // subtracts them and so counts what happened within that one frame.
  int rendersAtUpdate = -1, presentsAtUpdate = -1;
  stage.probe->onUpdate = [&] {
    // The probe is updated in every frame; the other ones must leave no note.
    if (sim.Frame() != due) return;
    rendersAtUpdate = sim.renderer.screenRenders;
    presentsAtUpdate = sim.renderer.presents;
    note("update");
  };
  button.AddListener([&] { note("click"); });
  // Everything below is due half a second from now, i.e. in the same frame.
  sim.scheduler.Start(stage.probe, WaitSecondsThenEndOfFrame(0.5, [&] {
                        note("end of frame after " + std::to_string(sim.renderer.screenRenders - rendersAtUpdate) +
                             " render, " + std::to_string(sim.renderer.presents - presentsAtUpdate) + " present");
                      }));
  // Registered after the end-of-frame routine, yet it has to run before it: the phase decides the
  // order, not the order of registration.
  sim.scheduler.Start(stage.probe, AfterSeconds(0.5, [&] { note("routine"); }));
  sim.scheduler.Invoke(stage.probe, 0.5, [&] { note("delayed call"); });
  sim.tweens.FadeAlpha(*stage.fade, 0, 0.5, [&] { note("tween"); });

  sim.Step(29);
  // The message is evaluated only if the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(order.empty()) << order.front();
  sim.Click("Button");  // frame `due`

  const std::string f = "@" + std::to_string(due);
  // One render and no present: the end of the frame lies between the two, when the picture is
  // drawn but not yet handed on.
  EXPECT_EQ(order, (std::vector<std::string>{"click" + f, "update" + f, "routine" + f, "delayed call" + f, "tween" + f,
                                             "end of frame after 1 render, 0 present" + f}));
}

// The rule is the first whole frame at or after the end of the wait, and at the earliest the frame
// after the one that started it.
TEST(ScaledClock, aWaitResumesInTheFirstFrameWhoseScaledTimeReachedItsEnd) {
  struct Case {
    double seconds;
    int frames;  // after the frame that started it
  };
  // 2.01 s is 120.6 frames and so takes 121, while a wait of 0 s takes 1. The ten-second case
  // would show a rounding error that adds up over 600 frames.
  const Case cases[] = {{1, 60}, {0.5, 30}, {1.0 / 60, 1}, {0, 1}, {2.01, 121}, {10, 600}};
  for (const Case& c : cases) {
    Stage stage;
    std::uint64_t started = 0, resumed = 0;
    stage.probe->onUpdate = [&] {
      // The frame number doubles as the mark that the wait has begun, since the stage has already
      // stepped once.
      if (started) return;
      started = stage.sim.Frame();
      stage.sim.scheduler.Start(stage.probe, AfterSeconds(c.seconds, [&] { resumed = stage.sim.Frame(); }));
    };
    // The five spare frames let a late wait still resume, so the failure shows by how much it was
    // late.
    stage.sim.Step(c.frames + 5);
    EXPECT_EQ(resumed - started, static_cast<std::uint64_t>(c.frames)) << "a wait of " << c.seconds << " s";
  }
}

TEST(ScaledClock, halfTimeScaleMakesAWaitTakeTwiceTheFrames) {
  Stage stage;
  stage.sim.clock.SetTimeScale(0.5f);
  const std::uint64_t started = stage.sim.Frame();
  std::uint64_t resumed = 0;
  // A null owner ties the routine to no component, so no destroyed element would stop it.
  stage.sim.scheduler.Start(nullptr, AfterSeconds(1, [&] { resumed = stage.sim.Frame(); }));
  stage.sim.Step(130);
  // Each frame adds half of 1/60 s to the scaled clock, so one scaled second takes 120 frames.
  EXPECT_EQ(resumed - started, 120u);
}

TEST(ScaledClock, timeScaleZeroFreezesWaitsDelayedCallsAndTweensTogetherAndEachGoesOnFromWhereItStood) {
  Stage stage;
  SimHost& sim = stage.sim;
  // With a linear ease half the time is half the way, which gives the alpha of 0.5 checked below.
  sim.tweens.defaultEase = Ease::Linear;
  std::vector<std::string> fired;
  const std::uint64_t started = sim.Frame();
  sim.scheduler.Start(stage.probe,
                      AfterSeconds(1, [&] { fired.push_back("wait@" + std::to_string(sim.Frame() - started)); }));
  sim.scheduler.Invoke(stage.probe, 1, [&] { fired.push_back("call@" + std::to_string(sim.Frame() - started)); });
  sim.tweens.FadeAlpha(*stage.fade, 0, 1, [&] { fired.push_back("tween@" + std::to_string(sim.Frame() - started)); });

  sim.Step(30);  // half-way
  EXPECT_NEAR(stage.fade->alpha, 0.5f, 1e-4);
  sim.clock.SetTimeScale(0);
  sim.Step(120);  // two seconds of pause
  EXPECT_TRUE(fired.empty());
  EXPECT_NEAR(stage.fade->alpha, 0.5f, 1e-4) << "a paused tween stays where it stood";

  sim.clock.SetTimeScale(1);
  // The wait, the call and the tween have now had 30 + 29 = 59 running frames of the 60 they need.
  sim.Step(29);
  EXPECT_TRUE(fired.empty()) << "each has half a second left after the pause";
  sim.Step(1);
  // 30 frames before the pause, 120 in it and 30 after it. All three must end together, so none of
  // them may count frames of the pause.
  EXPECT_EQ(fired, (std::vector<std::string>{"wait@180", "call@180", "tween@180"}));
  EXPECT_FLOAT_EQ(stage.fade->alpha, 0);
}

// Sets the flag before its first wait and then counts one per frame without end, so it stops only
// through its handle or its owner. The pointers must stay valid until then.
Routine FirstStepThenFrames(bool* firstStepRan, int* frames) {
  *firstStepRan = true;
  for (;;) {
    co_await WaitNextFrame{};
    ++*frames;
  }
}

TEST(Routines, theFirstStepRunsInsideStartAndTheHandleStopsTheRest) {
  Stage stage;
  bool firstStepRan = false;
  int frames = 0;
  RoutineHandle handle = stage.sim.scheduler.Start(stage.probe, FirstStepThenFrames(&firstStepRan, &frames));
  // No Step lies between Start and this check, so the flag can only have been set inside Start.
  EXPECT_TRUE(firstStepRan) << "before Start returned";
  EXPECT_TRUE(handle.Running());
  stage.sim.Step(3);
  EXPECT_EQ(frames, 3);
  handle.Stop();
  EXPECT_FALSE(handle.Running());
  stage.sim.Step(3);
  EXPECT_EQ(frames, 3);
}

TEST(Routines, aRoutineStopsWhenTheElementOfItsComponentIsDestroyed) {
  Stage stage;
  bool firstStepRan = false;
  int frames = 0;
  RoutineHandle handle = stage.sim.scheduler.Start(stage.probe, FirstStepThenFrames(&firstStepRan, &frames));
  // A delayed call gives the same kind of handle as a routine and is bound to its owner in the
  // same way.
  RoutineHandle call = stage.sim.scheduler.Invoke(stage.probe, 0.5, [&] { ++frames; });
  stage.sim.Step(2);
  stage.scene().Destroy(*stage.panel);
  // Checked without a Step in between: destroying the element stops both at once, not in the next
  // frame.
  EXPECT_FALSE(handle.Running());
  EXPECT_FALSE(call.Running());
  stage.sim.Step(60);
  // The count would grow with every further frame if the routine went on, and by one more if the
  // delayed call still fired.
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(stage.sim.scheduler.LiveCount(), 0u);
}

TEST(Routines, stoppingAFinishedRoutineOrADefaultHandleIsHarmless) {
  Stage stage;
  RoutineHandle none;
  none.Stop();
  EXPECT_FALSE(none.Running());

  int ran = 0;
  // A wait of zero seconds ends in the next frame, so the routine is over after the two steps
  // below.
  RoutineHandle finished = stage.sim.scheduler.Start(stage.probe, AfterSeconds(0, [&] { ++ran; }));
  stage.sim.Step(2);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(finished.Running());
  finished.Stop();
  finished.Stop();
  stage.scene().Destroy(*stage.panel);  // its owner goes too
  stage.sim.Step();
  // The handle may outlive both the routine and its owner; stopping it then must not touch either.
  finished.Stop();
  EXPECT_EQ(ran, 1);
}

// The first wait is needed: the code before it runs inside Start, when the caller's handle has not
// been assigned yet and Stop would act on an empty one.
Routine StopsItself(RoutineHandle* self, int* steps) {
  ++*steps;
  co_await WaitNextFrame{};
  ++*steps;
  // Called from within the running routine itself, so the scheduler has to cope with a routine
  // that ends while it is being stepped.
  self->Stop();
  co_await WaitNextFrame{};
  ++*steps;  // never reached
}

TEST(Routines, aRoutineThatStopsItselfRunsNoFurther) {
  Stage stage;
  RoutineHandle handle;
  int steps = 0;
  // The routine gets the address of the variable, not of the temporary that Start returns, so by
  // the second step it finds its own handle there.
  handle = stage.sim.scheduler.Start(stage.probe, StopsItself(&handle, &steps));
  stage.sim.Step(5);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(stage.sim.scheduler.LiveCount(), 0u);
}

Routine Child(std::vector<std::string>* log, SimHost* sim) {
  log->push_back("child first step @" + std::to_string(sim->Frame()));
  co_await WaitNextFrame{};
  log->push_back("child resumed @" + std::to_string(sim->Frame()));
}

// Runs in the routine phase of a frame and starts another routine from there, which adds to the
// scheduler's list while that list is being stepped.
Routine Parent(std::vector<std::string>* log, SimHost* sim, const Component* owner) {
  co_await WaitNextFrame{};
  log->push_back("parent @" + std::to_string(sim->Frame()));
  sim->scheduler.Start(owner, Child(log, sim));
  log->push_back("parent after start @" + std::to_string(sim->Frame()));
}

TEST(Routines, aRoutineStartedByARoutineRunsItsFirstStepAtOnceAndResumesNextFrame) {
  Stage stage;
  std::vector<std::string> log;
  const auto f = stage.sim.Frame();
  stage.sim.scheduler.Start(stage.probe, Parent(&log, &stage.sim, stage.probe));
  stage.sim.Step(3);
  auto at = [&](std::uint64_t n) { return "@" + std::to_string(f + n); };
  // The child's first line falls between the two of its parent, because Start runs it at once. Its
  // wait then ends in frame f + 2: the pass that started it must not resume it as well.
  EXPECT_EQ(log, (std::vector<std::string>{"parent " + at(1), "child first step " + at(1),
                                           "parent after start " + at(1), "child resumed " + at(2)}));
}

TEST(Routines, routinesStartedFromAnUpdateAreSteppedInTheSameFramesPass) {
  // An Update that starts a routine waiting zero seconds: it does not resume in the frame
  // it suspended, but in the next one.
  Stage stage;
  std::uint64_t started = 0, resumed = 0;
  stage.probe->onUpdate = [&] {
    if (started) return;
    started = stage.sim.Frame();
    stage.sim.scheduler.Start(stage.probe, AfterSeconds(0, [&] { resumed = stage.sim.Frame(); }));
  };
  stage.sim.Step(3);
  EXPECT_EQ(resumed, started + 1);
}

// The second wait begins at the end of a frame, so it must take the end of the next frame and not
// resume again in this one.
Routine EndOfFrameTwice(std::vector<std::string>* log, SimHost* sim) {
  co_await WaitEndOfFrame{};
  log->push_back("end of frame @" + std::to_string(sim->Frame()) + " renders " +
                 std::to_string(sim->renderer.screenRenders));
  co_await WaitEndOfFrame{};
  log->push_back("end of frame @" + std::to_string(sim->Frame()) + " renders " +
                 std::to_string(sim->renderer.screenRenders));
}

TEST(Routines, waitEndOfFrameResumesAfterTheRenderOfTheSameFrame) {
  Stage stage;
  std::vector<std::string> log;
  std::uint64_t frame = 0;
  int renders = 0;
  stage.probe->onUpdate = [&] {
    if (frame) return;
    frame = stage.sim.Frame();
    // Read during the update, before this frame's render, so the first line of the log must show
    // one more.
    renders = stage.sim.renderer.screenRenders;
    stage.sim.scheduler.Start(stage.probe, EndOfFrameTwice(&log, &stage.sim));
  };
  stage.sim.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "end of frame @" + std::to_string(frame) + " renders " + std::to_string(renders + 1),
                     "end of frame @" + std::to_string(frame + 1) + " renders " + std::to_string(renders + 2)}));
}

Routine NextFrames(std::vector<std::uint64_t>* frames, SimHost* sim) {
  frames->push_back(sim->Frame());
  co_await WaitNextFrame{};
  frames->push_back(sim->Frame());
  co_await WaitNextFrame{};
  frames->push_back(sim->Frame());
}

TEST(Routines, waitNextFrameResumesOnceInEachFollowingFrame) {
  Stage stage;
  std::vector<std::uint64_t> frames;
  const auto f = stage.sim.Frame();
  stage.sim.scheduler.Start(stage.probe, NextFrames(&frames, &stage.sim));
  // One step more than the two waits need; it must add nothing, as the routine has ended.
  stage.sim.Step(4);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{f, f + 1, f + 2}));
}

// The condition is moved into the awaited object, which lives in the coroutine for as long as the
// wait lasts.
Routine Until(std::function<bool()> condition, std::function<void()> then) {
  co_await WaitUntil{std::move(condition)};
  then();
}

TEST(Routines, waitUntilResumesInTheFirstFrameItsConditionHoldsAndSkipsTheWaitWhenItAlreadyDoes) {
  Stage stage;
  bool open = false;
  std::uint64_t resumed = 0;
  stage.sim.scheduler.Start(stage.probe, Until([&] { return open; }, [&] { resumed = stage.sim.Frame(); }));
  stage.sim.Step(10);
  EXPECT_EQ(resumed, 0u);
  open = true;
  const auto f = stage.sim.Frame();
  stage.sim.Step(2);
  // The condition was set between two frames, so the next frame is the first that can see it.
  EXPECT_EQ(resumed, f + 1);

  bool ranAtOnce = false;
  stage.sim.scheduler.Start(stage.probe, Until([] { return true; }, [&] { ranAtOnce = true; }));
  // A condition that already holds causes no suspension, so the rest has run inside Start, without
  // a Step.
  EXPECT_TRUE(ranAtOnce);
}

TEST(DelayedCalls, aCancelledCallNeverRunsAndAnUncancelledOneRunsOnTime) {
  Stage stage;
  // This overload takes a member function with the delay last; the one used below takes the delay
  // first and then any callable.
  RoutineHandle cancelled = stage.sim.scheduler.Invoke(stage.probe, &LifecycleProbe::Ping, 0.5);
  std::uint64_t ranAt = 0;
  const auto f = stage.sim.Frame();
  stage.sim.scheduler.Invoke(stage.probe, 0.25, [&] { ranAt = stage.sim.Frame(); });
  stage.sim.Step(10);
  // Stopped after 10 of its 30 frames, so it was still pending.
  cancelled.Stop();
  stage.sim.Step(60);
  EXPECT_EQ(stage.probe->pings, 0);
  // 0.25 s is 15 frames; stopping the other call in between must not delay this one.
  EXPECT_EQ(ranAt, f + 15);
}

TEST(Tweens, aFadeMovesAlongItsEaseAndCompletesInTheFrameItsTimeIsUp) {
  Stage stage;
  SimHost& sim = stage.sim;
  stage.picture->color.a = 0;
  std::uint64_t fadeDone = 0, pictureDone = 0, scaleDone = 0;
  const auto f = sim.Frame();
  sim.tweens.FadeAlpha(*stage.fade, 0, 0.5, [&] { fadeDone = sim.Frame(); });  // out-quad by default
  sim.tweens.FadeAlpha(*stage.picture, 1, 1, [&] { pictureDone = sim.Frame(); });
  sim.tweens.Scale(*stage.panel, Vec3{0, 2, 1}, 0.25, [&] { scaleDone = sim.Frame(); });

  sim.Step(15);
  // Out-quad covers 1 - (1 - t)² of the way. At t = 0.5 that is 0.75, which takes the alpha from 1
  // down to 0.25.
  EXPECT_NEAR(stage.fade->alpha, 1 - 0.75f, 1e-4) << "out-quad at half time is three quarters of the way";
  // Here t = 0.25, so the way covered is 1 - 0.75² = 0.4375, rising from 0.
  EXPECT_NEAR(stage.picture->color.a, 0.4375f, 1e-4);  // a quarter of the time
  EXPECT_EQ(scaleDone, f + 15);
  // Compared exactly: the last step must land on the target itself and not on a rounded value near
  // it.
  EXPECT_EQ(stage.panel->scale, (Vec3{0, 2, 1}));
  sim.Step(14);
  // 15 + 14 = 29 frames are over, one short of the half second.
  EXPECT_EQ(fadeDone, 0u);
  sim.Step(1);
  EXPECT_EQ(fadeDone, f + 30);
  EXPECT_FLOAT_EQ(stage.fade->alpha, 0);
  sim.Step(30);
  EXPECT_EQ(pictureDone, f + 60);
  EXPECT_FLOAT_EQ(stage.picture->color.a, 1);
  EXPECT_EQ(sim.tweens.ActiveCount(), 0u);
}

TEST(Tweens, aKilledTweenStopsWhereItIsWithoutItsCallback) {
  Stage stage;
  bool called = false;
  stage.sim.tweens.defaultEase = Ease::Linear;
  TweenHandle handle = stage.sim.tweens.FadeAlpha(*stage.fade, 0, 1, [&] { called = true; });
  stage.sim.Step(30);
  handle.Kill();
  EXPECT_FALSE(handle.Active());
  stage.sim.Step(60);
  EXPECT_FALSE(called);
  // Linear and killed after 30 of 60 frames, so it stays half-way; it neither jumps to its target
  // nor goes back to its start.
  EXPECT_NEAR(stage.fade->alpha, 0.5f, 1e-4);
  handle.Kill();  // twice is fine
}

TEST(Tweens, aTweenDiesWithItsElement) {
  Stage stage;
  bool called = false;
  TweenHandle handle = stage.sim.tweens.Scale(*stage.panel, Vec3{2, 2, 2}, 0.5, [&] { called = true; });
  // 5 of its 30 frames, so the tween is in full course when its element goes.
  stage.sim.Step(5);
  stage.scene().Destroy(*stage.panel);
  EXPECT_FALSE(handle.Active());
  stage.sim.Step(60);  // the element's memory is gone by now; the tween must not touch it
  EXPECT_FALSE(called);
  EXPECT_EQ(stage.sim.tweens.ActiveCount(), 0u);
}

TEST(Tweens, aZeroLengthTweenCompletesAtTheNextAdvanceAndAChainedOneWaitsAFrame) {
  Stage stage;
  std::vector<std::uint64_t> done;
  const auto f = stage.sim.Frame();
  // The callback runs during the tween phase and adds a new tween there. That one is not advanced
  // in the same phase, so even with zero length it completes one frame later.
  stage.sim.tweens.FadeAlpha(*stage.fade, 0.5f, 0, [&] {
    done.push_back(stage.sim.Frame());
    stage.sim.tweens.FadeAlpha(*stage.fade, 0.25f, 0, [&] { done.push_back(stage.sim.Frame()); });
  });
  EXPECT_FLOAT_EQ(stage.fade->alpha, 1) << "nothing happens before the frame's tween phase";
  stage.sim.Step(3);
  EXPECT_EQ(done, (std::vector<std::uint64_t>{f + 1, f + 2}));
  EXPECT_FLOAT_EQ(stage.fade->alpha, 0.25f);
}

TEST(SimHost, stepUntilFailsLoudlyWhenNothingCanEverWakeUp) {
  Stage stage;
  stage.sim.scheduler.Start(stage.probe, AfterSeconds(1, [] {}));
  stage.sim.clock.SetTimeScale(0);  // the only wait is frozen for good
  // Starts as true, so the false expected below can only come from StepUntil.
  bool result = true;
  // StepUntil reports its failure through the test framework. The macro catches that, requires the
  // given text in it and keeps it from failing this test.
  EXPECT_NONFATAL_FAILURE(result = stage.sim.StepUntil([] { return false; }), "nothing can ever wake up");
  EXPECT_FALSE(result);
  EXPECT_LT(stage.sim.Frame(), 10u) << "it gives up at once rather than at the limit";
}

TEST(SimHost, stepUntilFailsWhenTheLimitPassesAndSucceedsInTheFrameTheConditionHolds) {
  Stage stage;
  std::uint64_t resumed = 0;
  stage.sim.scheduler.Start(stage.probe, AfterSeconds(1, [&] { resumed = stage.sim.Frame(); }));
  EXPECT_TRUE(stage.sim.StepUntil([&] { return resumed != 0; }));
  // StepUntil stops in the very frame in which the condition came true and runs no further one.
  EXPECT_EQ(stage.sim.Frame(), resumed);

  // A routine that waits every frame keeps the host awake, so only the limit ends it.
  bool firstStepRan = false;
  int frames = 0;
  stage.sim.scheduler.Start(stage.probe, FirstStepThenFrames(&firstStepRan, &frames));
  const auto before = stage.sim.Frame();
  EXPECT_NONFATAL_FAILURE(stage.sim.StepUntil([] { return false; }, 0.5), "did not hold within 0.5 s");
  // The limit of 0.5 s is spent in full, which is 30 frames.
  EXPECT_EQ(stage.sim.Frame() - before, 30u);
}

}  // namespace
}  // namespace trivium
