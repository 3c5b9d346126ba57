#include "text_keys.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace trivium::quizbank {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view kFunctionWords[] = {
    "a",     "an",    "and",   "are",     "as",    "at",    "be",    "by",    "called",  "can",  "did",   "do",
    "does",  "for",   "from",  "had",     "has",   "have",  "how",   "in",    "into",    "is",   "it",    "its",
    "known", "many",  "most",  "much",    "name",  "of",    "on",    "one",   "or",      "than", "that",  "the",
    "their", "there", "these", "this",    "to",    "true",  "false", "under", "usually", "was",  "were",  "what",
    "when",  "where", "which", "who",     "whom",  "whose", "why",   "with",  "also",    "only", "other", "named",
    "s",     "t",     "we",    "through", "out",   "about", "over",  "after", "before",  "came", "come",  "made",
    "make",  "used",  "use",   "each",    "every", "some",  "all",   "any",   "if",      "not",  "so"};

}  // namespace

std::string SameTextKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (IsSpace(c)) {
      if (!key.empty() && key.back() != ' ') key += ' ';
      continue;
    }
    key += Lower(c);
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

std::vector<std::string> ContentWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  const auto isFunctionWord = [](std::string_view w) {
    return std::find(std::begin(kFunctionWords), std::end(kFunctionWords), w) != std::end(kFunctionWords);
  };
  const auto finish = [&] {
    // "does" is a function word before it would lose its "s".
    if (!word.empty() && !isFunctionWord(word)) {
      if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') word.pop_back();
      words.push_back(word);
    }
    word.clear();
  };
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Letters, digits and every byte of a non-ASCII character make up words.
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80) {
      word += Lower(c);
    } else {
      finish();
    }
  }
  finish();
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

double WordOverlap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.empty() && b.empty()) return 0;
  std::size_t both = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) {
      ++both;
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return static_cast<double>(both) / static_cast<double>(a.size() + b.size() - both);
}

std::optional<NumericChoice> ReadNumericChoice(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool any = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if (c == ',' && any && !point && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      continue;  // a thousands separator
    } else if (c == '.' && any && !point && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      digits += c;
      point = true;
    } else {
      break;
    }
  }
  if (!any) return std::nullopt;
  NumericChoice choice;
  choice.value = std::strtod(digits.c_str(), nullptr);
  choice.unit = SameTextKey(text.substr(i));
  // "3 Musketeers" is a title, not a number: a unit is at most two words.
  if (std::count(choice.unit.begin(), choice.unit.end(), ' ') > 1) return std::nullopt;
  return choice;
}

}  // namespace trivium::quizbank
