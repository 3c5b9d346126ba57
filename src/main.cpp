// The game's entry point; the application itself lives in src/app/. `trivium --party-server`
// runs the party server instead, as trivium-party does.
#include <string_view>

#include "app/app.h"
#include "app/options.h"
#include "platform/beast/party_program.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--party-server") {
    return trivium::RunPartyServerProgram(argc - 1, argv + 1, trivium::AssetsDir());
  }
  return trivium::RunApp(argc, argv);
}
