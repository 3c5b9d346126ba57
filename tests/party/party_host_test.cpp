// The game's own party server: started on a job of the game's pool, this machine only
// until the host lets the network in, and gone when the party ends.
#include "platform/beast/beast_party_host.h"

#include <gtest/gtest.h>

#include "party_assets.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <fstream>
#include <sstream>

#include "core/jobs.h"
#include "core/log.h"

namespace trivium::party {
namespace {

namespace beast = boost::beast;
using tcp = boost::asio::ip::tcp;

// The status of GET target at 127.0.0.1:port, or 0 when nothing answers.
int Get(unsigned short port, const std::string& target) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.socket().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return 0;
  beast::http::request<beast::http::empty_body> request{beast::http::verb::get, target, 11};
  request.set(beast::http::field::host, "127.0.0.1");
  beast::http::write(stream, request, ec);
  beast::flat_buffer buffer;
  beast::http::response<beast::http::string_body> response;
  beast::http::read(stream, buffer, response, ec);
  return ec ? 0 : response.result_int();
}

unsigned short PortOf(const std::string& address) {
  const auto colon = address.rfind(':');
  return static_cast<unsigned short>(std::stoi(address.substr(colon + 1)));
}

TEST(PartyHostInTheGame, OpensOnThisMachineServesTheHostsScreenAndEndsWithTheParty) {
  CaptureLog log;
  JobSystem jobs(2);
  BeastPartyHost host(ShippedOptions(), jobs, log);
  EXPECT_FALSE(host.Running());
  auto opened = host.Open(PartyReach::ThisMachine);
  ASSERT_TRUE(opened) << opened.ErrorText();
  EXPECT_EQ(opened.Value().rfind("http://127.0.0.1:", 0), 0u) << opened.Value();
  EXPECT_EQ(host.JoinAddress().rfind("http://127.0.0.1:", 0), 0u) << "a party this machine only is joined here only";
  const unsigned short port = PortOf(opened.Value().substr(0, opened.Value().rfind('/')));
  EXPECT_EQ(Get(port, "/host"), 200);
  EXPECT_EQ(Get(port, "/join"), 200);
  // Asking again keeps the running party.
  auto again = host.Open(PartyReach::ThisMachine);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Value(), opened.Value());
  host.Close();
  EXPECT_FALSE(host.Running());
  EXPECT_EQ(host.JoinAddress(), "");
  EXPECT_EQ(Get(port, "/host"), 0) << "the server stops with the party";
}

TEST(PartyHostInTheGame, ABuildWithoutThreadsSaysItCannotHost) {
  CaptureLog log;
  JobSystem inline0(0);
  BeastPartyHost host(ShippedOptions(), inline0, log);
  const auto opened = host.Open(PartyReach::ThisMachine);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.ErrorText().find("cannot host"), std::string::npos);
}

}  // namespace
}  // namespace trivium::party
