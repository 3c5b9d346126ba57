/*
 * Turns the command line into an Options value and finds the assets folder and the scene to start.
 * ParseOptions reads the arguments once from left to right, stops at the first bad one, and then
 * checks which options go together. ResolveScenePath picks a scene file from the parsed options
 * and an assets folder such as the one AssetsDir returns. Failures in parsing come back as an
 * Error whose text points to the help.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <set>

#include "modes/calendar_date.h"

namespace trivium {
namespace {

Error Bad(const std::string& message) { return MakeError(message + " (see trivium --help)"); }

}  // namespace

std::string UsageText() {
  return "Usage: trivium [OPTIONS]\n"
         "A trivia quiz game.\n"
         "\n"
         "  --variant list|random  which game to start (default: list)\n"
         "  --scene FILE           start this scene file instead of a variant\n"
         "  --data-dir DIR         keep preferences and the cache under DIR instead of the XDG places\n"
         "  --seed N               seed the random choices (default: a fresh seed each run)\n"
         "  --headless             no window and no sound device; needs --script\n"
         "  --script FILE|-        run a runner script (docs/runner.md); - reads standard input\n"
         "  --realtime             pace scripted frames to the wall clock\n"
         "  --frame-log FILE       time every frame; write each one and, at the end, the worst, to FILE\n"
         "  --late-worker N        a script's background work runs on a thread, done N frames late\n"
         "  --ads none|simulated   where adverts come from (default: none, as there is no advert network;\n"
         "                         simulated shows marked test adverts)\n"
         "  --verbose              log everything the game notes, not only warnings and errors\n"
         "  --daily YYYY-MM-DD     start the daily game of that date (taken as today)\n"
         "  --challenge CODE       start the challenge of that code\n"
         "  --challenger NAME      the name of who sent the challenge\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --party-server [...]   run the party server instead of the game (trivium-party --help)\n";
}

std::string VersionText() { return std::string("trivium ") + TRIVIUM_VERSION + "\n"; }

Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  // Holds the long option names met so far, without their values.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign only: "--seed=7" becomes "--seed" and "7", and
    // "--scene=a=b.json" keeps "a=b.json" as its value. "--scene=" gives an empty value, not a
    // missing one.
    if (arg.rfind("--", 0) == 0) {
      if (auto eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Without an inline value this takes the next argument and moves i past it, so an option must
    // call it only once. The argument is taken whatever it begins with, which lets "--script -"
    // work. Nothing comes back when the list has ended.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // A switch refuses an inline value, so "--headless=no" is an error and does not turn it on.
    auto flag = [&](bool& target) -> Result<void> {
      if (inlineValue) return Bad(arg + " takes no value");
      target = true;
      return {};
    };

    // The name is compared after the split, so "--seed 1 --seed=2" counts as a repeat.
    if (arg.rfind("--", 0) == 0 && !seen.insert(arg).second) return Bad(arg + " is given twice");
    if (arg == "--help" || arg == "-h") {
      // The Result<void> is rewrapped as an Error to fit this function's return type; Bad has
      // already added the help hint to its text.
      if (auto r = flag(options.help); !r) return Error{r.ErrorText()};
    } else if (arg == "--version") {
      if (auto r = flag(options.version); !r) return Error{r.ErrorText()};
    } else if (arg == "--headless") {
      if (auto r = flag(options.headless); !r) return Error{r.ErrorText()};
    } else if (arg == "--realtime") {
      if (auto r = flag(options.realtime); !r) return Error{r.ErrorText()};
    } else if (arg == "--verbose") {
      if (auto r = flag(options.verbose); !r) return Error{r.ErrorText()};
    } else if (arg == "--ads") {
      auto v = value();
      if (!v) return Bad("--ads needs none or simulated");
      if (*v == "none") options.ads = AdNetwork::None;
      else if (*v == "simulated") options.ads = AdNetwork::Simulated;
      else return Bad("--ads is none or simulated, not \"" + *v + "\"");
    } else if (arg == "--variant") {
      auto v = value();
      if (!v) return Bad("--variant needs list or random");
      if (*v == "list") options.variant = Variant::List;
      else if (*v == "random") options.variant = Variant::Random;
      else return Bad("--variant is list or random, not \"" + *v + "\"");
    } else if (arg == "--scene") {
      auto v = value();
      if (!v || v->empty()) return Bad("--scene needs a scene file");
      options.scene = *v;
    } else if (arg == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return Bad("--data-dir needs a directory");
      options.dataDir = *v;
    } else if (arg == "--seed") {
      auto v = value();
      if (!v) return Bad("--seed needs a number");
      std::uint64_t seed = 0;
      const char* end = v->data() + v->size();
      auto [ptr, ec] = std::from_chars(v->data(), end, seed);
      // from_chars skips no spaces and takes no minus sign for an unsigned type. ec catches text
      // without a number and values beyond 64 bits, and ptr != end catches a tail, as in "12x".
      if (v->empty() || ec != std::errc{} || ptr != end)
        return Bad("--seed takes a whole number from 0, not \"" + *v + "\"");
      options.seed = seed;
    } else if (arg == "--late-worker") {
      auto v = value();
      if (!v) return Bad("--late-worker needs a number of frames");
      int frames = 0;
      const char* end = v->data() + v->size();
      auto [ptr, ec] = std::from_chars(v->data(), end, frames);
      // An int may parse as negative, so "-5" gets past from_chars and is stopped by the range
      // check.
      if (v->empty() || ec != std::errc{} || ptr != end || frames < 1 || frames > 600)
        return Bad("--late-worker takes a number of frames from 1 to 600, not \"" + *v + "\"");
      options.lateWorker = frames;
    } else if (arg == "--script") {
      auto v = value();
      if (!v || v->empty()) return Bad("--script needs a file, or - for standard input");
      options.script = *v;
    } else if (arg == "--frame-log") {
      auto v = value();
      if (!v || v->empty()) return Bad("--frame-log needs a file");
      options.frameLog = *v;
    } else if (arg == "--daily") {
      auto v = value();
      // Parsing serves only as a check here; the option keeps the text.
      if (!v || !CalendarDate::Parse(*v)) return Bad("--daily needs a date as YYYY-MM-DD");
      options.daily = *v;
    } else if (arg == "--challenge") {
      auto v = value();
      if (!v || v->empty()) return Bad("--challenge needs a challenge code");
      options.challenge = *v;
    } else if (arg == "--challenger") {
      auto v = value();
      // Unlike a challenge code, the name may be empty: "--challenger=" is accepted.
      if (!v) return Bad("--challenger needs a name");
      options.challenger = *v;
    } else if (arg.rfind("-", 0) == 0) {
      return Bad("unknown option " + arg);
    } else {
      return Bad("unexpected argument \"" + arg + "\"");
    }
  }
  // Help and version skip the checks on combinations, but a bad argument anywhere in the list has
  // already failed in the loop.
  if (options.help || options.version) return options;
  // These checks wait until all arguments are read, so the order of the options does not matter:
  // "--headless --script FILE" and the reverse both pass.
  if (options.variant && options.scene) return Bad("give either --variant or --scene, not both");
  if (options.headless && !options.script) return Bad("--headless needs --script FILE (or - for standard input)");
  if (options.realtime && !options.script) return Bad("--realtime paces a script; it needs --script");
  if (options.lateWorker > 0 && !options.script) return Bad("--late-worker sets a script's worker; it needs --script");
  if (options.daily && options.challenge) return Bad("give either --daily or --challenge, not both");
  return options;
}

// A scene given by the user is returned as it stands, without a check that it exists. Otherwise
// the variant, list by default, names the file.
std::filesystem::path ResolveScenePath(const Options& options, const std::filesystem::path& assetsDir) {
  if (options.scene) return *options.scene;
  Variant variant = options.variant.value_or(Variant::List);
  std::filesystem::path scenes = assetsDir / "scenes";
  std::filesystem::path chosen = scenes / (variant == Variant::List ? "category-list.json" : "random-category.json");
  std::error_code ec;
  // With an error_code, exists reports a failure as false and does not throw, so an unreadable
  // place also leads to the demo scene. The demo's own file is not checked.
  if (std::filesystem::exists(chosen, ec)) return chosen;
  return scenes / "demo.json";
}

// For /usr/bin/trivium this tries /usr/share/trivium, then /usr/bin/assets. A candidate counts
// only if it holds a scenes folder; an empty path means neither did.
std::filesystem::path AssetsBeside(const std::filesystem::path& program) {
  const std::filesystem::path dir = program.parent_path();
  for (const std::filesystem::path& candidate : {dir.parent_path() / "share" / "trivium", dir / "assets"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate;
  }
  return {};
}

// A non-empty TRIVIUM_ASSETS wins and is not checked for scenes. Otherwise the link /proc/self/exe
// gives the running program's real path, whatever the working directory; if it cannot be read, the
// result is an empty path.
std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("TRIVIUM_ASSETS"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : AssetsBeside(program);
}

}  // namespace trivium
