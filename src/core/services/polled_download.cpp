/*
 * Carries a download from its parsed address to a body or an error. The registry fails a bad
 * address at once, lists a local file until ReadQueuedFiles, and leaves a network address to the
 * backend, which reports through Running, Succeed or Fail. Each ending takes the download off the
 * shared list of raw pointers.
 */
#include "core/services/polled_download.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/services/download_address.h"

namespace trivium {

std::string BodyOverText(std::size_t maxBytes) { return "body over " + std::to_string(maxBytes) + " bytes"; }

void DownloadRegistry::OrphanAll() {
  // Orphan edits the list, so walk a copy.
  const std::vector<PolledDownload*> running = active_;
  for (PolledDownload* download : running) download->Orphan();
}

// No effect when the download is not listed, so Leave may run twice or before Add.
void DownloadRegistry::Forget(PolledDownload* download) {
  active_.erase(std::remove(active_.begin(), active_.end(), download), active_.end());
}

void DownloadRegistry::Start(PolledDownload& download, int waitSeconds) {
  auto parsed = ParseDownloadAddress(download.Address());
  if (!parsed) {
    download.Fail(parsed.ErrorText());
  } else if (parsed->kind == AddressKind::LocalFile) {
    download.path_ = std::move(parsed->localPath);
    download.phase_ = PolledDownload::Phase::Queued;
    Add(&download);
  } else {
    download.StartTransfer(waitSeconds);
  }
}

void DownloadRegistry::ReadQueuedFiles() {
  // Each read takes its download off active_, so the reads are collected before the first one
  // runs.
  std::vector<PolledDownload*> reads;
  for (PolledDownload* download : active_) {
    if (download->IsQueuedFileRead()) reads.push_back(download);
  }
  for (PolledDownload* download : reads) download->ReadQueuedFile();
}

PolledDownload::PolledDownload(DownloadRegistry& owner, std::string address)
    : owner_(&owner), address_(std::move(address)), maxBytes_(owner.Limits().maxBytes) {}

// ReleaseTransfer would no longer reach the backend's override from here.
PolledDownload::~PolledDownload() {
  // The backend has aborted it already; this only keeps the list from holding a dangling one.
  if (phase_ == Phase::Queued || phase_ == Phase::Running) Leave();
}

void PolledDownload::ReadQueuedFile() {
  if (phase_ != Phase::Queued) return;
  Leave();
  auto bytes = ReadLocalFile(path_);
  if (!bytes) {
    Fail(bytes.ErrorText());
  } else {
    Succeed(std::move(bytes).Value());
  }
}

void PolledDownload::Running() {
  phase_ = Phase::Running;
  if (owner_) owner_->Add(this);
}

void PolledDownload::Succeed(std::vector<std::uint8_t> body) {
  Leave();
  body_ = std::move(body);
  phase_ = Phase::Done;
}

void PolledDownload::Fail(const std::string& message) {
  Leave();
  error_ = message;
  phase_ = Phase::Failed;
  if (owner_) owner_->GetLog().Warning("download failed: " + AddressForLog(address_) + ": " + message);
}

// Unlike Fail, this logs nothing.
void PolledDownload::Abort(const char* reason) {
  if (phase_ != Phase::Queued && phase_ != Phase::Running) return;
  // Only a running download has a transfer to release; a queued one is still just a path.
  if (phase_ == Phase::Running) ReleaseTransfer();
  Leave();
  error_ = reason;
  phase_ = Phase::Failed;
}

void PolledDownload::Leave() {
  if (owner_) owner_->Forget(this);
}

void PolledDownload::Orphan() {
  // Abort needs owner_ to leave the list, so the pointer is cleared afterwards.
  Abort("the downloader was shut down");
  owner_ = nullptr;
}

}  // namespace trivium
