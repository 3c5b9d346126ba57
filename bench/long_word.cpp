// The frame in which a question made of one long word is first shown: the game screen of
// the drawing benchmark with a word of N characters on the question label (four lines,
// shrink to fit), and also on an answer label (wrapped, no line limit), against the same frame
// with an ordinary question. Every iteration changes the text, so it is laid out and
// rasterised anew, as when a question is put on screen. A downloaded bank can carry any
// text: the frame of a 30,000-character word should stay within one 16.7 ms frame
// (goal: long_word_frame_ms < 16.7 in a release build; ratio <= 2 on the question alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "sample_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FrameWithLongWord(benchmark::State& state) {
  trivium::bench::SampleScreen sample;
  if (!sample.Ready(state)) return;
  trivium::SdlRenderer& renderer = sample.renderer;
  trivium::Scene* scene = sample.scene;
  auto* question = scene->Find("Question")->Get<trivium::Label>();
  auto* answer = scene->Find("AnswerText0")->Get<trivium::Label>();
  const std::string ordinary = question->text;

  const std::string word(static_cast<std::size_t>(state.range(0)), 'W');
  const bool onAnswer = state.range(1) != 0;
  const char marks[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  double longSeconds = 0, ordinarySeconds = 0;
  int n = 0;
  for (auto _ : state) {
    const std::string mark(1, marks[n++ % 26]);  // a text not seen before, as a new question is
    question->text = mark + word;
    answer->text = mark + (onAnswer ? word : std::string("Jamaica"));
    const auto t0 = Clock::now();
    renderer.RenderScreen(*scene);
    const auto t1 = Clock::now();
    question->text = mark + ordinary;
    answer->text = mark + "Jamaica";
    renderer.RenderScreen(*scene);
    const auto t2 = Clock::now();
    longSeconds += std::chrono::duration<double>(t1 - t0).count();
    ordinarySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["long_word_frame_ms"] = longSeconds / iterations * 1e3;
  state.counters["ordinary_frame_ms"] = ordinarySeconds / iterations * 1e3;
  state.counters["ratio"] = longSeconds / ordinarySeconds;
}
BENCHMARK(BM_FrameWithLongWord)
    ->ArgNames({"characters", "also_on_answer"})
    ->ArgsProduct({{3000, 30000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
