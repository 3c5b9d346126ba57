#include "platform/curl/curl_downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/services/download_address.h"

namespace trivium {
namespace {

class CurlDownload;

// curl_global_init must run once before any handle exists; a function-local static makes
// that safe even if two downloaders start on two threads. It waits for the first network
// address, as most runs download nothing (the picture cache is read as file:///).
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string BodyOverText(std::size_t maxBytes) { return "body over " + std::to_string(maxBytes) + " bytes"; }

enum class Phase {
  Queued,   // a file read waiting for the next Poll
  Running,  // an easy handle is in the multi handle
  Done,
  Failed,
};

}  // namespace

struct CurlDownloader::State {
  State(DownloadLimits l, Log& lg) : limits(l), log(lg) {}
  ~State();

  void Add(CurlDownload* download) { active.push_back(download); }
  void Forget(CurlDownload* download) {
    active.erase(std::remove(active.begin(), active.end(), download), active.end());
  }

  // Starts the library and the multi handle at the first network download. Empty when
  // both are up; otherwise why that download cannot run.
  std::string EnsureMulti();

  DownloadLimits limits;
  Log& log;
  CURLM* multi = nullptr;
  // Every download that is Queued or Running, and nothing else. Pointers, not owners:
  // the game owns its downloads, and one that is dropped removes itself first.
  std::vector<CurlDownload*> active;
};

namespace {

class CurlDownload final : public Download {
 public:
  CurlDownload(CurlDownloader::State& owner, std::string address)
      : owner_(&owner), address_(std::move(address)), maxBytes_(owner.limits.maxBytes) {}

  // Dropping the last reference to a running download is how the game abandons it.
  ~CurlDownload() override { Abort("download discarded"); }
  CurlDownload(const CurlDownload&) = delete;
  CurlDownload& operator=(const CurlDownload&) = delete;

  bool IsDone() const override { return phase_ == Phase::Done; }
  std::optional<std::string> Error() const override { return error_; }
  std::string Text() const override { return std::string(body_.begin(), body_.end()); }
  const std::vector<std::uint8_t>& Bytes() const override { return body_; }
  void Discard() override { Abort("download discarded"); }

  // Starting.
  void Refuse(const std::string& message) { Fail(message); }
  void QueueFileRead(std::string path) {
    path_ = std::move(path);
    phase_ = Phase::Queued;
    owner_->Add(this);
  }
  void StartTransfer(int waitSeconds);

  // Finishing, called by the downloader's Poll.
  bool IsQueuedFileRead() const { return phase_ == Phase::Queued; }
  void ReadFile();
  void FinishTransfer(CURLcode code);

  // The downloader is going away: stop and forget it.
  void Orphan() {
    Abort("the downloader was shut down");
    owner_ = nullptr;
  }

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  void Succeed() {
    body_ = std::move(received_);
    received_.clear();
    phase_ = Phase::Done;
  }
  void Fail(const std::string& message) {
    received_.clear();
    received_.shrink_to_fit();
    error_ = message;
    phase_ = Phase::Failed;
    if (owner_) owner_->log.Warning("download failed: " + AddressForLog(address_) + ": " + message);
  }
  void ReleaseHandle() {
    if (!easy_) return;
    if (owner_ && owner_->multi) curl_multi_remove_handle(owner_->multi, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  // Ends a download that has not finished; a finished one keeps its result.
  void Abort(const char* reason) {
    if (phase_ != Phase::Queued && phase_ != Phase::Running) return;
    ReleaseHandle();
    if (owner_) owner_->Forget(this);
    received_.clear();
    received_.shrink_to_fit();
    error_ = reason;
    phase_ = Phase::Failed;
  }
  std::string DescribeFailure(CURLcode code) const;

  CurlDownloader::State* owner_;  // null once the downloader is gone
  std::string address_;
  std::size_t maxBytes_;
  std::string path_;  // local file of a file:/// address
  Phase phase_ = Phase::Failed;
  CURL* easy_ = nullptr;  // non-null exactly while Running
  bool overLimit_ = false;
  std::vector<std::uint8_t> received_;  // body so far; becomes body_ on success
  std::vector<std::uint8_t> body_;
  std::optional<std::string> error_;
  char curlError_[CURL_ERROR_SIZE] = {};
};

std::size_t CurlDownload::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<CurlDownload*>(user);
  const std::size_t n = size * count;
  // A chunked body announces no length, so the cap is only safe if it holds here.
  if (n > self->maxBytes_ - self->received_.size()) {
    self->overLimit_ = true;
    return 0;  // anything short of n makes curl end the transfer with a write error
  }
  self->received_.insert(self->received_.end(), data, data + n);
  return n;
}

void CurlDownload::StartTransfer(int waitSeconds) {
  if (const std::string failure = owner_->EnsureMulti(); !failure.empty()) {
    Fail(failure);
    return;
  }
  easy_ = curl_easy_init();
  if (!easy_) {
    Fail("could not create a transfer");
    return;
  }
  // Every option is a limit or the plumbing of this transfer: one the library refuses
  // would silently drop that limit, so the transfer does not start without it.
  const char* refused = nullptr;
  auto set = [&](CURLoption option, const char* name, auto value) {
    if (!refused && curl_easy_setopt(easy_, option, value) != CURLE_OK) refused = name;
  };
  const DownloadLimits& limits = owner_->limits;
  const TransportTimeouts timeouts = TransportTimeoutsFor(limits, waitSeconds);
  set(CURLOPT_URL, "CURLOPT_URL", address_.c_str());
  set(CURLOPT_PRIVATE, "CURLOPT_PRIVATE", static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", static_cast<char*>(curlError_));
  set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", &CurlDownload::OnBody);
  set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", static_cast<void*>(this));
  // Signals belong to the game, and curl's alarm-based DNS time-out would steal one.
  set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", "http,https");
#else
  set(CURLOPT_PROTOCOLS, "CURLOPT_PROTOCOLS", static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  set(CURLOPT_REDIR_PROTOCOLS, "CURLOPT_REDIR_PROTOCOLS", static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 1L);
  set(CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", std::max(0L, limits.maxRedirects));
  // A dead or silent server must not hold a transfer for ever, yet neither limit may end
  // it before the caller's own wait is over.
  set(CURLOPT_CONNECTTIMEOUT, "CURLOPT_CONNECTTIMEOUT", timeouts.connectSeconds);
  set(CURLOPT_LOW_SPEED_LIMIT, "CURLOPT_LOW_SPEED_LIMIT", 1L);
  set(CURLOPT_LOW_SPEED_TIME, "CURLOPT_LOW_SPEED_TIME", timeouts.lowSpeedSeconds);
  // A refusal by Content-Length before a byte arrives; the write callback does the rest.
  set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE", static_cast<curl_off_t>(limits.maxBytes));
  // Stops at the status line of an error instead of fetching its page.
  set(CURLOPT_FAILONERROR, "CURLOPT_FAILONERROR", 1L);
  if (refused) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    Fail(std::string("the network library refused the option ") + refused);
    return;
  }

  if (curl_multi_add_handle(owner_->multi, easy_) != CURLM_OK) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    Fail("could not start the transfer");
    return;
  }
  phase_ = Phase::Running;
  owner_->Add(this);
}

std::string CurlDownload::DescribeFailure(CURLcode code) const {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  const std::string detail = curlError_[0] ? std::string(curlError_) : curl_easy_strerror(code);
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: return "HTTP " + std::to_string(status);
    case CURLE_FILESIZE_EXCEEDED: return BodyOverText(maxBytes_);
    case CURLE_TOO_MANY_REDIRECTS: return "more than " + std::to_string(owner_->limits.maxRedirects) + " redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
      // The first address was checked before the start, so only a redirect gets here.
      return "redirected to a refused address (only http and https are followed): " + detail;
    case CURLE_OPERATION_TIMEDOUT: return "timed out: " + detail;
    default: return detail;
  }
}

void CurlDownload::FinishTransfer(CURLcode code) {
  std::optional<std::string> failure;
  if (overLimit_) {
    failure = BodyOverText(maxBytes_);
  } else if (code != CURLE_OK) {
    failure = DescribeFailure(code);
  } else {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A 3xx that was not followed (no Location, or a 304) is not the thing asked for.
    if (status < 200 || status > 299) failure = "HTTP " + std::to_string(status);
  }
  ReleaseHandle();
  owner_->Forget(this);
  if (failure) {
    Fail(*failure);
  } else {
    Succeed();
  }
}

void CurlDownload::ReadFile() {
  owner_->Forget(this);
  // O_NONBLOCK, or a FIFO at a cache name would wait for a writer forever.
  const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail("cannot read " + path_ + ": " + std::strerror(errno));
    return;
  }
  struct stat info {};
  std::string failure;
  if (fstat(fd, &info) != 0) {
    failure = "cannot read " + path_ + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    failure = path_ + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes_) {
    failure = BodyOverText(maxBytes_);
  } else {
    received_.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Read to the end rather than trusting the size: a file can shrink or grow meanwhile.
    for (;;) {
      if (got == received_.size()) {
        if (received_.size() >= maxBytes_) {
          char probe;
          if (read(fd, &probe, 1) > 0) failure = BodyOverText(maxBytes_);
          break;
        }
        received_.resize(std::min(maxBytes_, received_.size() + 64 * 1024));
      }
      const ssize_t n = read(fd, received_.data() + got, received_.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = "cannot read " + path_ + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    received_.resize(got);
  }
  close(fd);
  if (!failure.empty()) {
    Fail(failure);
  } else {
    Succeed();
  }
}

}  // namespace

CurlDownloader::State::~State() {
  // Orphan edits `active`, so walk a copy.
  const std::vector<CurlDownload*> running = active;
  for (CurlDownload* download : running) download->Orphan();
  if (multi) curl_multi_cleanup(multi);
}

std::string CurlDownloader::State::EnsureMulti() {
  if (multi) return {};
  if (CurlReady()) multi = curl_multi_init();
  if (!multi) return "the network library could not be started";
  return {};
}

CurlDownloader::CurlDownloader(DownloadLimits limits, Log& log) : state_(std::make_unique<State>(limits, log)) {}

CurlDownloader::~CurlDownloader() = default;

std::shared_ptr<Download> CurlDownloader::Get(const std::string& address, int waitSeconds) {
  auto download = std::make_shared<CurlDownload>(*state_, address);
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

void CurlDownloader::Poll() {
  // File reads first: they were asked for before this frame, like the transfers.
  std::vector<CurlDownload*> reads;
  for (CurlDownload* download : state_->active) {
    if (download->IsQueuedFileRead()) reads.push_back(download);
  }
  for (CurlDownload* download : reads) download->ReadFile();

  if (!state_->multi || state_->active.empty()) return;
  int running = 0;
  curl_multi_perform(state_->multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    // The message's handle is gone once FinishTransfer returns, so copy the result first.
    const CURLcode code = message->data.result;
    reinterpret_cast<CurlDownload*>(owner)->FinishTransfer(code);
  }
}

std::size_t CurlDownloader::ActiveCount() const { return state_->active.size(); }

}  // namespace trivium
