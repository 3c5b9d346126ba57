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

#include "commands.h"
#include "core/services/resources.h"
#include "core/utf8.h"
#include "diagnostics.h"
#include "file_io.h"
#include "questions/bank_reader.h"
#include "questions/playable_bank.h"

namespace trivium::quizbank {
namespace {

// The extensions the game's resources try for a picture, in order.
constexpr std::array<std::string_view, 6> kPictureExtensions = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};

// A missing text counts as blank too. Other white space, such as a no-break space, counts as text.
bool IsBlank(const std::optional<std::string>& text) {
  return !text || std::all_of(text->begin(), text->end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Questions count as the same when they differ only in case and spacing.
std::string DuplicateKey(const std::string& text) {
  // Only ASCII letters are folded, so É and é stay different. The text "  What\n IS it? " becomes
  // "what is it?".
  std::string key;
  for (char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (space) {
      if (!key.empty() && key.back() != ' ') key += ' ';
      continue;
    }
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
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

std::string Quote(const std::string& text) { return std::string("\"") + text + "\""; }

// The house rules of docs/content.md. The game plays texts past these lengths, but they
// no longer fit: a question of more than four lines runs into the answers, a longer
// choice is cut on its button.
constexpr std::size_t kLongestQuestion = 110;
// Both limits are counted in code points and are themselves allowed: a choice of 32 passes, one of
// 33 is warned about.
constexpr std::size_t kLongestChoice = 32;

// Summed over all files of a run; Check adds to it and never resets it.
struct Totals {
  std::size_t questions = 0;
  std::size_t pictureQuestions = 0;
};

// Checks the questions of one bank at a time and reports what it finds to the shared diagnostics.
// The file, line and label of the current question are kept as members so that the single checks
// need not pass them around; Check must set them before it calls any of those. The options and
// diagnostics are held by reference and must outlive the checker.
class BankChecker {
 public:
  BankChecker(const CheckOptions& options, Diagnostics& diagnostics) : options_(options), diagnostics_(diagnostics) {}

  void Check(const std::string& file, const QuestionBank& bank, Totals& totals) {
    // Points at the caller's string, so it is good only during this call.
    file_ = &file;
    for (const BankNote& note : bank.notes) diagnostics_.Warning(file, note.line, 0, note.message);
    // Local to the call, so repeats are found within a file but not between files.
    std::map<std::string, std::size_t> firstLineOf;
    const auto& quizes = bank.container.Quizes;
    for (std::size_t i = 0; i < quizes.size(); ++i) {
      const Velmora& question = quizes[i];
      line_ = i < bank.questionLines.size() ? bank.questionLines[i] : 0;
      label_ = QuestionLabel(question);
      ++totals.questions;
      if (HasPicture(question)) ++totals.pictureQuestions;
      // Length and layout advice is held back until the choices themselves are in order. The text
      // and picture checks run either way, so an author sees those errors in the same run.
      if (Choices(question)) HouseRules(question);
      Texts(question);
      if (!IsBlank(question.Question)) {
        // A picture quiz asks the same thing of every picture ("Which country's flag is
        // this?"), so a question is only a repeat when its picture is the same too.
        std::string key = DuplicateKey(*question.Question);
        // The line feed cannot occur in the key itself, since DuplicateKey turns it into a space,
        // so question and picture cannot run together. The picture name is compared exactly, case
        // included.
        if (HasPicture(question)) key += '\n' + *question.Image;
        const auto [at, fresh] = firstLineOf.emplace(std::move(key), line_);
        if (!fresh)
          Warning(std::string("the question ") + label_ + " repeats the one at line " + std::to_string(at->second));
      }
      Sprite(question);
    }
  }

 private:
  // False when the question is in error already; its choices are fixed first.
  bool Choices(const Velmora& question) {
    if (auto reason = UnplayableReason(question)) {
      Error(std::string("the game drops the question ") + label_ + ": " + *reason);
      return false;
    }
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
};

// Zero takes the plural: "0 errors".
std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Checks every file even after a failure, so one run shows all problems. The exit code is settled
// only at the end, from everything gathered on the way.
int RunCheck(const CheckOptions& options) {
  Diagnostics diagnostics;
  BankChecker checker(options, diagnostics);
  Totals totals;
  bool unreadable = false;
  for (const std::string& file : options.files) {
    std::string why;
    std::optional<std::string> bytes = ReadWholeFile(file, why);
    if (!bytes) {
      std::fprintf(stderr, "quizbank: cannot read %s: %s\n", file.c_str(), why.c_str());
      // Kept apart from the diagnostics, so an unreadable file is not part of the error count
      // printed below.
      unreadable = true;
      continue;
    }
    BankRead read = ReadQuestionBank(std::move(*bytes));
    if (!read) {
      diagnostics.Error(file, read.error.line, read.error.column, read.error.reason);
      // A bank that cannot be parsed counts as an error but adds no questions to the totals.
      continue;
    }
    checker.Check(file, *read.bank, totals);
  }
  std::printf("%s, %s, %s, %s\n", Plural(totals.questions, "question", "questions").c_str(),
              Plural(totals.pictureQuestions, "picture question", "picture questions").c_str(),
              Plural(static_cast<std::size_t>(diagnostics.Errors()), "error", "errors").c_str(),
              Plural(static_cast<std::size_t>(diagnostics.Warnings()), "warning", "warnings").c_str());
  // The gravest outcome wins: an unreadable file outranks errors in the banks, since the check is
  // then incomplete. Warnings alone fail the run only when the options ask for it.
  if (unreadable) return kExitUnusable;
  if (diagnostics.Errors() > 0) return kExitProblems;
  if (options.warningsAreErrors && diagnostics.Warnings() > 0) return kExitProblems;
  return kExitFine;
}

}  // namespace trivium::quizbank
