#pragma once
// The desktop game's own party server: a PartyServer run on a job of the game's pool.
#include <memory>
#include <string>

#include "core/jobs.h"
#include "party/party_host.h"
#include "platform/beast/party_server.h"

namespace trivium {
class Log;
}

namespace trivium::party {

class BeastPartyHost final : public PartyHost {
 public:
  // `base` carries the pages, the categories and the bank reader; Open sets the address.
  BeastPartyHost(ServerOptions base, JobSystem& jobs, Log& log);
  ~BeastPartyHost() override;

  Result<std::string> Open(PartyReach reach) override;
  void Close() override;
  bool Running() const override { return server_ != nullptr; }
  std::string JoinAddress() const override { return joinAddress_; }

 private:
  ServerOptions base_;
  JobSystem& jobs_;
  Log& log_;
  PartyReach reach_ = PartyReach::ThisMachine;
  // Owned here; the job runs it until Close stops it, and Close waits for the job before
  // letting it go.
  std::unique_ptr<PartyServer> server_;
  Job job_;
  std::string joinAddress_;
  unsigned short port_ = 0;
};

}  // namespace trivium::party
