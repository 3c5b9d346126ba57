// Reading generated banks of 1,000, 10,000 and 100,000 questions into records, against
// pugixml's own load_buffer of the same bytes. Both run alternately in every iteration, so
// that a busy machine slows both alike; the ratio of the medians is the figure to watch
// (goal <= 1.5), with the ratio of the best times beside it. The reader pays for all that
// pugixml does not do: the strict checks, the line of every question and the records.
//
// The whole process's peak memory for the 100,000-question bank comes from the kernel's
// accounting of a child that reads the bank the way the game does, from a resource file
// (goal <= 4 times the file size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/services/resources.h"
#include "platform/posix/directory_resources.h"
#include "questions/bank_reader.h"
#include "questions/velmora_container.h"
#include "support/sim/sim_host.h"

namespace {

namespace fs = std::filesystem;
using namespace trivium;

// A bank shaped like the shipped ones: indented as a serializer writes it, mostly four
// choices, some true/false, every fifth question with a picture link, a few references
// and accented letters.
std::string GenerateBank(int questions) {
  static const char* const kSubjects[] = {"planet",  "river",    "composer", "element",
                                          "painter", "mountain", "novel",    "dynasty"};
  static const char* const kPlaces[] = {"Europe",
                                        "the Andes",
                                        "Qu\xC3\xA9"
                                        "bec",
                                        "Asia",
                                        "the Pacific",
                                        "S\xC3\xA3o Paulo"};
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<QuestionDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
  for (int i = 0; i < questions; ++i) {
    const char* subject = kSubjects[i % 8];
    const char* place = kPlaces[i % 6];
    xml += "  <Questions>\n    <Question>Which " + std::string(subject) + " from " + place + " is known as number " +
           std::to_string(i) + (i % 7 == 0 ? " &amp; why" : "") + "?</Question>\n    <Answers>\n";
    const bool trueFalse = i % 4 == 3;
    const int choices = trueFalse ? 2 : 4;
    for (int c = 0; c < choices; ++c) {
      const bool right = c == i % choices;
      xml += right ? "      <Choices correct=\"true\">" : "      <Choices correct=\"false\">";
      xml += trueFalse ? (c == 0 ? "True" : "False") : std::string(subject) + " " + std::to_string(i * 4 + c);
      xml += "</Choices>\n";
    }
    xml += "    </Answers>\n    <Image>";
    if (i % 5 == 0) xml += "https://example.com/pictures/" + std::string(subject) + "_" + std::to_string(i) + ".png";
    xml += "</Image>\n  </Questions>\n";
  }
  xml += "</QuestionDatabase>\n";
  return xml;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double SecondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReaderVsPugixmlLoadBuffer(benchmark::State& state) {
  const std::string bank = GenerateBank(static_cast<int>(state.range(0)));
  {
    BankRead check = ReadQuestionBank(std::string_view(bank));
    if (!check || check.bank->container.Quizes.size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("the generated bank does not read");
      return;
    }
  }
  std::vector<double> pugixmlSeconds, readerSeconds;
  bool pugixmlFirst = true;
  std::optional<pugi::xml_document> document;
  std::optional<BankRead> read;
  for (auto _ : state) {
    // Each side is timed up to its result; freeing the tree or the records is left out.
    document.reset();
    read.reset();
    const auto pugixml = [&] {
      document.emplace();
      benchmark::DoNotOptimize(document->load_buffer(bank.data(), bank.size()));
    };
    const auto reader = [&] {
      read.emplace(ReadQuestionBank(std::string_view(bank)));
      benchmark::DoNotOptimize(read->bank);
    };
    double p, r;
    if (pugixmlFirst) {
      p = SecondsOf(pugixml);
      r = SecondsOf(reader);
    } else {
      r = SecondsOf(reader);
      p = SecondsOf(pugixml);
    }
    pugixmlFirst = !pugixmlFirst;
    pugixmlSeconds.push_back(p);
    readerSeconds.push_back(r);
    state.SetIterationTime(r);
  }
  const double p = Median(pugixmlSeconds), r = Median(readerSeconds);
  state.counters["pugixml_ms"] = p * 1e3;
  state.counters["reader_ms"] = r * 1e3;
  state.counters["ratio"] = r / p;  // goal <= 1.5
  // The best of each side as well, which a busy machine disturbs least.
  state.counters["ratio_of_best"] = *std::min_element(readerSeconds.begin(), readerSeconds.end()) /
                                    *std::min_element(pugixmlSeconds.begin(), pugixmlSeconds.end());
  state.counters["MB"] = static_cast<double>(bank.size()) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(bank.size()) * state.iterations());
}
BENCHMARK(BM_ReaderVsPugixmlLoadBuffer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// ---- peak memory ------------------------------------------------------------------------

constexpr const char* kChildFlag = "--read-bank-in-child";

// The child: reads the bank the game's way and exits 0 when it held every question.
int ReadBankAsChild(const char* root, const char* expected) {
  StderrLog log;
  sim::SimImageCodec images;
  DirectoryResources resources(root, images, log);
  auto bank = VelmoraContainer::Load("banks/generated", resources, log);
  return bank && bank->Quizes.size() == std::stoul(expected) ? 0 : 1;
}

long ChildPeakKiB(const std::vector<std::string>& argv, int& exitCode) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv("/proc/self/exe", args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return usage.ru_maxrss;
}

void BM_PeakMemoryOfAGameRead(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  const fs::path root = fs::temp_directory_path() / ("trivium-bench-bank-" + std::to_string(getpid()));
  fs::create_directories(root / "banks");
  const fs::path file = root / "banks" / "generated.xml";
  {
    const std::string bank = GenerateBank(questions);
    std::ofstream(file, std::ios::binary).write(bank.data(), static_cast<std::streamsize>(bank.size()));
  }
  const double fileBytes = static_cast<double>(fs::file_size(file));
  long peakKiB = 0, baselineKiB = 0;
  for (auto _ : state) {
    int exitCode = 0;
    peakKiB = std::max(
        peakKiB, ChildPeakKiB({"bench_bank_reader", kChildFlag, root.string(), std::to_string(questions)}, exitCode));
    if (exitCode != 0) {
      state.SkipWithError("the child could not read the bank");
      break;
    }
    // The same program reading nothing: what the process costs before any bank.
    baselineKiB = std::max(baselineKiB, ChildPeakKiB({"bench_bank_reader", kChildFlag, root.string(), "-1"}, exitCode));
  }
  fs::remove_all(root);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peakKiB) * 1024 / 1e6;
  state.counters["baseline_MB"] = static_cast<double>(baselineKiB) * 1024 / 1e6;
  state.counters["peak_per_file_size"] = static_cast<double>(peakKiB) * 1024 / fileBytes;  // goal <= 4
}
BENCHMARK(BM_PeakMemoryOfAGameRead)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) {
    if (std::strcmp(argv[3], "-1") == 0) return 0;
    return ReadBankAsChild(argv[2], argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
