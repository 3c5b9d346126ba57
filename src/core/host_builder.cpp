/*
 * Makes the Host on the first Build; later calls ignore their backends.
 */
#include "core/host_builder.h"

namespace trivium {

Host& HostBuilder::Build(const HostBackends& b) {
  if (!host_) {
    host_ = std::make_unique<Host>(Host{b, clock, scheduler, tweens, input, extras});
  }
  return *host_;
}

}  // namespace trivium
