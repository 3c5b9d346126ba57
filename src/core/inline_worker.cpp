/*
 * Runs the work on the caller's stack, so a mutex the work locks must not be held around Run.
 */
#include "core/inline_worker.h"

namespace trivium {
namespace {

class FinishedJob final : public WorkerJob {
 public:
  bool Done() const override { return true; }
};

}  // namespace

std::shared_ptr<const WorkerJob> InlineWorker::Run(std::function<void()> work) {
  if (work) work();
  return std::make_shared<FinishedJob>();
}

}  // namespace trivium
