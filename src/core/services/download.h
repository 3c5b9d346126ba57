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
  virtual bool IsDone() const = 0;                      // finished without error
  virtual std::optional<std::string> Error() const = 0;  // set once it has failed
  virtual std::string Text() const = 0;                  // body as text (empty until done)
  virtual const std::vector<std::uint8_t>& Bytes() const = 0;
  // Aborts a running transfer; safe to call twice or after the end.
  virtual void Discard() = 0;
  bool Finished() const { return IsDone() || Error().has_value(); }
};

struct DownloadLimits {
  std::size_t maxBytes = 64u * 1024 * 1024;
  long connectTimeoutSeconds = 10;
  long lowSpeedSeconds = 20;  // abort when under 1 byte/s for this long
  long maxRedirects = 5;
};

class Downloader {
 public:
  virtual ~Downloader() = default;
  virtual std::shared_ptr<Download> Get(const std::string& address) = 0;
  // Drives transfers; the frame loop calls it once per frame.
  virtual void Poll() {}
};

}  // namespace trivium
