#pragma once
// The shuffle of a large bank, split so that its swaps run off the frame thread: the draws
// are made on the frame thread, all of them and in the order the in-frame shuffle makes
// them (position i swaps with a draw from [i, n)), and the worker then swaps the questions
// in that order. The same draws therefore deal the same game as the in-frame shuffle.
#include <memory>
#include <vector>

#include "questions/velmora.h"

namespace trivium {

class Random;
class Worker;
class WorkerJob;

// The draws of a forward shuffle of n items: element i is a draw from [i, n).
std::vector<int> DrawShuffle(Random& random, int n);

// Swaps position i with draws[i], for i from 0 on.
template <class T>
void ApplyShuffle(std::vector<T>& list, const std::vector<int>& draws) {
  using std::swap;
  for (std::size_t i = 0; i < draws.size() && i < list.size(); ++i) {
    swap(list[i], list[static_cast<std::size_t>(draws[i])]);
  }
}

class QuestionDeal {
 public:
  // Draws for `questions` now, on the calling (frame) thread, and swaps them on the worker.
  static std::shared_ptr<QuestionDeal> Start(Worker& worker, Random& random, std::vector<Velmora> questions);

  bool Done() const;
  // Done, after the frame has waited for what is left of the swaps.
  bool DoneWaitingInFrame() const;
  // Once Done(): the dealt questions.
  std::vector<Velmora> Take();

 private:
  struct Hand {
    std::vector<Velmora> questions;
  };
  std::shared_ptr<Hand> hand_ = std::make_shared<Hand>();
  std::shared_ptr<const WorkerJob> job_;
};

}  // namespace trivium
