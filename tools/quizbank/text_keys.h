#pragma once
// How the bank tool compares texts: two choices or questions are the same when they differ
// only in case and spacing, and near the same when most of their words are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivium::quizbank {

// Lower case (ASCII letters), runs of spaces as one, none at the ends.
std::string SameTextKey(std::string_view text);

// The words that carry meaning, lower case, without common function words and with a
// plural "s" taken off, sorted and unique. "What is the capital of France?" gives
// {capital, france}.
std::vector<std::string> ContentWords(std::string_view text);

// |a ∩ b| / |a ∪ b| of two sorted word lists; 0 when both are empty.
double WordOverlap(const std::vector<std::string>& a, const std::vector<std::string>& b);

// A choice read as a number with an optional unit after it ("1,969", "8 minutes", "-40 °C"):
// the value and the unit text, or nothing when the choice is not a number.
struct NumericChoice {
  double value = 0;
  std::string unit;
};
std::optional<NumericChoice> ReadNumericChoice(std::string_view text);

}  // namespace trivium::quizbank
