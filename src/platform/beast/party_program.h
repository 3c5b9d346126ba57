#pragma once
// The party server's command line and run: options, the game's data, the rooms until a
// signal ends them. Shared by trivium-party and `trivium --party-server`.
#include <filesystem>

#include "platform/beast/party_server.h"

namespace trivium {

// A party server's options that come from the game's data in `assets`: its pages, and
// its banks read from there as a party needs them.
party::ServerOptions PartyOptionsFromAssets(const std::filesystem::path& assets);

// argv[0] is the program's name; `assets` is where the game's data was found (empty when
// nowhere). Returns the exit status.
int RunPartyServerProgram(int argc, char** argv, std::filesystem::path assets);

}  // namespace trivium
