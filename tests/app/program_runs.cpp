// The built program, run as a player's machine would run it: what a clean end keeps, what
// a failed script does not, and the JSON lines it prints. Skipped when trivium is not built.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/built_game.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the real binary through the shell, reads its standard output as JSON lines, and checks
// these and the exit code against what is left in the data folder. Run writes the script, launches
// the process and refills lines; PrefsLine then picks the store's dump out of them, so it needs a
// Run whose script said prefs. Runs within one test share dir/data, so a later process starts from
// what an earlier one left and the expected counts add up from run to run.
class ProgramRuns : public BuiltGame {
 protected:
  ProgramRuns() : BuiltGame("program") {}

  // Runs a script headless on the demo scene; returns the exit code and fills `lines`.
  int Run(const std::string& script, const std::string& extraArgs = "") {
    fs::path file = dir / "script.trv";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program opens it.
    std::ofstream(file) << script;
    // Bounded: a start that spins ends as 124.
    std::string command = "timeout 60 '" + program.string() + "' --headless --data-dir '" + (dir / "data").string() +
                          "' --scene '" + TRIVIUM_TEST_ASSETS + "/scenes/demo.json' --script '" + file.string() + "' " +
                          extraArgs + " 2>/dev/null";
    lines.clear();
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    int status = ::pclose(out);
    std::size_t start = 0;
    // Only text ended by a newline is parsed. A line that is not JSON makes parse throw, so a Run
    // also fails its test when anything else is printed.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(json::parse(text.substr(start, end - start)));
    }
    // -1 lies outside the 0 to 255 of an exit code, so a run that never started or was ended by a
    // signal matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The dump has no key that marks it, so it is found by elimination: the first object that is not
  // a log, error or screenshot line. A script that prints another kind of object before prefs
  // would get that one. The pointer leads into lines and is good only until the next Run clears
  // them.
  const json* PrefsLine() const {
    for (const auto& line : lines) {
      if (line.is_object() && !line.contains("log") && !line.contains("error") && !line.contains("screenshot"))
        return &line;
    }
    return nullptr;
  }

  std::vector<json> lines;
};

TEST_F(ProgramRuns, aCleanEndKeepsWritesThatWereNeverSavedExplicitly) {
  ASSERT_EQ(Run("click @FadePanel\nwait 0.5\nclick @FadePanel\n"), 0);
  ASSERT_TRUE(fs::exists(dir / "data" / "prefs.json")) << "the end of the script saved the store";
  // A second process does the reading, so the 2 can only have come from the disk, one for each
  // click.
  ASSERT_EQ(Run("prefs\n"), 0);
  ASSERT_NE(PrefsLine(), nullptr);
  EXPECT_EQ((*PrefsLine())["DemoFades"], 2);

  ASSERT_EQ(Run("click @Quit\n"), 0) << "the game quitting is a clean end too";
  // Quitting by the button added no fade, so this one click takes the stored 2 to 3.
  ASSERT_EQ(Run("click @FadePanel\nquit\n"), 0);
  ASSERT_EQ(Run("prefs\n"), 0);
  EXPECT_EQ((*PrefsLine())["DemoFades"], 3);
}

TEST_F(ProgramRuns, aFailedScriptKeepsWhatTheGameWroteAsAKillWould) {
  // The expect is there to fail, and exit code 1 confirms it did; the single click before it must
  // still be counted.
  ASSERT_EQ(Run("click @FadePanel\nexpect Panel alpha 0.5\n"), 1);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
  ASSERT_EQ(Run("prefs\n"), 0);
  ASSERT_NE(PrefsLine(), nullptr);
  EXPECT_EQ((*PrefsLine())["DemoFades"], 1);
}

TEST_F(ProgramRuns, aDataFolderThatLoopsStartsAtOnceAndSaysOnScreenAndInTheLogThatProgressIsNotSaved) {
  // The relative target is resolved from the link's own folder, so data points to itself. The
  // script file sits beside it in dir and can still be written and read.
  fs::create_symlink("data", dir / "data");  // every look-up below it fails with ELOOP
  ASSERT_EQ(Run("frames 2\nexpect /SaveNotice/Card shown true\nclick @FadePanel\nprefs\n"), 0)
      << "124 is the time-out: the start spun";
  int errors = 0;
  for (const auto& line : lines) {
    if (line.value("log", "") != "error") continue;
    ++errors;
    EXPECT_NE(line["message"].get<std::string>().find("progress cannot be saved"), std::string::npos) << line;
  }
  EXPECT_EQ(errors, 1) << "said once";
  ASSERT_NE(PrefsLine(), nullptr);
  EXPECT_EQ((*PrefsLine())["DemoFades"], 1) << "kept in memory while the game runs";
  EXPECT_TRUE(fs::is_symlink(dir / "data")) << "nothing written over what is there";
}

TEST_F(ProgramRuns, aStartRemovesTheHalfWrittenShareThatAKillLeftInThePicturesFolder) {
  const pid_t gone = ::fork();  // the pid of a process that is gone
  // _exit skips the exit handlers and the output buffers copied from the test process. The parent
  // then reaps the child, since an unreaped one would still hold its pid.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path shared = dir / "data/Pictures/Trivium";
  fs::create_directories(shared);
  // The temporary name ends in a process id, here one that no longer runs. The finished picture
  // has the same stem without the leading dot and the suffix, and must survive.
  const fs::path half = shared / (".trivium-question-20270101-101010.png.tmp-" + std::to_string(gone));
  const fs::path whole = shared / "trivium-question-20270101-101010.png";
  std::ofstream(half) << "\x89PNG half";
  std::ofstream(whole) << "a whole picture";
  ASSERT_EQ(Run("frames 1\n"), 0);
  EXPECT_FALSE(fs::exists(half));
  EXPECT_TRUE(fs::exists(whole));
}

TEST_F(ProgramRuns, withoutADisplayOrHeadlessTheGameSaysSoAndExitsInsteadOfRunningUnseen) {
  // The variables are unset so that the result is the same on a desktop and on a build machine,
  // and standard error is joined in because the text is searched for the message.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 '" + program.string() +
                              "' --data-dir '" + (dir / "data").string() + "' 2>&1";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char buffer[4096];
  std::string text;
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  const int status = ::pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124 is the time-out: the game ran on unseen";
  EXPECT_NE(text.find("no display is set (DISPLAY, WAYLAND_DISPLAY)"), std::string::npos) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

TEST_F(ProgramRuns, everythingPrintedIsJsonLinesAndLoadErrorsAreNamed) {
  fs::path bad = dir / "bad.json";
  std::ofstream(bad) << R"({"elements": [{"name": "A", "colour": 1}]})";
  // Run has already put demo.json on the command line, so the fault lies in the options and gives
  // 2; a scene that fails to load gives 1 below.
  EXPECT_EQ(Run("frames 1\n", "--scene '" + bad.string() + "'"), 2) << "two --scene options are one too many";

  // Built by hand because Run would add its own scene. The script is an empty standard input, so
  // the outcome depends on loading alone.
  std::string command = "'" + program.string() + "' --headless --data-dir '" + (dir / "data").string() + "' --scene '" +
                        bad.string() + "' --script - </dev/null 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char buffer[4096];
  std::string text;
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  int status = ::pclose(out);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  json line = json::parse(text.substr(0, text.find('\n')));
  EXPECT_NE(line["error"].get<std::string>().find("bad.json: /A: colour: unknown key"), std::string::npos) << text;
}

}  // namespace
}  // namespace trivium
