#pragma once
// The party game's server: plain HTTP for the join and host pages and a WebSocket for the
// rooms, on one port. It runs every room on one thread (the caller's, in Run), so rooms
// need no locks; Stop may be called from any thread. Boost.Beast stays in the .cpp.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result.h"
#include "party/party_deck.h"
#include "party/room.h"

namespace trivium {
class Log;
}

namespace trivium::party {

struct ServerOptions {
  std::string bind = "127.0.0.1";  // another address only where the host agreed to it
  unsigned short port = 0;         // 0: a free port, which Listen returns
  std::string pagesDir;            // the folder of join.html, host.html, party.js, party.css
  // The address phones are given ("192.168.1.20:8643"); by default the bound address, or
  // this machine's first network address when bound to all of them.
  std::string advertise;
  // Rooms may be made only from the machine itself unless this is set, so a stranger on
  // the network can join a room but never open one.
  bool hostsFromNetwork = false;
  std::size_t maxConnections = 4096;
  std::size_t maxRooms = 256;
  RoomSettings room;
  std::vector<PartyCategory> categories;
  ReadResource read;
  // Join attempts one address may make in a burst, and the refill of that budget. A wrong
  // code doubles the wait before the next attempt from that address (up to 30 s).
  int joinBurst = 8;
  std::chrono::milliseconds joinRefill{500};
  std::chrono::milliseconds pingEvery{2000};
};

// Whether a peer at `address` may open a room: this machine always, others only when the
// host said so. Anything that does not read as an address may not.
bool MayHost(const std::string& address, bool hostsFromNetwork);

class PartyServer {
 public:
  PartyServer(ServerOptions options, Log& log);
  ~PartyServer();
  PartyServer(const PartyServer&) = delete;
  PartyServer& operator=(const PartyServer&) = delete;

  // Binds and listens; the port it listens on.
  Result<unsigned short> Listen();
  // After Listen: where phones join, without a room ("http://192.168.1.20:8643/join").
  std::string JoinAddressBase() const;
  // Serves until Stop.
  void Run();
  // Ends Run soon; safe from any thread.
  void Stop();
  // Makes SIGINT and SIGTERM call Stop while Run serves.
  void StopOnSignals();

  // What the server holds now, for tests and the load tool's report.
  struct Counts {
    std::size_t connections = 0;
    std::size_t rooms = 0;
    std::size_t players = 0;
  };
  Counts Snapshot() const;

  // The server's insides, all in the .cpp.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium::party
