#pragma once
// Downloads in the browser: network addresses go through the page's fetch, polled once
// a frame like the desktop's transfers; "file:///" addresses read the page's own file
// system (the preloaded assets and the picture cache). The browser decides what a
// cross-origin answer may show, and one it withholds is a download error. Redirects are
// followed by the browser under its own limit, which a page cannot lower.
#include <cstddef>
#include <memory>
#include <string>

#include "core/services/download.h"

namespace trivium {

class Log;

class WebDownloader final : public Downloader {
 public:
  WebDownloader(DownloadLimits limits, Log& log);
  // Aborts every transfer still running; their Download objects stay safe to query.
  ~WebDownloader() override;
  WebDownloader(const WebDownloader&) = delete;
  WebDownloader& operator=(const WebDownloader&) = delete;

  using Downloader::Get;
  std::shared_ptr<Download> Get(const std::string& address, int waitSeconds) override;
  void Poll() override;

  // Transfers in flight plus file reads waiting for the next Poll.
  std::size_t ActiveCount() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium
