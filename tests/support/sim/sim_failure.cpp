/*
 * Passes each simulation failure to one process-wide handler or, when that is empty, prints it to
 * stderr and aborts.
 */
#include "support/sim/sim_failure.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace trivium::sim {
namespace {

// Built on first use, so a handler can be set even during static initialisation.
SimFailureHandler& Handler() {
  static SimFailureHandler handler;
  return handler;
}

}  // namespace

void SetSimFailureHandler(SimFailureHandler handler) { Handler() = std::move(handler); }

void ReportSimFailure(const std::string& message, const SourcePlace& where) {
  if (Handler()) {
    Handler()(message, where);
    return;
  }
  std::fprintf(stderr, "%s:%u: simulation host: %s\n", where.file_name(), static_cast<unsigned>(where.line()),
               message.c_str());
  std::abort();
}

}  // namespace trivium::sim
