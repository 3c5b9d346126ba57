// trivium-party: the party game's server with no display, for a classroom machine or a
// room with a projector. It serves the join page to phones and the host page to the
// projector's browser, and runs every room.
#include "app/options.h"
#include "platform/beast/party_program.h"

int main(int argc, char** argv) { return trivium::RunPartyServerProgram(argc, argv, trivium::AssetsDir()); }
