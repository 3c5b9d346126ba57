#pragma once
// A party hosted from the game itself: the party server runs inside the game while the
// player's browser shows the host's screen. Only the desktop game has one; elsewhere the
// home page offers no party.
#include <string>

#include "core/result.h"

namespace trivium::party {

enum class PartyReach {
  ThisMachine,  // phones on this machine only (the server binds 127.0.0.1)
  Network,      // phones on the local network too: the host said yes
};

class PartyHost {
 public:
  virtual ~PartyHost() = default;
  // Starts the server (or keeps the running one when it already has this reach); the
  // address of the host's screen, or why it could not start.
  virtual Result<std::string> Open(PartyReach reach) = 0;
  // Ends every room and the server.
  virtual void Close() = 0;
  virtual bool Running() const = 0;
  // Where phones join ("http://192.168.1.20:8643/join"); empty while not running.
  virtual std::string JoinAddress() const = 0;
};

}  // namespace trivium::party
