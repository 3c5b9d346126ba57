// The bank tool stopped or flooded: Ctrl-C or a kill while it writes leaves no temporary
// beside the bank, a later run removes what a SIGKILL left, and a hostile input's endless
// repeats of one warning are counted rather than printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "questions/bank_fixtures.h"
#include "questions/bank_reader.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class QuizbankInterrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = fs::path(TRIVIUM_BINARY_DIR) / "tools/quizbank";
    if (!fs::exists(binary_)) GTEST_SKIP() << "quizbank is not built";
    work_ = fs::temp_directory_path() / ("quizbank-interrupted-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override {
    if (!work_.empty()) fs::remove_all(work_);
  }

  // Starts `quizbank args...` with its error output in work_/err.
  pid_t Start(const std::vector<std::string>& args) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!std::freopen((work_ / "err").c_str(), "w", stderr)) ::_exit(126);
      std::vector<char*> argv{const_cast<char*>(binary_.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(binary_.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(work_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".quizbank-tmp-") != std::string::npos) found.push_back(name);
    }
    return found;
  }

  fs::path binary_;
  fs::path work_;
};

TEST_F(QuizbankInterrupted, ASignalWhileTheBankIsWrittenRemovesTheTemporaryAndLeavesTheOldBankWhole) {
  // Large enough that writing and syncing it takes a while.
  {
    std::ofstream csv(work_ / "big.csv");
    csv << "question,correct,wrong1,wrong2,wrong3,image\n";
    for (int i = 0; i < 60000; ++i) csv << "Question " << i << " of many?,Right " << i << ",Wrong,Other,Third,\n";
  }
  const fs::path out = work_ / "big.xml";
  const std::vector<std::string> args{"convert", "--from", "csv", (work_ / "big.csv").string(), "-o", out.string()};
  std::ofstream(out) << "the old bank";
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    const pid_t pid = Start(args);
    // The signal goes as soon as the temporary shows, that is while the bank is written.
    bool seen = false;
    for (const auto until = Clock::now() + std::chrono::seconds(60); !seen && Clock::now() < until;) {
      seen = !Temporaries().empty();
      if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(seen) << "no temporary showed within a minute";
    ::kill(pid, signal);
    const int status = Wait(pid);
    EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal) << "ends as the signal would have ended it";
      EXPECT_EQ(Slurp(out), "the old bank");
    } else {
      EXPECT_TRUE(ReadQuestionBank(Slurp(out))) << "it finished first: then the new bank is whole";
    }
  }
}

TEST_F(QuizbankInterrupted, ARunRemovesTheTemporariesOfItsBankThatAKilledRunLeftAndNoOtherOnes) {
  // The pid of a process that is gone.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  Wait(gone);
  const fs::path out = work_ / "bank.xml";
  const std::string dead = "bank.xml.quizbank-tmp-" + std::to_string(gone) + "-a1B2c3";
  const std::string alive = "bank.xml.quizbank-tmp-" + std::to_string(::getpid()) + "-d4E5f6";
  const std::string otherBank = "other.xml.quizbank-tmp-" + std::to_string(gone) + "-g7H8i9";
  for (const std::string& name : {dead, alive, otherBank}) std::ofstream(work_ / name) << "half a bank";
  fs::create_directory(work_ / ("bank.xml.quizbank-tmp-" + std::to_string(gone) + "-dir123"));

  const pid_t pid =
      Start({"convert", "--from", "csv", testing::QuestionFixturePath("quizbank/bank.csv"), "-o", out.string()});
  const int status = Wait(pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(work_ / "err");
  EXPECT_FALSE(fs::exists(work_ / dead));
  EXPECT_TRUE(fs::exists(work_ / alive)) << "a run still going keeps its own";
  EXPECT_TRUE(fs::exists(work_ / otherBank)) << "another bank's are not this run's business";
  EXPECT_TRUE(fs::is_directory(work_ / ("bank.xml.quizbank-tmp-" + std::to_string(gone) + "-dir123")));
  EXPECT_NE(Slurp(work_ / "err").find("removed " + (work_ / dead).string() + ", left by an interrupted run"),
            std::string::npos)
      << Slurp(work_ / "err");
  EXPECT_TRUE(ReadQuestionBank(Slurp(out)));
}

TEST_F(QuizbankInterrupted, RepeatsOfOneWarningArePrintedUpToACapAndCountedAfterIt) {
  // 100 questions, each with two unknown entities, one of them twice.
  std::string json = R"({"response_code": 0, "results": [)";
  for (int i = 0; i < 100; ++i) {
    json += std::string(i ? "," : "") + R"({"type": "boolean", "question": "Q)" + std::to_string(i) +
            R"( &zz; &zz; &yy;", "correct_answer": "True", "incorrect_answers": ["False"]})";
  }
  json += "]}";
  std::ofstream(work_ / "entities.json") << json;
  const pid_t pid =
      Start({"convert", "--from", "opentdb", (work_ / "entities.json").string(), "-o", (work_ / "e.xml").string()});
  const int status = Wait(pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(work_ / "err");
  const std::string err = Slurp(work_ / "err");
  int printed = 0;
  for (std::size_t at = err.find("is kept as written"); at != std::string::npos;
       at = err.find("is kept as written", at + 1)) {
    ++printed;
  }
  EXPECT_EQ(printed, 20) << err;
  EXPECT_NE(err.find("entities.json: warning: ... and 180 more like this (unknown entities)\n"), std::string::npos)
      << err;
  const std::string file = (work_ / "entities.json").string();
  EXPECT_NE(err.find("results[0]: the unknown entity &zz; is kept as written\n" + file +
                     ": warning: results[0]: the unknown entity &yy; is kept as written\n"),
            std::string::npos)
      << "each name once per question\n"
      << err;
}

}  // namespace
}  // namespace trivium
