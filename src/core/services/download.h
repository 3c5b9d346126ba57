#pragma once
// Downloads run in the background and are only polled. An address is http(s) or
// "file:///" (a local file). Every transfer has time-outs, a redirect limit and a size
// cap; an HTTP status of 400 or above is an error naming the status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/types.h"

namespace trivium {

class Download {
 public:
  virtual ~Download() = default;
  virtual bool IsDone() const = 0;                       // finished without error
  virtual std::optional<std::string> Error() const = 0;  // set once it has failed
  virtual std::string Text() const = 0;                  // body as text (empty until done)
  virtual const std::vector<std::uint8_t>& Bytes() const = 0;
  // Aborts a running transfer; safe to call twice or after the end.
  virtual void Discard() = 0;
  bool Finished() const { return IsDone() || Error().has_value(); }
};

struct DownloadLimits {
  std::size_t maxBytes = 64u * 1024 * 1024;
  // The transport's own time limits of a download whose caller states no wait of its own.
  long connectTimeoutSeconds = 10;
  long lowSpeedSeconds = 20;  // abort when under 1 byte/s for this long
  long maxRedirects = 5;
};

// What the transport's own limits leave a caller that waits `waitSeconds` before it
// discards a download: they fire only after that wait, so a slow or silent server is the
// caller's to give up on (its budget, its log line, its retry rule), never the
// transport's. They still end a transfer that nobody polls any more.
inline constexpr long kTransportGraceSeconds = 5;

struct TransportTimeouts {
  long connectSeconds = 0;
  long lowSpeedSeconds = 0;
};

inline TransportTimeouts TransportTimeoutsFor(const DownloadLimits& limits, int waitSeconds) {
  if (waitSeconds <= 0) return {limits.connectTimeoutSeconds, limits.lowSpeedSeconds};
  const long after = static_cast<long>(waitSeconds) + kTransportGraceSeconds;
  return {after, after};
}

class Downloader {
 public:
  virtual ~Downloader() = default;
  // `waitSeconds`: how long the caller waits for this download before it discards it;
  // 0 for no wait of its own (the limits' time-outs apply).
  virtual std::shared_ptr<Download> Get(const std::string& address, int waitSeconds) = 0;
  std::shared_ptr<Download> Get(const std::string& address) { return Get(address, 0); }
  // Drives transfers; the frame loop calls it once per frame.
  virtual void Poll() {}
};

}  // namespace trivium
