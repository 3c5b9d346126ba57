// Prints the bank as the reader sees it, before the game drops anything, so that an
// author can see exactly what the game was given.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "diagnostics.h"
#include "file_io.h"
#include "questions/bank_reader.h"

namespace trivium::quizbank {
namespace {

// An absent text becomes null and an empty one "", so the dump keeps the two apart.
nlohmann::ordered_json Text(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

}  // namespace

int RunDump(const std::string& file) {
  std::string why;
  std::optional<std::string> bytes = ReadWholeFile(file, why);
  if (!bytes) {
    std::fprintf(stderr, "quizbank: cannot read %s: %s\n", file.c_str(), why.c_str());
    return kExitUnusable;
  }
  BankRead read = ReadQuestionBank(std::move(*bytes));
  if (!read) {
    Diagnostics diagnostics;
    diagnostics.Error(file, read.error.line, read.error.column, read.error.reason);
    return kExitProblems;
  }
  nlohmann::ordered_json quizes = nlohmann::ordered_json::array();
  for (const Velmora& question : read.bank->container.Quizes) {
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    for (const Answers& answer : question.Answer) {
      answers.push_back({{"Choices", Text(answer.Choices)}, {"Correct", answer.Correct}});
    }
    nlohmann::ordered_json record = {
        {"Question", Text(question.Question)}, {"Answer", std::move(answers)}, {"Image", Text(question.Image)}};
    // What our banks add beside the record, only where the file has it.
    if (question.Extras.Difficulty) record["Difficulty"] = *question.Extras.Difficulty;
    if (question.Extras.Explanation) record["Explanation"] = *question.Extras.Explanation;
    quizes.push_back(std::move(record));
  }
  nlohmann::ordered_json document = {{"Quizes", std::move(quizes)}};
  const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitFine;
}

}  // namespace trivium::quizbank
