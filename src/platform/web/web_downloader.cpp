/*
 * Runs the browser's downloads by polling. Get makes a WebDownload and starts it in the registry
 * that State holds; the game must then keep calling Poll, which asks the page how each running
 * fetch stands or reads a queued local file. A finished fetch is copied out of the page, released,
 * and only then reported through Succeed or Fail.
 */
#include "platform/web/web_downloader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/services/download_address.h"
#include "core/services/polled_download.h"

extern "C" {
int trivium_fetch_start(const char* url, double maxBytes, double connectMs, double idleMs);
int trivium_fetch_state(int id);
int trivium_fetch_size(int id);
void trivium_fetch_copy(int id, void* destination);
char* trivium_fetch_error(int id);
void trivium_fetch_forget(int id);
}

namespace trivium {
namespace {

enum FetchState { kFetchRunning = 0, kFetchDone = 1 };

}  // namespace

struct WebDownloader::State {
  State(DownloadLimits l, Log& lg) : registry(l, lg) {}
  DownloadRegistry registry;
};

namespace {

class WebDownload final : public PolledDownload {
 public:
  WebDownload(DownloadRegistry& owner, std::string address) : PolledDownload(owner, std::move(address)) {}
  // The abort belongs in this destructor: once the base's destructor runs, a virtual call can no
  // longer reach this class's ReleaseTransfer.
  ~WebDownload() override { Abort("download discarded"); }

  // Called by the downloader's Poll for a running fetch.
  void Step() {
    const int state = trivium_fetch_state(fetch_);
    if (state == kFetchRunning) return;
    if (state == kFetchDone) {
      std::vector<std::uint8_t> body(static_cast<std::size_t>(trivium_fetch_size(fetch_)));
      // The body is copied before ReleaseTransfer, which gives up the id that the copy needs.
      if (!body.empty()) trivium_fetch_copy(fetch_, body.data());
      ReleaseTransfer();
      Succeed(std::move(body));
    } else {
      // The text is owned here and must be released with free, so message copies it first; null
      // falls back to a general text.
      char* text = trivium_fetch_error(fetch_);
      const std::string message = text ? text : "download failed";
      std::free(text);
      ReleaseTransfer();
      Fail(message);
    }
  }

 private:
  // The page's own limits fire only after the caller's wait, as the desktop's do.
  void StartTransfer(int waitSeconds) override {
    const DownloadLimits& limits = Owner()->Limits();
    const TransportTimeouts timeouts = TransportTimeoutsFor(limits, waitSeconds);
    // Seconds become milliseconds, and anything below one second is raised to it: 30 gives 30000,
    // 0 gives 1000.
    fetch_ = trivium_fetch_start(Address().c_str(), static_cast<double>(limits.maxBytes),
                                 1000.0 * static_cast<double>(std::max(1L, timeouts.connectSeconds)),
                                 1000.0 * static_cast<double>(std::max(1L, timeouts.lowSpeedSeconds)));
    Running();
  }
  void ReleaseTransfer() override {
    if (fetch_) trivium_fetch_forget(fetch_);
    fetch_ = 0;
  }
  Result<std::vector<std::uint8_t>> ReadLocalFile(const std::string& path) override {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError("cannot read " + path + ": no such file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return MakeError("cannot read " + path + ": " + ec.message());
    // The size is checked before the buffer is allocated; a file of exactly the limit still
    // passes.
    if (size > MaxBytes()) return MakeError(BodyOverText(MaxBytes()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well as a short read; an empty file passes and gives an empty body.
    if (!in) return MakeError("cannot read " + path);
    return bytes;
  }

  int fetch_ = 0;  // the page's job id, non-zero exactly while Running
};

}  // namespace

WebDownloader::WebDownloader(DownloadLimits limits, Log& log) : state_(std::make_unique<State>(limits, log)) {}
WebDownloader::~WebDownloader() = default;

std::shared_ptr<Download> WebDownloader::Get(const std::string& address, int waitSeconds) {
  auto download = std::make_shared<WebDownload>(state_->registry, address);
  state_->registry.Start(*download, waitSeconds);
  return download;
}

void WebDownloader::Poll() {
  // A step edits the list, so walk a copy in the order the downloads were asked for.
  const std::vector<PolledDownload*> active = state_->registry.Active();
  for (PolledDownload* download : active) {
    if (download->IsQueuedFileRead()) {
      download->ReadQueuedFile();
    } else {
      // The cast holds because Get, which starts the downloads in this registry, makes only
      // WebDownloads.
      static_cast<WebDownload*>(download)->Step();
    }
  }
}

std::size_t WebDownloader::ActiveCount() const { return state_->registry.Active().size(); }

}  // namespace trivium
