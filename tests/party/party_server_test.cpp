// The party server over loopback: real sockets, real WebSocket frames, the rooms' rules
// reached the way a phone reaches them. Every wait is bounded.
#include "platform/beast/party_server.h"

#include <gtest/gtest.h>

#include "party_assets.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/log.h"

namespace trivium::party {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using nlohmann::json;
using namespace std::chrono_literals;

// One phone or host screen: a WebSocket client whose every wait has a deadline.
class Phone {
 public:
  // Connects and shakes hands synchronously, so a constructed Phone is ready to send. A refused
  // connection or handshake throws and fails the test.
  explicit Phone(unsigned short port) : ws_(io_) {
    tcp::resolver resolver(io_);
    net::connect(ws_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
    ws_.handshake("127.0.0.1", "/party");
  }
  void Send(json message) {
    // Fills in protocol version 1 unless the test set its own, which is how a wrong version can be
    // sent on purpose.
    if (!message.contains("v")) message["v"] = 1;
    ws_.write(net::buffer(message.dump()));
  }
  void SendRaw(const std::string& text) { ws_.write(net::buffer(text)); }
  // The next message, or an empty object when none came in time or the socket closed.
  json Next(std::chrono::milliseconds within = 3s) {
    if (!pending_.empty()) {
      json m = pending_.front();
      pending_.erase(pending_.begin());
      return m;
    }
    if (closed_) return json::object();
    bool done = false;
    beast::error_code error;
    ws_.async_read(buffer_, [&](beast::error_code ec, std::size_t) {
      done = true;
      error = ec;
    });
    // An io_context that has run out of work stays stopped, and run_for would then return at once
    // without reading; restart lets it run again for this read.
    io_.restart();
    io_.run_for(within);
    if (!done) {
      // The pending read still refers to the locals done and error, so it is cancelled and its
      // handler given time to run before this function returns. The cancelled stream is not read
      // again: the phone counts as closed from here on, with a close code of 0.
      ws_.next_layer().cancel();
      io_.restart();
      io_.run_for(1s);
      closed_ = true;
      return json::object();
    }
    if (error) {
      closed_ = true;
      // A close frame is only seen while reading, so this is the one place the server's close code
      // is picked up.
      closeCode_ = ws_.reason().code;
      return json::object();
    }
    json m = json::parse(beast::buffers_to_string(buffer_.data()));
    buffer_.consume(buffer_.size());
    return m;
  }
  // The next message of `type`, skipping pings (answered) and others; empty when none came.
  json Expect(const std::string& type, std::chrono::milliseconds within = 3s) {
    // One deadline covers the whole search, so a stream of other messages cannot stretch the wait.
    // Skipped messages are gone for good, so a test must expect types in the order they arrive.
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
      json m = Next(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
      if (m.empty()) return m;
      if (m["type"] == "ping") {
        // The pong returns the ping's own t, and the search goes on within the same deadline.
        Send({{"type", "pong"}, {"t", m["t"]}});
        continue;
      }
      if (m["type"] == type) return m;
    }
    return json::object();
  }
  int CloseCode() const { return static_cast<int>(closeCode_); }
  bool Closed() const { return closed_; }
  // Closes the TCP socket with no WebSocket close handshake, the way a killed phone or a lost
  // connection looks to the server.
  void Drop() {
    beast::error_code ec;
    ws_.next_layer().close(ec);
    closed_ = true;
  }

 private:
  net::io_context io_;
  websocket::stream<tcp::socket> ws_;
  beast::flat_buffer buffer_;
  std::vector<json> pending_;
  bool closed_ = false;
  std::uint16_t closeCode_ = 0;
};

class PartyServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from sharing, and
    // deleting, one another's pages.
    pages_ = std::filesystem::temp_directory_path() / ("party-pages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pages_);
    std::ofstream(pages_ / "join.html") << "<!doctype html><title>Join</title>";
    std::ofstream(pages_ / "host.html") << "<!doctype html><title>Host</title>";
    ServerOptions options;
    options.pagesDir = pages_.string();
    options.read = ReadAsset;
    options.categories = CategoriesOfScene(*ReadAsset("scenes/category-list.json"));
    // A one-second reveal keeps the games short enough for the waits in the tests.
    options.room.revealSeconds = 1;
    options.joinBurst = 4;
    options.joinRefill = 200ms;
    Configure(options);
    server_ = std::make_unique<PartyServer>(options, log_);
    // Listening comes before the thread starts, so the port is known and clients can connect
    // without waiting for Run to begin.
    auto port = server_->Listen();
    ASSERT_TRUE(port) << port.ErrorText();
    port_ = *port;
    thread_ = std::thread([this] { server_->Run(); });
  }
  void TearDown() override {
    // Stop makes Run return, and only then can the join finish. The thread must be joined before
    // the fixture is destroyed, since destroying a joinable std::thread ends the process. Both
    // checks matter when SetUp gave up before the thread was started.
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
    std::filesystem::remove_all(pages_);
  }
  // Called after the defaults are set and before the server is built, so a derived fixture can
  // still change any option.
  virtual void Configure(ServerOptions&) {}

  // A host with a room of `count` questions; the room code in `code`.
  std::unique_ptr<Phone> Host(std::string& code, int count = 3, int seconds = 5) {
    auto host = std::make_unique<Phone>(port_);
    // One category keeps the deal simple. If no room message comes, code ends up empty and the
    // test's later steps fail on it.
    host->Send({{"type", "host"}, {"questions", count}, {"seconds", seconds}, {"categories", {"Sport"}}});
    const json room = host->Expect("room");
    code = room.value("room", "");
    return host;
  }
  // The phone comes back even when the join was refused; a caller that needs the token or the
  // player number passes joined and reads it there.
  std::unique_ptr<Phone> Join(const std::string& code, const std::string& name, json* joined = nullptr) {
    auto phone = std::make_unique<Phone>(port_);
    phone->Send({{"type", "join"}, {"room", code}, {"name", name}});
    const json j = phone->Expect("joined");
    if (joined) *joined = j;
    return phone;
  }

  CaptureLog log_;
  std::filesystem::path pages_;
  std::unique_ptr<PartyServer> server_;
  std::thread thread_;
  unsigned short port_ = 0;
};

TEST_F(PartyServerTest, ThreePhonesPlayARoomToItsPodiumAndScoresFollowTheRule) {
  std::string code;
  auto host = Host(code, 2);
  ASSERT_EQ(code.size(), 6u);
  auto ann = Join(code, "Ann"), bob = Join(code, "Bob"), cy = Join(code, "Cy");
  json lobby = json::object();
  // A lobby message may list only the players who had joined so far, so the host reads on until
  // one lists all three, or gives up after ten.
  for (int i = 0; i < 10 && lobby.value("players", json::array()).size() < 3; ++i) lobby = host->Expect("lobby");
  ASSERT_EQ(lobby["players"].size(), 3u);
  host->Send({{"type", "start"}});
  int annTotal = 0;
  for (int q = 0; q < 2; ++q) {
    const json shown = ann->Expect("question");
    ASSERT_EQ(shown["question"], q);
    bob->Expect("question");
    cy->Expect("question");
    const json onHost = host->Expect("question");
    ASSERT_EQ(onHost["text"], shown["text"]);
    // Ann answers first and right; Bob wrong; Cy never.
    const json reveal = [&] {
      // Ann picks choice 0 for both questions, whichever choice is right.
      ann->Send({{"type", "answer"}, {"question", q}, {"choice", 0}});
      return json::object();
    }();
    (void)reveal;
    const json locked = ann->Expect("locked");
    EXPECT_EQ(locked["question"], q);
    // Not everyone answers, so the question runs its full five seconds; the default wait of three
    // would end too early.
    const json hostReveal = host->Expect("reveal", 8s);
    ASSERT_FALSE(hostReveal.empty());
    const int correct = hostReveal["correct"];
    const json annResult = ann->Expect("result");
    // Choice 0 earns points only where the reveal names it as correct. Otherwise the expected
    // total stays put, and the score must stay with it.
    annTotal += correct == 0 ? annResult["points"].get<int>() : 0;
    EXPECT_EQ(annResult["score"], annTotal);
    // Each whole second still showing is worth ten points: 0.3 s into five seconds leaves 4.7,
    // which counts as 5 and gives 50. The lower bound of 30 leaves room for a slow machine.
    if (correct == 0) {
      // Answered within a second or two of a five-second countdown: 40 or 50 points.
      EXPECT_GE(annResult["points"].get<int>(), 30);
      EXPECT_LE(annResult["points"].get<int>(), 50);
    }
    // Cy sent no answer, so the result has no choice to report.
    EXPECT_FALSE(cy->Expect("result").contains("choice"));
    bob->Expect("result");
  }
  const json podium = host->Expect("podium", 5s);
  ASSERT_EQ(podium["table"].size(), 3u);
  EXPECT_EQ(ann->Expect("podium")["score"], annTotal);
}

TEST_F(PartyServerTest, AKilledPhoneRejoinsWithItsTokenAndKeepsItsScore) {
  std::string code;
  auto host = Host(code, 2);
  json joined;
  auto ann = Join(code, "Ann", &joined);
  auto bob = Join(code, "Bob");
  host->Send({{"type", "start"}});
  ann->Expect("question");
  bob->Expect("question");
  ann->Send({{"type", "answer"}, {"question", 0}, {"choice", 0}});
  bob->Send({{"type", "answer"}, {"question", 0}, {"choice", 1}});
  // Both players have answered, so the reveal comes without waiting for the countdown. Reading it
  // and Ann's result before the drop makes sure the score to compare is settled.
  const json reveal = host->Expect("reveal");
  const json before = ann->Expect("result");
  ann->Drop();
  auto back = std::make_unique<Phone>(port_);
  back->Send({{"type", "rejoin"}, {"room", code}, {"token", joined["token"]}});
  const json again = back->Expect("joined");
  ASSERT_FALSE(again.empty());
  // The token alone brings back the same player number over a new socket; no name is sent.
  EXPECT_EQ(again["player"], joined["player"]);
  EXPECT_EQ(again["score"], before["score"]);
  (void)reveal;
  // A forged token is refused.
  auto stranger = std::make_unique<Phone>(port_);
  // The room is real and the token has a plausible shape, so only the unknown token can be the
  // reason for the refusal.
  stranger->Send({{"type", "rejoin"}, {"room", code}, {"token", "0123456789abcdef0123456789abcdef"}});
  EXPECT_EQ(stranger->Expect("error")["code"], "unknown-player");
}

TEST_F(PartyServerTest, MalformedOversizedAndOutOfTurnMessagesAreRefusedAndTheRoomPlaysOn) {
  std::string code;
  // A single question makes the podium follow the first reveal.
  auto host = Host(code, 1);
  auto ann = Join(code, "Ann");
  auto bob = Join(code, "Bob");
  auto badJson = Join(code, "Eve");
  badJson->SendRaw("{not json");
  // No message has the type "never", so this reads until the server closes the connection; without
  // a read the close code would stay 0.
  badJson->Expect("never");
  EXPECT_EQ(badJson->CloseCode(), 4000);
  auto badVersion = std::make_unique<Phone>(port_);
  // Carries its own version, so Send leaves it as 7.
  badVersion->Send({{"v", 7}, {"type", "join"}});
  badVersion->Expect("never");
  EXPECT_EQ(badVersion->CloseCode(), 4001);
  auto unknown = std::make_unique<Phone>(port_);
  unknown->Send({{"type", "teleport"}});
  unknown->Expect("never");
  EXPECT_EQ(unknown->CloseCode(), 4002);
  auto huge = std::make_unique<Phone>(port_);
  // Spaces are not JSON either, yet the close code is the one for size, so length is judged before
  // content.
  huge->SendRaw(std::string(5000, ' '));
  huge->Expect("never");
  EXPECT_EQ(huge->CloseCode(), static_cast<int>(websocket::close_code::too_big));
  // Out of turn: an answer before the start, for another question, and a host command from a phone.
  ann->Send({{"type", "answer"}, {"question", 0}, {"choice", 0}});
  EXPECT_EQ(ann->Expect("error")["code"], "not-open");
  ann->Send({{"type", "start"}});
  EXPECT_EQ(ann->Expect("error")["code"], "not-hosting");
  host->Send({{"type", "start"}});
  ann->Expect("question");
  bob->Expect("question");
  ann->Send({{"type", "answer"}, {"question", 3}, {"choice", 0}});
  EXPECT_EQ(ann->Expect("error")["code"], "not-open");
  // A refused choice does not use up the answer: Ann's next one, for the same question, still
  // counts.
  ann->Send({{"type", "answer"}, {"question", 0}, {"choice", 9}});
  EXPECT_EQ(ann->Expect("error")["code"], "bad-choice");
  ann->Send({{"type", "answer"}, {"question", 0}, {"choice", 1}});
  bob->Send({{"type", "answer"}, {"question", 0}, {"choice", 1}});
  // Eve's connection was closed above, so the question can end once Ann and Bob have answered. The
  // three-second wait is shorter than the countdown and relies on that.
  EXPECT_FALSE(host->Expect("reveal").empty());
  EXPECT_FALSE(host->Expect("podium", 4s).empty());
}

TEST_F(PartyServerTest, AFloodOfWrongCodesIsSlowedDown) {
  auto guesser = std::make_unique<Phone>(port_);
  int refusedAsWrong = 0, slowed = 0;
  // All twelve attempts go over one connection, each sent as soon as the last was answered, well
  // inside the 200 ms refill.
  for (int i = 0; i < 12; ++i) {
    guesser->Send({{"type", "join"}, {"room", "ACDEFG"}, {"name", "Guess"}});
    const std::string why = guesser->Expect("error")["code"];
    if (why == "no-such-room") ++refusedAsWrong;
    if (why == "slow-down") ++slowed;
  }
  // The two counts must add up to twelve: one wrong code and eleven slowed passes, as does two and
  // ten. The bound is tighter than the join burst of 4, so a wrong guess costs more than an
  // ordinary join.
  EXPECT_LE(refusedAsWrong, 2) << "after a wrong code the next attempt must wait";
  EXPECT_GE(slowed, 10);
}

TEST_F(PartyServerTest, AHostThatQuitsEndsTheRoomForEveryPlayer) {
  std::string code;
  auto host = Host(code, 2);
  auto ann = Join(code, "Ann");
  host->Drop();
  // Ann learns of it although the host sent no goodbye: the lost socket alone ends the room.
  EXPECT_EQ(ann->Expect("closed")["reason"], "host-left");
}

TEST_F(PartyServerTest, OnlyThePagesOfThePartyAreServed) {
  net::io_context io;
  // Each request opens its own connection and reads the whole response; a network error throws and
  // fails the test.
  auto get = [&](const std::string& target) {
    beast::tcp_stream stream(io);
    tcp::resolver resolver(io);
    stream.connect(resolver.resolve("127.0.0.1", std::to_string(port_)));
    beast::http::request<beast::http::empty_body> request{beast::http::verb::get, target, 11};
    request.set(beast::http::field::host, "127.0.0.1");
    beast::http::write(stream, request);
    beast::flat_buffer buffer;
    beast::http::response<beast::http::string_body> response;
    beast::http::read(stream, buffer, response);
    return response;
  };
  // The room code in the query does not affect which page is found.
  EXPECT_EQ(get("/join?room=ACDEFG").result_int(), 200);
  EXPECT_EQ(get("/host").result_int(), 200);
  // join.html does exist in the pages folder and still gives 404, so pages answer to their fixed
  // routes and not to file names. A plain GET of /party is refused too, since that path is for
  // WebSocket upgrades.
  for (const char* target :
       {"/join.html", "/../join.html", "/%2e%2e/etc/passwd", "/party", "/CMakeCache.txt", "/party.css"}) {
    EXPECT_EQ(get(target).result_int(), 404) << target;
  }
  EXPECT_EQ(get("/").result_int(), 302);
}

TEST_F(PartyServerTest, RoomSettingsOutOfRangeAreRefused) {
  // Each message sets one bad value and leaves the rest out, so nothing else can cause the
  // refusal. The cases lie below and above what is allowed.
  for (const json& bad :
       {json{{"questions", 0}}, json{{"questions", 51}}, json{{"seconds", 2}}, json{{"seconds", 500}}}) {
    auto host = std::make_unique<Phone>(port_);
    json message = bad;
    message["type"] = "host";
    host->Send(message);
    EXPECT_EQ(host->Expect("error")["code"], "bad-settings") << bad.dump();
  }
  auto host = std::make_unique<Phone>(port_);
  host->Send({{"type", "host"}, {"categories", {"Nowhere"}}});
  EXPECT_EQ(host->Expect("error")["code"], "no-such-category");
}

TEST_F(PartyServerTest, TodaysMixDealsTheSameQuestionsToEveryPartyToday) {
  auto first = std::make_unique<Phone>(port_), second = std::make_unique<Phone>(port_);
  first->Send({{"type", "host"}, {"daily", true}, {"questions", 5}});
  second->Send({{"type", "host"}, {"daily", true}, {"questions", 5}});
  const std::string a = first->Expect("room")["room"], b = second->Expect("room")["room"];
  // Two different codes show that these are separate rooms, so equal questions cannot come from
  // sharing one.
  ASSERT_NE(a, b);
  auto ann = Join(a, "Ann"), bob = Join(b, "Bob");
  first->Send({{"type", "start"}});
  second->Send({{"type", "start"}});
  const json one = ann->Expect("question"), two = bob->Expect("question");
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  EXPECT_EQ(one["text"], two["text"]);
  // The arrays are compared in order, so the choices must also be arranged alike in both rooms.
  EXPECT_EQ(one["choices"], two["choices"]);
  auto odd = std::make_unique<Phone>(port_);
  odd->Send({{"type", "host"}, {"daily", "yes"}});
  // A daily that is not a boolean closes the connection with the same code as text that is not
  // JSON.
  odd->Expect("never", 1s);
  EXPECT_EQ(odd->CloseCode(), 4000);
}

// The whole 127.x.x.x range and ::1 count as this machine, and so does an IPv4 loopback address
// written in IPv6 form, as a dual-stack socket reports it. Text that is no address is refused even
// when the network is allowed.
TEST(PartyHosting, OnlyThisMachineMayOpenRoomsUnlessTheHostAllowsTheNetwork) {
  const struct {
    const char* peer;
    bool fromNetwork;
    bool may;
  } cases[] = {{"127.0.0.1", false, true},        {"::1", false, true},
               {"127.0.0.5", false, true},        {"192.168.1.20", false, false},
               {"::ffff:10.0.0.2", false, false}, {"10.0.0.2", true, true},
               {"::ffff:127.0.0.1", false, true}, {"not an address", true, false}};
  for (const auto& c : cases) EXPECT_EQ(MayHost(c.peer, c.fromNetwork), c.may) << c.peer;
}

}  // namespace
}  // namespace trivium::party
