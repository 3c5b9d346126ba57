#pragma once
// Reading the question fixtures, shared by the question tests.
#include <fstream>
#include <iterator>
#include <string>

namespace trivium::testing {

inline std::string QuestionFixturePath(const std::string& name) {
  return std::string(TRIVIUM_TEST_FIXTURES) + "/questions/" + name;
}

inline std::string ReadQuestionFixture(const std::string& name) {
  std::ifstream in(QuestionFixturePath(name), std::ios::binary);
  if (!in) return "<missing fixture " + name + ">";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace trivium::testing
