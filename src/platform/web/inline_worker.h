#pragma once
// The browser's worker: a page has no threads to spare (shared memory needs a cross-origin
// isolated page), so a job runs as it is handed over and is done when Run returns. The
// frame that asks for it takes the time; the game's polling needs no change.
#include "core/services/worker.h"

namespace trivium {

class InlineWorker final : public Worker {
 public:
  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;
};

}  // namespace trivium
