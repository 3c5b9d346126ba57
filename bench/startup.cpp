// Start-up to the first frame and exit of the game a player starts (no scene named, so the
// shipped category-list game, headless, with a script of `frames 1` and `quit` so that the
// runner renders one frame), against a minimal SDL program (bench/yardstick/minimal_sdl.cpp)
// that initialises SDL, opens a font, loads one PNG and renders one frame. Both run as
// child processes, alternately in each iteration, so that a busy machine slows both alike;
// the ratio is the figure to watch (goal <= 2). The game's peak resident memory comes from
// the kernel's accounting of the child (goal <= 40 MiB). A third child, an empty program
// linked against the game's shared libraries (bench/yardstick/libraries_only.cpp), shows
// how much of the game's time is only the loading of those libraries: libraries_ratio is
// that floor against the yardstick, and own_ms what the game spends above it. A fourth, the
// plainest program that shows a frame (bench/yardstick/fill_present.cpp: SDL alone, one
// fill, one present), is the yardstick that draws no text and loads no picture:
// plain_ratio is the game against it, and libraries_plain_ratio the floor against it. The
// _median figures are the medians of the side-by-side runs, which a busy machine sways less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  double seconds = 0;
  long peakKiB = 0;
  int exitCode = -1;
};

ChildRun RunChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  ChildRun run;
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.peakKiB = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string FontPath() {
  const char* fixed = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (fs::exists(fixed)) return fixed;
  std::string found;
  if (FILE* p = popen("fc-match -f '%{file}' 'DejaVu Sans'", "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) found += buffer;
    pclose(p);
  }
  return found;
}

struct Workspace {
  Workspace() {
    dir = fs::temp_directory_path() / ("trivium-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(dir);
    script = dir / "first-frame.trv";
    std::ofstream(script) << "frames 1\nquit\n";
  }
  ~Workspace() { fs::remove_all(dir); }
  fs::path dir;
  fs::path script;
};

void BM_RunnerStartupVsMinimalSdl(benchmark::State& state) {
  Workspace work;
  const std::vector<std::string> runner = {TRIVIUM_BENCH_TRIVIUM,        "--headless", "--data-dir",
                                           (work.dir / "data").string(), "--script",   work.script.string()};
  const std::vector<std::string> yardstick = {TRIVIUM_BENCH_YARDSTICK, FontPath(),
                                              std::string(TRIVIUM_BENCH_ASSETS) + "/Images/demo/logo.png"};
  const std::vector<std::string> librariesOnly = {TRIVIUM_BENCH_LIBRARIES_ONLY};
  const std::vector<std::string> fillPresent = {TRIVIUM_BENCH_FILL_PRESENT};
  // One run of each first, so that none pays for a cold file cache.
  if (RunChild(runner).exitCode != 0 || RunChild(yardstick).exitCode != 0 || RunChild(librariesOnly).exitCode != 0 ||
      RunChild(fillPresent).exitCode != 0) {
    state.SkipWithError("the runner, a yardstick or the libraries-only program failed to run");
    return;
  }

  double runnerSeconds = 0, yardstickSeconds = 0, librariesSeconds = 0, plainSeconds = 0;
  std::vector<double> ratios, libraryRatios, plainRatios, libraryPlainRatios;  // per iteration, for the medians
  long peakKiB = 0;
  for (auto _ : state) {
    ChildRun game = RunChild(runner);
    ChildRun minimal = RunChild(yardstick);
    ChildRun floor = RunChild(librariesOnly);
    ChildRun plain = RunChild(fillPresent);
    if (game.exitCode != 0 || minimal.exitCode != 0 || floor.exitCode != 0 || plain.exitCode != 0) {
      state.SkipWithError("a child exited with an error");
      return;
    }
    runnerSeconds += game.seconds;
    yardstickSeconds += minimal.seconds;
    librariesSeconds += floor.seconds;
    ratios.push_back(game.seconds / minimal.seconds);
    libraryRatios.push_back(floor.seconds / minimal.seconds);
    plainSeconds += plain.seconds;
    plainRatios.push_back(game.seconds / plain.seconds);
    libraryPlainRatios.push_back(floor.seconds / plain.seconds);
    peakKiB = std::max(peakKiB, game.peakKiB);
    state.SetIterationTime(game.seconds);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["runner_ms"] = runnerSeconds / n * 1e3;
  state.counters["yardstick_ms"] = yardstickSeconds / n * 1e3;
  state.counters["ratio"] = runnerSeconds / yardstickSeconds;          // goal <= 2
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;  // goal <= 40
  state.counters["libraries_ms"] = librariesSeconds / n * 1e3;
  state.counters["libraries_ratio"] = librariesSeconds / yardstickSeconds;
  state.counters["own_ms"] = (runnerSeconds - librariesSeconds) / n * 1e3;
  state.counters["plain_ms"] = plainSeconds / n * 1e3;
  state.counters["plain_ratio"] = runnerSeconds / plainSeconds;
  state.counters["libraries_plain_ratio"] = librariesSeconds / plainSeconds;
  // The means above follow the slowest runs, which a shared machine has plenty of; the
  // medians of the side-by-side pairs follow the typical one.
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["ratio_median"] = median(ratios);
  state.counters["libraries_ratio_median"] = median(libraryRatios);
  state.counters["plain_ratio_median"] = median(plainRatios);
  state.counters["libraries_plain_ratio_median"] = median(libraryPlainRatios);
}
BENCHMARK(BM_RunnerStartupVsMinimalSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Start-up with a hostile preference store put back before every run (the game moves it
// aside each time), against start-up with a good store of the same data directory.
// The ratio should stay near 1: a bad store costs a rename, never a hang or a crash.
enum class HostileStore { Nested50000, Fifo, DevZeroLink, OverCap };

void PutStore(const fs::path& dataDir, HostileStore kind) {
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  const fs::path file = dataDir / "prefs.json";
  switch (kind) {
    case HostileStore::Nested50000:
      std::ofstream(file) << "{\"Level\": 4, \"x\": " << std::string(50000, '[') << std::string(50000, ']') << "}";
      break;
    case HostileStore::Fifo: mkfifo(file.c_str(), 0600); break;
    case HostileStore::DevZeroLink: fs::create_symlink("/dev/zero", file); break;
    case HostileStore::OverCap: std::ofstream(file) << "{\"Level\": 4" << std::string(4 << 20, ' ') << "}"; break;
  }
}

void BM_RunnerStartupWithHostileStore(benchmark::State& state) {
  Workspace work;
  const auto kind = static_cast<HostileStore>(state.range(0));
  const auto args = [&](const fs::path& data) {
    return std::vector<std::string>{TRIVIUM_BENCH_TRIVIUM,
                                    "--headless",
                                    "--data-dir",
                                    data.string(),
                                    "--scene",
                                    std::string(TRIVIUM_BENCH_ASSETS) + "/scenes/demo.json",
                                    "--script",
                                    work.script.string()};
  };
  const fs::path good = work.dir / "good", bad = work.dir / "bad";
  fs::create_directories(good);
  std::ofstream(good / "prefs.json") << "{\"Level\": 4, \"Username\": \"Ada\"}\n";
  double hostileSeconds = 0, goodSeconds = 0;
  for (auto _ : state) {
    PutStore(bad, kind);
    ChildRun hostile = RunChild(args(bad));
    ChildRun clean = RunChild(args(good));
    if (hostile.exitCode != 0 || clean.exitCode != 0 || !fs::exists(fs::symlink_status(bad / "prefs.json.corrupt-1"))) {
      state.SkipWithError("a run failed, or the hostile store was not moved aside");
      return;
    }
    hostileSeconds += hostile.seconds;
    goodSeconds += clean.seconds;
    state.SetIterationTime(hostile.seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hostile_ms"] = hostileSeconds / n * 1e3;
  state.counters["good_store_ms"] = goodSeconds / n * 1e3;
  state.counters["ratio"] = hostileSeconds / goodSeconds;  // goal: about 1
}
BENCHMARK(BM_RunnerStartupWithHostileStore)
    ->ArgName("store")  // 0 nested 50,000 deep, 1 FIFO, 2 link to /dev/zero, 3 over the 1 MiB cap
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
