/*
 * Converts a question source into a bank file, writing it only when nothing is wrong. MakeQuestion
 * builds one record and reports its faults to the shared Diagnostics instead of stopping, so one
 * run can show many. RunConvert reads the input, has the reader for its format produce the
 * questions, and gives up if any error was counted. Otherwise it makes the XML in memory, reads it
 * back and only then writes the output.
 */
#include <cstdio>

#include "bank_writer.h"
#include "commands.h"
#include "convert.h"
#include "file_io.h"
#include "questions/bank_reader.h"
#include "questions/playable_bank.h"
#include "text_keys.h"

namespace trivium::quizbank {

// Returns a record even when it is faulty, so the caller must look at the error count before using
// it.
Velmora MakeQuestion(const std::string& question, const std::string& correct, const std::vector<std::string>& wrong,
                     const std::string& image, const std::string& file, std::size_t line, const std::string& where,
                     Diagnostics& diagnostics) {
  Velmora record;
  record.Question = question;
  // The right choice always goes first; nothing here shuffles the choices.
  record.Answer.push_back({correct, true});
  for (const std::string& choice : wrong) {
    // Empty wrong choices are dropped, so a source may leave some blank. UnplayableReason below
    // judges only what remains.
    if (!choice.empty()) record.Answer.push_back({choice, false});
  }
  record.Image = image;

  const std::string prefix = where.empty() ? "" : where + ": ";
  const auto checkText = [&](const std::string& text, const std::string& what) {
    if (auto problem = UnwritableText(text))
      diagnostics.Error(file, line, 0, prefix + "the " + what + " holds " + *problem);
  };
  checkText(question, "question");
  checkText(correct, "right choice");
  for (const std::string& choice : wrong) checkText(choice, "wrong choice");
  checkText(image, "picture reference");
  if (question.empty()) diagnostics.Error(file, line, 0, prefix + "the question has no text");
  if (correct.empty()) diagnostics.Error(file, line, 0, prefix + "the right choice has no text");
  // The same text twice would stand on two buttons: a right answer also among the wrong
  // ones cannot be won, and a wrong one twice gives a choice away.
  for (std::size_t k = 0; k < wrong.size(); ++k) {
    if (wrong[k].empty()) continue;
    if (SameTextKey(wrong[k]) == SameTextKey(correct)) {
      diagnostics.Error(file, line, 0, prefix + "the right answer \"" + correct + "\" is among the wrong ones too");
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (SameTextKey(wrong[j]) == SameTextKey(wrong[k])) {
        diagnostics.Error(file, line, 0, prefix + "the wrong answer \"" + wrong[k] + "\" is given twice");
        // One report per repeated choice is enough: three equal wrong answers give two errors, not
        // three.
        break;
      }
    }
  }
  if (auto reason = UnplayableReason(record))
    diagnostics.Error(file, line, 0, prefix + "the game could not play this question: " + *reason);
  return record;
}

int RunConvert(SourceFormat from, const std::string& in, const std::string& out) {
  std::string why;
  std::optional<std::string> input = ReadWholeFile(in, why);
  if (!input) {
    std::fprintf(stderr, "quizbank: cannot read %s: %s\n", in.c_str(), why.c_str());
    return kExitUnusable;
  }
  Diagnostics diagnostics;
  const std::vector<Velmora> questions =
      from == SourceFormat::OpenTdb ? FromOpenTdb(*input, in, diagnostics) : FromCsv(*input, in, diagnostics);
  // Only when there are no other errors, so that an input already reported as faulty is not also
  // called empty.
  if (diagnostics.Errors() == 0 && questions.empty()) diagnostics.Error(in, 0, 0, "no questions to convert");
  diagnostics.SumUp();
  if (diagnostics.Errors() > 0) {
    std::fprintf(stderr, "quizbank: %s not written\n", out.c_str());
    return kExitProblems;
  }

  const std::string xml = WriteBankXml(questions);
  // The written bank must read back as exactly these questions.
  BankRead check = ReadQuestionBank(std::string_view(xml));
  // The first test guards the dereference in the second. The comparison covers the number and
  // order of questions too, and a mismatch leaves the output file untouched because nothing has
  // been written yet.
  if (!check || check.bank->container.Quizes != questions) {
    std::fprintf(stderr, "quizbank: internal error: the converted bank does not read back as written\n");
    return kExitProblems;
  }
  if (!WriteWholeFile(out, xml, why)) {
    std::fprintf(stderr, "quizbank: cannot write %s: %s\n", out.c_str(), why.c_str());
    return kExitUnusable;
  }
  std::fprintf(stderr, "quizbank: wrote %zu question%s to %s\n", questions.size(), questions.size() == 1 ? "" : "s",
               out.c_str());
  return kExitFine;
}

}  // namespace trivium::quizbank
