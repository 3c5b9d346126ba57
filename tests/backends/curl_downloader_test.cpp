// Real transfers against a real HTTP server in this process (cpp-httplib on 127.0.0.1 and
// a free port). The downloader is driven the way the frame loop drives it: Poll() in a loop
// until the download has finished or a generous deadline has passed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "platform/curl/curl_downloader.h"
#include "support/local_http_server.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kCap = 64 * 1024;

std::string Pattern(std::size_t size) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return out;
}

// The server side of every test. Handlers that hold a request open wait on the server's
// gate, which stopping it opens first, so no test waits on a stalled worker when it ends.
class TestServer : public testing::LocalHttpServer {
 public:
  TestServer() {
    server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
      ++helloHits;
      res.set_content("hello world", "text/plain");
    });
    server_.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo " + req.matches[1].str(), "text/plain");
    });
    server_.Get(R"(/pattern/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(Pattern(std::stoul(req.matches[1].str())), "application/octet-stream");
    });
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::string body = Pattern(std::stoul(req.matches[1].str()));
      res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size()) {
          sink.done();
          return true;
        }
        const std::size_t n = std::min<std::size_t>(4096, body.size() - offset);
        return sink.write(body.data() + offset, n);
      });
    });
    server_.Get("/page.html",
                [](const httplib::Request&, httplib::Response& res) { res.set_content(kHtml, "text/html"); });
    server_.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
      WaitFor([this] { return gateOpen_; });
      res.set_content("late answer", "text/plain");
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      WaitFor([] { return false; });
      res.set_content("too late", "text/plain");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1].str());
      res.set_content("<html>an error page</html>", "text/html");
    });
    // Chunked, no length: the connection closes after two chunks without the last one.
    server_.Get("/dropped", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 2000) return false;
        return sink.write(std::string(1000, 'd').data(), 1000);
      });
    });
    // Promises 100000 bytes, sends 1000 and closes.
    server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 return sink.write(std::string(1000, 't').data(), 1000);
                               });
    });
    // Announces a length over the cap, then sends nothing: only a check of the
    // Content-Length can end this one with "body over".
    server_.Get("/declared-huge", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kCap * 100, "application/octet-stream",
                               [this](std::size_t, std::size_t, httplib::DataSink&) {
                                 WaitFor([] { return false; });
                                 return false;
                               });
    });
    // One byte every 10 ms for as long as the client listens; notes when it stops.
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream",
          [this](std::size_t, httplib::DataSink& sink) {
            if (IsReleased()) {
              sink.done();
              return true;
            }
            if (!sink.write("x", 1)) {
              ++dripsAbandoned;
              return false;
            }
            ++dripBytes;
            std::this_thread::sleep_for(10ms);
            return true;
          },
          [this](bool success) {
            if (!success) ++dripsEnded;
          });
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1].str());
      if (left == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/hops/" + std::to_string(left - 1));
      }
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file://" + redirectFileTarget);
    });
    server_.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(Port()) + "/hello");
    });
    Listen();
  }

  ~TestServer() override { Stop(); }

  void OpenGate() { Open(gateOpen_); }

  static constexpr const char* kHtml = "<!DOCTYPE html><html><body>Not a picture</body></html>\n";

  std::atomic<int> helloHits{0};
  std::atomic<int> dripBytes{0};
  std::atomic<int> dripsAbandoned{0};  // a write to the client failed
  std::atomic<int> dripsEnded{0};      // httplib gave up the response
  std::string redirectFileTarget;      // set before any request

 private:
  bool gateOpen_ = false;
};

class CurlDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment would take 127.0.0.1 elsewhere.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    char pattern[] = "/tmp/trivium-curl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    limits.maxBytes = kCap;
    limits.connectTimeoutSeconds = 5;
    limits.lowSpeedSeconds = 10;
    limits.maxRedirects = 3;
    Restart();
  }

  void TearDown() override {
    downloader.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void Restart() {
    downloader.reset();
    downloader = std::make_unique<CurlDownloader>(limits, log);
  }

  // Polls as the frame loop would until `finished` holds; false at the deadline.
  bool PollUntil(const std::function<bool()>& finished, std::chrono::seconds deadline = 10s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!finished()) {
      if (std::chrono::steady_clock::now() > end) return false;
      downloader->Poll();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  std::shared_ptr<Download> Fetch(const std::string& address) {
    auto download = downloader->Get(address);
    EXPECT_TRUE(PollUntil([&] { return download->Finished(); })) << address << " never finished";
    return download;
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static void ExpectFailure(const Download& download, const std::string& part) {
    EXPECT_FALSE(download.IsDone());
    ASSERT_TRUE(download.Error().has_value()) << "expected an error naming \"" << part << "\"";
    EXPECT_NE(download.Error()->find(part), std::string::npos) << "error was: " << *download.Error();
    EXPECT_TRUE(download.Bytes().empty());
    EXPECT_EQ(download.Text(), "");
  }

  TestServer server;  // declared first: outlives the downloader
  fs::path dir;
  DownloadLimits limits;
  CaptureLog log;
  std::unique_ptr<CurlDownloader> downloader;
};

// --- Bodies ---------------------------------------------------------------------------

TEST_F(CurlDownloaderTest, PlainAnswerIsDoneWithItsBodyAsTextAndBytes) {
  auto download = downloader->Get(server.Url("/hello"));
  EXPECT_FALSE(download->Finished());
  EXPECT_FALSE(download->Error().has_value());

  ASSERT_TRUE(PollUntil([&] { return download->Finished(); }));
  EXPECT_TRUE(download->IsDone());
  EXPECT_FALSE(download->Error().has_value());
  EXPECT_EQ(download->Text(), "hello world");
  const std::string text = download->Text();
  EXPECT_EQ(download->Bytes(), std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(downloader->ActiveCount(), 0u);
}

TEST_F(CurlDownloaderTest, BinaryBodiesArriveByteForByteWithOrWithoutALength) {
  for (const std::string path : {"/pattern/50000", "/chunked/50000"}) {
    auto download = Fetch(server.Url(path));
    ASSERT_TRUE(download->IsDone()) << path << ": " << download->Error().value_or("");
    const std::string expected = Pattern(50000);
    EXPECT_EQ(download->Bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end())) << path;
    EXPECT_EQ(download->Text(), expected) << path;
  }
}

TEST_F(CurlDownloaderTest, AnHtmlPageWhereAPictureWasExpectedIsDeliveredAsIs) {
  auto download = Fetch(server.Url("/page.html"));
  ASSERT_TRUE(download->IsDone());
  EXPECT_EQ(download->Text(), TestServer::kHtml);
}

TEST_F(CurlDownloaderTest, ManyTransfersAtOnceEachGetTheirOwnBody) {
  std::vector<std::shared_ptr<Download>> downloads;
  for (int i = 0; i < 12; ++i) downloads.push_back(downloader->Get(server.Url("/echo/" + std::to_string(i))));
  ASSERT_TRUE(PollUntil([&] {
    for (auto& d : downloads) {
      if (!d->Finished()) return false;
    }
    return true;
  }));
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(downloads[i]->IsDone()) << i << ": " << downloads[i]->Error().value_or("");
    EXPECT_EQ(downloads[i]->Text(), "echo " + std::to_string(i));
  }
}

TEST_F(CurlDownloaderTest, ASlowAnswerIsNeitherDoneNorFailedWhileItIsOnItsWay) {
  auto download = downloader->Get(server.Url("/gate"));
  for (int i = 0; i < 50; ++i) {
    downloader->Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(download->IsDone());
  EXPECT_FALSE(download->Error().has_value());
  EXPECT_EQ(download->Text(), "");
  EXPECT_EQ(downloader->ActiveCount(), 1u);

  server.OpenGate();
  ASSERT_TRUE(PollUntil([&] { return download->Finished(); }));
  EXPECT_TRUE(download->IsDone()) << download->Error().value_or("");
  EXPECT_EQ(download->Text(), "late answer");
}

// --- Failures of the server -----------------------------------------------------------

TEST_F(CurlDownloaderTest, AnHttpErrorStatusFailsWithTheStatusNamedAndIsLogged) {
  for (const int status : {400, 403, 404, 500, 503}) {
    auto download = Fetch(server.Url("/status/" + std::to_string(status)));
    ExpectFailure(*download, "HTTP " + std::to_string(status));
  }
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().level, LogLevel::Warning);
  EXPECT_NE(log.Lines().back().message.find(server.Url("/status/503")), std::string::npos);
  EXPECT_NE(log.Lines().back().message.find("HTTP 503"), std::string::npos);
}

TEST_F(CurlDownloaderTest, ABodyCutShortByTheServerIsAnErrorNotAShortSuccess) {
  for (const std::string path : {"/dropped", "/truncated"}) {
    auto download = Fetch(server.Url(path));
    EXPECT_FALSE(download->IsDone()) << path;
    EXPECT_TRUE(download->Error().has_value()) << path;
    EXPECT_TRUE(download->Bytes().empty()) << path;
  }
}

TEST_F(CurlDownloaderTest, AClosedPortFailsWithAnError) {
  // Bind a port and give it back, so nothing listens there.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(sock);

  auto download = Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/hello");
  EXPECT_FALSE(download->IsDone());
  EXPECT_TRUE(download->Error().has_value());
}

TEST_F(CurlDownloaderTest, AServerThatNeverAnswersIsGivenUpByTheLowSpeedLimit) {
  limits.lowSpeedSeconds = 1;
  Restart();
  auto download = Fetch(server.Url("/stall"));
  ExpectFailure(*download, "timed out");
}

TEST_F(CurlDownloaderTest, ACallersStatedWaitOutlastsShorterTransportLimits) {
  limits.connectTimeoutSeconds = 1;
  limits.lowSpeedSeconds = 1;
  Restart();
  auto download = downloader->Get(server.Url("/gate"), 3);
  std::thread opener([&] {
    std::this_thread::sleep_for(2500ms);  // silent past both transport limits
    server.OpenGate();
  });
  const bool finished = PollUntil([&] { return download->Finished(); });
  opener.join();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(download->IsDone()) << download->Error().value_or("");
  EXPECT_EQ(download->Text(), "late answer");
}

// --- Limits the library refuses -------------------------------------------------------

struct RefusedLimit {
  const char* option;
  void (*spoil)(DownloadLimits&);
};

// Values libcurl itself refuses, so the refusal is the library's own and not a stand-in.
TEST_F(CurlDownloaderTest, ALimitTheLibraryRefusesFailsTheDownloadWithTheOptionNamedAndSendsNothing) {
  const RefusedLimit cases[] = {
      {"CURLOPT_CONNECTTIMEOUT", [](DownloadLimits& l) { l.connectTimeoutSeconds = -1; }},
      {"CURLOPT_LOW_SPEED_TIME", [](DownloadLimits& l) { l.lowSpeedSeconds = -1; }},
      {"CURLOPT_MAXFILESIZE_LARGE", [](DownloadLimits& l) { l.maxBytes = SIZE_MAX; }},
  };
  for (const RefusedLimit& c : cases) {
    SCOPED_TRACE(c.option);
    limits = DownloadLimits{};
    c.spoil(limits);
    Restart();
    log.Clear();
    const int before = server.helloHits;
    auto download = downloader->Get(server.Url("/hello"));
    ExpectFailure(*download, c.option);
    for (int i = 0; i < 20; ++i) downloader->Poll();
    EXPECT_EQ(downloader->ActiveCount(), 0u);
    EXPECT_EQ(server.helloHits, before) << "no request went out without the limit";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find(c.option), std::string::npos) << log.Lines()[0].message;
  }
}

// --- The size cap ---------------------------------------------------------------------

struct CapCase {
  const char* path;
  bool accepted;
};

TEST_F(CurlDownloaderTest, TheSizeCapAdmitsABodyOfExactlyTheCapAndNotOneByteMore) {
  const std::string cap = std::to_string(kCap);
  const std::string over = std::to_string(kCap + 1);
  const CapCase cases[] = {{"/pattern/", true}, {"/chunked/", true}, {"/pattern/", false}, {"/chunked/", false}};
  for (const CapCase& c : cases) {
    const std::string path = c.path + (c.accepted ? cap : over);
    auto download = Fetch(server.Url(path));
    if (c.accepted) {
      EXPECT_TRUE(download->IsDone()) << path << ": " << download->Error().value_or("");
      EXPECT_EQ(download->Bytes().size(), kCap) << path;
    } else {
      SCOPED_TRACE(path);
      ExpectFailure(*download, "body over " + cap + " bytes");
    }
  }
}

TEST_F(CurlDownloaderTest, AChunkedBodyFarOverTheCapIsStoppedByTheCap) {
  auto download = Fetch(server.Url("/chunked/" + std::to_string(kCap * 8)));
  ExpectFailure(*download, "body over " + std::to_string(kCap) + " bytes");
}

TEST_F(CurlDownloaderTest, ADeclaredLengthOverTheCapIsRefusedBeforeAnyBodyArrives) {
  auto download = Fetch(server.Url("/declared-huge"));
  ExpectFailure(*download, "body over " + std::to_string(kCap) + " bytes");
}

// --- Redirects ------------------------------------------------------------------------

TEST_F(CurlDownloaderTest, RedirectsAreFollowedUpToTheLimitAndNoFurther) {
  auto once = Fetch(server.Url("/redirect"));
  EXPECT_TRUE(once->IsDone()) << once->Error().value_or("");
  EXPECT_EQ(once->Text(), "hello world");

  auto atLimit = Fetch(server.Url("/hops/3"));  // limits.maxRedirects is 3
  EXPECT_TRUE(atLimit->IsDone()) << atLimit->Error().value_or("");
  EXPECT_EQ(atLimit->Text(), "arrived");

  auto overLimit = Fetch(server.Url("/hops/4"));
  ExpectFailure(*overLimit, "more than 3 redirects");

  auto loop = Fetch(server.Url("/loop"));
  ExpectFailure(*loop, "more than 3 redirects");
}

TEST_F(CurlDownloaderTest, ARedirectToALocalFileOrAnotherSchemeFailsAndReadsNothing) {
  server.redirectFileTarget = WriteFile("secret.txt", "not for the network");
  for (const std::string path : {"/to-file", "/to-ftp"}) {
    auto download = Fetch(server.Url(path));
    SCOPED_TRACE(path);
    ExpectFailure(*download, "refused address");
  }
}

// --- Local files ----------------------------------------------------------------------

TEST_F(CurlDownloaderTest, ALocalFileIsReadOnTheNextPoll) {
  const std::string content = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3, '\0') + "rest";
  const std::string path = WriteFile("picture", content);

  auto download = downloader->Get("file://" + path);
  EXPECT_FALSE(download->Finished());
  EXPECT_EQ(downloader->ActiveCount(), 1u);
  downloader->Poll();
  ASSERT_TRUE(download->IsDone()) << download->Error().value_or("");
  EXPECT_EQ(download->Text(), content);
  EXPECT_EQ(downloader->ActiveCount(), 0u);
}

TEST_F(CurlDownloaderTest, LocalFileAddressesAreDecodedAndMayCarryTheGamesExtraSlash) {
  const std::string path = WriteFile("a b#c%.png", "odd name");
  const std::string encoded = dir.string() + "/a%20b%23c%25.png";
  for (const std::string& address : {"file://" + encoded, "file:///" + encoded}) {
    auto download = downloader->Get(address);
    downloader->Poll();
    EXPECT_TRUE(download->IsDone()) << address << ": " << download->Error().value_or("");
    EXPECT_EQ(download->Text(), "odd name") << address;
  }
}

TEST_F(CurlDownloaderTest, AMissingOrUnreadableLocalFileIsAnError) {
  WriteFile("big", std::string(kCap + 1, 'b'));
  struct Case {
    std::string address;
    std::string messagePart;
  };
  const Case cases[] = {
      {"file://" + (dir / "missing").string(), "No such file"},
      {"file://" + dir.string(), "not a regular file"},
      {"file://" + (dir / "big").string(), "body over " + std::to_string(kCap) + " bytes"},
      {"file://" + (dir / "fifo").string(), "not a regular file"},  // the read must not wait for a writer
      {"file://" + (dir / "zero").string(), "not a regular file"},  // a link to an endless device
  };
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  for (const Case& c : cases) {
    auto download = downloader->Get(c.address);
    downloader->Poll();
    SCOPED_TRACE(c.address);
    ExpectFailure(*download, c.messagePart);
  }
}

TEST_F(CurlDownloaderTest, RefusedAddressesFailAtOnceAndNeverReachTheServer) {
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
  const std::string addresses[] = {
      "ftp://" + hostPort + "/hello",
      "gopher://" + hostPort + "/hello",
      "file://" + hostPort + "/hello",
      "data:text/plain,hello",
      hostPort + "/hello",
      "localhost:" + std::to_string(server.Port()) + "/hello",
  };
  for (const std::string& address : addresses) {
    auto download = downloader->Get(address);
    EXPECT_TRUE(download->Error().has_value()) << address;
    EXPECT_FALSE(download->IsDone()) << address;
    EXPECT_EQ(downloader->ActiveCount(), 0u) << address;
  }
  for (int i = 0; i < 20; ++i) {
    downloader->Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(server.helloHits, 0);
}

// --- Abandoning transfers -------------------------------------------------------------

TEST_F(CurlDownloaderTest, DiscardAbortsARunningTransferAndTheDownloadStaysSafeToQuery) {
  auto download = downloader->Get(server.Url("/drip"));
  ASSERT_TRUE(PollUntil([&] { return server.dripBytes > 3; }));

  download->Discard();
  EXPECT_FALSE(download->IsDone());
  ASSERT_TRUE(download->Error().has_value());
  EXPECT_NE(download->Error()->find("discarded"), std::string::npos);
  EXPECT_TRUE(download->Bytes().empty());
  EXPECT_EQ(downloader->ActiveCount(), 0u);

  download->Discard();  // twice is harmless
  EXPECT_TRUE(download->Error().has_value());
  // The server sees the client go away: the transfer really stopped.
  EXPECT_TRUE(PollUntil([&] { return server.dripsAbandoned + server.dripsEnded > 0; }));
}

TEST_F(CurlDownloaderTest, DiscardAfterTheEndKeepsTheResult) {
  auto done = Fetch(server.Url("/hello"));
  done->Discard();
  EXPECT_TRUE(done->IsDone());
  EXPECT_EQ(done->Text(), "hello world");

  auto failed = Fetch(server.Url("/status/404"));
  failed->Discard();
  ExpectFailure(*failed, "HTTP 404");

  auto file = downloader->Get("file://" + WriteFile("f", "x"));
  file->Discard();  // before the poll that would read it
  downloader->Poll();
  ExpectFailure(*file, "discarded");
}

TEST_F(CurlDownloaderTest, DroppingTheLastReferenceToARunningDownloadAbortsIt) {
  auto download = downloader->Get(server.Url("/drip"));
  ASSERT_TRUE(PollUntil([&] { return server.dripBytes > 3; }));
  download.reset();
  EXPECT_EQ(downloader->ActiveCount(), 0u);
  EXPECT_TRUE(PollUntil([&] { return server.dripsAbandoned + server.dripsEnded > 0; }));
  // The downloader carries on with new work.
  auto next = Fetch(server.Url("/hello"));
  EXPECT_TRUE(next->IsDone()) << next->Error().value_or("");
}

TEST_F(CurlDownloaderTest, DestroyingTheDownloaderAbortsEverythingAndLeavesDownloadsUsable) {
  auto first = downloader->Get(server.Url("/drip"));
  auto second = downloader->Get(server.Url("/drip"));
  ASSERT_TRUE(PollUntil([&] { return server.dripBytes > 6; }));
  auto file = downloader->Get("file://" + WriteFile("f", "x"));  // read at a Poll that never comes

  downloader.reset();
  for (auto* download : {first.get(), second.get(), file.get()}) {
    ExpectFailure(*download, "shut down");
    download->Discard();
  }
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (server.dripsAbandoned + server.dripsEnded < 2 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(server.dripsAbandoned + server.dripsEnded, 2);
}

}  // namespace
}  // namespace trivium
