// The download shell the backends share, driven by a fake backend: what is refused at
// once, the file read queued for the next Poll, and how a download ends when it is
// discarded, dropped or outlives its downloader.
#include "core/services/polled_download.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log.h"

namespace trivium {
namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// With position 0, rfind can match only at the start of a line, so the same words in the middle of
// a message do not count.
int LinesStartingWith(const CaptureLog& log, const std::string& start) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.message.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

// The counters live outside the download, so a test can still read them after the download has
// been destroyed.
struct Backend {
  int started = 0;
  int released = 0;
  std::vector<std::string> reads;
};

// The base class calls the three private overrides, and the test plays the network by calling
// Arrive or Break, which pass the outcome back to the base.
class FakeDownload final : public PolledDownload {
 public:
  FakeDownload(DownloadRegistry& owner, std::string address, Backend& backend)
      : PolledDownload(owner, std::move(address)), backend_(backend) {}
  // Abort is called here and not left to the base: once the base destructor runs, the virtual
  // ReleaseTransfer no longer reaches this class and backend_ is gone. For a download that has
  // already ended it changes nothing.
  ~FakeDownload() override { Abort("download discarded"); }

  void Arrive(const std::string& body) { Succeed(BytesOf(body)); }
  void Break(const std::string& why) { Fail(why); }

 private:
  // Marks the transfer as running and completes nothing, so it stays open until the test ends it
  // or drops it.
  void StartTransfer(int) override {
    ++backend_.started;
    Running();
  }
  Result<std::vector<std::uint8_t>> ReadLocalFile(const std::string& path) override {
    backend_.reads.push_back(path);
    if (path.find("missing") != std::string::npos) return MakeError("cannot read " + path + ": no such file");
    return BytesOf("file " + path);
  }
  void ReleaseTransfer() override { ++backend_.released; }

  Backend& backend_;
};

struct PolledDownloadTest : ::testing::Test {
  std::shared_ptr<FakeDownload> Get(const std::string& address) {
    auto download = std::make_shared<FakeDownload>(*registry, address, backend);
    registry->Start(*download, 10);
    return download;
  }

  // Members are destroyed in reverse order, so the registry goes before the log it was given, and
  // the downloads, locals of the test body, go before backend.
  CaptureLog log;
  Backend backend;
  // Held by pointer so that a test can end the registry while its downloads still exist.
  std::unique_ptr<DownloadRegistry> registry = std::make_unique<DownloadRegistry>(DownloadLimits{}, log);
};

TEST_F(PolledDownloadTest, AnAddressThatCannotBeDownloadedFailsAtOnceWithoutATransfer) {
  // One address for each reason: a scheme that is not served, no scheme at all, and a file path
  // that does not start with a slash.
  for (const std::string address : {"ftp://quiz.test/bank.xml", "bank.xml", "file://relative/path"}) {
    auto download = Get(address);
    EXPECT_TRUE(download->Finished()) << address;
    EXPECT_FALSE(download->IsDone()) << address;
    EXPECT_TRUE(download->Error().has_value()) << address;
  }
  EXPECT_EQ(backend.started, 0);
  EXPECT_TRUE(registry->Active().empty());
  EXPECT_EQ(LinesStartingWith(log, "download failed: "), 3);
}

TEST_F(PolledDownloadTest, ALocalFileIsReadAtTheNextPollInTheOrderAskedFor) {
  auto first = Get("file:///tmp/b.png");
  auto missing = Get("file:///tmp/missing.png");
  auto transfer = Get("http://quiz.test/bank.xml");
  EXPECT_FALSE(first->Finished()) << "never inside Get";
  EXPECT_TRUE(first->IsQueuedFileRead());
  EXPECT_EQ(registry->Active().size(), 3u);

  registry->ReadQueuedFiles();
  EXPECT_EQ(backend.reads, (std::vector<std::string>{"/tmp/b.png", "/tmp/missing.png"}));
  ASSERT_TRUE(first->IsDone());
  EXPECT_EQ(first->Text(), "file /tmp/b.png");
  EXPECT_EQ(first->Bytes(), BytesOf("file /tmp/b.png"));
  EXPECT_EQ(missing->Error(), "cannot read /tmp/missing.png: no such file");
  EXPECT_TRUE(log.Contains("download failed: file:///tmp/missing.png: cannot read /tmp/missing.png: no such file"));
  EXPECT_TRUE(transfer->IsRunning()) << "a transfer is not a file read";
  EXPECT_EQ(registry->Active(), (std::vector<PolledDownload*>{transfer.get()}));
  EXPECT_EQ(first->Text(), "file /tmp/b.png") << "a second Poll reads nothing again";
  registry->ReadQueuedFiles();
  EXPECT_EQ(backend.reads.size(), 2u);
}

TEST_F(PolledDownloadTest, ATransferEndsDoneOrFailedAndLeavesTheList) {
  auto done = Get("http://quiz.test/a.xml");
  auto failed = Get("https://quiz.test/b.xml");
  EXPECT_EQ(backend.started, 2);
  EXPECT_FALSE(done->Finished());
  EXPECT_TRUE(done->Text().empty());
  done->Arrive("<bank/>");
  failed->Break("HTTP 404");
  EXPECT_TRUE(done->IsDone());
  EXPECT_EQ(done->Text(), "<bank/>");
  EXPECT_EQ(done->Error(), std::nullopt);
  EXPECT_EQ(failed->Error(), "HTTP 404");
  EXPECT_TRUE(log.Contains("download failed: https://quiz.test/b.xml: HTTP 404"));
  EXPECT_TRUE(registry->Active().empty());
  EXPECT_EQ(backend.released, 0) << "a finished transfer was released by its backend";
}

TEST_F(PolledDownloadTest, DiscardOrDroppingEndsADownloadOnceAndKeepsAFinishedResult) {
  auto running = Get("http://quiz.test/a.xml");
  auto queued = Get("file:///tmp/c.png");
  auto finished = Get("http://quiz.test/d.xml");
  finished->Arrive("kept");
  running->Discard();
  running->Discard();
  queued->Discard();
  finished->Discard();
  EXPECT_EQ(running->Error(), "download discarded");
  EXPECT_EQ(queued->Error(), "download discarded");
  // The running download was discarded twice and counts once, the queued one never reached
  // StartTransfer, and the finished one had already ended.
  EXPECT_EQ(backend.released, 1) << "only a running transfer has something to release, once";
  EXPECT_TRUE(finished->IsDone());
  EXPECT_EQ(finished->Text(), "kept");
  EXPECT_TRUE(registry->Active().empty());
  registry->ReadQueuedFiles();
  EXPECT_TRUE(backend.reads.empty()) << "a discarded file read never happens";
  EXPECT_EQ(LinesStartingWith(log, "download failed"), 0) << "the game's own discard is not a failure to log";

  auto dropped = Get("http://quiz.test/e.xml");
  // This drops the last reference, so the destructor's Abort releases the transfer, taking the
  // count from 1 to 2, and the registry's raw pointer leaves the list.
  dropped.reset();
  EXPECT_EQ(backend.released, 2);
  EXPECT_TRUE(registry->Active().empty());
}

TEST_F(PolledDownloadTest, ADownloadThatOutlivesItsDownloaderIsEndedAndStaysSafeToQuery) {
  auto running = Get("http://quiz.test/a.xml");
  auto queued = Get("file:///tmp/c.png");
  registry.reset();
  EXPECT_EQ(running->Error(), "the downloader was shut down");
  EXPECT_EQ(queued->Error(), "the downloader was shut down");
  EXPECT_EQ(backend.released, 1);
  // The first ending stands: neither this call nor the destructor below replaces the error or
  // releases the transfer again, though the registry is gone.
  running->Discard();
  EXPECT_EQ(running->Error(), "the downloader was shut down");
  running.reset();
  EXPECT_EQ(backend.released, 1);
}

}  // namespace
}  // namespace trivium
