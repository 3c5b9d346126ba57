#include <gtest/gtest.h>

#include "support/sim/sim_failure.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A misused simulation host fails the running test at the line that reported it.
  trivium::sim::SetSimFailureHandler([](const std::string& message, const trivium::sim::SourcePlace& where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
  });
  return RUN_ALL_TESTS();
}
