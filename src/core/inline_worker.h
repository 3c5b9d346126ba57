#pragma once
// A worker that runs a job as it is handed over; the job is done when Run returns, and the
// frame that asks for it takes the time (the game's polling needs no change). The browser's
// worker, since a page has no threads to spare (shared memory needs a cross-origin isolated
// page), and the scripted runner's, whose frames must not depend on how fast a thread is.
#include "core/services/worker.h"

namespace trivium {

class InlineWorker final : public Worker {
 public:
  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;
};

}  // namespace trivium
