// A data folder that cannot be inspected at all: the store gives up at once, keeps the
// player's progress in memory, writes nothing over what is there, and says so once. Each
// case runs in a child process with an alarm, so a start-up that spins fails the test
// instead of hanging it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/log.h"
#include "platform/posix/file_preference_store.h"
#include "platform/posix/kept_file.h"
#include "platform/posix/paths.h"
#include "temp_dir.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// What a child saw of one start, as one line the parent can check: the result of `run`,
// or how the child died.
std::string InChild(const std::function<std::string()>& run, unsigned seconds = 10) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::alarm(seconds);
    const std::string report = run();
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status)) + " (a spin?)";
  return report;
}

// Starts a store on `file`, plays a little and saves; reports what the player would meet.
std::string StartPlayAndSave(const fs::path& file) {
  CaptureLog log;
  FilePreferenceStore store(file, log);
  int told = 0;
  store.OnNotKept([&told] { ++told; });
  const int level = store.GetInt("Level", 1);
  store.SetInt("Level", 9);
  store.Save();
  store.Flush();
  store.SetInt("Level", 10);
  store.Save();
  store.Flush();
  std::string report = "level " + std::to_string(level) + "->" + std::to_string(store.GetInt("Level", 0)) + "; told " +
                       std::to_string(told) + "; saved " + std::to_string(store.Saved().size()) + "; reason " +
                       (store.NotKeptReason().empty() ? "none" : "given");
  for (const auto& line : log.Lines()) report += "\n" + std::string(LogLevelName(line.level)) + ": " + line.message;
  return report;
}

constexpr const char* kExpected = "level 1->10; told 1; saved 0; reason given";

void ExpectGaveUpOnce(const std::string& report) {
  EXPECT_EQ(report.substr(0, report.find('\n')), kExpected) << report;
  // One log line, an error that says progress is not saved.
  const std::size_t lines = static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n'));
  EXPECT_EQ(lines, 1u) << report;
  EXPECT_NE(report.find("error: preferences: "), std::string::npos) << report;
  EXPECT_NE(report.find("progress cannot be saved"), std::string::npos) << report;
}

TEST(KeptFileInAHostileFolder, AFolderThatCannotBeInspectedGivesUpAtOnceAndKeepsProgressInMemory) {
  const struct {
    const char* what;
    std::function<fs::path(const TempDir&)> make;  // the preference file's path
    const char* errorText;                         // part of the log line
  } cases[] = {
      {"the data folder is a link to itself (ELOOP)",
       [](const TempDir& dir) {
         fs::create_symlink("loop", dir / "loop");
         return dir / "loop/trivium/prefs.json";
       },
       "many levels of symbolic links"},
      {"a link loop through two folders (ELOOP)",
       [](const TempDir& dir) {
         fs::create_symlink("b", dir / "a");
         fs::create_symlink("a", dir / "b");
         return dir / "a/prefs.json";
       },
       "many levels of symbolic links"},
      {"a folder name of 300 characters (ENAMETOOLONG)",
       [](const TempDir& dir) { return dir / std::string(300, 'd') / "prefs.json"; }, "File name too long"},
      {"the file's own name is 300 characters (ENAMETOOLONG)",
       [](const TempDir& dir) { return dir / (std::string(300, 'p') + ".json"); }, "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = c.make(dir);
    const std::string report = InChild([&] { return StartPlayAndSave(file); });
    ExpectGaveUpOnce(report);
    EXPECT_NE(report.find(c.errorText), std::string::npos) << report;
  }
}

TEST(KeptFileInAHostileFolder, XdgDataHomeIntoALinkLoopStartsFromDefaultsWithoutSpinning) {
  TempDir dir;
  fs::create_symlink("loop", dir / "loop");
  const std::string report = InChild([&] {
    ::setenv("XDG_DATA_HOME", (dir / "loop/share").c_str(), 1);
    return StartPlayAndSave(ResolveDataPaths(std::nullopt).prefsFile);
  });
  ExpectGaveUpOnce(report);
}

TEST(KeptFileInAHostileFolder, AFolderThatCannotBeSearchedGivesUpAtOnce) {
  // Root searches any folder, so the child drops to an unprivileged user first; a run as
  // a user needs no such step.
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  TempDir::WriteFile(dir / "locked/trivium/prefs.json", "{\"Level\": 4}\n");
  fs::permissions(dir / "locked", fs::perms::none);
  const std::string report = InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("cannot drop root");
    return StartPlayAndSave(dir / "locked/trivium/prefs.json");
  });
  fs::permissions(dir / "locked", fs::perms::owner_all);
  ExpectGaveUpOnce(report);
  EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
  EXPECT_EQ(dir.Read("locked/trivium/prefs.json"), "{\"Level\": 4}\n") << "what was there is untouched";
}

TEST(KeptFileInAHostileFolder, ADamagedFileWithEveryAsideNameTakenIsLeftAsItIsAndNeverWrittenOver) {
  TempDir dir;
  dir.Write("prefs.json", "{\"Level\": ");
  for (int n = 1; n <= kMaxAsideNames; ++n) dir.Write("prefs.json.corrupt-" + std::to_string(n), "older");
  const std::string report = InChild([&] { return StartPlayAndSave(dir / "prefs.json"); });
  ExpectGaveUpOnce(report);
  EXPECT_NE(report.find("are all taken"), std::string::npos) << report;
  EXPECT_EQ(dir.Read("prefs.json"), "{\"Level\": ");
  EXPECT_FALSE(fs::exists(dir / ("prefs.json.corrupt-" + std::to_string(kMaxAsideNames + 1))));
}

TEST(KeptFileInAHostileFolder, ASaveThatFailsTellsThePlayerOnceUntilASaveSucceedsAgain) {
  TempDir dir;
  CaptureLog log;
  dir.Write("blocker", "a file where the folder should be");
  FilePreferenceStore store(dir / "blocker/prefs.json", log);
  int told = 0;
  store.OnNotKept([&told] { ++told; });
  EXPECT_EQ(told, 0) << "nothing is wrong before a save is tried";
  for (int level = 2; level <= 4; ++level) {
    store.SetInt("Level", level);
    store.Flush();
  }
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(store.NotKeptReason().empty());
  fs::remove(dir / "blocker");
  store.SetInt("Level", 5);
  store.Flush();
  EXPECT_TRUE(store.NotKeptReason().empty()) << "saved again";
  EXPECT_EQ(told, 1);
}

TEST(KeptFile, AWrittenFileReadsBackAndACheckThatFailsMovesItAsideUnderTheNextFreeName) {
  TempDir dir;
  const fs::path file = dir / "daily/progress.json";
  ASSERT_TRUE(WriteKeptFile(file, "{\"day\": 3}"));
  EXPECT_EQ((fs::status(file).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
  const auto accept = [](std::string_view) { return std::string(); };
  KeptFileRead read = ReadKeptFile(file, 1024, accept);
  EXPECT_EQ(read.state, KeptFileState::Loaded);
  EXPECT_EQ(read.text, "{\"day\": 3}");

  EXPECT_EQ(ReadKeptFile(file, 4, accept).state, KeptFileState::MovedAside) << "over the size cap";
  ASSERT_TRUE(WriteKeptFile(file, "{\"day\": 4}"));
  read = ReadKeptFile(file, 1024, [](std::string_view text) {
    return text.find("4") != std::string_view::npos ? std::string("day 4 is refused") : std::string();
  });
  EXPECT_EQ(read.state, KeptFileState::MovedAside);
  EXPECT_EQ(read.problem, "day 4 is refused");
  EXPECT_EQ(read.aside, dir / "daily/progress.json.corrupt-2");
  EXPECT_EQ(dir.Read("daily/progress.json.corrupt-2"), "{\"day\": 4}");
  EXPECT_EQ(ReadKeptFile(file, 1024, accept).state, KeptFileState::Missing);
}

}  // namespace
}  // namespace trivium
