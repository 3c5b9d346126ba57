// The bank reader on arbitrary bytes. Beyond surviving them (the sanitizers and
// libFuzzer's limits catch crashes, hangs and runaway memory), every read must keep its
// promises: a failure has a place and a reason, a success has a line for each question, and
// the reader accepts exactly what expat (with the bank's rules, expat_reference.h) accepts,
// with the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/log.h"
#include "questions/bank_reader.h"
#include "questions/expat_reference.h"
#include "questions/playable_bank.h"

namespace {

class NullLog final : public trivium::Log {
 public:
  void Write(trivium::LogLevel, std::string_view) override {}
};

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const trivium::BankRead read = trivium::ReadQuestionBank(bytes);
  const trivium::testing::ExpatRead reference = trivium::testing::ReadWithExpat(bytes);
  if (read.bank.has_value() != reference.bank.has_value()) {
    std::fprintf(stderr, "the reader %s, expat %s\n", read ? "accepts" : read.error.reason.c_str(),
                 reference.bank ? "accepts" : reference.error.c_str());
    std::abort();
  }
  if (!read) {
    Require(read.error.line >= 1 && read.error.column >= 1 && !read.error.reason.empty());
  } else {
    const trivium::QuestionBank& bank = *read.bank;
    Require(bank.questionLines.size() == bank.container.Quizes.size());
    Require(*reference.bank == bank.container);
  }
  // The game's read of the same text, which takes it over, agrees with the tool's.
  NullLog log;
  const auto playable = trivium::ReadPlayableBank(std::string(bytes), "fuzz", log);
  Require(!playable || read);
  if (playable) Require(playable->Quizes.size() <= read.bank->container.Quizes.size());
  return 0;
}
