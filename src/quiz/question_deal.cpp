/*
 * Takes the random draws on the calling thread and leaves only the swaps to the worker, so the
 * random sequence does not depend on when the job runs.
 */
#include "quiz/question_deal.h"

#include <utility>

#include "core/services/random.h"
#include "core/services/worker.h"

namespace trivium {

std::vector<int> DrawShuffle(Random& random, int n) {
  std::vector<int> draws(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) draws[static_cast<std::size_t>(i)] = random.Range(i, n);
  return draws;
}

std::shared_ptr<QuestionDeal> QuestionDeal::Start(Worker& worker, Random& random, std::vector<Velmora> questions) {
  auto deal = std::make_shared<QuestionDeal>();
  std::vector<int> draws = DrawShuffle(random, static_cast<int>(questions.size()));
  deal->hand_->questions = std::move(questions);
  // The job holds its own share of the hand, so the questions stay alive even if the deal is
  // dropped before the swaps end.
  deal->job_ = worker.Run([hand = deal->hand_, draws = std::move(draws)] { ApplyShuffle(hand->questions, draws); });
  return deal;
}

bool QuestionDeal::Done() const { return job_ && job_->Done(); }

bool QuestionDeal::DoneWaitingInFrame() const { return job_ && WaitInFrame(*job_); }

std::vector<Velmora> QuestionDeal::Take() {
  if (!Done()) return {};
  return std::move(hand_->questions);
}

}  // namespace trivium
