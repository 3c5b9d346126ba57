#pragma once
// Frame times as a player gets them: FrameLoop::Step from its first step to its last, on
// whatever host runs it (the window with the real renderer, the runner, the browser), and
// beside every timed frame its yardstick, made in the same process and state: one copy of
// a 1080 x 1920 RGBA screen between two buffers of the timer's own, right after the frame,
// so the copy meets the caches and the memory as that frame left them. Off until a section
// is started; a timed frame then costs one such copy more.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trivium {

class FrameTimer {
 public:
  static constexpr double kBudgetMs = 1000.0 / 60.0;

  // The frames of one labelled part of a run (a screen of a journey). A label started again
  // adds to its section.
  struct Section {
    std::string label;
    int frames = 0;
    double totalMs = 0;
    double worstMs = 0;
    std::uint64_t worstFrame = 0;  // the clock's frame number
    double worstCopyMs = 0;        // the copy right after the worst frame
    int overBudget = 0;            // frames over 1/60 s
    std::vector<double> copyMs;    // the copy beside every frame
    double MedianCopyMs() const;
  };
  struct Timed {
    std::uint64_t frame = 0;
    double ms = 0;
    double copyMs = 0;
    const std::string* label = nullptr;
  };

  FrameTimer();
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Times the frames from here under `label` (switching from the section before).
  void Start(const std::string& label);
  void Stop();
  bool Timing() const { return current_ >= 0; }

  // Called by the frame loop around each frame.
  void BeginFrame();
  void EndFrame(std::uint64_t frame);

  const std::vector<Section>& Sections() const { return sections_; }
  // Every section in the order first started: frames, worst and mean milliseconds, the
  // median copy and the worst frame's ratio to it, and the frames over budget.
  nlohmann::json Report() const;

  // Told about every timed frame (the frame log of --frame-log).
  std::function<void(const Timed&)> onFrame;

 private:
  double CopyOnce();

  std::vector<Section> sections_;
  int current_ = -1;
  bool inFrame_ = false;
  std::int64_t frameStartNs_ = 0;
  std::vector<std::uint8_t> from_, to_;
};

}  // namespace trivium
