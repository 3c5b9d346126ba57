#pragma once
// The yardstick of the frame benchmarks: each iteration runs the measured work, then copies
// one 1080 x 1920 RGBA frame buffer, so a busy machine slows both alike. The copy is the one
// the game's own frame timer makes after every frame it times (FrameTimer: the runner's
// `timing`, docs/runner.md), done by the same code right after the work, so it meets the
// caches and the memory as the work left them, as the game's copy meets them as its frame
// left them (a copy timed on its own, with its buffers warm, takes half as long and would
// make every ratio move with how much memory the work touches). Reports the work's
// milliseconds under its own counter name, the copy's median, and their ratio (the goal is
// <= 10).
#include <benchmark/benchmark.h>

#include <string>

#include "core/frame_timer.h"

namespace trivium::bench {

template <class Work>
void MeasureAgainstFrameCopy(benchmark::State& state, const std::string& workCounter, Work&& work) {
  FrameTimer timer;
  timer.Start("work");
  double last = 0;
  timer.onFrame = [&last](const FrameTimer::Timed& t) { last = t.ms; };
  std::uint64_t frame = 0;
  for (auto _ : state) {
    timer.BeginFrame();
    work();
    benchmark::ClobberMemory();
    timer.EndFrame(++frame);
    state.SetIterationTime(last / 1e3);
  }
  const FrameTimer::Section& s = timer.Sections().front();
  const double n = s.frames > 0 ? static_cast<double>(s.frames) : 1;
  const double copy = s.MedianCopyMs();
  state.counters[workCounter] = s.totalMs / n;
  state.counters["memcpy_ms"] = copy;
  state.counters["worst_ms"] = s.worstMs;
  state.counters["ratio"] = copy > 0 ? s.totalMs / n / copy : 0;  // goal <= 10
}

}  // namespace trivium::bench
