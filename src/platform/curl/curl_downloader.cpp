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
#include "core/services/polled_download.h"

namespace trivium {
namespace {

// curl_global_init must run once before any handle exists; a function-local static makes
// that safe even if two downloaders start on two threads. It waits for the first network
// address, as most runs download nothing (the picture cache is read as file:///).
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace

struct CurlDownloader::State {
  State(DownloadLimits l, Log& lg) : registry(l, lg) {}
  ~State();

  // Starts the library and the multi handle at the first network download. Empty when
  // both are up; otherwise why that download cannot run.
  std::string EnsureMulti();

  DownloadRegistry registry;
  CURLM* multi = nullptr;
};

namespace {

class CurlDownload final : public PolledDownload {
 public:
  CurlDownload(CurlDownloader::State& owner, std::string address)
      : PolledDownload(owner.registry, std::move(address)), curl_(&owner) {}
  ~CurlDownload() override { Abort("download discarded"); }

  // Finishing, called by the downloader's Poll.
  void FinishTransfer(CURLcode code);

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  void StartTransfer(int waitSeconds) override;
  Result<std::vector<std::uint8_t>> ReadLocalFile(const std::string& path) override;
  void ReleaseTransfer() override {
    ReleaseHandle();
    received_.clear();
    received_.shrink_to_fit();
  }
  void ReleaseHandle() {
    if (!easy_) return;
    if (curl_->multi) curl_multi_remove_handle(curl_->multi, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  std::string DescribeFailure(CURLcode code) const;

  CurlDownloader::State* curl_;  // used only while a transfer runs, which the downloader outlives
  CURL* easy_ = nullptr;         // non-null exactly while Running
  bool overLimit_ = false;
  std::vector<std::uint8_t> received_;  // body so far; becomes the body on success
  char curlError_[CURL_ERROR_SIZE] = {};
};

std::size_t CurlDownload::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* self = static_cast<CurlDownload*>(user);
  const std::size_t n = size * count;
  // A chunked body announces no length, so the cap is only safe if it holds here.
  if (n > self->MaxBytes() - self->received_.size()) {
    self->overLimit_ = true;
    return 0;  // anything short of n makes curl end the transfer with a write error
  }
  self->received_.insert(self->received_.end(), data, data + n);
  return n;
}

void CurlDownload::StartTransfer(int waitSeconds) {
  if (const std::string failure = curl_->EnsureMulti(); !failure.empty()) {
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
  const DownloadLimits& limits = curl_->registry.Limits();
  const TransportTimeouts timeouts = TransportTimeoutsFor(limits, waitSeconds);
  set(CURLOPT_URL, "CURLOPT_URL", Address().c_str());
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

  if (curl_multi_add_handle(curl_->multi, easy_) != CURLM_OK) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    Fail("could not start the transfer");
    return;
  }
  Running();
}

std::string CurlDownload::DescribeFailure(CURLcode code) const {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  const std::string detail = curlError_[0] ? std::string(curlError_) : curl_easy_strerror(code);
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: return "HTTP " + std::to_string(status);
    case CURLE_FILESIZE_EXCEEDED: return BodyOverText(MaxBytes());
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(curl_->registry.Limits().maxRedirects) + " redirects";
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
    failure = BodyOverText(MaxBytes());
  } else if (code != CURLE_OK) {
    failure = DescribeFailure(code);
  } else {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A 3xx that was not followed (no Location, or a 304) is not the thing asked for.
    if (status < 200 || status > 299) failure = "HTTP " + std::to_string(status);
  }
  ReleaseHandle();
  std::vector<std::uint8_t> body = std::move(received_);
  received_.clear();
  if (failure) {
    Fail(*failure);
  } else {
    Succeed(std::move(body));
  }
}

Result<std::vector<std::uint8_t>> CurlDownload::ReadLocalFile(const std::string& path) {
  const std::size_t maxBytes = MaxBytes();
  // O_NONBLOCK, or a FIFO at a cache name would wait for a writer forever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return MakeError("cannot read " + path + ": " + std::strerror(errno));
  struct stat info {};
  std::string failure;
  std::vector<std::uint8_t> bytes;
  if (fstat(fd, &info) != 0) {
    failure = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    failure = path + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    failure = BodyOverText(maxBytes);
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Read to the end rather than trusting the size: a file can shrink or grow meanwhile.
    for (;;) {
      if (got == bytes.size()) {
        if (bytes.size() >= maxBytes) {
          char probe;
          if (read(fd, &probe, 1) > 0) failure = BodyOverText(maxBytes);
          break;
        }
        bytes.resize(std::min(maxBytes, bytes.size() + 64 * 1024));
      }
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = "cannot read " + path + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  if (!failure.empty()) return MakeError(failure);
  return bytes;
}

}  // namespace

CurlDownloader::State::~State() {
  // The transfers let go of their handles before the multi handle goes.
  registry.OrphanAll();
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
  state_->registry.Start(*download, waitSeconds);
  return download;
}

void CurlDownloader::Poll() {
  // File reads first: they were asked for before this frame, like the transfers.
  state_->registry.ReadQueuedFiles();

  if (!state_->multi || state_->registry.Active().empty()) return;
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

std::size_t CurlDownloader::ActiveCount() const { return state_->registry.Active().size(); }

}  // namespace trivium
