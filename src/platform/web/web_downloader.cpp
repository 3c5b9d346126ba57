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

class WebDownload;

enum class Phase { Queued, Running, Done, Failed };

enum FetchState { kFetchRunning = 0, kFetchDone = 1 };

std::string BodyOverText(std::size_t maxBytes) { return "body over " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

struct WebDownloader::State {
  State(DownloadLimits l, Log& lg) : limits(l), log(lg) {}
  ~State();
  void Add(WebDownload* download) { active.push_back(download); }
  void Forget(WebDownload* download) {
    active.erase(std::remove(active.begin(), active.end(), download), active.end());
  }

  DownloadLimits limits;
  Log& log;
  // Every download that is Queued or Running, and nothing else; the game owns them.
  std::vector<WebDownload*> active;
};

namespace {

class WebDownload final : public Download {
 public:
  WebDownload(WebDownloader::State& owner, std::string address)
      : owner_(&owner), address_(std::move(address)), maxBytes_(owner.limits.maxBytes) {}
  ~WebDownload() override { Abort("download discarded"); }
  WebDownload(const WebDownload&) = delete;
  WebDownload& operator=(const WebDownload&) = delete;

  bool IsDone() const override { return phase_ == Phase::Done; }
  std::optional<std::string> Error() const override { return error_; }
  std::string Text() const override { return std::string(body_.begin(), body_.end()); }
  const std::vector<std::uint8_t>& Bytes() const override { return body_; }
  void Discard() override { Abort("download discarded"); }

  void Refuse(const std::string& message) { Fail(message); }
  void QueueFileRead(std::string path) {
    path_ = std::move(path);
    phase_ = Phase::Queued;
    owner_->Add(this);
  }
  // The page's own limits fire only after the caller's wait, as the desktop's do.
  void StartTransfer(int waitSeconds) {
    const TransportTimeouts timeouts = TransportTimeoutsFor(owner_->limits, waitSeconds);
    fetch_ = trivium_fetch_start(address_.c_str(), static_cast<double>(owner_->limits.maxBytes),
                                 1000.0 * static_cast<double>(std::max(1L, timeouts.connectSeconds)),
                                 1000.0 * static_cast<double>(std::max(1L, timeouts.lowSpeedSeconds)));
    phase_ = Phase::Running;
    owner_->Add(this);
  }

  // Called by the downloader's Poll; true once the download has left the active list.
  bool Step() {
    if (phase_ == Phase::Queued) {
      ReadFile();
      return true;
    }
    const int state = trivium_fetch_state(fetch_);
    if (state == kFetchRunning) return false;
    if (state == kFetchDone) {
      body_.resize(static_cast<std::size_t>(trivium_fetch_size(fetch_)));
      if (!body_.empty()) trivium_fetch_copy(fetch_, body_.data());
      phase_ = Phase::Done;
    } else {
      char* text = trivium_fetch_error(fetch_);
      const std::string message = text ? text : "download failed";
      std::free(text);
      Fail(message);
    }
    Release();
    return true;
  }

  void Orphan() {
    Abort("the downloader was shut down");
    owner_ = nullptr;
  }

 private:
  void Fail(const std::string& message) {
    error_ = message;
    phase_ = Phase::Failed;
    if (owner_) owner_->log.Warning("download failed: " + AddressForLog(address_) + ": " + message);
  }
  void Release() {
    if (fetch_) trivium_fetch_forget(fetch_);
    fetch_ = 0;
    if (owner_) owner_->Forget(this);
  }
  void Abort(const char* reason) {
    if (phase_ != Phase::Queued && phase_ != Phase::Running) return;
    Release();
    error_ = reason;
    phase_ = Phase::Failed;
  }
  void ReadFile() {
    if (owner_) owner_->Forget(this);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec)) return Fail("cannot read " + path_ + ": no such file");
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) return Fail("cannot read " + path_ + ": " + ec.message());
    if (size > maxBytes_) return Fail(BodyOverText(maxBytes_));
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return Fail("cannot read " + path_);
    body_ = std::move(bytes);
    phase_ = Phase::Done;
  }

  WebDownloader::State* owner_;  // null once the downloader is gone
  std::string address_;
  std::size_t maxBytes_;
  std::string path_;
  Phase phase_ = Phase::Failed;
  int fetch_ = 0;  // the page's job id, non-zero exactly while Running
  std::vector<std::uint8_t> body_;
  std::optional<std::string> error_;
};

}  // namespace

WebDownloader::State::~State() {
  const std::vector<WebDownload*> running = active;
  for (WebDownload* download : running) download->Orphan();
}

WebDownloader::WebDownloader(DownloadLimits limits, Log& log) : state_(std::make_unique<State>(limits, log)) {}
WebDownloader::~WebDownloader() = default;

std::shared_ptr<Download> WebDownloader::Get(const std::string& address, int waitSeconds) {
  auto download = std::make_shared<WebDownload>(*state_, address);
  auto parsed = ParseDownloadAddress(address);
  if (!parsed) {
    download->Refuse(parsed.ErrorText());
  } else if (parsed->kind == AddressKind::LocalFile) {
    download->QueueFileRead(std::move(parsed->localPath));
  } else {
    download->StartTransfer(waitSeconds);
  }
  return download;
}

void WebDownloader::Poll() {
  // Step edits the list, so walk a copy in the order the downloads were asked for.
  const std::vector<WebDownload*> active = state_->active;
  for (WebDownload* download : active) download->Step();
}

std::size_t WebDownloader::ActiveCount() const { return state_->active.size(); }

}  // namespace trivium
