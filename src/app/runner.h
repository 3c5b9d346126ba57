#pragma once
// The headless runner's command language (docs/runner.md): one command per line, each
// frame exactly 1/60 s of game time, every output a JSON line. The runner drives a frame
// loop through RunnerDriver, so the same language runs on the real backends and, in unit
// tests, on the simulation host.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "core/services/input.h"

namespace trivium {

struct Host;
class Scene;
class Element;
class Component;
class FrameTimer;

class RunnerDriver {
 public:
  virtual ~RunnerDriver() = default;
  virtual Host& GetHost() = 0;
  virtual Scene& GetScene() = 0;
  // Runs one frame of exactly 1/60 s with this input.
  virtual void RunFrame(FrameInput input) = 0;
  // What times the frames it runs (the `timing` command), or null where they are not timed.
  virtual FrameTimer* Timer() { return nullptr; }
};

enum class RunnerStatus { Continue, Quit, Failed };

class ScriptRunner {
 public:
  ScriptRunner(RunnerDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

  // Runs lines until the end, `quit`, the game quitting, or a failure. flushEach flushes
  // the output after every command, for a program that drives the runner line by line.
  // Returns the exit code: 0, or 1 for a failed expect or a malformed line.
  int Run(std::istream& in, bool flushEach);

  // One line (comments and blank lines allowed); lineNumber names it in messages.
  RunnerStatus Execute(std::string_view line, int lineNumber);

  // The element a TARGET names: a path, a unique name, or @Operation / @Operation(ARG).
  Result<Element*> ResolveTarget(std::string_view target) const;

  std::uint64_t FramesRun() const { return frames_; }

  // A browser must get back to its event loop between frames (downloads and timers run
  // there), so a page has `frames` and `wait` only count their frames, and runs them one
  // at a time with RunPendingFrame before the next line.
  void DeferFrames() { deferFrames_ = true; }
  std::uint64_t PendingFrames() const { return pending_; }
  // Runs one of them; drops the rest once the game has quit. True when the game quit.
  bool RunPendingFrame();

 private:
  RunnerStatus Fail(int lineNumber, const std::string& message);
  void Print(const nlohmann::json& value);
  void Frame(FrameInput input = {});
  void Advance(long long count);
  bool GameQuit() const;

  RunnerStatus Frames(std::string_view args, int line);
  RunnerStatus Wait(std::string_view args, int line);
  RunnerStatus Click(std::string_view args, int line);
  RunnerStatus Tap(std::string_view args, int line);
  RunnerStatus Wheel(std::string_view args, int line);
  RunnerStatus Drag(std::string_view args, int line);
  RunnerStatus KeyCommand(std::string_view args, int line);
  RunnerStatus Hide(std::string_view args, int line);
  RunnerStatus Type(std::string_view text, int line);
  RunnerStatus Screenshot(std::string_view args, int line);
  RunnerStatus Dump(std::string_view args, int line);
  RunnerStatus State(std::string_view args, int line);
  RunnerStatus Prefs(std::string_view args, int line);
  RunnerStatus Expect(std::string_view args, int line);
  RunnerStatus Timing(std::string_view args, int line);
  RunnerStatus Memory(std::string_view args, int line);

  RunnerDriver& driver_;
  std::ostream& out_;
  std::uint64_t frames_ = 0;
  bool deferFrames_ = false;
  std::uint64_t pending_ = 0;  // frames counted by frames/wait and not yet run (deferred)
};

// The scene's controller: the component whose kind name ends in "Controller".
Component* FindController(const Scene& scene);

// Looks a key of a dump up: "alpha", "rect.w", "UIAnimator.DurationInSecs", "color.3".
const nlohmann::json* LookupDumpKey(const nlohmann::json& dump, std::string_view key);

// Equality as `expect` sees it: numbers within 0.001, everything else exactly.
bool DumpValuesMatch(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace trivium
