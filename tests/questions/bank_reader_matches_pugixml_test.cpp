// pugixml is the yardstick for what a well-formed bank holds: on every document both
// accept, our reader must give the records a plain walk of pugixml's tree gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "questions/bank_fixtures.h"
#include "questions/bank_reader.h"
#include "questions/pugixml_reference.h"

namespace trivium {
namespace {

using testing::QuestionFixturePath;
using testing::ReadQuestionFixture;

using testing::ReadWholeFile;
using testing::XmlFilesIn;

TEST(BankReaderAgainstPugixml, GivesTheSameRecordsOnEveryBankBothAccept) {
  std::vector<std::string> files = XmlFilesIn(QuestionFixturePath("good"));
  for (const auto& file : XmlFilesIn(QuestionFixturePath("playable"))) files.push_back(file);
  for (const auto& file : XmlFilesIn(std::string(TRIVIUM_TEST_ASSETS) + "/banks")) files.push_back(file);
  ASSERT_GE(files.size(), 10u);
  for (const std::string& file : files) {
    const std::string bytes = ReadWholeFile(file);
    BankRead ours = ReadQuestionBank(std::string_view(bytes));
    ASSERT_TRUE(ours) << file << ": " << ours.error.line << ":" << ours.error.column << ": " << ours.error.reason;
    const auto reference = testing::ReadWithPugixml(bytes);
    ASSERT_TRUE(reference) << file;
    EXPECT_EQ(ours.bank->container, *reference) << file;
  }
}

TEST(BankReaderAgainstPugixml, PugixmlAloneAcceptsEveryGapFixtureThatTheReaderRefuses) {
  // Each fixture here shows one place where pugixml is more lenient than XML; the failure
  // tests check that the reader refuses them all. Documents that pugixml refuses as well
  // (wrong encodings, mostly) are left out.
  const char* gaps[] = {
      "amp_unescaped",
      "amp_without_semicolon",
      "attribute_twice",
      "attribute_twice_by_namespace",
      "cdata_end_in_text",
      "cdata_outside_root",
      "charref_not_a_number",
      "charref_nul",
      "charref_out_of_range",
      "charref_surrogate",
      "comment_double_dash",
      "comment_three_dashes",
      "control_character",
      "declaration_after_comment",
      "declaration_bad_version",
      "declaration_in_content",
      "declaration_not_first",
      "doctype_internal_subset",
      "entity_undeclared",
      "invalid_utf8_latin1",
      "invalid_utf8_overlong",
      "invalid_utf8_surrogate",
      "invalid_utf8_truncated",
      "lt_in_attribute",
      "name_bad_character",
      "noncharacter_fffe",
      "nul_after_root",
      "pi_reserved_target",
      "prefix_bound_to_nothing",
      "prefix_undeclared",
      "qname_two_colons",
      "text_after_root",
      "text_before_root",
      "two_roots",
      "utf16_odd_length",
      "utf16_unpaired_surrogate",
      "utf32",
  };
  for (const char* gap : gaps) {
    const std::string bytes = ReadQuestionFixture(std::string("malformed/") + gap + ".xml");
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(bytes.data(), bytes.size())) << gap << " is refused by pugixml too";
    EXPECT_FALSE(ReadQuestionBank(std::string_view(bytes))) << gap;
  }
}

}  // namespace
}  // namespace trivium
