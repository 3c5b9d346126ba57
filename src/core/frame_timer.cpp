/*
 * While a section is current, measures frames from BeginFrame to EndFrame on a steady clock and
 * adds them to that section, each with the time of one screen-sized memory copy. BeginFrame
 * decides whether a frame counts, and EndFrame does nothing for one that does not. Report turns
 * the sums into JSON, giving the worst frame also as a multiple of the median copy.
 */
#include "core/frame_timer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/services/renderer.h"

namespace trivium {
namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Rounds to three decimals, for values that are not negative: 16.66667 becomes 16667 thousandths,
// then 16.667.
double Rounded(double ms) { return static_cast<double>(static_cast<std::int64_t>(ms * 1000 + 0.5)) / 1000; }

}  // namespace

double FrameTimer::Section::MedianCopyMs() const {
  if (copyMs.empty()) return 0;
  std::vector<double> sorted = copyMs;
  // With an even count this is the upper of the two middle values: of four copies, the third
  // smallest.
  const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), mid, sorted.end());
  return *mid;
}

FrameTimer::FrameTimer() = default;
FrameTimer::~FrameTimer() = default;

void FrameTimer::Start(const std::string& label) {
  if (from_.empty()) {
    // Both buffers touched once here, so the first copy pays no page faults a game's
    // long-lived screen would not pay either.
    const std::size_t bytes = std::size_t{kScreenWidth} * kScreenHeight * 4;
    from_.assign(bytes, 0x5A);
    to_.assign(bytes, 0);
  }
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].label == label) {
      current_ = static_cast<int>(i);
      return;
    }
  }
  Section added;
  added.label = label;
  sections_.push_back(std::move(added));
  current_ = static_cast<int>(sections_.size()) - 1;
}

void FrameTimer::Stop() { current_ = -1; }

void FrameTimer::BeginFrame() {
  // Timing started in the middle of a frame leaves that frame out, since its start was never read.
  inFrame_ = Timing();
  if (inFrame_) frameStartNs_ = NowNs();
}

double FrameTimer::CopyOnce() {
  const std::int64_t t0 = NowNs();
  std::memcpy(to_.data(), from_.data(), to_.size());
  // The copy must happen, and before the clock is read again.
  asm volatile("" : : "r"(to_.data()) : "memory");
  return static_cast<double>(NowNs() - t0) / 1e6;
}

void FrameTimer::EndFrame(std::uint64_t frame) {
  if (!inFrame_) return;
  inFrame_ = false;
  // Read before the copy, so that the copy's cost stays out of the frame's time.
  const double ms = static_cast<double>(NowNs() - frameStartNs_) / 1e6;
  if (!Timing()) return;  // stopped inside the frame
  const double copy = CopyOnce();
  Section& s = sections_[static_cast<std::size_t>(current_)];
  ++s.frames;
  s.totalMs += ms;
  s.copyMs.push_back(copy);
  if (ms > kBudgetMs) ++s.overBudget;
  if (ms > s.worstMs) {
    s.worstMs = ms;
    s.worstFrame = frame;
    s.worstCopyMs = copy;
  }
  // The label points into sections_, where a Start with a new label may move it, so a callback
  // that keeps it must copy the text.
  if (onFrame) onFrame(Timed{frame, ms, copy, &s.label});
}

nlohmann::json FrameTimer::Report() const {
  nlohmann::json sections = nlohmann::json::array();
  for (const Section& s : sections_) {
    const double copy = s.MedianCopyMs();
    sections.push_back({{"screen", s.label},
                        {"frames", s.frames},
                        {"worstMs", Rounded(s.worstMs)},
                        {"worstFrame", s.worstFrame},
                        {"meanMs", Rounded(s.frames > 0 ? s.totalMs / s.frames : 0)},
                        {"memcpyMs", Rounded(copy)},
                        {"ratio", Rounded(copy > 0 ? s.worstMs / copy : 0)},
                        {"overBudget", s.overBudget}});
  }
  return sections;
}

}  // namespace trivium
