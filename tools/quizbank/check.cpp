// Everything an author should fix before a bank ships: what the game would refuse or drop,
// what it would judge arbitrarily, and what would show up blank or without its picture.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.h"
#include "core/services/resources.h"
#include "core/utf8.h"
#include "diagnostics.h"
#include "file_io.h"
#include "questions/bank_reader.h"
#include "questions/playable_bank.h"
#include "text_keys.h"

namespace trivium::quizbank {
namespace {

// The extensions the game's resources try for a picture, in order.
constexpr std::array<std::string_view, 6> kPictureExtensions = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};

// A missing text counts as blank too. Other white space, such as a no-break space, counts as text.
bool IsBlank(const std::optional<std::string>& text) {
  return !text || std::all_of(text->begin(), text->end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// "scheme:" at the start, as in a link; built-in picture names have none.
std::optional<std::string> SchemeOf(const std::string& reference) {
  // "HTTPS:" at the start gives "https". A name like "flags/fr:1" gives nothing, since the slash
  // ends the search before the colon. A drive letter does pass as a scheme, "c", and is then
  // turned down as a link.
  if (reference.empty() || !std::isalpha(static_cast<unsigned char>(reference[0]))) return std::nullopt;
  for (std::size_t i = 1; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c == ':') {
      std::string scheme = reference.substr(0, i);
      for (char& s : scheme) s = static_cast<char>(std::tolower(static_cast<unsigned char>(s)));
      return scheme;
    }
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return std::nullopt;
}

// Expects the scheme as SchemeOf returns it: lower-cased but of unchanged length, so its size
// still finds the colon in the reference.
bool IsWebLink(const std::string& reference, const std::string& scheme) {
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = std::string_view(reference).substr(scheme.size() + 1);
  // Something other than a slash must follow the two slashes, or the link has no host.
  if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/') return false;
  return std::none_of(reference.begin(), reference.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// The right answer's text as SameTextKey has it, or nothing when none is marked right.
std::string RightAnswerKey(const Velmora& question) {
  for (const Answers& answer : question.Answer) {
    if (answer.Correct && answer.Choices) return SameTextKey(*answer.Choices);
  }
  return {};
}

std::string Quote(const std::string& text) { return std::string("\"") + text + "\""; }

// The house rules of docs/content.md. The game plays texts past these lengths, but they
// no longer fit: a question of more than four lines runs into the answers, a longer
// choice is cut on its button.
constexpr std::size_t kLongestQuestion = 110;
constexpr std::size_t kLongestChoice = 32;
// An explanation is one line under the answers.
constexpr std::size_t kLongestExplanation = 150;
// Questions whose words (with the right answer's) are mostly the same ask the same fact:
// when the words of one are all among the other's and make up at least half of them
// ("Which ocean is the largest?" and "Which is the largest ocean on Earth?"), or when
// four in five are shared. Questions of one pattern that each name something the other
// does not ("... a land border with Germany?" France, "... with Luxembourg?" France)
// ask different facts.
constexpr double kContainedOverlap = 0.5;
constexpr double kSharedOverlap = 0.8;
constexpr std::size_t kFewestFactWords = 3;
// A bank's numeric questions give the answer away when one rank of the right value among
// the choices (smallest, second, third, largest) comes up this often or more.
constexpr double kRankShareLimit = 0.4;
constexpr std::size_t kFewestNumericQuestions = 5;
// The spread of difficulties a bank aims at (40 % easy, 40 % medium, 20 % hard), with
// the leeway a bank of a few dozen questions needs.
constexpr std::size_t kFewestForSpread = 40;

// Summed over all files of a run; Check adds to it and never resets it.
struct Totals {
  std::size_t questions = 0;
  std::size_t pictureQuestions = 0;
};

// One question as the checks across files remember it.
struct Remembered {
  const std::string* file;
  std::size_t line;
  std::string label;
  std::string textKey;
  std::string picture;
  std::vector<std::string> factWords;
};

std::string Where(const Remembered& question, const std::string& file) {
  return (*question.file == file ? std::string("line ") : *question.file + ":") + std::to_string(question.line);
}

bool SameFact(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const double overlap = WordOverlap(a, b);
  if (overlap >= kSharedOverlap) return true;
  const bool contained =
      std::includes(a.begin(), a.end(), b.begin(), b.end()) || std::includes(b.begin(), b.end(), a.begin(), a.end());
  return contained && overlap >= kContainedOverlap;
}

std::string Percent(double share) { return std::to_string(static_cast<int>(share * 100 + 0.5)) + " %"; }

class BankChecker {
 public:
  BankChecker(const CheckOptions& options, Diagnostics& diagnostics) : options_(options), diagnostics_(diagnostics) {}

  void Check(const std::string& file, const QuestionBank& bank, Totals& totals) {
    file_ = &file;
    for (const BankReadError& error : bank.valueErrors)
      diagnostics_.Error(file, error.line, error.column, error.reason);
    for (const BankNote& note : bank.notes) diagnostics_.Warning(file, note.line, 0, note.message);
    std::map<std::string, std::size_t> firstLineOf;
    BankTally tally;
    const auto& quizes = bank.container.Quizes;
    for (std::size_t i = 0; i < quizes.size(); ++i) {
      const Velmora& question = quizes[i];
      line_ = i < bank.questionLines.size() ? bank.questionLines[i] : 0;
      label_ = QuestionLabel(question);
      ++totals.questions;
      if (HasPicture(question)) ++totals.pictureQuestions;
      if (Choices(question)) {
        HouseRules(question);
        Numeric(question, tally);
      }
      Texts(question);
      if (!IsBlank(question.Question)) {
        // A picture quiz asks the same thing of every picture ("Which country's flag is
        // this?"), so a question is only a repeat when its picture is the same too.
        // The same goes for a text asked of different choices ("Which of these countries is
        // the largest by area?"): its right answer tells the questions apart.
        std::string key = SameTextKey(*question.Question);
        if (HasPicture(question)) key += '\n' + *question.Image;
        key += '\n' + RightAnswerKey(question);
        const auto [at, fresh] = firstLineOf.emplace(std::move(key), line_);
        if (!fresh)
          Warning(std::string("the question ") + label_ + " repeats the one at line " + std::to_string(at->second));
        else NearDuplicates(question);
      }
      Sprite(question);
      Extras(question, tally);
    }
    Spread(bank, tally);
  }

 private:
  // False when the question is in error already; its choices are fixed first.
  bool Choices(const Velmora& question) {
    if (auto reason = UnplayableReason(question)) {
      Error(std::string("the game drops the question ") + label_ + ": " + *reason);
      return false;
    }
    // The same text on two buttons: either both are right and the player cannot lose, or
    // the right answer is also a wrong one and the player cannot win.
    bool repeated = false;
    for (std::size_t k = 0; k < question.Answer.size(); ++k) {
      if (IsBlank(question.Answer[k].Choices)) continue;
      for (std::size_t j = 0; j < k; ++j) {
        if (IsBlank(question.Answer[j].Choices) ||
            SameTextKey(*question.Answer[j].Choices) != SameTextKey(*question.Answer[k].Choices))
          continue;
        const bool rightAndWrong = question.Answer[j].Correct != question.Answer[k].Correct;
        Error(std::string("the question ") + label_ + (rightAndWrong ? " has its right answer " : " has the answer ") +
              Quote(*question.Answer[k].Choices) + (rightAndWrong ? " among the wrong ones too" : " twice") +
              " (choices " + std::to_string(j + 1) + " and " + std::to_string(k + 1) + ")");
        repeated = true;
        break;
      }
    }
    if (repeated) return false;
    const auto right =
        std::count_if(question.Answer.begin(), question.Answer.end(), [](const Answers& a) { return a.Correct; });
    if (right > 1) {
      Error(std::string("the question ") + label_ + " has " + std::to_string(right) +
            " choices marked right; only one may be, or the shuffle decides which counts");
      return false;
    }
    return true;
  }

  void HouseRules(const Velmora& question) {
    if (question.Answer.size() == 3) {
      Warning(std::string("the question ") + label_ +
              " has three choices, so its D button stays hidden; give it two (true or false) or four");
    }
    if (question.Question) {
      // Counted in code points, not bytes, so accented letters do not use up the limit faster.
      const std::size_t length = CountCodePoints(*question.Question);
      if (length > kLongestQuestion) {
        Warning(std::string("the question ") + label_ + " has " + std::to_string(length) +
                " characters; keep questions to " + std::to_string(kLongestQuestion) + " so they fit in four lines");
      }
    }
    for (std::size_t k = 0; k < question.Answer.size(); ++k) {
      const std::optional<std::string>& text = question.Answer[k].Choices;
      const std::size_t length = text ? CountCodePoints(*text) : 0;
      if (length > kLongestChoice) {
        Warning(std::string("choice ") + std::to_string(k + 1) + " of the question " + label_ + " has " +
                std::to_string(length) + " characters; keep choices to " + std::to_string(kLongestChoice) +
                " so they fit on their button");
      }
    }
  }

  struct BankTally {
    std::array<std::size_t, 4> rightRank{};  // numeric questions by the right value's rank, smallest first
    std::size_t numeric = 0;
    std::size_t rated = 0;
    std::array<std::size_t, 3> byDifficulty{};  // easy, medium, hard
    std::size_t firstUnratedLine = 0;
    std::size_t unrated = 0;
  };

  // Four numbers in one unit: where the right one sits among them.
  void Numeric(const Velmora& question, BankTally& tally) {
    if (question.Answer.size() != 4) return;
    std::vector<double> values;
    std::optional<std::string> unit;
    double right = 0;
    for (const Answers& answer : question.Answer) {
      if (!answer.Choices) return;
      auto number = ReadNumericChoice(*answer.Choices);
      if (!number || (unit && number->unit != *unit)) return;
      unit = number->unit;
      values.push_back(number->value);
      if (answer.Correct) right = number->value;
    }
    const auto below = std::count_if(values.begin(), values.end(), [&](double v) { return v < right; });
    const auto same = std::count(values.begin(), values.end(), right);
    if (same != 1) {
      Warning(std::string("the question ") + label_ + " has the right number among the wrong ones too");
      return;
    }
    ++tally.numeric;
    ++tally.rightRank[static_cast<std::size_t>(below)];
  }

  void Extras(const Velmora& question, BankTally& tally) {
    const QuestionExtras& extras = question.Extras;
    if (extras.Difficulty) {
      switch (DifficultyOf(extras)) {
        case QuestionDifficulty::Easy: ++tally.byDifficulty[0]; break;
        case QuestionDifficulty::Medium: ++tally.byDifficulty[1]; break;
        case QuestionDifficulty::Hard: ++tally.byDifficulty[2]; break;
        case QuestionDifficulty::Unrated:
          Error(std::string("the difficulty ") + Quote(*extras.Difficulty) + " of the question " + label_ +
                " is not easy, medium or hard (in lower case, without spaces)");
          break;
      }
      if (DifficultyOf(extras) != QuestionDifficulty::Unrated) ++tally.rated;
    } else if (options_.requireDifficulty) {
      if (tally.unrated++ == 0) tally.firstUnratedLine = line_;
    }
    if (extras.Explanation) {
      const std::string& text = *extras.Explanation;
      if (IsBlank(extras.Explanation)) {
        Warning(std::string("the question ") + label_ + " has an empty explanation; leave the element out instead");
      } else if (text.find('\n') != std::string::npos) {
        Warning(std::string("the explanation of the question ") + label_ + " runs over more than one line");
      } else if (const std::size_t length = CountCodePoints(text); length > kLongestExplanation) {
        Warning(std::string("the explanation of the question ") + label_ + " has " + std::to_string(length) +
                " characters; keep explanations to " + std::to_string(kLongestExplanation) + " so they fit in a line");
      }
    }
  }

  // What a file tells only as a whole: unrated questions, the spread of difficulties and
  // where the right value of numeric questions tends to sit.
  void Spread(const QuestionBank& bank, const BankTally& tally) {
    line_ = 0;
    if (tally.unrated > 0) {
      diagnostics_.Warning(*file_, tally.firstUnratedLine, 0,
                           std::to_string(tally.unrated) + " question" + (tally.unrated == 1 ? " has" : "s have") +
                               " no <Difficulty> (easy, medium or hard), the first here");
    }
    const std::size_t count = bank.container.Quizes.size();
    if (options_.requireDifficulty && count >= kFewestForSpread && tally.rated == count) {
      const double easy = static_cast<double>(tally.byDifficulty[0]) / static_cast<double>(count);
      const double medium = static_cast<double>(tally.byDifficulty[1]) / static_cast<double>(count);
      const double hard = static_cast<double>(tally.byDifficulty[2]) / static_cast<double>(count);
      if (easy < 0.3 || easy > 0.5 || medium < 0.3 || medium > 0.5 || hard < 0.12 || hard > 0.3) {
        Warning("the bank is " + Percent(easy) + " easy, " + Percent(medium) + " medium and " + Percent(hard) +
                " hard; aim for about 40, 40 and 20");
      }
    }
    if (tally.numeric >= kFewestNumericQuestions) {
      static constexpr const char* kRanks[] = {"the smallest", "the second smallest", "the second largest",
                                               "the largest"};
      for (std::size_t rank = 0; rank < 4; ++rank) {
        const double share = static_cast<double>(tally.rightRank[rank]) / static_cast<double>(tally.numeric);
        if (share >= kRankShareLimit) {
          Warning("in " + std::to_string(tally.rightRank[rank]) + " of the " + std::to_string(tally.numeric) +
                  " numeric questions (" + Percent(share) + ") the right value is " + kRanks[rank] +
                  " of the four, so a player who always picks that one wins too often; keep each rank under " +
                  Percent(kRankShareLimit));
        }
      }
    }
  }

  // The same fact asked twice, in this file or an earlier one of the same check.
  void NearDuplicates(const Velmora& question) {
    Remembered seen{file_,
                    line_,
                    label_,
                    SameTextKey(*question.Question) + '\n' + RightAnswerKey(question),
                    HasPicture(question) ? *question.Image : "",
                    {}};
    std::string fact = *question.Question;
    for (const Answers& answer : question.Answer) {
      if (answer.Correct && answer.Choices) fact += " " + *answer.Choices;
    }
    seen.factWords = ContentWords(fact);
    for (const Remembered& earlier : remembered_) {
      if (!seen.picture.empty() && seen.picture == earlier.picture) {
        Warning(std::string("the question ") + label_ + " shows the picture " + Quote(seen.picture) +
                " that the question " + earlier.label + " at " + Where(earlier, *file_) +
                " shows; ask one thing of each picture");
        break;
      }
      if (earlier.file != file_ && earlier.textKey == seen.textKey && earlier.picture == seen.picture) {
        Warning(std::string("the question ") + label_ + " repeats the one at " + Where(earlier, *file_));
        break;
      }
      // A picture quiz asks one text of many pictures; its pictures tell its questions apart.
      if (!seen.picture.empty() && !earlier.picture.empty()) continue;
      if (seen.factWords.size() < kFewestFactWords || earlier.factWords.size() < kFewestFactWords) continue;
      if (SameFact(seen.factWords, earlier.factWords)) {
        Warning(std::string("the question ") + label_ + " asks nearly what the question " + earlier.label + " at " +
                Where(earlier, *file_) + " asks; keep one of them");
        break;
      }
    }
    remembered_.push_back(std::move(seen));
  }

  void Texts(const Velmora& question) {
    if (IsBlank(question.Question)) Error("a question has no text");
    // Choices are numbered from 1 in messages.
    for (std::size_t k = 0; k < question.Answer.size(); ++k) {
      if (IsBlank(question.Answer[k].Choices)) {
        Error(std::string("choice ") + std::to_string(k + 1) + " of the question " + label_ +
              " has no text; its button would be blank");
      }
    }
  }

  // The order of the tests matters: each one settles a kind of reference that the next must not
  // see, and only a plain name inside the Images folder gets as far as the disk.
  void Sprite(const Velmora& question) {
    if (!question.Image || question.Image->empty()) return;
    const std::string& reference = *question.Image;
    if (!HasPicture(question)) {
      Warning(std::string("the picture name ") + Quote(reference) + " of the question " + label_ +
              " has one character, so the game shows the question without a picture");
      return;
    }
    // A link has to be sorted out before the folder tests, which would take it for a file name.
    // Only its form is checked; nothing is fetched.
    if (auto scheme = SchemeOf(reference)) {
      if (!IsWebLink(reference, *scheme)) {
        Error(std::string("the picture link ") + Quote(reference) + " of the question " + label_ +
              " is not an http or https link");
      }
      return;
    }
    if (!IsConfinedResourcePath(std::string("Images/") + reference)) {
      Error(std::string("the picture name ") + Quote(reference) + " of the question " + label_ +
            " leaves the Images folder");
      return;
    }
    // Without an assets directory a missing picture goes unreported.
    if (!options_.assetsDir) return;
    const std::filesystem::path base = std::filesystem::path(*options_.assetsDir) / "Images" / reference;
    for (std::string_view extension : kPictureExtensions) {
      std::error_code error;
      // The extension is appended to the text rather than set on the path, so a name with a dot
      // keeps its tail: "st.lucia" is sought as "st.lucia.png". With the error code, a folder that
      // cannot be looked into counts as no picture instead of throwing.
      if (std::filesystem::is_regular_file(base.string() + std::string(extension), error)) return;
    }
    std::string message = std::string("no picture ") + Quote(reference) + " (for the question " + label_ + ") under " +
                          (std::filesystem::path(*options_.assetsDir) / "Images").string() + "/";
    // From here on the picture is known to be missing, and the message only picks the likeliest
    // cause. front and back need a non-empty name, which the first test of this method ensures.
    if (reference.front() == ' ' || reference.back() == ' ' || reference.find('\n') != std::string::npos) {
      message += "; the name has spaces or line breaks around it";
    } else if (std::filesystem::path(reference).has_extension()) {
      message += "; give the name without its extension";
    } else {
      message += " with any of .png .jpg .jpeg .gif .webp .bmp";
    }
    Error(message);
  }

  // Column 0 because only the line of a question is known here.
  void Error(const std::string& message) { diagnostics_.Error(*file_, line_, 0, message); }
  void Warning(const std::string& message) { diagnostics_.Warning(*file_, line_, 0, message); }

  const CheckOptions& options_;
  Diagnostics& diagnostics_;
  const std::string* file_ = nullptr;
  std::size_t line_ = 0;
  std::string label_;
  std::vector<Remembered> remembered_;  // every question of the files checked so far
};

// Zero takes the plural: "0 errors".
std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int RunCheck(const CheckOptions& options) {
  Diagnostics diagnostics;
  BankChecker checker(options, diagnostics);
  Totals totals;
  bool unreadable = false;
  // The file names are kept where the remembered questions can point at them.
  std::vector<std::string> files(options.files.begin(), options.files.end());
  for (const std::string& file : files) {
    std::string why;
    std::optional<std::string> bytes = ReadWholeFile(file, why);
    if (!bytes) {
      std::fprintf(stderr, "quizbank: cannot read %s: %s\n", file.c_str(), why.c_str());
      unreadable = true;
      continue;
    }
    BankReadOptions readOptions;
    readOptions.collectValueErrors = true;
    BankRead read = ReadQuestionBank(std::move(*bytes), readOptions);
    if (!read) {
      diagnostics.Error(file, read.error.line, read.error.column, read.error.reason);
      continue;
    }
    checker.Check(file, *read.bank, totals);
  }
  // A summary over files that were never read would tell of faults nobody looked for.
  if (unreadable) {
    std::fprintf(stderr, "quizbank: not every file could be read, so no summary\n");
    return kExitUnusable;
  }
  std::printf("%s, %s, %s, %s\n", Plural(totals.questions, "question", "questions").c_str(),
              Plural(totals.pictureQuestions, "picture question", "picture questions").c_str(),
              Plural(static_cast<std::size_t>(diagnostics.Errors()), "error", "errors").c_str(),
              Plural(static_cast<std::size_t>(diagnostics.Warnings()), "warning", "warnings").c_str());
  if (diagnostics.Errors() > 0) return kExitProblems;
  if (options.warningsAreErrors && diagnostics.Warnings() > 0) return kExitProblems;
  return kExitFine;
}

}  // namespace trivium::quizbank
