// party_load: plays simulated phones against a party server over loopback, to find what
// one server process holds. Every phone is a real WebSocket client on one event loop,
// each from its own loopback address (127.0.x.y), as phones on a network would be.
//
//   party_load --port P [--rooms R] [--players N] [--questions Q] [--seconds S]
//              [--server-pid PID] [--wait-for K] [--seed N] [--time-limit SECONDS]
//              [--join CODE] [--start-delay MS] [--reveal-pause MS]
//
// Each room is opened by a simulated host; its phones join, the host starts, every phone
// answers each question after a random think time, the host skips each reveal at once,
// and the run ends at the podiums. --wait-for K waits for K more players (real browsers)
// to join the first room before starting, printing "room CODE" so they can. The report
// is one JSON object on stdout. --join CODE sends the phones into a room that someone
// else (a host page) opened and runs that room's game to its podium.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  unsigned short port = 0;
  int rooms = 1, players = 3, questions = 3, seconds = 10, waitFor = 0;
  long serverPid = 0;
  unsigned seed = 1;
  int timeLimit = 300;
  std::string join;     // a room someone else hosts
  int startDelay = 0;   // ms between the last join and the start
  int revealPause = 0;  // ms each reveal stays up before the host moves on
};

struct Stats {
  std::vector<double> resultLatencyMs;  // from the answer that closed a question to each phone's result
  long answersSent = 0, answersLocked = 0, answersRefused = 0, results = 0, podiums = 0, errors = 0;
  long wrongScores = 0;
};

class Client;

struct RoomRun {
  std::string code;
  std::shared_ptr<Client> host;
  std::vector<std::shared_ptr<Client>> phones;
  int joined = 0;
  int extra = 0;  // players from outside (browsers) seen in the lobby
  bool started = false;
  Clock::time_point lastAnswer{};
  int answersThisQuestion = 0;
};

struct Run {
  Options options;
  net::io_context io;
  Stats stats;
  std::mt19937 random;
  std::vector<RoomRun> rooms;
  int finished = 0;     // rooms whose host has shown the podium
  long podiumsDue = 0;  // phones in all
  void Check() {
    const bool hostsDone = !options.join.empty() || finished == static_cast<int>(rooms.size());
    if (hostsDone && stats.podiums == podiumsDue) io.stop();
  }
};

class Client : public std::enable_shared_from_this<Client> {
 public:
  Client(Run& run, int room, int index, bool host)
      : run_(run), ws_(run.io), think_(run.io), room_(room), index_(index), host_(host) {}

  void Connect() {
    // Phone i speaks from 127.0.(i / 250).(i % 250 + 1), so the server's per-address
    // limits see a room of phones, not one machine.
    const int n = room_ * 1000 + index_;
    const std::string local = "127." + std::to_string(1 + n / 62500) + "." + std::to_string((n / 250) % 250) + "." +
                              std::to_string(n % 250 + 1);
    auto& socket = beast::get_lowest_layer(ws_).socket();
    beast::error_code ec;
    socket.open(tcp::v4(), ec);
    if (!host_) socket.bind(tcp::endpoint(net::ip::make_address(local), 0), ec);
    beast::get_lowest_layer(ws_).async_connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), run_.options.port),
        [self = shared_from_this()](beast::error_code e) {
          if (e) return self->Fail("connect: " + e.message());
          beast::error_code ignored;
          beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
          self->ws_.async_handshake("127.0.0.1", "/party", [self](beast::error_code e2) {
            if (e2) return self->Fail("handshake: " + e2.message());
            self->Opened();
            self->Read();
          });
        });
  }

  void Send(json m) {
    m["v"] = 1;
    queue_.push_back(m.dump());
    if (queue_.size() == 1) WriteNext();
  }

 private:
  RoomRun& Room() { return run_.rooms[static_cast<std::size_t>(room_)]; }

  void Opened() {
    if (host_) {
      Send({{"type", "host"}, {"questions", run_.options.questions}, {"seconds", run_.options.seconds}});
    } else {
      Send({{"type", "join"}, {"room", Room().code}, {"name", "Phone " + std::to_string(index_)}});
    }
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      json m = json::parse(beast::buffers_to_string(self->buffer_.data()), nullptr, false);
      self->buffer_.consume(self->buffer_.size());
      if (!m.is_discarded()) self->On(m);
      self->Read();
    });
  }

  void WriteNext() {
    ws_.text(true);
    ws_.async_write(net::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      self->queue_.pop_front();
      if (!self->queue_.empty()) self->WriteNext();
    });
  }

  void Fail(const std::string& what) {
    ++run_.stats.errors;
    std::cerr << "party_load: " << what << "\n";
  }

  void On(const json& m) {
    const std::string type = m.value("type", "");
    if (type == "ping") return Send({{"type", "pong"}, {"t", m["t"]}});
    if (type == "error") {
      const std::string code = m.value("code", "");
      if (code == "not-open" || code == "too-late" || code == "already-answered") ++run_.stats.answersRefused;
      else Fail("error " + code);
      return;
    }
    if (host_) return OnHost(type, m);
    if (type == "joined") {
      if (++Room().joined == static_cast<int>(Room().phones.size())) MaybeStart();
    } else if (type == "question") {
      question_ = m.value("question", 0);
      choices_ = static_cast<int>(m["choices"].size());
      std::uniform_int_distribution<int> thinkMs(200, std::max(400, run_.options.seconds * 1000 / 3));
      think_.expires_after(std::chrono::milliseconds(thinkMs(run_.random)));
      think_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec) return;
        std::uniform_int_distribution<int> pick(0, self->choices_ - 1);
        self->Send({{"type", "answer"}, {"question", self->question_}, {"choice", pick(self->run_.random)}});
        ++self->run_.stats.answersSent;
        self->Room().lastAnswer = Clock::now();
      });
    } else if (type == "locked") {
      ++run_.stats.answersLocked;
    } else if (type == "result") {
      ++run_.stats.results;
      const bool right = m.contains("choice") && m["choice"] == m["correct"];
      const int points = m.value("points", 0);
      if (right ? (points < 0 || points > run_.options.seconds * 10 || points % 10) : points != 0)
        ++run_.stats.wrongScores;
      if (Room().lastAnswer != Clock::time_point{}) {
        run_.stats.resultLatencyMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - Room().lastAnswer).count());
      }
    } else if (type == "podium") {
      ++run_.stats.podiums;
      run_.Check();
    }
  }

  void OnHost(const std::string& type, const json& m) {
    RoomRun& room = Room();
    if (type == "room") {
      room.code = m.value("room", "");
      if (room_ == 0 && run_.options.waitFor > 0) std::cout << "room " << room.code << std::endl;
      for (auto& phone : room.phones) phone->Connect();
    } else if (type == "lobby") {
      room.extra = static_cast<int>(m["players"].size()) - static_cast<int>(room.phones.size());
      MaybeStart();
    } else if (type == "reveal") {
      think_.expires_after(std::chrono::milliseconds(run_.options.revealPause));
      think_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->Send({{"type", "skip"}});
      });
    } else if (type == "podium") {
      ++run_.finished;
      run_.Check();
    }
  }

  void MaybeStart() {
    RoomRun& room = Room();
    const int want = room_ == 0 ? run_.options.waitFor : 0;
    if (room.started || room.joined < static_cast<int>(room.phones.size()) || room.extra < want) return;
    room.started = true;
    think_.expires_after(std::chrono::milliseconds(run_.options.startDelay));
    think_.async_wait([host = room.host](beast::error_code ec) {
      if (!ec) host->Send({{"type", "start"}});
    });
  }

  Run& run_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  net::steady_timer think_;
  int room_, index_;
  bool host_;
  int question_ = 0, choices_ = 4;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(
      std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size() - 1) + 0.5))];
}

// CPU seconds and resident memory of a process, from /proc.
std::pair<double, long> CpuAndRss(long pid) {
  double cpu = 0;
  long rssKb = 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 1; stat >> field; ++i) {
    if (i == 14 || i == 15) cpu += std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) rssKb = std::stol(line.substr(6));
  }
  return {cpu, rssKb};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--join") {
      o.join = argv[i + 1];
      continue;
    }
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (key == "--port") o.port = static_cast<unsigned short>(value);
    else if (key == "--rooms") o.rooms = static_cast<int>(value);
    else if (key == "--players") o.players = static_cast<int>(value);
    else if (key == "--questions") o.questions = static_cast<int>(value);
    else if (key == "--seconds") o.seconds = static_cast<int>(value);
    else if (key == "--wait-for") o.waitFor = static_cast<int>(value);
    else if (key == "--server-pid") o.serverPid = value;
    else if (key == "--seed") o.seed = static_cast<unsigned>(value);
    else if (key == "--time-limit") o.timeLimit = static_cast<int>(value);
    else if (key == "--start-delay") o.startDelay = static_cast<int>(value);
    else if (key == "--reveal-pause") o.revealPause = static_cast<int>(value);
    else {
      std::cerr << "party_load: unknown option " << key << "\n";
      return 2;
    }
  }
  if (!o.join.empty()) o.rooms = 1;
  if (!o.port || o.rooms < 1 || o.players < 1 || o.rooms * o.players > 60000) {
    std::cerr << "party_load: give --port, and at most 60000 phones in all\n";
    return 2;
  }
  Run run;
  run.options = o;
  run.random.seed(o.seed);
  run.rooms.resize(static_cast<std::size_t>(o.rooms));
  run.podiumsDue = static_cast<long>(o.rooms) * o.players;
  for (int r = 0; r < o.rooms; ++r) {
    RoomRun& room = run.rooms[static_cast<std::size_t>(r)];
    room.host = std::make_shared<Client>(run, r, 0, true);
    for (int p = 1; p <= o.players; ++p) room.phones.push_back(std::make_shared<Client>(run, r, p, false));
  }
  const auto [cpu0, rss0] = o.serverPid ? CpuAndRss(o.serverPid) : std::pair<double, long>{0, 0};
  const auto start = Clock::now();
  if (!o.join.empty()) {
    run.rooms.front().code = o.join;
    for (auto& phone : run.rooms.front().phones) phone->Connect();
  } else {
    for (auto& room : run.rooms) room.host->Connect();
  }
  run.io.run_for(std::chrono::seconds(o.timeLimit));
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const auto [cpu1, rss1] = o.serverPid ? CpuAndRss(o.serverPid) : std::pair<double, long>{0, 0};

  const long phones = static_cast<long>(o.rooms) * o.players;
  const long lost = run.stats.answersSent - run.stats.answersLocked - run.stats.answersRefused;
  json report = {{"rooms", o.rooms},
                 {"players_per_room", o.players},
                 {"questions", o.questions},
                 {"finished_rooms", run.finished},
                 {"wall_s", wall},
                 {"answers_sent", run.stats.answersSent},
                 {"answers_locked", run.stats.answersLocked},
                 {"answers_refused", run.stats.answersRefused},
                 {"answers_lost", lost},
                 {"results", run.stats.results},
                 {"podiums", run.stats.podiums},
                 {"errors", run.stats.errors},
                 {"scores_off_the_rule", run.stats.wrongScores},
                 {"result_latency_ms_p50", Percentile(run.stats.resultLatencyMs, 0.5)},
                 {"result_latency_ms_p99", Percentile(run.stats.resultLatencyMs, 0.99)}};
  if (o.serverPid) {
    report["server_cpu_s"] = cpu1 - cpu0;
    report["server_cpu_ms_per_player"] = 1000.0 * (cpu1 - cpu0) / static_cast<double>(phones);
    report["server_rss_kib"] = rss1;
    report["server_rss_growth_kib_per_player"] = static_cast<double>(rss1 - rss0) / static_cast<double>(phones);
  }
  std::cout << report.dump() << std::endl;
  const bool ok = (run.finished == o.rooms || !o.join.empty()) && run.stats.podiums == phones && lost == 0 &&
                  run.stats.errors == 0 && run.stats.wrongScores == 0;
  return ok ? 0 : 1;
}
