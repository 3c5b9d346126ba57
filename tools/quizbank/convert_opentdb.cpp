#include <cstdint>

#include <nlohmann/json.hpp>

#include "convert.h"
#include "html_entities.h"

namespace trivium::quizbank {
namespace {

// The caller passes 0 for codes outside 1 to 5, so a huge value is never narrowed to int and ends
// up in the default case.
const char* ResponseCodeMeaning(int code) {
  switch (code) {
    case 1: return "no results (the database has too few questions for the query)";
    case 2: return "invalid parameter";
    case 3: return "session token not found";
    case 4: return "session token exhausted";
    case 5: return "rate limited";
    default: return "an unknown failure";
  }
}

}  // namespace

std::vector<Velmora> FromOpenTdb(std::string_view json, const std::string& file, Diagnostics& diagnostics) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors, and numbers out of range such as 1e400 (which is valid JSON syntax).
    diagnostics.Error(file, 0, 0, std::string("not JSON this tool can read: ") + error.what());
    return {};
  }
  if (!document.is_object() || !document.contains("results") || !document["results"].is_array()) {
    diagnostics.Error(file, 0, 0, "not an Open Trivia DB response: no \"results\" list");
    return {};
  }
  if (document.contains("response_code")) {
    const nlohmann::json& code = document["response_code"];
    if (!code.is_number_integer()) {
      diagnostics.Error(file, 0, 0, "\"response_code\" is not a whole number");
      return {};
    }
    const auto value = code.get<std::int64_t>();  // unsigned ones past its range read as negative: still not 0
    if (value != 0) {
      diagnostics.Error(file, 0, 0,
                        std::string("the response reports failure: response_code ") + code.dump() + ", " +
                            ResponseCodeMeaning(value >= 1 && value <= 5 ? static_cast<int>(value) : 0));
      return {};
    }
  }

  std::vector<Velmora> questions;
  const nlohmann::json& results = document["results"];
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::string where = std::string("results[") + std::to_string(i) + "]";
    const nlohmann::json& item = results[i];
    const auto text = [&](const char* key, std::string& out) {
      if (!item.is_object() || !item.contains(key) || !item[key].is_string()) {
        diagnostics.Error(file, 0, 0, where + ": no \"" + std::string(key) + "\" text");
        return false;
      }
      out = item[key].get<std::string>();
      return true;
    };
    std::string type, question, correct;
    if (!text("type", type) || !text("question", question) || !text("correct_answer", correct)) continue;
    if (type != "multiple" && type != "boolean") {
      diagnostics.Error(file, 0, 0, where + ": the type \"" + type + "\" is neither multiple nor boolean");
      continue;
    }
    if (!item.contains("incorrect_answers") || !item["incorrect_answers"].is_array()) {
      diagnostics.Error(file, 0, 0, where + ": no \"incorrect_answers\" list");
      continue;
    }
    std::vector<std::string> unknown;
    std::vector<std::string> wrong;
    bool wrongOk = true;
    for (const nlohmann::json& choice : item["incorrect_answers"]) {
      if (!choice.is_string()) {
        wrongOk = false;
        break;
      }
      wrong.push_back(DecodeHtmlEntities(choice.get<std::string>(), unknown));
    }
    if (!wrongOk) {
      diagnostics.Error(file, 0, 0, where + ": an incorrect answer is not a text");
      continue;
    }
    const std::size_t expected = type == "boolean" ? 1 : 3;
    if (wrong.size() != expected) {
      diagnostics.Warning(file, 0, 0,
                          where + ": a " + type + " question usually has " + std::to_string(expected) +
                              " incorrect answers, this one has " + std::to_string(wrong.size()),
                          "unusual numbers of incorrect answers");
    }
    question = DecodeHtmlEntities(question, unknown);
    correct = DecodeHtmlEntities(correct, unknown);
    for (const std::string& entity : unknown) {
      diagnostics.Warning(file, 0, 0, where + ": the unknown entity " + entity + " is kept as written",
                          "unknown entities");
    }
    questions.push_back(MakeQuestion(question, correct, wrong, "", file, 0, where, diagnostics));
  }
  return questions;
}

}  // namespace trivium::quizbank
