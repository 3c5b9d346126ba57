// quizbank: reads, checks and converts question banks for content authors.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "commands.h"

namespace {

using namespace trivium::quizbank;

constexpr const char* kUsage =
    "usage: quizbank dump FILE\n"
    "       quizbank check FILE... [--assets DIR] [--werror] [--require-difficulty]\n"
    "       quizbank convert --from opentdb|csv IN -o OUT\n"
    "\n"
    "  dump     print the bank as the game reads it, as JSON, before unplayable questions are dropped\n"
    "  check    report what an author should fix; --assets DIR looks for built-in pictures under DIR/Images/,\n"
    "           --werror makes warnings fail the check too, --require-difficulty warns about questions\n"
    "           without a <Difficulty> and banks far from 40 % easy, 40 % medium, 20 % hard;\n"
    "           questions that ask nearly the same are looked for across all the files given\n"
    "  convert  write a bank from an Open Trivia DB API response (JSON) or a CSV file with the header\n"
    "           question,correct,wrong1,wrong2,wrong3,image; OUT may be - for standard output\n"
    "\n"
    "exit status: 0 fine, 1 problems found or not a bank, 2 usage error or unreadable file\n";

// Returns the exit status so that callers can report and leave in one statement. The text is used
// only during the call, so passing c_str() of a temporary string works.
int Usage(const char* problem) {
  std::fprintf(stderr, "quizbank: %s\n%s", problem, kUsage);
  return kExitUnusable;
}

// There are no options here, so an argument with a leading dash is taken as the file name.
int Dump(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("dump takes one file");
  return RunDump(args[0]);
}

int Check(const std::vector<std::string>& args) {
  CheckOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets") {
      if (i + 1 >= args.size()) return Usage("--assets needs a directory");
      options.assetsDir = args[++i];
    } else if (args[i] == "--werror") {
      options.warningsAreErrors = true;
    } else if (args[i] == "--require-difficulty") {
      options.requireDifficulty = true;
    } else if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") {
      return Usage(("unknown option " + args[i]).c_str());
    } else {
      options.files.push_back(args[i]);
    }
  }
  if (options.files.empty()) return Usage("check needs at least one file");
  return RunCheck(options);
}

// An empty string marks a value not given yet, so an empty argument counts as missing. A repeated
// --from or -o replaces the earlier value.
int Convert(const std::vector<std::string>& args) {
  std::string from, in, out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--from" || args[i] == "-o") {
      if (i + 1 >= args.size()) return Usage((args[i] + " needs a value").c_str());
      (args[i] == "--from" ? from : out) = args[i + 1];
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(("unknown option " + args[i]).c_str());
    } else if (in.empty()) {
      in = args[i];
    } else {
      return Usage("convert takes one input file");
    }
  }
  if (from != "opentdb" && from != "csv") return Usage("convert needs --from opentdb or --from csv");
  if (in.empty() || out.empty()) return Usage("convert needs an input file and -o OUT");
  // The check above leaves two possible values, so anything but opentdb is csv here.
  return RunConvert(from == "opentdb" ? SourceFormat::OpenTdb : SourceFormat::Csv, in, out);
}

}  // namespace

// Kept apart from main so that one try block there covers the parsing of arguments as well as the
// commands.
int Run(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitFine;
  }
  // At least two arguments are certain here, so the range is valid; with exactly two it is empty,
  // and the command's own checks report what is missing.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "dump") return Dump(args);
  if (command == "check") return Check(args);
  if (command == "convert") return Convert(args);
  return Usage(("unknown command " + command).c_str());
}

int main(int argc, char** argv) {
  // Every input problem is reported where it is found; this is the last line of defence,
  // so that no input ends the tool with an abort instead of a message.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, and printed from a literal so that the
    // message needs no string to be built.
    std::fputs("quizbank: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quizbank: %s\n", error.what());
  }
  // Reached only after an exception was caught, so such a failure exits with 1.
  return kExitProblems;
}
