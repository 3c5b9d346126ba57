/*
 * Serves the party's pages over HTTP and carries the rooms' JSON messages over WebSockets, on one
 * event loop that runs in the thread calling Run. An accepted socket becomes an HttpSession, which
 * answers one request or hands its stream and connection slot to a Session. A Session checks each
 * message and passes it to its Room with the time; Flush then sends the Room's outbox to the
 * sockets. Tick does the same for deadlines. Rooms, budgets and sockets have no lock, so they
 * belong to the loop: Stop posts its work there and Snapshot reads atomics. Listen must succeed
 * before Run.
 */
#include "platform/beast/party_server.h"

#include <atomic>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <unordered_map>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include <ifaddrs.h>
#include <netinet/in.h>

#include "core/log.h"
#include "modes/calendar_date.h"
#include "modes/mode_deal.h"
#include "party/room_code.h"
#include "platform/qrencode/qr_code.h"

namespace trivium::party {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using nlohmann::json;

// Caps one WebSocket message and also the body of an HTTP request.
constexpr std::size_t kMaxMessageBytes = 4096;
constexpr std::size_t kMaxHeaderBytes = 8192;
// One deadline for reading the request and writing its reply, since nothing renews it in between.
// An upgrade to a WebSocket switches it off.
constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr int kProtocolVersion = 1;

// Close codes of our own (4000-4999 are the application's), each with a reason text.
enum CloseCode : std::uint16_t {
  kMalformed = 4000,    // not JSON, not an object, or a field of the wrong kind
  kVersion = 4001,      // a protocol version this server does not speak
  kUnknownType = 4002,  // a message type this server does not know
  kNotAllowed = 4003,   // a host message from an address that may not host
  kRoomGone = 4004,     // the room ended
};

// Milliseconds on a clock that does not jump when the system time is set. Only differences between
// two readings mean anything; it is no date.
Millis Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// 128 random bits from the operating system, as hex: a token no other phone can guess.
std::string NewToken() {
  static thread_local std::random_device device;
  std::string token;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    // Each 32-bit word gives eight hex digits, lowest four bits first: 0x12ABCDEF is written
    // "fedcba21". Four words make 32 digits.
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j, word >>= 4) token += kHex[word & 15];
  }
  return token;
}

// The first IPv4 address of this machine that is not loopback: where a phone on the same
// network reaches a server bound to every address.
std::string FirstNetworkAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "127.0.0.1";
  std::string found = "127.0.0.1";
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    const net::ip::address_v4 address(ntohl(in->sin_addr.s_addr));
    if (!address.is_loopback()) {
      found = address.to_string();
      break;
    }
  }
  freeifaddrs(list);
  return found;
}

// Nothing when the file cannot be opened, which Listen takes as a page that is not there.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The pages a browser may ask for: a fixed list, read once at start. Nothing a client
// sends ever becomes part of a path.
struct Page {
  std::string file;
  std::string type;
};
// The keys are the request paths and serve again as the keys of State::pages, so OnRequest can go
// from a path to its type here and to its bytes there.
const std::map<std::string, Page>& PageList() {
  static const std::map<std::string, Page> pages = {
      {"/join", {"join.html", "text/html; charset=utf-8"}},
      {"/host", {"host.html", "text/html; charset=utf-8"}},
      {"/party.js", {"party.js", "text/javascript; charset=utf-8"}},
      {"/party.css", {"party.css", "text/css; charset=utf-8"}},
  };
  return pages;
}

class Session;

// One counted connection, from its accept to its last byte, HTTP or WebSocket alike.
class ConnectionSlot {
 public:
  // Counts on construction and gives back on destruction, so no early return in a session has to
  // remember the counter.
  explicit ConnectionSlot(std::atomic<std::size_t>& count) : count_(&count) { ++*count_; }
  // The source is left with null and its destructor then counts nothing down. That is how one
  // connection stays one when an HttpSession hands its slot to a Session.
  ConnectionSlot(ConnectionSlot&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
  ConnectionSlot& operator=(ConnectionSlot&&) = delete;
  ~ConnectionSlot() {
    if (count_) --*count_;
  }

 private:
  std::atomic<std::size_t>* count_;
};

// Sockets are held weakly: a Session lives as long as its own pending reads and writes, and an
// entry pointing at one that has ended simply fails to lock.
struct RoomEntry {
  explicit RoomEntry(Room r) : room(std::move(r)) {}
  Room room;
  std::string hostToken;
  std::weak_ptr<Session> host;
  std::map<int, std::weak_ptr<Session>> players;
  Millis endedAt = 0;  // when the podium showed; the room is let go a while later
};

// One address's allowance of join attempts. Tokens are fractional because they refill with time,
// and refilled == 0 marks an address not seen before.
struct JoinBudget {
  double tokens = 0;
  Millis refilled = 0;
  Millis blockedUntil = 0;
  int failures = 0;
};

}  // namespace

struct PartyServer::State {
  State(ServerOptions o, Log& l) : options(std::move(o)), log(l), acceptor(io), ticker(io) {}

  ServerOptions options;
  Log& log;
  // Declared ahead of the acceptor and the ticker, which are constructed from it.
  net::io_context io;
  tcp::acceptor acceptor;
  net::steady_timer ticker;
  std::optional<net::signal_set> signals;
  std::map<std::string, std::string> pages;  // path -> bytes
  std::map<std::string, RoomEntry> rooms;
  std::unordered_map<std::string, JoinBudget> budgets;  // by remote address
  // Atomic because Snapshot reads these three without going through the loop; the other fields
  // have no such protection.
  std::atomic<std::size_t> connections{0};
  std::atomic<std::size_t> roomCount{0};
  std::atomic<std::size_t> playerCount{0};
  std::mt19937_64 codes{std::random_device{}()};
  Millis lastPing = 0;
  std::vector<std::weak_ptr<Session>> sockets;

  void Accept();
  void Tick();
  void Flush(RoomEntry& entry);
  void Recount();
  std::string NewRoomCode();
  // Needs `advertise`, host and port together, which Listen fills in when the options left it
  // empty.
  std::string JoinAddress(const std::string& code) const {
    return "http://" + options.advertise + "/join?room=" + code;
  }
  // Empty when the address may try a join now; otherwise how long it must wait.
  Millis JoinWait(const std::string& address, Millis now);
  void JoinFailed(const std::string& address, Millis now);
};

namespace {

// One WebSocket: a host's screen or a player's phone. Writes go out one at a time in order.
class Session : public std::enable_shared_from_this<Session> {
 public:
  // Made through make_shared only, since the handlers call shared_from_this. Each pending
  // operation holds such a pointer, so the session goes away by itself once none is left.
  Session(PartyServer::State& server, websocket::stream<beast::tcp_stream> ws, ConnectionSlot slot, std::string address)
      : server_(server), ws_(std::move(ws)), slot_(std::move(slot)), address_(std::move(address)) {}

  template <class Request>
  void Accept(const Request& request) {
    // Beast's own handshake and idle timeouts take over here; the deadline on the TCP stream was
    // switched off before the upgrade.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMaxMessageBytes);
    // When the handshake fails no read is started, so nothing holds the session any longer and its
    // slot is given back.
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Read();
    });
  }

  void Send(const json& message) { Send(std::make_shared<const std::string>(message.dump())); }
  // A message written once for everyone it goes to: a question for a room of 500 is one text.
  void Send(std::shared_ptr<const std::string> text) {
    if (closing_) return;
    queue_.push_back(std::move(text));
    // The front of the queue is the message being written. A size of one after the push means
    // nothing was under way, so writing starts here; with two or more, the running write's handler
    // goes on to the next. A stream allows just one async_write at a time.
    if (queue_.size() == 1) WriteNext();
  }

  void CloseWith(std::uint16_t code, const std::string& reason) {
    if (closing_) return;
    // Set before Gone, because for a host Gone closes the room and flushes it, which can call Send
    // on this same socket. Send then returns at once instead of queueing behind the close.
    closing_ = true;
    queue_.clear();
    Gone();  // no more reads: the room learns now that this socket has gone
    ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                    [self = shared_from_this()](beast::error_code) {});
  }

  // `t` is this server's own clock. The pong brings it back, so the round trip needs no agreement
  // between the phone's clock and ours.
  void Ping(Millis now) { Send({{"v", kProtocolVersion}, {"type", "ping"}, {"t", now}}); }

  std::string room;  // the room this socket hosts or plays in; empty before it joins
  int player = 0;    // the player it speaks for; 0 for a host
  bool host = false;

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      // A lost connection, a timeout and a message over kMaxMessageBytes all end up here, and the
      // room is told the socket has left.
      if (ec) return self->Gone();
      const std::string text = beast::buffers_to_string(self->buffer_.data());
      // async_read appends to the buffer, so the text is taken out before the next read or the
      // next message would come glued to this one.
      self->buffer_.consume(self->buffer_.size());
      self->OnMessage(text);
      // Reading again only after the message is handled keeps one client's messages in order. A
      // message that led to CloseWith ends the chain.
      if (!self->closing_) self->Read();
    });
  }

  void WriteNext() {
    ws_.text(true);
    ws_.async_write(net::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      // CloseWith may have emptied the queue while this write was on its way, so there may be
      // nothing to pop.
      if (!self->queue_.empty()) self->queue_.pop_front();
      if (!self->queue_.empty()) self->WriteNext();
    });
  }

  void Error(const std::string& code, json extra = json::object()) {
    extra["v"] = kProtocolVersion;
    extra["type"] = "error";
    extra["code"] = code;
    Send(extra);
  }

  void OnMessage(const std::string& text);
  void OnHostMessage(const std::string& type, const json& message, Millis now);
  void OnJoin(const json& message, Millis now);
  void Gone();
  // Looked up by code each time and never kept across messages, since Tick erases finished rooms.
  // Null when the room has ended or this socket is in none.
  RoomEntry* Entry() {
    auto it = server_.rooms.find(room);
    return it == server_.rooms.end() ? nullptr : &it->second;
  }

  PartyServer::State& server_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  ConnectionSlot slot_;
  std::string address_;
  bool closing_ = false;
  bool gone_ = false;  // the room has been told this socket left
};

// Reads one message field of a given kind, or nothing.
template <class T>
std::optional<T> Field(const json& message, const char* name) {
  // A missing field and one of the wrong kind look the same to the caller. An integer must be
  // written as one: 3 is taken, 3.0 and "3" are not.
  const auto it = message.find(name);
  if (it == message.end()) return std::nullopt;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    if (!it->is_number_integer()) return std::nullopt;
  }
  return it->get<T>();
}

void Session::OnMessage(const std::string& text) {
  // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing
  // through the read handler.
  const json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return CloseWith(kMalformed, "a message is one JSON object");
  const auto version = Field<int>(message, "v");
  if (!version) return CloseWith(kMalformed, "a message carries its protocol version as \"v\"");
  if (*version != kProtocolVersion) return CloseWith(kVersion, "this server speaks version 1");
  const auto type = Field<std::string>(message, "type");
  if (!type) return CloseWith(kMalformed, "a message carries its \"type\"");
  const Millis now = Now();

  if (*type == "pong") {
    const auto sent = Field<Millis>(message, "t");
    RoomEntry* entry = Entry();
    // A ping sent at 5000 and answered at 5080 measures 80 ms. A `t` later than now is ignored, as
    // it would make the round trip negative.
    if (sent && entry && player && *sent <= now) entry->room.MeasuredRoundTrip(player, now - *sent);
    return;
  }
  if (*type == "categories") {
    json names = json::array();
    for (const auto& c : server_.options.categories) names.push_back(c.name);
    return Send({{"v", kProtocolVersion}, {"type", "categories"}, {"categories", names}});
  }
  if (*type == "join" || *type == "rejoin") return OnJoin(message, now);
  if (*type == "answer") {
    RoomEntry* entry = Entry();
    // A host's socket has player 0, so it cannot answer even though it is in a room.
    if (!entry || !player) return Error("not-in-room");
    const auto question = Field<int>(message, "question");
    const auto choice = Field<int>(message, "choice");
    if (!question || !choice) return CloseWith(kMalformed, "an answer names its \"question\" and \"choice\"");
    const std::string why = entry->room.Answer(player, *question, *choice, now);
    // The question number goes back with the refusal, so the phone can tell which answer it is
    // about.
    if (!why.empty()) Error(why, {{"question", *question}});
    return server_.Flush(*entry);
  }
  if (*type == "host" || *type == "rehost" || *type == "start" || *type == "skip" || *type == "pause" ||
      *type == "resume" || *type == "remove" || *type == "end") {
    // Checked for each host message, not just when a room is opened, so controls are held to the
    // same rule as hosting.
    if (!MayHost(address_, server_.options.hostsFromNetwork))
      return CloseWith(kNotAllowed, "rooms are hosted from this machine only");
    return OnHostMessage(*type, message, now);
  }
  CloseWith(kUnknownType, "unknown message type");
}

void Session::OnJoin(const json& message, Millis now) {
  if (!room.empty()) return Error("already-in-room");
  // Asked before the code is looked up, so each attempt that gets past the check above costs a
  // token, successful or not.
  if (const Millis wait = server_.JoinWait(address_, now); wait > 0) return Error("slow-down", {{"retryMs", wait}});
  const auto code = NormalizeRoomCode(Field<std::string>(message, "room").value_or(""));
  auto it = server_.rooms.find(code);
  // Text that cannot be a code normalizes to an empty string and gets the same reply as a
  // well-formed code with no room behind it.
  if (code.empty() || it == server_.rooms.end()) {
    server_.JoinFailed(address_, now);
    return Error("no-such-room");
  }
  RoomEntry& entry = it->second;
  Room::JoinResult joined;
  if (Field<std::string>(message, "type") == "rejoin") {
    const auto token = Field<std::string>(message, "token");
    if (!token) return CloseWith(kMalformed, "a rejoin carries its \"token\"");
    joined = entry.room.Rejoin(*token, now);
    // A wrong token counts as a failed attempt and lengthens the wait. A new join that the room
    // refuses, below, does not.
    if (!joined.error.empty()) server_.JoinFailed(address_, now);
  } else {
    const auto name = Field<std::string>(message, "name");
    if (!name) return CloseWith(kMalformed, "a join carries a \"name\"");
    joined = entry.room.Join(*name, NewToken(), now);
  }
  if (!joined.error.empty()) {
    Error(joined.error);
    return server_.Flush(entry);
  }
  // A second socket for the same player takes over; the first is told and let go.
  if (auto old = entry.players[joined.player].lock(); old && old.get() != this) {
    // The old socket's room is cleared first. CloseWith calls Gone, which then finds no entry;
    // otherwise it would report as disconnected the player who has just come back.
    old->room.clear();
    old->CloseWith(websocket::close_code::policy_error, "this player joined from another connection");
  }
  room = code;
  player = joined.player;
  // Must be in place before Flush, which looks players up in this map: whatever the room queued
  // for this player would otherwise find no socket and be dropped.
  entry.players[joined.player] = weak_from_this();
  server_.Flush(entry);
  server_.Recount();
}

void Session::OnHostMessage(const std::string& type, const json& message, Millis now) {
  if (type == "host" || type == "rehost") {
    if (!room.empty()) return Error("already-in-room");
    if (type == "rehost") {
      auto it = server_.rooms.find(NormalizeRoomCode(Field<std::string>(message, "room").value_or("")));
      // A missing token is an empty optional, which never equals the room's string, so it is
      // refused like a wrong one.
      if (it == server_.rooms.end() || Field<std::string>(message, "token") != it->second.hostToken)
        return Error("no-such-room");
      room = it->first;
      host = true;
      it->second.host = weak_from_this();
      return Send({{"v", kProtocolVersion}, {"type", "room"}, {"room", room}, {"token", it->second.hostToken}});
    }
    // Rooms at their podium still count here until Tick lets them go.
    if (server_.rooms.size() >= server_.options.maxRooms) return Error("too-many-rooms");
    // A missing or wrong-kind setting falls back to its default, while a number outside 1 to 50
    // questions or 5 to 120 seconds is refused.
    const int count = Field<int>(message, "questions").value_or(10);
    const int seconds = Field<int>(message, "seconds").value_or(server_.options.room.questionSeconds);
    if (count < 1 || count > 50 || seconds < 5 || seconds > 120) return Error("bad-settings");
    std::vector<PartyCategory> chosen;
    if (const auto names = message.find("categories"); names != message.end() && names->is_array()) {
      for (const auto& n : *names) {
        if (!n.is_string()) return CloseWith(kMalformed, "categories are names");
        for (const auto& c : server_.options.categories) {
          if (c.name == n.get<std::string>()) chosen.push_back(c);
        }
      }
      // Unknown names are passed over as long as one matches. If none does the request is refused,
      // while an empty list is let through and means every category.
      if (!names->empty() && chosen.empty()) return Error("no-such-category");
    }
    // Today's mix: every category, dealt by the daily game's seed of today, so every party
    // that plays it today plays the same questions.
    const auto daily = message.find("daily");
    if (daily != message.end() && !daily->is_boolean()) return CloseWith(kMalformed, "\"daily\" is true or false");
    const bool todaysMix = daily != message.end() && daily->get<bool>();
    // Today's mix overrides the chosen names: a narrower set would deal different questions from
    // the same seed.
    if (chosen.empty() || todaysMix) chosen = server_.options.categories;
    const std::uint64_t seed = todaysMix ? DailySeed(CalendarDate::Today()) : server_.codes();
    auto questions = DealParty(chosen, static_cast<std::size_t>(count), seed, server_.options.read, server_.log);
    if (questions.empty()) return Error("no-questions");
    RoomSettings settings = server_.options.room;
    settings.questionSeconds = seconds;
    const std::string code = server_.NewRoomCode();
    // NewRoomCode returned a code not in the map and nothing has been added since, so this
    // insertion cannot meet an existing room.
    auto [it, added] = server_.rooms.emplace(code, RoomEntry(Room(code, std::move(questions), settings)));
    it->second.hostToken = NewToken();
    it->second.host = weak_from_this();
    room = code;
    host = true;
    server_.Recount();
    server_.log.Info("Party room " + code + " opened with " + std::to_string(count) + " questions.");
    return Send({{"v", kProtocolVersion},
                 {"type", "room"},
                 {"room", code},
                 {"token", it->second.hostToken},
                 {"questions", count},
                 {"seconds", seconds},
                 {"join", server_.JoinAddress(code)},
                 {"qr", "/qr.svg?room=" + code}});
  }
  RoomEntry* entry = Entry();
  // Being in the room is not enough: a player's socket has an entry too, but `host` is set only by
  // opening or taking up a room with its token.
  if (!entry || !host) return Error("not-hosting");
  std::string why;
  if (type == "start") why = entry->room.Start(now);
  if (type == "skip") why = entry->room.Skip(now);
  if (type == "pause") why = entry->room.Pause(now);
  if (type == "resume") why = entry->room.Resume(now);
  if (type == "remove") {
    const auto who = Field<int>(message, "player");
    if (!who) return CloseWith(kMalformed, "remove names a \"player\"");
    why = entry->room.Remove(*who, now);
    if (why.empty()) {
      if (auto gone = entry->players[*who].lock()) gone->room.clear();
      entry->players.erase(*who);
    }
  }
  if (type == "end") entry->room.Close("host-ended");
  if (!why.empty()) Error(why);
  server_.Flush(*entry);
  server_.Recount();
}

void Session::Gone() {
  // May be reached twice for one socket, from CloseWith and then from the read that fails
  // afterwards; gone_ lets only the first tell the room. With no entry there is nobody to tell.
  RoomEntry* entry = Entry();
  if (!entry || gone_) return;
  gone_ = true;
  if (host) {
    // The host's screen is the room: when it goes, the room ends for everyone.
    entry->room.Close("host-left");
    server_.Flush(*entry);
    return;
  }
  // Only the socket currently registered for the player may report it gone, so one that was
  // replaced cannot take its successor's place away.
  if (player && entry->players[player].lock().get() == this) {
    entry->room.Disconnected(player, Now());
    server_.Flush(*entry);
  }
}

// One TCP connection's HTTP request: a page, or the upgrade to a room's WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(PartyServer::State& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket)), slot_(server.connections) {}

  void Start() {
    beast::error_code ec;
    const auto remote = stream_.socket().remote_endpoint(ec);
    // The peer may have left already. Returning starts no operation, so the object ends here and
    // its slot is freed.
    if (ec) return;
    address_ = remote.address().to_string();
    // Messages are small and each one matters now: no waiting to fill a packet.
    stream_.socket().set_option(tcp::no_delay(true), ec);
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxMessageBytes);
    // Set once for the whole read, so sending a header a few bytes at a time does not extend it.
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code e, std::size_t) {
      if (e) return;
      self->OnRequest();
    });
  }

 private:
  void OnRequest() {
    auto request = parser_->release();
    if (websocket::is_upgrade(request)) {
      // The target has to be exactly "/party"; even a query string after it gives 404.
      if (request.target() != "/party") return Reply(http::status::not_found, "text/plain", "not found\n", request);
      // Has to come before the stream is moved on: the request deadline would otherwise cut off a
      // healthy WebSocket ten seconds after it connected.
      stream_.expires_never();
      // Stream and slot both move into the Session, and this HttpSession ends when its handler
      // returns.
      auto session = std::make_shared<Session>(server_, websocket::stream<beast::tcp_stream>(std::move(stream_)),
                                               std::move(slot_), address_);
      server_.sockets.push_back(session);
      session->Accept(request);
      return;
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
      return Reply(http::status::method_not_allowed, "text/plain", "only GET\n", request);
    }
    std::string target(request.target());
    // Pages are found by path alone, so "/join?room=ACDEFG" serves "/join" and the code is left to
    // the page.
    if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);
    if (target == "/qr.svg") {
      // Only the join address of a room that exists: the picture never carries what a
      // client typed.
      const std::string full(request.target());
      const auto at = full.find("?room=");
      // Everything after "?room=" has to be the code. In "/qr.svg?room=ACDEFG&x=1" the '&' is
      // outside the alphabet, so the code comes out empty and the reply is 404.
      const std::string code = at == std::string::npos ? "" : NormalizeRoomCode(full.substr(at + 6));
      if (code.empty() || !server_.rooms.count(code))
        return Reply(http::status::not_found, "text/plain", "not found\n", request);
      const auto modules = EncodeQr(server_.JoinAddress(code));
      if (!modules) return Reply(http::status::internal_server_error, "text/plain", "no code\n", request);
      return Reply(http::status::ok, "image/svg+xml", QrSvg(*modules), request);
    }
    if (target == "/") {
      http::response<http::string_body> moved{http::status::found, request.version()};
      moved.set(http::field::location, "/join");
      moved.keep_alive(false);
      moved.prepare_payload();
      return Write(std::move(moved));
    }
    const auto page = PageList().find(target);
    // A listed page whose file was not found at start has no bytes, so it gives 404 like an
    // unlisted path. Only "/join" is required by Listen.
    const auto bytes = page == PageList().end() ? server_.pages.end() : server_.pages.find(page->first);
    if (bytes == server_.pages.end()) return Reply(http::status::not_found, "text/plain", "not found\n", request);
    Reply(http::status::ok, page->second.type, bytes->second, request);
  }

  template <class Request>
  void Reply(http::status status, const std::string& type, const std::string& body, const Request& request) {
    http::response<http::string_body> response{status, request.version()};
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-cache");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Content-Security-Policy", "default-src 'self'; connect-src 'self'; img-src 'self' data:");
    // One request per connection: no second read is ever started, so the reply has to tell the
    // browser that the connection ends.
    response.keep_alive(false);
    if (request.method() != http::verb::head) response.body() = body;
    response.prepare_payload();
    Write(std::move(response));
  }

  void Write(http::response<http::string_body>&& response) {
    // async_write only refers to the message, so the handler holds a share of it until the last
    // byte is written.
    auto owned = std::make_shared<http::response<http::string_body>>(std::move(response));
    http::async_write(stream_, *owned, [self = shared_from_this(), owned](beast::error_code, std::size_t) {
      beast::error_code ec;
      self->stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    });
  }

  PartyServer::State& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  ConnectionSlot slot_;
  std::string address_;
};

}  // namespace

void PartyServer::State::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    // Closing the acceptor in Stop aborts this wait and ends the chain. Any other error costs one
    // connection, and accepting goes on.
    if (ec == net::error::operation_aborted) return;
    if (!ec) {
      // Counted before the new session takes its slot. All accepts run on the one loop, so the
      // count cannot rise between this test and the construction below.
      if (connections.load() >= options.maxConnections) {
        beast::error_code ignored;
        socket.close(ignored);  // at the cap: refused at once, before anything is read
      } else {
        std::make_shared<HttpSession>(*this, std::move(socket))->Start();
      }
    }
    Accept();
  });
}

void PartyServer::State::Tick() {
  const Millis now = Now();
  for (auto it = rooms.begin(); it != rooms.end();) {
    RoomEntry& entry = it->second;
    entry.room.Tick(now);
    // Flushed before the test for a finished room, so a room that has just closed sends its last
    // messages before it is erased.
    Flush(entry);
    // Set once, on the first tick that sees the podium; the room then stays for 600,000 ms, ten
    // minutes, unless it is closed sooner.
    if (entry.room.CurrentPhase() == Phase::Podium && !entry.endedAt) entry.endedAt = now;
    const bool finished =
        entry.room.CurrentPhase() == Phase::Closed || (entry.endedAt && now - entry.endedAt > 10 * 60 * 1000);
    if (finished) {
      log.Info("Party room " + it->first + " ended.");
      // erase returns the next element, since `it` and `entry` are no longer valid. Sockets still
      // naming this room get null from Entry afterwards.
      it = rooms.erase(it);
    } else {
      ++it;
    }
  }
  if (now - lastPing >= options.pingEvery.count()) {
    lastPing = now;
    // The list holds each upgraded socket weakly and is trimmed only here, so ended ones may
    // linger until the next ping round.
    std::erase_if(sockets, [](const std::weak_ptr<Session>& s) { return s.expired(); });
    for (const auto& s : sockets) {
      // Hosts and sockets that have not joined are left out: a round trip only matters for timing
      // a player's answers.
      if (auto live = s.lock(); live && live->player) live->Ping(now);
    }
  }
  // Budgets of addresses that have been quiet a minute are forgotten, so the table stays small.
  std::erase_if(budgets,
                [&](const auto& b) { return now - b.second.refilled > 60'000 && now > b.second.blockedUntil; });
  Recount();
  // Counted from the end of this pass, so a slow one delays the next instead of piling up. A
  // deadline is noticed at best within 20 ms.
  ticker.expires_after(std::chrono::milliseconds(20));
  ticker.async_wait([this](beast::error_code ec) {
    if (!ec) Tick();
  });
}

void PartyServer::State::Flush(RoomEntry& entry) {
  // The outbox is emptied as it is taken. A message for a socket that has ended is dropped, not
  // kept for its return.
  for (auto& out : entry.room.TakeOutbox()) {
    switch (out.to) {
      case Outgoing::To::Host:
        if (auto host = entry.host.lock()) host->Send(out.message);
        break;
      case Outgoing::To::Player:
        if (auto it = entry.players.find(out.player); it != entry.players.end()) {
          if (auto phone = it->second.lock()) phone->Send(out.message);
        }
        break;
      case Outgoing::To::AllPlayers: {
        // Written out once and shared by all the queues, instead of once per phone.
        const auto text = std::make_shared<const std::string>(out.message.dump());
        for (auto& [id, weak] : entry.players) {
          if (auto phone = weak.lock()) phone->Send(text);
        }
        break;
      }
    }
    if (out.message.value("type", "") == "closed" && out.to != Outgoing::To::Host) {
      const bool everyone = out.to == Outgoing::To::AllPlayers;
      for (auto& [id, weak] : entry.players) {
        if (!everyone && id != out.player) continue;
        // Only after the message was queued. The phone is then in no room, so its later disconnect
        // is not reported to this one and it may join another on the same socket.
        if (auto phone = weak.lock()) phone->room.clear();
      }
    }
  }
}

// Counted afresh from the rooms each time, so the totals cannot drift however a player or room
// went away.
void PartyServer::State::Recount() {
  std::size_t players = 0;
  for (const auto& [code, entry] : rooms) players += entry.room.PlayerCount();
  roomCount = rooms.size();
  playerCount = players;
}

std::string PartyServer::State::NewRoomCode() {
  for (;;) {
    std::string code = MakeRoomCode([&](int n) { return static_cast<int>(codes() % static_cast<std::uint64_t>(n)); });
    // Draws again on a clash; a room takes over whatever code this returns as its key.
    if (!rooms.count(code)) return code;
  }
}

Millis PartyServer::State::JoinWait(const std::string& address, Millis now) {
  JoinBudget& budget = budgets[address];
  // During a block nothing is spent or refilled; the time is credited later, because `refilled`
  // stays where it was.
  if (now < budget.blockedUntil) return budget.blockedUntil - now;
  if (budget.refilled == 0) {
    budget.tokens = options.joinBurst;
  } else {
    // Time turns into tokens, up to the burst. If a token takes 1000 ms, 250 ms add 0.25.
    budget.tokens =
        std::min<double>(options.joinBurst, budget.tokens + static_cast<double>(now - budget.refilled) /
                                                                static_cast<double>(options.joinRefill.count()));
  }
  budget.refilled = now;
  // The fraction is kept and `refilled` has moved on, so asking too early loses nothing. With 0.25
  // tokens and 1000 ms each, the wait is 750 + 1 = 751 ms; the extra one makes up for rounding
  // down.
  if (budget.tokens < 1)
    return static_cast<Millis>((1 - budget.tokens) * static_cast<double>(options.joinRefill.count())) + 1;
  budget.tokens -= 1;
  return 0;
}

void PartyServer::State::JoinFailed(const std::string& address, Millis now) {
  JoinBudget& budget = budgets[address];
  budget.failures = std::min(budget.failures + 1, 16);
  // The wait doubles with each failure: 250 ms after the first, 500 after the second, 16,000 after
  // the seventh. The eighth would give 32,000 and is held at 30,000, as are all later ones.
  const Millis wait = std::min<Millis>(30'000, 125LL << std::min(budget.failures, 8));
  budget.blockedUntil = now + wait;
}

bool MayHost(const std::string& address, bool hostsFromNetwork) {
  beast::error_code ec;
  auto parsed = net::ip::make_address(address, ec);
  // An address that cannot be read is refused even when the network may host.
  if (ec) return false;
  if (hostsFromNetwork) return true;
  if (parsed.is_v6() && parsed.to_v6().is_v4_mapped()) {
    parsed = net::ip::make_address_v4(net::ip::v4_mapped, parsed.to_v6());
  }
  return parsed.is_loopback();
}

PartyServer::PartyServer(ServerOptions options, Log& log) : state_(std::make_unique<State>(std::move(options), log)) {}

// Defined here because State is complete only in this file, and unique_ptr needs the full type to
// destroy it.
PartyServer::~PartyServer() = default;

Result<unsigned short> PartyServer::Listen() {
  State& s = *state_;
  for (const auto& [path, page] : PageList()) {
    if (auto bytes = ReadFile(s.options.pagesDir + "/" + page.file)) s.pages[path] = std::move(*bytes);
  }
  // The other pages may be missing and just give 404, but without the join page no phone could get
  // in.
  if (!s.pages.count("/join")) return Error{"The party's pages are not in " + s.options.pagesDir + "."};
  // A category whose questions all show a picture (the flags) has nothing for a phone.
  std::erase_if(s.options.categories,
                [&](const PartyCategory& c) { return DealParty({c}, 1, 0, s.options.read, s.log).empty(); });
  beast::error_code ec;
  const auto address = net::ip::make_address(s.options.bind, ec);
  if (ec) return Error{"\"" + s.options.bind + "\" is not an address to serve on."};
  const tcp::endpoint endpoint(address, s.options.port);
  s.acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the one before it worked, so `ec` still holds the first failure when
  // the message is built. Reusing the address lets a restarted server bind while old connections
  // are still timing out.
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec)
    return Error{"The party server cannot listen on " + s.options.bind + ":" + std::to_string(s.options.port) + ": " +
                 ec.message()};
  // Read back from the socket because port 0 asks the system to choose one.
  const unsigned short port = s.acceptor.local_endpoint().port();
  if (s.options.advertise.empty()) {
    const bool everywhere = address.is_unspecified();
    std::string host = everywhere ? FirstNetworkAddress() : s.options.bind;
    // An IPv6 address needs brackets in a URL to keep its colons apart from the port's: "::1"
    // becomes "[::1]:8643".
    if (!everywhere && address.is_v6()) host = "[" + host + "]";
    s.options.advertise = host + ":" + std::to_string(port);
  }
  return port;
}

std::string PartyServer::JoinAddressBase() const { return "http://" + state_->options.advertise + "/join"; }

// Blocks until Stop ends the loop. Accept and Tick each re-arm themselves, so the loop does not
// run out of work on its own.
void PartyServer::Run() {
  State& s = *state_;
  s.Accept();
  s.Tick();
  s.io.run();
}

void PartyServer::Stop() {
  // May be called from another thread, as BeastPartyHost does, so the work is posted to the loop
  // that owns the rooms. Posted before Run, it waits in the queue and takes effect once the loop
  // starts.
  net::post(state_->io, [s = state_.get()] {
    beast::error_code ec;
    s->acceptor.close(ec);
    // Ends the chain of ticks, and the same timer is then free to serve as the final deadline
    // below.
    s->ticker.cancel();
    if (s->signals) s->signals->cancel();
    for (auto& [code, entry] : s->rooms) {
      // Rooms are closed before the sockets, so the reason recorded is the server stopping and not
      // a host that left.
      entry.room.Close("server-stopping");
      s->Flush(entry);
    }
    for (const auto& weak : s->sockets) {
      if (auto live = weak.lock()) live->CloseWith(websocket::close_code::going_away, "the server is stopping");
    }
    // A moment for the goodbyes to leave, then the loop ends whatever is still open.
    s->ticker.expires_after(std::chrono::milliseconds(200));
    // Stops the loop whatever the error code, so Run returns even if a client never finishes its
    // closing handshake.
    s->ticker.async_wait([s](beast::error_code) { s->io.stop(); });
  });
}

void PartyServer::StopOnSignals() {
  state_->signals.emplace(state_->io, SIGINT, SIGTERM);
  // When Stop was called some other way it cancels this wait, and the error keeps the handler from
  // calling it a second time.
  state_->signals->async_wait([this](beast::error_code ec, int) {
    if (!ec) Stop();
  });
}

PartyServer::Counts PartyServer::Snapshot() const {
  // Three separate reads, so the numbers may be from slightly different moments. Rooms and players
  // are as of the last Recount, while connections follow each slot directly.
  return {state_->connections.load(), state_->roomCount.load(), state_->playerCount.load()};
}

}  // namespace trivium::party
