#pragma once
// What every backend's download has in common: the phase it is in, the body, the error,
// the refusal of an address that cannot be downloaded, the "file:///" read queued for the
// next Poll, the failure's log line, and the end of one that is discarded or outlives its
// downloader. A backend adds only its transfer (start, finish, release) and its file read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/services/download.h"

namespace trivium {

class Log;
class PolledDownload;

// A downloader's limits and log, and its downloads that are queued or running. Pointers,
// not owners: the game owns its downloads, and one that is dropped removes itself first.
class DownloadRegistry {
 public:
  DownloadRegistry(DownloadLimits limits, Log& log) : limits_(limits), log_(log) {}
  // Ends every download still queued or running; their objects stay safe to query.
  ~DownloadRegistry() { OrphanAll(); }
  DownloadRegistry(const DownloadRegistry&) = delete;
  DownloadRegistry& operator=(const DownloadRegistry&) = delete;

  // Refuses an address that cannot be downloaded, queues a "file:///" read for the next
  // Poll, or starts the backend's transfer.
  void Start(PolledDownload& download, int waitSeconds);
  // Reads the files asked for before this Poll, in the order they were asked for.
  void ReadQueuedFiles();
  // The downloader is going away: ends and lets go of every download still on the list
  // (a backend calls it before it tears its transfers' machinery down).
  void OrphanAll();

  const DownloadLimits& Limits() const { return limits_; }
  Log& GetLog() const { return log_; }
  // Queued or running, in the order asked for.
  const std::vector<PolledDownload*>& Active() const { return active_; }

 private:
  friend class PolledDownload;
  void Add(PolledDownload* download) { active_.push_back(download); }
  void Forget(PolledDownload* download);

  DownloadLimits limits_;
  Log& log_;
  std::vector<PolledDownload*> active_;
};

class PolledDownload : public Download {
 public:
  PolledDownload(DownloadRegistry& owner, std::string address);
  // A backend's destructor calls Abort("download discarded") first: dropping the last
  // reference to a running download is how the game abandons it.
  ~PolledDownload() override;
  PolledDownload(const PolledDownload&) = delete;
  PolledDownload& operator=(const PolledDownload&) = delete;

  bool IsDone() const final { return phase_ == Phase::Done; }
  std::optional<std::string> Error() const final { return error_; }
  std::string Text() const final { return std::string(body_.begin(), body_.end()); }
  const std::vector<std::uint8_t>& Bytes() const final { return body_; }
  void Discard() final { Abort("download discarded"); }

  bool IsQueuedFileRead() const { return phase_ == Phase::Queued; }
  bool IsRunning() const { return phase_ == Phase::Running; }
  // The queued file read, run by the downloader's Poll.
  void ReadQueuedFile();

 protected:
  // Starts the network transfer; calls Running() once it is under way, or Fail().
  virtual void StartTransfer(int waitSeconds) = 0;
  // The whole file at a local path, or why it cannot be read (the message the download fails with).
  virtual Result<std::vector<std::uint8_t>> ReadLocalFile(const std::string& path) = 0;
  // Lets go of the backend's transfer and what it received so far; called as a running
  // download is aborted. A backend that finishes a transfer releases it itself.
  virtual void ReleaseTransfer() {}

  void Running();
  // Ends a transfer that the backend has finished and released.
  void Succeed(std::vector<std::uint8_t> body);
  void Fail(const std::string& message);  // logged as "download failed: ADDRESS: message"
  // Ends a download that has not finished; a finished one keeps its result.
  void Abort(const char* reason);

  const std::string& Address() const { return address_; }
  std::size_t MaxBytes() const { return maxBytes_; }
  // Null once the downloader is gone.
  DownloadRegistry* Owner() const { return owner_; }

 private:
  friend class DownloadRegistry;
  enum class Phase {
    Queued,   // a file read waiting for the next Poll
    Running,  // the backend's transfer is under way
    Done,
    Failed,
  };
  void Leave();  // off the registry's list
  void Orphan();

  DownloadRegistry* owner_;
  std::string address_;
  std::size_t maxBytes_;
  std::string path_;  // local file of a file:/// address
  Phase phase_ = Phase::Failed;
  std::vector<std::uint8_t> body_;
  std::optional<std::string> error_;
};

// The failure text of a body over the size cap.
std::string BodyOverText(std::size_t maxBytes);

}  // namespace trivium
