#pragma once
// The base of the tests that run the built game as a program: where the program is, and a
// directory of the test's own, made empty before and removed after it. A test is skipped
// when trivium is not built.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace trivium {

class BuiltGame : public ::testing::Test {
 protected:
  // `kind` tells the directories of one suite from another's ("trivium-kill-…").
  explicit BuiltGame(std::string kind) : kind_(std::move(kind)) {}

  void SetUp() override {
    program = std::filesystem::path(TRIVIUM_BINARY_DIR) / "trivium";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "trivium is not built";
    dir = std::filesystem::temp_directory_path() / ("trivium-" + kind_ + "-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::filesystem::path program;
  std::filesystem::path dir;

 private:
  std::string kind_;
};

}  // namespace trivium
