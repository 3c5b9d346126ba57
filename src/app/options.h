#pragma once
// The command line. Bad options are the only exit-2 failures: the caller prints the one
// message and stops before anything is started.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace trivium {

enum class Variant { List, Random };

// Where adverts come from. The desktop and the page have no advert network: by default every
// request is answered with no fill. The simulated network draws marked test adverts, for
// tests and for a look at how the adverts sit in the game.
enum class AdNetwork { None, Simulated };

struct Options {
  bool help = false;
  bool version = false;
  std::optional<Variant> variant;              // default: the category-list game
  std::optional<std::filesystem::path> scene;  // a scene file instead of a variant
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::uint64_t> seed;
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  bool realtime = false;
  std::optional<std::filesystem::path> frameLog;  // times every frame into this file
  // A script's worker runs each job on a thread and is this many frames late with it, as
  // a player's machine may be (0: jobs run inline).
  int lateWorker = 0;
  AdNetwork ads = AdNetwork::None;
  bool verbose = false;                   // the log's info lines (and the libraries' own chatter) on stderr too
  std::optional<std::string> daily;       // --daily YYYY-MM-DD: that day's daily game
  std::optional<std::string> challenge;   // --challenge CODE: a friend's challenge
  std::optional<std::string> challenger;  // --challenger NAME: who sent it
};

Result<Options> ParseOptions(const std::vector<std::string>& args);  // without argv[0]
std::string UsageText();
std::string VersionText();

// The scene file a run starts with: --scene as given, else the variant's scene under the
// assets directory, or the demo scene while the variant's scene does not exist yet.
std::filesystem::path ResolveScenePath(const Options& options, const std::filesystem::path& assetsDir);

// Where the game's data is: TRIVIUM_ASSETS when set and not empty, else found beside the
// running program (see AssetsBeside); empty when there is none.
std::filesystem::path AssetsDir();

// The assets that belong to the program at `program`: an installed game keeps them in
// PREFIX/share/trivium beside PREFIX/bin/trivium, a build tree in assets/ next to the
// program (the build links it there). Empty when neither holds a scenes/ folder.
std::filesystem::path AssetsBeside(const std::filesystem::path& program);

}  // namespace trivium
