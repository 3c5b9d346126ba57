/*
 * Checks how question banks are read from XML, by resource path and from a downloaded text reader,
 * and what is logged on the way. Each test gets its own fixture, whose capture log is handed to
 * the reading call, so the assertions can set the returned bank against the messages it left. A
 * bank that can't be used shows as a false result with one error line. A dropped question leaves a
 * warning, and the bank is still returned if a playable question remains.
 */
#include "questions/velmora_container.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "questions/bank_fixtures.h"
#include "questions/text_reader.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using testing::QuestionFixturePath;
using testing::ReadQuestionFixture;

struct VelmoraContainerRead : ::testing::Test {
  CaptureLog log;
  sim::SimImageCodec images;
  // Declared last because it is built from images and log: members are initialised in declaration
  // order and destroyed in reverse.
  sim::SimResources resources{images, log};

  // Picks the messages of one level, in log order, so a test can count errors without the warnings
  // mixed in.
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.level == level) lines.push_back(line.message);
    }
    return lines;
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(VelmoraContainerRead, LoadReadsATextResourceByItsPathWithoutExtension) {
  // With a root set, the path is found below the fixture directory, so no AddText is needed.
  resources.SetRoot(std::string(TRIVIUM_TEST_FIXTURES) + "/questions");
  auto bank = VelmoraContainer::Load("good/usual_order", resources, log);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->Quizes.size(), 2u);
  EXPECT_EQ(bank->Quizes[0].Question, "What is the capital of France?");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VelmoraContainerRead, LoadOfAMissingResourceLogsOneErrorNamingThePath) {
  EXPECT_FALSE(VelmoraContainer::Load("banks/nowhere", resources, log));
  const auto errors = Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "\"banks/nowhere\"")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "no such text resource")) << errors[0];
}

TEST_F(VelmoraContainerRead, AFailedReadLogsOneErrorWithSourceLineColumnAndReason) {
  resources.AddText("banks/broken", ReadQuestionFixture("malformed/amp_unescaped.xml"));
  EXPECT_FALSE(VelmoraContainer::Load("banks/broken", resources, log));
  // Counts lines of every level, so a warning beside the error would fail the test too.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].message,
            "Could not read question bank \"banks/broken\" at line 4, column 20: '&' must begin a reference such as "
            "&amp;; write &amp; for a literal '&'");
}

TEST_F(VelmoraContainerRead, UnplayableQuestionsAreDroppedEachWithAWarningNamingIt) {
  resources.AddText("banks/mixed", ReadQuestionFixture("playable/mixed.xml"));
  auto bank = VelmoraContainer::Load("banks/mixed", resources, log);
  ASSERT_TRUE(bank);
  std::vector<std::string> kept;
  // The dereference needs each question kept from this fixture to have a text.
  for (const auto& q : bank->Quizes) kept.push_back(*q.Question);
  // Three choices are playable (button D stays hidden); two right answers are too, the
  // first shown counts.
  EXPECT_EQ(kept, (std::vector<std::string>{"Four choices, one right", "Three choices", "Two right"}));

  const auto warnings = Lines(LogLevel::Warning);
  // Must stop the test on a wrong count, since the loop below reads warnings 0 to 3 by index.
  ASSERT_EQ(warnings.size(), 4u);
  const struct {
    const char* question;
    const char* line;
    const char* reason;
  } expected[] = {
      {"\"No choice is right\"", "at line 13", "no choice is marked right"},
      {"\"Only one choice\"", "at line 21", "it has 1 choice; a question needs two to four"},
      {"\"Five choices\"", "at line 28", "it has 5 choices; a question has at most four"},
      {"\"No answers at all\"", "at line 48", "it has 0 choices"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Contains(warnings[i], "\"banks/mixed\"")) << warnings[i];
    EXPECT_TRUE(Contains(warnings[i], expected[i].question)) << warnings[i];
    EXPECT_TRUE(Contains(warnings[i], expected[i].line)) << warnings[i];
    EXPECT_TRUE(Contains(warnings[i], expected[i].reason)) << warnings[i];
  }
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(VelmoraContainerRead, ABankWithNoPlayableQuestionCountsAsAFailedRead) {
  resources.AddText("banks/none", ReadQuestionFixture("playable/none_playable.xml"));
  EXPECT_FALSE(VelmoraContainer::Load("banks/none", resources, log));
  // The dropped questions still get their warnings before the single error about the whole bank.
  EXPECT_EQ(Lines(LogLevel::Warning).size(), 2u);
  const auto errors = Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Question bank \"banks/none\" has no playable question");

  // Without this the error from the first load would stay in the log and the count below would be
  // 2.
  log.Clear();
  resources.AddText("banks/empty", ReadQuestionFixture("good/no_questions.xml"));
  EXPECT_FALSE(VelmoraContainer::Load("banks/empty", resources, log));
  EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

TEST_F(VelmoraContainerRead, DownloadedXmlReadsTheTextAndClosesTheReader) {
  TextReader reader(ReadQuestionFixture("good/utf16le.xml"), "https://example.com/banks/quebec.xml");
  auto bank = VelmoraContainer::DownloadedXML(reader, log);
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Quizes.size(), 1u);
  EXPECT_TRUE(reader.IsClosed());
  // A further read gives an empty string, not the text again.
  EXPECT_EQ(reader.ReadToEnd(), "");
}

TEST_F(VelmoraContainerRead, DownloadedXmlClosesTheReaderAndNamesItsSourceWhenTheTextIsNoBank) {
  // The second argument is the name the error quotes, since a download has no resource path.
  TextReader reader("<html><body>Service unavailable</body></html>", "https://example.com/banks/general.xml");
  EXPECT_FALSE(VelmoraContainer::DownloadedXML(reader, log));
  EXPECT_TRUE(reader.IsClosed());
  const auto errors = Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Counted from 1, column 2 is where the element name starts, just after the angle bracket.
  EXPECT_TRUE(Contains(errors[0], "\"https://example.com/banks/general.xml\" at line 1, column 2")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "the root element is <html>")) << errors[0];
}

TEST_F(VelmoraContainerRead, EveryCallReadsAfreshAndNothingIsCachedBetweenCalls) {
  resources.AddText("banks/changing", ReadQuestionFixture("good/usual_order.xml"));
  auto first = VelmoraContainer::Load("banks/changing", resources, log);
  // Replaces the text under the same path. The two fixtures must differ in their number of
  // questions, or the last check could not tell a fresh read from a cached one.
  resources.AddText("banks/changing", ReadQuestionFixture("good/edge_texts.xml"));
  auto second = VelmoraContainer::Load("banks/changing", resources, log);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first->Quizes.size(), second->Quizes.size());
}

}  // namespace
}  // namespace trivium
