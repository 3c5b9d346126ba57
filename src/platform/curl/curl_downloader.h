#pragma once
// The real downloads: libcurl's multi interface, stepped without blocking from Poll(),
// which the frame loop calls once per frame, plus "file:///" reads of our own picture
// cache. Everything happens on the thread that calls Get and Poll; nothing here locks.
#include <cstddef>
#include <memory>
#include <string>

#include "core/services/download.h"

namespace trivium {

class Log;

class CurlDownloader final : public Downloader {
 public:
  CurlDownloader(DownloadLimits limits, Log& log);
  // Aborts every transfer still running; their Download objects stay safe to query.
  ~CurlDownloader() override;
  CurlDownloader(const CurlDownloader&) = delete;
  CurlDownloader& operator=(const CurlDownloader&) = delete;

  using Downloader::Get;
  std::shared_ptr<Download> Get(const std::string& address, int waitSeconds) override;
  void Poll() override;

  // Transfers in flight plus file reads waiting for the next Poll.
  std::size_t ActiveCount() const;

  struct State;  // the curl side, defined in the .cpp

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium
