// expat is the strict yardstick: on every fixture, every shipped bank and every document
// below, our reader and expat (with the bank's own rules listed in expat_reference.h) both
// accept with the same records or both refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/bank_fixtures.h"
#include "questions/bank_parser.h"
#include "questions/bank_reader.h"
#include "questions/expat_names.h"
#include "questions/expat_reference.h"

namespace trivium {
namespace {

using testing::QuestionFixturePath;

using testing::ReadWholeFile;
using testing::Subfolders;
using testing::XmlFilesIn;

// Both accept with the same records, or both refuse; says which when they differ.
void ExpectAgreement(const std::string& bytes, const std::string& what) {
  const BankRead ours = ReadQuestionBank(std::string_view(bytes));
  const testing::ExpatRead reference = testing::ReadWithExpat(bytes);
  if (ours && !reference.bank) {
    ADD_FAILURE() << what << ": the reader accepts it, expat refuses it at " << reference.error;
  } else if (!ours && reference.bank) {
    ADD_FAILURE() << what << ": expat accepts it, the reader refuses it at " << ours.error.line << ":"
                  << ours.error.column << ": " << ours.error.reason;
  } else if (ours) {
    EXPECT_EQ(ours.bank->container, *reference.bank) << what;
  }
}

TEST(BankReaderAgainstExpat, AgreesOnEveryFixtureAndEveryShippedBank) {
  std::vector<std::string> files = XmlFilesIn(QuestionFixturePath(""), Subfolders::Include);
  for (const auto& file : XmlFilesIn(TRIVIUM_TEST_ASSETS "/banks", Subfolders::Include)) files.push_back(file);
  ASSERT_GE(files.size(), 60u);
  std::size_t accepted = 0;
  for (const std::string& file : files) {
    const std::string bytes = ReadWholeFile(file);
    ExpectAgreement(bytes, file);
    if (ReadQuestionBank(std::string_view(bytes))) ++accepted;
  }
  // Both directions are exercised: many of the files are banks, many are not.
  EXPECT_GE(accepted, 15u);
  EXPECT_GE(files.size() - accepted, 40u);
}

std::string Bank(const std::string& questionText) {
  return "<QuestionDatabase><Questions><Question>" + questionText +
         "</Question><Answers><Choices correct=\"1\">a</Choices><Choices>b</Choices></Answers>"
         "<Image>p</Image></Questions></QuestionDatabase>";
}

TEST(BankReaderAgainstExpat, AgreesWhereABankIsStricterThanExpatAlone) {
  // Each document here is one of the rules that expat_reference.h adds to expat, on the
  // accepting and on the refusing side.
  std::string deep = "<QuestionDatabase>";
  for (std::size_t i = 1; i < kMaxElementDepth; ++i) deep += "<a>";
  for (std::size_t i = 1; i < kMaxElementDepth; ++i) deep += "</a>";
  deep += "</QuestionDatabase>";
  std::string tooDeep = "<QuestionDatabase>";
  for (std::size_t i = 0; i < kMaxElementDepth; ++i) tooDeep += "<a>";
  for (std::size_t i = 0; i < kMaxElementDepth; ++i) tooDeep += "</a>";
  tooDeep += "</QuestionDatabase>";
  const struct {
    std::string text;
    bool bank;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Bank("plain ASCII"), true},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Bank("no mark, so UTF-8"), true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Bank("caf\xC3\xA9"), true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Bank("caf\xC3\xA9"), true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + Bank("plain"), true},
      {"<!DOCTYPE QuestionDatabase>" + Bank("x"), true},
      {"<!DOCTYPE QuestionDatabase SYSTEM \"bank.dtd\">" + Bank("x"), true},
      {"<!DOCTYPE QuestionDatabase []>" + Bank("x"), false},
      {"<!DOCTYPE QuestionDatabase [<!ENTITY e \"x\">]>" + Bank("&e;"), false},
      {"<!DOCTYPE QuestionDatabase SYSTEM \"bank.dtd\">" + Bank("&nbsp;"), false},
      {"<!DOCTYPE QuestionDatabase PUBLIC \"-//x//y\" \"bank.dtd\">" + Bank("&e;"), false},
      {deep, true},
      {tooDeep, false},
      {"<QuestionDatabase xmlns:a=\"u\"><a:b:c/></QuestionDatabase>", false},
      {"<QuestionDatabase xmlns:a=\"u\"><x a:b:c=\"1\"/></QuestionDatabase>", false},
      {"<QuestionDatabase xmlns:a=\"u\"><a:b c=\"1\"/></QuestionDatabase>", true},
      {"<?xml version=\"1.1\"?>" + Bank("x"), true},
      {"<?xml version=\"1.10\"?>" + Bank("x"), true},
      {"<?xml version=\"2.0\"?>" + Bank("x"), false},
      {"<?xml version=\"1.\"?>" + Bank("x"), false},
      {"<QuestionDatabase xmlns=\"\"/>", true},
      {"<QuestionDatabase xmlns=\"u\"/>", false},
      {"<b:QuestionDatabase xmlns:b=\"u\"/>", false},
      {"<QuestionDatabase><Questions><Answers><Choices correct=\"True\"/></Answers></Questions></QuestionDatabase>",
       false},
      {"<QuestionDatabase><Questions><Answers><Choices p:correct=\"True\" "
       "xmlns:p=\"u\"/></Answers></Questions></QuestionDatabase>",
       true},
      {"<QuestionDatabase><Other><Answers><Choices correct=\"yes\"/></Answers></Other></QuestionDatabase>", true},
      // Names that the fifth edition of XML allows and the fourth did not, beside text that
      // holds the same characters.
      {"<QuestionDatabase><x\xE4\x81\xAD>\xE4\x81\xAD</x\xE4\x81\xAD></QuestionDatabase>", true},
      {"<QuestionDatabase><\xF0\x90\x80\x80/></QuestionDatabase>", true},
      {"<QuestionDatabase><\xEF\xBB\xBF/></QuestionDatabase>", true},
      {"<QuestionDatabase><\xD9\xA0"
       "a/></QuestionDatabase>",
       true},
      {"<QuestionDatabase><a\xE2\x80\xBF/>\xE2\x80\xBF</QuestionDatabase>", true},
      {"<QuestionDatabase><\xE2\x80\xBF/></QuestionDatabase>", false},
      {"<QuestionDatabase><x\xE4\x81\xAD></x\xE4\x81\xAE></QuestionDatabase>", false},
      {"<QuestionDatabase xmlns:\xF0\x90\x80\x80=\"u\"><Questions><Question>q\xF0\x90\x80\x80</Question>"
       "<\xF0\x90\x80\x80:Answers/></Questions></QuestionDatabase>",
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<bool>(ReadQuestionBank(std::string_view(c.text))), c.bank) << c.text.substr(0, 120);
    ExpectAgreement(c.text, c.text.substr(0, 120));
  }
}

// The document in UTF-16, behind its byte-order mark.
std::string InUtf16(const std::string& utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t i = 0; i < utf8.size();) {
    const testing::expat_names::Step step = testing::expat_names::Utf8At(utf8, i);
    testing::expat_names::AppendUtf16(out, step.cp.value_or(0xFFFD), little);
    i += step.length;
  }
  return out;
}

TEST(BankReaderAgainstExpat, AgreesOnLatinLettersThatExpatNamesOnlyInUtf16) {
  // expat takes U+00AA, U+00B5 and U+00BA for letters in a UTF-16 document (not in UTF-8);
  // no edition of XML lets them into a name, and the reader refuses them in both.
  const struct {
    std::string text;
    bool bank;
  } cases[] = {
      {"<QuestionDatabase a\u00B5=\"x\"><Questions/></QuestionDatabase>", false},
      {"<QuestionDatabase><\u00AA/></QuestionDatabase>", false},
      {"<QuestionDatabase><a\u00BA/></QuestionDatabase>", false},
      {Bank("\u00AA \u00B5 \u00BA in a text"), true},
  };
  for (const auto& c : cases) {
    for (const bool little : {false, true}) {
      const std::string bytes = InUtf16(c.text, little);
      EXPECT_EQ(static_cast<bool>(ReadQuestionBank(std::string_view(bytes))), c.bank) << c.text;
      ExpectAgreement(bytes, c.text + (little ? " (UTF-16LE)" : " (UTF-16BE)"));
    }
  }
}

TEST(BankReaderAgainstExpat, AgreesOnTextsAroundMarkupAndReferences) {
  const std::string texts[] = {
      "a<b/>c",          "a<!-- c -->b",
      "<![CDATA[<&>]]>", "x&#x1F600;y",
      "a\r\nb\rc",       "&lt;&gt;&amp;&apos;&quot;",
      "a<?pi x?>b",      "<Question>inner</Question>",
      "  \t ",
  };
  for (const std::string& text : texts) ExpectAgreement(Bank(text), text);
}

}  // namespace
}  // namespace trivium
