#include "platform/beast/beast_party_host.h"

#include "core/log.h"

namespace trivium::party {

BeastPartyHost::BeastPartyHost(ServerOptions base, JobSystem& jobs, Log& log)
    : base_(std::move(base)), jobs_(jobs), log_(log) {}

BeastPartyHost::~BeastPartyHost() { Close(); }

Result<std::string> BeastPartyHost::Open(PartyReach reach) {
  if (server_ && reach == reach_) return "http://127.0.0.1:" + std::to_string(port_) + "/host";
  Close();
  // The server runs for as long as the party lasts; a build with no threads has no room
  // for it beside the game.
  if (!jobs_.Threaded()) return Error{"This build of the game cannot host a party."};
  if (base_.categories.empty() && base_.read) {
    if (const auto scene = base_.read("scenes/category-list.json")) base_.categories = CategoriesOfScene(*scene);
  }
  if (base_.categories.empty()) return Error{"no categories to play were found in the game's data."};
  ServerOptions options = base_;
  // 127.0.0.1 until the host agrees to the network; then every address of this machine.
  options.bind = reach == PartyReach::Network ? "0.0.0.0" : "127.0.0.1";
  options.port = 8643;
  auto server = std::make_unique<PartyServer>(options, log_);
  auto port = server->Listen();
  if (!port) {
    // The usual port is taken (another party, another program): any free one will do.
    options.port = 0;
    server = std::make_unique<PartyServer>(options, log_);
    port = server->Listen();
  }
  if (!port) return Error{port.ErrorText()};
  port_ = *port;
  reach_ = reach;
  joinAddress_ = server->JoinAddressBase();
  server_ = std::move(server);
  // Owns nothing: runs the server that this host keeps until Close has waited for it.
  PartyServer* running = server_.get();
  job_ = jobs_.Start("party-server", [running] { running->Run(); });
  log_.Info("A party is open at " + joinAddress_ + ".");
  return "http://127.0.0.1:" + std::to_string(port_) + "/host";
}

void BeastPartyHost::Close() {
  if (!server_) return;
  server_->Stop();
  job_.Wait();
  job_ = Job();
  server_.reset();
  joinAddress_.clear();
}

}  // namespace trivium::party
