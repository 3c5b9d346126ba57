#pragma once
// The one place a Host is put together. The window, the browser's page and the simulation
// host of the tests and benchmarks each own a HostBuilder and hand it their backends; the
// engine's own parts, the same on every host (the clock and what runs on it, the frame's
// input, the extras a game adds), are made here, before the backends that need the clock.
//
//   HostBuilder parts;
//   SimDownloader downloads{parts.clock};
//   Host& host = parts.Build({.log = log, .prefs = prefs, ..., .jobs = jobs});
#include <memory>

#include "core/clock.h"
#include "core/routine.h"
#include "core/services/host.h"
#include "core/services/host_extras.h"
#include "core/services/input.h"
#include "core/tween.h"

namespace trivium {

class HostBuilder {
 public:
  HostBuilder() = default;
  HostBuilder(const HostBuilder&) = delete;
  HostBuilder& operator=(const HostBuilder&) = delete;

  // The host of these backends and of the parts below; built once, then the same host.
  Host& Build(const HostBackends& backends);
  bool Built() const { return host_ != nullptr; }
  Host& Get() { return *host_; }

  GameClock clock;
  Scheduler scheduler{clock};
  Tweener tweens{clock};
  Input input;
  HostExtras extras;

 private:
  std::unique_ptr<Host> host_;
};

}  // namespace trivium
