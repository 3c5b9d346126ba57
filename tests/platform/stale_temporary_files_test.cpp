// Temporary files of a save that a kill interrupted are removed at the next start; those
// of a process that still runs, and everything else, stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/log.h"
#include "platform/posix/stale_temporary_files.h"
#include "temp_dir.h"

namespace trivium {
namespace {

using testing::TempDir;

pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StaleTemporaryFiles, thoseOfProcessesThatAreGoneAreRemovedAndNothingElse) {
  TempDir dir;
  CaptureLog log;
  const std::string dead = std::to_string(DeadPid());
  const std::string own = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
  } files[] = {
      {"prefs.json.tmp-" + dead, true},            // the store's save, killed before its rename
      {"aHR0cHM6Ly9leGFtcGxl.tmp-" + dead, true},  // a cached picture
      {"prefs.json.tmp-" + own, false},            // this process's own save in flight
      {"prefs.json.tmp-1", false},                 // a process that runs
      {"prefs.json", false},
      {"notes.tmp-", false},
      {"notes.tmp-12ab", false},
      {".tmp-" + dead, false},
  };
  for (const auto& f : files) dir.Write(f.name, "x");
  std::filesystem::create_directory(dir / ("folder.tmp-" + dead));
  std::filesystem::create_symlink(dir / "prefs.json", dir / ("link.tmp-" + dead));
  dir.Write("Screenshots/Screenshot.png.tmp-" + dead, "below: not this call's");

  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path(), log), 2u);
  for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(dir / f.name), !f.removed) << f.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ("folder.tmp-" + dead)));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ("link.tmp-" + dead)));
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir / "Screenshots", log), 1u);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir / "missing", log), 0u);
}

}  // namespace
}  // namespace trivium
