// The downloaded banks over a real network: the shipped category-list scene with the real
// curl downloader, against an HTTP server in this process (cpp-httplib on 127.0.0.1 and a
// free port) that answers, delays, stalls, fails with 404 or 500, cuts a body short and
// serves an HTML page for a picture, and a socket that resets every connection. Frames are
// paced to the wall clock, so the game's once-a-second polls meet real transfers; the
// assertions are about outcomes, the frame-exact timing is pinned on the simulation host.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/frame_loop.h"
#include "core/scene/scene_file.h"
#include "online_fixture.h"
#include "platform/curl/curl_downloader.h"
#include "support/local_http_server.h"

namespace trivium::testing_game {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kCap = 64 * 1024;

class BankServer : public testing::LocalHttpServer {
 public:
  BankServer() {
    server_.Get("/banks/good.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++bankHits;
      res.set_content(Bank(), "application/xml");
    });
    server_.Get("/banks/flaky.xml", [this](const httplib::Request&, httplib::Response& res) {
      if (++flakyHits == 1) {
        res.status = 500;
        res.set_content("<html>try later</html>", "text/html");
        return;
      }
      res.set_content(Bank(), "application/xml");
    });
    server_.Get("/banks/missing.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++missingHits;
      res.status = 404;
      res.set_content("<html>not found</html>", "text/html");
    });
    server_.Get("/banks/stall.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++stallHits;
      WaitFor([] { return false; });
      res.set_content(Bank(), "application/xml");
    });
    // Silent until the test lets it answer (SendLate), then the whole bank.
    server_.Get("/banks/late.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++lateHits;
      WaitFor([this] { return lateOpen_; });
      const std::string bank = Bank();
      res.set_content_provider(bank.size(), "application/xml",
                               [this, bank](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0 && !sink.write(bank.data(), bank.size())) return false;
                                 {
                                   std::lock_guard lock(mutex_);
                                   lateSent_ = true;
                                 }
                                 wake_.notify_all();
                                 return true;
                               });
    });
    // Promises far more than it sends, then closes.
    server_.Get("/banks/truncated.xml", [this](const httplib::Request&, httplib::Response& res) {
      const std::string head = Bank().substr(0, 200);
      res.set_content_provider(100000, "application/xml",
                               [head](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 return sink.write(head.data(), head.size());
                               });
    });
    server_.Get("/banks/page.xml",
                [](const httplib::Request&, httplib::Response& res) { res.set_content(kHtml, "text/html"); });
    server_.Get(R"(/Images/png-(\d+)x(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      ++pictureHits;
      const auto png = sim::MakePng(std::stoi(req.matches[1].str()), std::stoi(req.matches[2].str()));
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/Images/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureHits;
      std::this_thread::sleep_for(1500ms);
      const auto png = sim::MakePng(24, 12);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/Images/page.png", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureHits;
      res.set_content(kHtml, "text/html");
    });
    Listen();
  }

  ~BankServer() override { Stop(); }

  void SetBank(std::string xml) {
    std::lock_guard lock(mutex_);
    bank_ = std::move(xml);
  }

  // Lets /banks/late.xml answer and waits until the whole bank is on its way to the game,
  // so the game's next poll finds it however busy the machine is; false if it never went.
  bool SendLate() {
    std::unique_lock lock(mutex_);
    lateOpen_ = true;
    wake_.notify_all();
    return wake_.wait_for(lock, 30s, [&] { return lateSent_; });
  }

  std::atomic<int> bankHits{0}, flakyHits{0}, missingHits{0}, stallHits{0}, lateHits{0}, pictureHits{0};

 private:
  std::string Bank() {
    std::lock_guard lock(mutex_);
    return bank_;
  }
  bool lateOpen_ = false;
  bool lateSent_ = false;
  std::string bank_ = BankXml(TextQuestions(3));
};

// Accepts every connection, reads the request and resets the connection (RST, no answer).
class ResettingSocket {
 public:
  ResettingSocket() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(fd_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ResettingSocket() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> resets{0};

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      char buffer[1024];
      (void)!read(client, buffer, sizeof buffer);
      linger hard{1, 0};
      setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      close(client);
      ++resets;
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Transport time-outs far below any wait of the game: every transfer the game starts
// states its own wait, which must override them, so a slow server here is given up by the
// game's budget or not at all.
DownloadLimits TestLimits() {
  DownloadLimits limits;
  limits.maxBytes = kCap;
  limits.connectTimeoutSeconds = 1;
  limits.lowSpeedSeconds = 1;
  return limits;
}

Host& WithRealDownloads(sim::SimHost& sim, CurlDownloader& curl) {
  sim.UseDownloader(curl);
  return sim.GetHost();
}

class RealNetwork : public ::testing::Test {
 protected:
  RealNetwork() {
    // A proxy from the environment would take 127.0.0.1 elsewhere.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
    sim.resources.AddText("banks/general", BankXml(TextQuestions(6)));
  }

  ~RealNetwork() override {
    if (scene) scene->DestroyAll();
    loop.reset();
    scene.reset();
    sim.scheduler.StopAll();
  }

  void Load() {
    auto loaded = LoadSceneFile(TRIVIUM_TEST_ASSETS "/scenes/category-list.json", host, GameKinds());
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    scene = std::move(loaded).Value();
    scene->Begin();
    loop = std::make_unique<FrameLoop>(host, *scene);
    controller = scene->FindAny<Demo1Controller>();
    ASSERT_NE(controller, nullptr);
    Frame();  // start-up
    general = scene->Find("/CategoryCanvas/CategoryGroup/CategoryGeneral")->Get<Demo1XmlDownloader>();
    ASSERT_NE(general, nullptr);
    general->ShuffleQuestions = false;
  }

  // One frame of 1/60 s, paced to the wall clock: never ahead of it, and caught up in a
  // burst when the machine fell behind.
  void Frame() {
    loop->Step(GameClock::kFrameSeconds, FrameInput{});
    ++frames_;
    std::this_thread::sleep_until(begin_ + frames_ * std::chrono::microseconds(16667));
  }
  bool RunUntil(const std::function<bool()>& cond, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kSecond); ++i) {
      if (cond()) return true;
      Frame();
    }
    return cond();
  }

  void Play(DownloadMode mode, const std::string& address) {
    general->Mode = mode;
    general->OnlinePath = address;
    controller->StartGame();
    Frame();  // the category buttons start once their screen is shown
    general->LoadXML();
    pressFrame = sim.clock.Frame();
    // Paced from the press on: a slow start-up must not be made up by a burst of frames
    // that would let the game's seconds run ahead of the server's.
    begin_ = std::chrono::steady_clock::now();
    frames_ = 0;
  }
  std::uint64_t FramesSincePress() const { return sim.clock.Frame() - pressFrame; }

  bool Shown(const std::string& target) {
    Element* e = scene->Find(target);
    return e && e->ActiveInHierarchy();
  }
  bool Started() { return Shown("GameCanvas") && !controller->GameOver; }
  bool QuestionOpen() { return !controller->Answered && !controller->GameOver && controller->Timer.Running(); }
  bool Cached(const std::string& link) { return sim.files->Exists(CacheFileOf(sim, link)); }

  BankServer server;
  sim::SimHost sim;
  CurlDownloader curl{TestLimits(), sim.log};
  Host& host = WithRealDownloads(sim, curl);
  std::unique_ptr<Scene> scene;
  std::unique_ptr<FrameLoop> loop;
  Demo1Controller* controller = nullptr;
  Demo1XmlDownloader* general = nullptr;
  std::uint64_t pressFrame = 0;

 private:
  std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
  std::int64_t frames_ = 0;
};

TEST_F(RealNetwork, AServedBankStartsTheGameAtAOnceASecondPoll) {
  Load();
  Play(DownloadMode::Online, server.Url("/banks/good.xml"));
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 12));
  EXPECT_EQ(FramesSincePress() % kSecond, 0u) << "the game starts in the frame of a poll";
  EXPECT_TRUE(controller->OnlineMode);
  EXPECT_EQ(controller->Questions.size(), 3u);
  EXPECT_EQ(server.bankHits, 1);
}

TEST_F(RealNetwork, AServerErrorIsRetriedOnceAndTheSecondAnswerStartsTheGame) {
  Load();
  Play(DownloadMode::Online, server.Url("/banks/flaky.xml"));
  ASSERT_TRUE(RunUntil([&] { return Started() || Shown("ErrorPanel"); }, 12));
  EXPECT_TRUE(Started());
  EXPECT_EQ(server.flakyHits, 2);
  EXPECT_GE(FramesSincePress(), 3u * kSecond) << "the retry waits two seconds after the poll that saw the error";
}

TEST_F(RealNetwork, NotFoundTwiceEndsAtTheErrorPanelAndItsButtonLeadsBack) {
  Load();
  Play(DownloadMode::Online, server.Url("/banks/missing.xml"));
  ASSERT_TRUE(RunUntil([&] { return Shown("ErrorPanel"); }, 12));
  EXPECT_FALSE(Started());
  EXPECT_EQ(server.missingHits, 2);
  EXPECT_GE(sim.log.Count("download failed: " + server.Url("/banks/missing.xml") + ": HTTP 404"), 2);
  controller->CloseError();
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_FALSE(Shown("ErrorPanel"));
}

// With the shipped TimeOut of 10, the game's budget alone decides, to the second.
TEST_F(RealNetwork, AStalledServerIsGivenUpAtTheShippedTimeOutWithoutARetry) {
  Load();
  ASSERT_EQ(controller->TimeOut, 10);
  Play(DownloadMode::Online, server.Url("/banks/stall.xml"));
  ASSERT_TRUE(RunUntil([&] { return Shown("ErrorPanel"); }, 12));
  EXPECT_EQ(FramesSincePress(), 10u * kSecond);
  EXPECT_EQ(server.stallHits, 1);
  EXPECT_EQ(curl.ActiveCount(), 0u) << "the abandoned transfer is aborted";
}

TEST_F(RealNetwork, ABankThatIsSilentForEightAndAHalfSecondsStartsTheGameAtTheNinthPoll) {
  Load();
  ASSERT_EQ(controller->TimeOut, 10);
  Play(DownloadMode::Online, server.Url("/banks/late.xml"));
  // The answer goes out at the game's 8.5 s, which is at least 8.5 s of wall clock since
  // the request, far past the transport's 1 s limits.
  ASSERT_TRUE(RunUntil([&] { return FramesSincePress() >= 17u * kSecond / 2; }, 9));
  ASSERT_FALSE(Started() || Shown("ErrorPanel")) << "the game went on before the answer";
  ASSERT_TRUE(server.SendLate());
  ASSERT_TRUE(RunUntil([&] { return Started() || Shown("ErrorPanel"); }, 4));
  EXPECT_TRUE(Started());
  EXPECT_EQ(FramesSincePress(), 9u * kSecond);
  EXPECT_EQ(server.lateHits, 1);
}

struct FallBackCase {
  const char* name;
  std::string path;  // on the bank server; empty: the resetting socket
};

class HybridOverTheNetwork : public RealNetwork, public ::testing::WithParamInterface<FallBackCase> {};

TEST_P(HybridOverTheNetwork, AFailedDownloadPlaysTheBuiltInCopy) {
  ResettingSocket resetting;
  Load();
  const std::string address =
      GetParam().path.empty() ? resetting.Url("/banks/general.xml") : server.Url(GetParam().path);
  Play(DownloadMode::Hybrid, address);
  ASSERT_TRUE(RunUntil([&] { return Started() || Shown("ErrorPanel"); }, 12));
  EXPECT_TRUE(Started());
  EXPECT_FALSE(controller->OnlineMode);
  EXPECT_EQ(controller->Questions.size(), 6u);
  if (GetParam().path.empty()) {
    EXPECT_EQ(resetting.resets, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, HybridOverTheNetwork,
                         ::testing::Values(FallBackCase{"ConnectionReset", ""},
                                           FallBackCase{"TruncatedBody", "/banks/truncated.xml"},
                                           FallBackCase{"NotFound", "/banks/missing.xml"},
                                           FallBackCase{"HtmlPage", "/banks/page.xml"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(RealNetwork, PicturesAreCachedFromTheServerAndAnHtmlPageIsSkippedAtTheRetryButton) {
  const std::string good = server.Url("/Images/png-64x48.png");
  const std::string page = server.Url("/Images/page.png");
  const std::string slow = server.Url("/Images/slow.png");
  server.SetBank(BankXml(
      {{"P1", {"a", "b", "c", "d"}, good}, {"P2", {"a", "b", "c", "d"}, page}, {"P3", {"a", "b", "c", "d"}, slow}}));
  Load();
  controller->TimeOut = 5;
  Play(DownloadMode::Online, server.Url("/banks/good.xml"));
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 20));
  ASSERT_NE(controller->curTex, nullptr);
  EXPECT_EQ(controller->curTex->width, 64);
  EXPECT_EQ(controller->curTex->height, 48);
  auto bytes = sim.files->ReadAllBytes(CacheFileOf(sim, good));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, sim::MakePng(64, 48));

  ASSERT_TRUE(RunUntil([&] { return Cached(slow); }, 20));
  EXPECT_FALSE(Cached(page));
  EXPECT_EQ(Count(controller->FaultyLinks, page), 1);
  EXPECT_EQ(sim.log.Count("Unsupported image was downloaded. Deleting file..."), 1);

  controller->Answers(controller->CorrectAnswer);
  ASSERT_TRUE(RunUntil([&] { return Shown("ImageErrorPanel"); }, 9));
  EXPECT_EQ(controller->CurrentQuestion, 1);
  controller->RetryImageDownload();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 2));
  EXPECT_EQ(controller->CurrentQuestion, 2);
  EXPECT_EQ(controller->curTex->width, 24);
}

TEST_F(RealNetwork, APictureOverTheSizeCapFailsThreeTimesAndStopsThePreCache) {
  const std::string huge = server.Url("/Images/png-200x200.png");  // 160 kB uncompressed
  server.SetBank(BankXml({{"Huge", {"a", "b"}, huge}}));
  Load();
  Play(DownloadMode::Online, server.Url("/banks/good.xml"));
  ASSERT_TRUE(RunUntil([&] { return controller->CacheFailed; }, 30));
  EXPECT_EQ(server.pictureHits, 3);
  EXPECT_FALSE(Cached(huge));
  EXPECT_EQ(sim.log.Count("Caching stopped due to error."), 1);
}

TEST_F(RealNetwork, ALocalFileLinkInADownloadedBankIsNeverRead) {
  const std::string secret = (sim.TempDir() / "secret.png").string();
  WriteFile(secret, AsText(sim::MakePng(16, 16)));
  const std::string link = "file://" + secret;
  server.SetBank(BankXml({{"Local", {"a", "b"}, link}}));
  Load();
  Play(DownloadMode::Online, server.Url("/banks/good.xml"));
  ASSERT_TRUE(RunUntil([&] { return controller->CacheFailed; }, 30));
  EXPECT_FALSE(Cached(link));
  EXPECT_FALSE(controller->curTex);
}

}  // namespace
}  // namespace trivium::testing_game
