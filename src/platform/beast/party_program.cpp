// The party server as a program: trivium-party, and the game's own --party-server.
#include "platform/beast/party_program.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/log.h"
#include "platform/beast/party_server.h"
#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

// The defaults quoted here are plain text. 8643 has to match the port set in
// RunPartyServerProgram; the bind address and the two limits come from ServerOptions, so a change
// there has to be repeated here.
constexpr const char* kUsage =
    "usage: trivium-party [--bind ADDRESS] [--port N] [--hosts-from-network] [--assets DIR]\n"
    "  --bind ADDRESS        where phones may reach the server (default 127.0.0.1, this machine\n"
    "                        only; 0.0.0.0 lets anyone on your network join)\n"
    "  --port N              the port (default 8643)\n"
    "  --hosts-from-network  let browsers on other machines open rooms (by default only\n"
    "                        this machine may host; anyone who can reach it may join)\n"
    "  --assets DIR          the game's data folder (default: found beside the program)\n"
    "  --max-connections N   phones and screens at once (default 4096)\n"
    "  --max-rooms N         rooms at once (default 256)\n";

// A whole decimal number from lo to hi, or false after saying what the option takes.
bool Number(const std::string& option, const std::string& text, long lo, long hi, long& out) {
  // strtol leaves `end` at the first character it did not read, so "80x" is refused by *end. An
  // empty text would also leave *end at zero, hence its own test. A number too big for a long
  // comes back as the largest long, which is above hi. `out` is written even when the answer is
  // false.
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && !*end && out >= lo && out <= hi) return true;
  std::cerr << "trivium-party: " << option << " takes a number from " << lo << " to " << hi << "\n";
  return false;
}

}  // namespace

party::ServerOptions PartyOptionsFromAssets(const std::filesystem::path& assets) {
  party::ServerOptions options;
  options.pagesDir = (assets / "party").string();
  // The reader outlives this function, so it holds its own copy of the folder rather than a
  // reference to `assets`.
  options.read = [root = assets](const std::string& path) -> std::optional<std::string> {
    // 64u << 20 is 67,108,864 bytes, the size limit handed to ReadRegularFile for one resource.
    constexpr std::size_t kMaxResource = 64u << 20;
    auto bytes = ReadRegularFile(root / path, kMaxResource);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  return options;
}

// Exit status 2 means the command line was wrong, 1 that the data or the port could not be had,
// and 0 that --help was shown or the server ran and was stopped.
int RunPartyServerProgram(int argc, char** argv, std::filesystem::path assets) {
  party::ServerOptions options;
  options.port = 8643;
  long number = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i onto the option's value, so the loop's own ++i then lands on the next option. In
    // "--port 9000 --bind ::1", i goes from 1 to 2 here and the loop goes on at 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "trivium-party: " << arg << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--bind") options.bind = value();
    else if (arg == "--port") {
      // 0 is let through: the system then picks a free port, and the line printed below shows the
      // one it gave.
      if (!Number(arg, value(), 0, 65535, number)) return 2;
      options.port = static_cast<unsigned short>(number);
    } else if (arg == "--max-connections") {
      if (!Number(arg, value(), 1, 1'000'000, number)) return 2;
      options.maxConnections = static_cast<std::size_t>(number);
    } else if (arg == "--max-rooms") {
      if (!Number(arg, value(), 1, 100'000, number)) return 2;
      options.maxRooms = static_cast<std::size_t>(number);
    } else if (arg == "--hosts-from-network") options.hostsFromNetwork = true;
    else if (arg == "--assets") assets = value();
    else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "trivium-party: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  if (assets.empty()) {
    std::cerr << "trivium-party: cannot find the game's data; pass --assets DIR or set TRIVIUM_ASSETS\n";
    return 1;
  }
  const std::string root = assets.string();
  // The command line's settings, then what the game's data gives.
  party::ServerOptions fromAssets = PartyOptionsFromAssets(assets);
  // Only these two fields are taken over; assigning the whole struct would wipe the bind address,
  // port and limits just parsed.
  options.pagesDir = std::move(fromAssets.pagesDir);
  options.read = std::move(fromAssets.read);
  const auto scene = options.read("scenes/category-list.json");
  if (scene) options.categories = party::CategoriesOfScene(*scene);
  if (options.categories.empty()) {
    std::cerr << "trivium-party: no categories in " << root << "/scenes/category-list.json\n";
    return 1;
  }

  StderrLog log;
  party::PartyServer server(options, log);
  auto port = server.Listen();
  if (!port) {
    std::cerr << "trivium-party: " << port.ErrorText() << "\n";
    return 1;
  }
  // A wildcard address means every interface and is nothing a phone could open, so a placeholder
  // is printed instead.
  const std::string shown =
      options.bind == "0.0.0.0" || options.bind == "::" ? "<this machine's address>" : options.bind;
  // endl flushes, so the addresses show at once even through a pipe, although Run blocks from here
  // on.
  std::cout << "trivium-party: host a room at http://" << shown << ":" << *port << "/host, join at http://" << shown
            << ":" << *port << "/join" << std::endl;

  // Ctrl-C or a service manager's TERM ends every room with a goodbye to each phone.
  server.StopOnSignals();
  server.Run();
  return 0;
}

}  // namespace trivium
