// The bank tool, run as a content author runs it: the built binary on fixture files,
// judged by its output and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "questions/bank_fixtures.h"
#include "questions/bank_reader.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;
using testing::QuestionFixturePath;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Quizbank : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("quizbank-test-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }

  // Runs from the fixture folder, so that file names in messages are short and stable.
  ToolRun Quiz(const std::string& arguments) {
    const std::string binary = std::string(TRIVIUM_BINARY_DIR) + "/tools/quizbank";
    if (!fs::exists(binary)) ADD_FAILURE() << "quizbank is not built at " << binary;
    const std::string command = "cd '" + QuestionFixturePath("quizbank") + "' && '" + binary + "' " + arguments +
                                " >'" + (work_ / "out").string() + "' 2>'" + (work_ / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(work_ / "out");
    run.err = Slurp(work_ / "err");
    return run;
  }

  fs::path work_;
};

TEST_F(Quizbank, DumpPrintsTheRawReadAsJsonWithNullForMissingFields) {
  const ToolRun run = Quiz("dump ../good/edge_texts.xml");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json["Quizes"].size(), 3u);
  const auto& second = json["Quizes"][1];
  EXPECT_TRUE(second["Question"].is_null());
  EXPECT_TRUE(second["Image"].is_null());
  EXPECT_EQ(second["Answer"][0], (nlohmann::json{{"Choices", "Yes"}, {"Correct", true}}));
  EXPECT_EQ(second["Answer"][1], (nlohmann::json{{"Choices", nullptr}, {"Correct", false}}));
  EXPECT_EQ(json["Quizes"][2]["Question"], "");
  // The keys come in the records' order.
  const auto ordered = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> keys;
  for (const auto& item : ordered["Quizes"][0].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Question", "Answer", "Image"}));
}

TEST_F(Quizbank, DumpShowsQuestionsTheGameWouldDrop) {
  const ToolRun run = Quiz("dump ../playable/none_playable.xml");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["Quizes"].size(), 2u);
}

TEST_F(Quizbank, DumpOfSomethingThatIsNoBankPrintsTheReadersErrorAndFails) {
  const ToolRun run = Quiz("dump ../not_bank/correct_capitalised.xml");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(
      run.err,
      "../not_bank/correct_capitalised.xml:6:25: error: \"correct\" is \"True\"; it must be true, false, 1 or 0\n");
}

TEST_F(Quizbank, CheckReportsEveryProblemAnAuthorShouldFixAtItsLine) {
  const ToolRun run = Quiz("check problems.xml --assets assets");
  EXPECT_EQ(run.status, 1);
  const char* expected[] = {
      "problems.xml:3: error: the game drops the question \"No right answer here\": no choice is marked right\n",
      "problems.xml:10: error: the question \"Two right answers\" has 2 choices marked right",
      "problems.xml:18: error: a question has no text\n",
      "problems.xml:25: error: choice 2 of the question \"Blank choice\" has no text",
      "problems.xml:39: warning: the question \"which animal purrs?\" repeats the one at line 32\n",
      "problems.xml:46: error: no picture \"animals/lion\"",
      ("problems.xml:54: error: no picture \"animals/cat.png\" (for the question \"Picture with extension\") under "
       "assets/Images/; give the name without its extension\n"),
      "problems.xml:62: error: the picture link \"ftp://example.com/a.png\" of the question \"FTP link\" is not an "
      "http or https link\n",
      "problems.xml:70: warning: the picture name \"x\" of the question \"One letter\" has one character",
      "problems.xml:86: error: the picture name \"../secret\" of the question \"Escaping name\" leaves the Images "
      "folder\n",
      // One character of two bytes is one character all the same.
      "problems.xml:94: warning: the picture name \"\xC3\xA9\" of the question \"One accented letter\" has one "
      "character",
      "problems.xml:102: warning: the picture name \"\xC2\xA0\" of the question \"One no-break space\" has one "
      "character",
  };
  for (const char* line : expected) EXPECT_NE(run.err.find(line), std::string::npos) << line << "\nin:\n" << run.err;
  EXPECT_EQ(run.err.find("Found picture"), std::string::npos) << "animals/cat exists as a .png";
  EXPECT_EQ(run.out, "14 questions, 5 picture questions, 8 errors, 4 warnings\n");
}

TEST_F(Quizbank, CheckPassesACleanBankAndFindsPicturesByAnyExtension) {
  // The same wording over different pictures is no repeat.
  const ToolRun run = Quiz("check clean.xml --assets assets");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "6 questions, 5 picture questions, 0 errors, 0 warnings\n");
}

TEST_F(Quizbank, CheckFailsOnWarningsOnlyWhenAskedTo) {
  const ToolRun plain = Quiz("check warnings_only.xml");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "4 questions, 2 picture questions, 0 errors, 2 warnings\n");
  EXPECT_NE(plain.err.find(
                "warnings_only.xml:25: warning: the question \"Which animal is this?\" repeats the one at line 17"),
            std::string::npos)
      << plain.err;
  EXPECT_EQ(Quiz("check --werror warnings_only.xml").status, 1);
}

TEST_F(Quizbank, CheckWarnsAboutTheHouseRulesOnLengthsAndChoiceCounts) {
  // Each text one past its limit warns and one at the limit does not; lengths are counted
  // in characters, so the accented 32-character choice (40 bytes) passes.
  const ToolRun run = Quiz("check house_rules.xml");
  EXPECT_EQ(run.status, 0) << "house rules are warnings";
  const std::string longQuestion = "Q" + std::string(59, 'x') + "...";
  const std::string expected[] = {
      "house_rules.xml:11: warning: the question \"" + longQuestion +
          "\" has 111 characters; keep questions to 110 so they fit in four lines\n",
      "house_rules.xml:39: warning: choice 2 of the question \"Choice past the limit\" has 33 characters; keep choices "
      "to 32 so they fit on their button\n",
      "house_rules.xml:49: warning: the question \"Three choices\" has three choices, so its D button stays hidden; "
      "give it two (true or false) or four\n",
  };
  std::string rest = run.err;
  for (const std::string& line : expected) {
    const auto at = rest.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\nin:\n" << run.err;
    if (at != std::string::npos) rest.erase(at, line.size());
  }
  EXPECT_EQ(rest, "") << "no other warnings";
  EXPECT_EQ(run.out, "6 questions, 0 picture questions, 0 errors, 3 warnings\n");
  EXPECT_EQ(Quiz("check --werror house_rules.xml").status, 1);
}

TEST_F(Quizbank, CheckSumsUpAllFilesAndTellsUnreadableOnesApart) {
  // A file that could not be read is no file without faults: no summary then.
  const ToolRun run = Quiz("check clean.xml ../malformed/two_roots.xml missing.xml");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("quizbank: cannot read missing.xml: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("../malformed/two_roots.xml:12:1: error: a second root element"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find("0 errors"), std::string::npos) << run.err;
  const ToolRun read = Quiz("check clean.xml ../malformed/two_roots.xml");
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.out, "6 questions, 5 picture questions, 1 error, 0 warnings\n");
}

TEST_F(Quizbank, CheckReportsEveryFaultOfAFileItCanParse) {
  // A "correct" value the game refuses does not hide the file's later faults, and each
  // skipped element is named with the one probably meant.
  const ToolRun run = Quiz("check authoring_faults.xml");
  EXPECT_EQ(run.status, 1);
  const char* expected[] = {
      "authoring_faults.xml:6:25: error: \"correct\" is \"yes\"; it must be true, false, 1 or 0",
      "authoring_faults.xml:56:25: error: \"correct\" is \"True\"",
      "authoring_faults.xml:13: error: the question \"Which is the capital of France?\" has its right answer "
      "\"paris\" among the wrong ones too (choices 1 and 3)\n",
      "authoring_faults.xml:23: error: the question \"Which metal is liquid at room temperature?\" has the answer "
      "\"Iron\" twice (choices 2 and 4)\n",
      "authoring_faults.xml:36: warning: the element <Choice> inside <Answers> is not part of a bank and is skipped; "
      "did you mean <Choices>?\n",
      "authoring_faults.xml:39: warning: the element <Imag> inside <Questions> is not part of a bank and is skipped; "
      "did you mean <Image>?\n",
      "authoring_faults.xml:41: error: the difficulty \"Hard\" of the question \"Which ocean is the largest?\" is not "
      "easy, medium or hard",
      "authoring_faults.xml:41: warning: the question \"Which ocean is the largest?\" has an empty explanation",
      "authoring_faults.xml:61: warning: the question \"Which is the largest ocean on Earth?\" asks nearly what the "
      "question \"Which ocean is the largest?\" at line 41 asks; keep one of them\n",
  };
  for (const char* line : expected) EXPECT_NE(run.err.find(line), std::string::npos) << line << "\nin:\n" << run.err;
  EXPECT_EQ(run.out, "7 questions, 0 picture questions, 8 errors, 4 warnings\n");
  // The game still refuses the file as a whole.
  EXPECT_FALSE(ReadQuestionBank(std::string_view(Slurp(QuestionFixturePath("quizbank/authoring_faults.xml")))));
}

TEST_F(Quizbank, CheckFindsTheSameFactAcrossTheFilesItIsGiven) {
  const ToolRun apart = Quiz("check geography_scope.xml");
  EXPECT_EQ(apart.status, 0) << apart.err;
  EXPECT_EQ(Quiz("check capitals_scope.xml").status, 0);
  const ToolRun together = Quiz("check --werror geography_scope.xml capitals_scope.xml");
  EXPECT_EQ(together.status, 1);
  EXPECT_NE(together.err.find("capitals_scope.xml:3: warning: the question \"Canberra is the capital of which "
                              "country?\" asks nearly what the question \"What is the capital of Australia?\" at "
                              "geography_scope.xml:3 asks"),
            std::string::npos)
      << together.err;
}

TEST_F(Quizbank, CheckWarnsWhenTheRightNumberSitsAtOneRankTooOften) {
  // In all five the right value is the second largest of the four choices.
  const ToolRun run = Quiz("check numeric_middle.xml");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("numeric_middle.xml: warning: in 5 of the 5 numeric questions (100 %) the right value is the "
                         "second largest of the four"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "5 questions, 0 picture questions, 0 errors, 1 warning\n");
}

TEST_F(Quizbank, CheckAsksForADifficultyOnEveryQuestionOnlyWhenRequired) {
  EXPECT_EQ(Quiz("check --werror geography_scope.xml").status, 0);
  const ToolRun required = Quiz("check --require-difficulty geography_scope.xml clean.xml --assets assets");
  EXPECT_NE(required.err.find("clean.xml:3: warning: 6 questions have no <Difficulty> (easy, medium or hard), the "
                              "first here"),
            std::string::npos)
      << required.err;
  EXPECT_EQ(required.err.find("geography_scope.xml"), std::string::npos) << required.err;
}

TEST_F(Quizbank, CheckReadsABankWhoseDeclarationDisagreesWithItsMarkAndWarns) {
  const ToolRun run = Quiz("check ../good/bom_utf16_declares_utf8.xml");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 question, 0 picture questions, 0 errors, 1 warning\n");
  EXPECT_NE(
      run.err.find("bom_utf16_declares_utf8.xml:1: warning: the declaration names encoding utf-8, but the byte-order "
                   "mark says UTF-16 (little-endian); the text is read as UTF-16 (little-endian)"),
      std::string::npos)
      << run.err;
}

TEST_F(Quizbank, UsageErrorsExitWithTwo) {
  for (const char* arguments :
       {"", "frobnicate x.xml", "dump", "dump a.xml b.xml", "check", "check --assets", "check --colour clean.xml",
        "convert bank.csv -o x.xml", "convert --from xml bank.csv -o x.xml", "convert --from csv bank.csv"}) {
    const ToolRun run = Quiz(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: quizbank"), std::string::npos) << arguments;
  }
  EXPECT_EQ(Quiz("--help").status, 0);
}

TEST_F(Quizbank, ConvertsAnOpenTriviaResponseWithEntitiesDecodedAndTheRightChoiceFirst) {
  const fs::path out = work_ / "opentdb.xml";
  const ToolRun run = Quiz("convert --from opentdb opentdb.json -o '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  BankRead read = ReadQuestionBank(Slurp(out));
  ASSERT_TRUE(read) << read.error.reason;
  const auto& quizes = read.bank->container.Quizes;
  ASSERT_EQ(quizes.size(), 2u);
  EXPECT_EQ(quizes[0].Question, "What does \"HTML\" stand for & who's behind it?");
  const std::vector<Answers> multiple = {{"Hypertext Markup Language", true},
                                         {"Hot Mail", false},
                                         {"How to Make Lasagna", false},
                                         {"H\xC3\xA9llo <Tag>", false}};
  EXPECT_EQ(quizes[0].Answer, multiple);
  EXPECT_EQ(quizes[1].Question, "The \xCF\x80 symbol \xE2\x80\x93 is it irrational?");
  const std::vector<Answers> boolean = {{"True", true}, {"False", false}};
  EXPECT_EQ(quizes[1].Answer, boolean);
  EXPECT_EQ(quizes[1].Image, "");
}

TEST_F(Quizbank, ConvertsCsvWithQuotedCommasQuotesLineBreaksAndUtf8) {
  const fs::path out = work_ / "csv.xml";
  const ToolRun run = Quiz("convert --from csv bank.csv -o '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "quizbank: wrote 5 questions to " + out.string() + "\n");
  BankRead read = ReadQuestionBank(Slurp(out));
  ASSERT_TRUE(read) << read.error.reason;
  const auto& quizes = read.bank->container.Quizes;
  ASSERT_EQ(quizes.size(), 5u);
  EXPECT_EQ(quizes[0].Question, "Which city is the capital of France, Italy's neighbour?");
  EXPECT_EQ(quizes[0].Answer.front(), (Answers{"Paris", true}));
  EXPECT_EQ(quizes[0].Answer.size(), 4u);
  EXPECT_EQ(quizes[0].Image, "flags/fr");
  EXPECT_EQ(quizes[1].Answer.size(), 2u) << "empty wrong choices are left out";
  EXPECT_EQ(quizes[2].Question, "She said \"hello\"");
  EXPECT_EQ(quizes[2].Answer.size(), 3u);
  EXPECT_EQ(quizes[3].Question, "Two\nlines");
  EXPECT_EQ(quizes[3].Image, "https://example.com/a.png");
  EXPECT_EQ(quizes[4].Answer.front(), (Answers{"\xC3\xA9t\xC3\xA9", true}));
}

TEST_F(Quizbank, ConvertRefusesBrokenInputsAndWritesNothing) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--from opentdb opentdb_no_results.json",
       "opentdb_no_results.json: error: the response reports failure: response_code 1"},
      {"--from opentdb opentdb_bad_type.json",
       "opentdb_bad_type.json: error: results[1]: the type \"matching\" is neither multiple nor boolean"},
      {"--from opentdb bank.csv", "bank.csv: error: not JSON"},
      {"--from opentdb opentdb_right_among_wrong.json",
       "opentdb_right_among_wrong.json: error: results[0]: the right answer \"Paris\" is among the wrong ones too"},
      {"--from opentdb opentdb_right_among_wrong.json",
       "opentdb_right_among_wrong.json: error: results[1]: the wrong answer \"B\" is given twice"},
      {"--from csv unclosed_quote.csv", "unclosed_quote.csv:2: error: a quoted field is not closed"},
      {"--from csv short_row.csv", "short_row.csv:2: error: the row has 3 fields, the header 6"},
      {"--from csv no_wrong_answer.csv", "no_wrong_answer.csv:2: error: the game could not play this question"},
      {"--from csv latin1.csv", "latin1.csv: error: the file is not UTF-8"},
      {"--from csv clean.xml", "clean.xml:1: error: a quote inside an unquoted field"},
      {"--from csv warnings_only.xml", "warnings_only.xml:1: error: a quote inside an unquoted field"},
  };
  for (const Case& c : cases) {
    const fs::path out = work_ / "never.xml";
    const ToolRun run = Quiz(std::string("convert ") + c.arguments + " -o '" + out.string() + "'");
    EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_FALSE(fs::exists(out)) << c.arguments;
  }
  EXPECT_EQ(Quiz("convert --from csv missing.csv -o x.xml").status, 2);
}

TEST_F(Quizbank, ConvertLeavesAnExistingBankWholeWhenTheInputIsBroken) {
  const fs::path out = work_ / "kept.xml";
  std::ofstream(out) << "the author's bank";
  EXPECT_EQ(Quiz("convert --from csv short_row.csv -o '" + out.string() + "'").status, 1);
  EXPECT_EQ(Slurp(out), "the author's bank");
}

TEST_F(Quizbank, ConvertedBanksPassTheCheck) {
  const fs::path out = work_ / "round.xml";
  ASSERT_EQ(Quiz("convert --from csv bank_columns_reordered.csv -o '" + out.string() + "'").status, 0);
  const ToolRun run = Quiz("check '" + out.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 question, 1 picture question, 0 errors, 0 warnings\n");
}

// Whatever an author's shell hands the tool, it ends with a message and an exit status,
// at once: never an abort, a hang on a FIFO or a read of an endless device.
TEST_F(Quizbank, ConvertReportsEveryMalformedResponseAsAnErrorWithExitOne) {
  const std::string question =
      R"({"type": "boolean", "question": "Q?", "correct_answer": "True", "incorrect_answers": ["False"]})";
  const struct {
    const char* what;
    std::string json;
  } cases[] = {
      {"a response code out of range", R"({"response_code": 1e400, "results": []})"},
      {"a number out of range in a question", R"({"response_code": 0, "results": [{"difficulty": -1e400}]})"},
      {"a response code past 64 bits", R"({"response_code": 18446744073709551615, "results": [)" + question + "]}"},
      {"a response code that is a fraction", R"({"response_code": 0.5, "results": [)" + question + "]}"},
      {"text that is not UTF-8", "{\"response_code\": 0, \"results\": [{\"question\": \"\xff\"}]}"},
      {"a value nested 100,000 deep",
       R"({"response_code": 0, "results": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"results that are not questions", R"({"response_code": 0, "results": [1, "two", null, [3]]})"},
      {"a cut response", R"({"response_code": 0, "results": [)"},
      {"an empty file", ""},
      {"null", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(work_ / "response.json", std::ios::binary) << c.json;
    const fs::path out = work_ / "never.xml";
    const ToolRun run =
        Quiz("convert --from opentdb '" + (work_ / "response.json").string() + "' -o '" + out.string() + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("response.json: error: "), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(Quizbank, ManyAmpersandsWithoutSemicolonsAreKeptAsWritten) {
  std::string text(300000, '&');
  text += "&amp; &eacute;&#x3C0;&#960;&zzzz;&#xZZ; &toolongforanentity;";
  std::ofstream(work_ / "response.json") << R"({"response_code": 0, "results": [{"type": "boolean", "question": ")"
                                         << text << R"(", "correct_answer": "True", "incorrect_answers": ["False"]}]})";
  const fs::path out = work_ / "amp.xml";
  const ToolRun run =
      Quiz("convert --from opentdb '" + (work_ / "response.json").string() + "' -o '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err.substr(0, 500);
  BankRead read = ReadQuestionBank(Slurp(out));
  ASSERT_TRUE(read) << read.error.reason;
  EXPECT_EQ(read.bank->container.Quizes.at(0).Question,
            std::string(300000, '&') + "& \xC3\xA9\xCF\x80\xCF\x80&zzzz;&#xZZ; &toolongforanentity;");
}

TEST_F(Quizbank, ConvertWritesOnlyToARegularFileOrANewOne) {
  const fs::path victim = work_ / "victim.txt";
  std::ofstream(victim) << "not a bank";
  fs::create_symlink(victim, work_ / "link.xml");
  ASSERT_EQ(::mkfifo((work_ / "fifo.xml").c_str(), 0600), 0);
  fs::create_directory(work_ / "directory.xml");
  for (const char* target : {"link.xml", "fifo.xml", "directory.xml"}) {
    SCOPED_TRACE(target);
    const ToolRun run = Quiz("convert --from csv bank.csv -o '" + (work_ / target).string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("quizbank: cannot write " + (work_ / target).string() + ": it is "), std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(fs::is_symlink(work_ / "link.xml"));
  EXPECT_EQ(Slurp(victim), "not a bank");
  EXPECT_TRUE(fs::is_fifo(work_ / "fifo.xml"));
  EXPECT_EQ(Quiz("convert --from csv bank.csv -o /dev/null").status, 2) << "a device is no bank file";

  // A regular file is replaced and keeps its permissions; nothing is left beside it.
  const fs::path bank = work_ / "bank.xml";
  std::ofstream(bank) << "old";
  fs::permissions(bank, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(Quiz("convert --from csv bank.csv -o '" + bank.string() + "'").status, 0);
  EXPECT_TRUE(ReadQuestionBank(Slurp(bank)));
  EXPECT_EQ(fs::status(bank).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(work_)) ++entries;
  EXPECT_EQ(entries, 7) << "victim, link, fifo, directory, bank, out, err";
}

TEST_F(Quizbank, CheckAndDumpReadOnlyRegularFilesUpToTheCap) {
  ASSERT_EQ(::mkfifo((work_ / "fifo.xml").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", work_ / "zero.xml");
  { std::ofstream huge(work_ / "huge.xml"); }
  fs::resize_file(work_ / "huge.xml", (std::uintmax_t{256} << 20) + 1);  // sparse: costs no disk
  const struct {
    const char* file;
    const char* why;
  } cases[] = {
      {"fifo.xml", "not a regular file"}, {"zero.xml", "not a regular file"}, {"huge.xml", "larger than 256 MiB"}};
  for (const auto& c : cases) {
    for (const char* command : {"check", "dump"}) {
      SCOPED_TRACE(std::string(command) + " " + c.file);
      const std::string path = (work_ / c.file).string();
      const ToolRun run = Quiz(std::string(command) + " '" + path + "'");
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find("quizbank: cannot read " + path + ": " + c.why), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace trivium
