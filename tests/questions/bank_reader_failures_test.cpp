// Every way a text can fail to be a question bank. The "gap" fixtures are documents that
// pugixml on its own accepts although they are not well-formed XML.
#include <gtest/gtest.h>

#include "questions/bank_fixtures.h"
#include "questions/bank_reader.h"

namespace trivium {
namespace {

using testing::ReadQuestionFixture;

// Lines and columns count from 1. The reason is matched as a substring, so a case can quote just
// the part that tells its error from the others.
struct FailureCase {
  const char* fixture;
  std::size_t line;
  std::size_t column;
  const char* reason;  // a part of the reason
};

void ExpectFailure(const BankRead& read, const FailureCase& c) {
  // ASSERT leaves only this helper, so the caller's loop goes on to its remaining cases. The label
  // in each message is needed because the cases share these source lines.
  ASSERT_FALSE(read) << c.fixture << " was read as a bank";
  EXPECT_EQ(read.error.line, c.line) << c.fixture << ": " << read.error.reason;
  EXPECT_EQ(read.error.column, c.column) << c.fixture << ": " << read.error.reason;
  EXPECT_NE(read.error.reason.find(c.reason), std::string::npos) << c.fixture << ": " << read.error.reason;
}

TEST(BankReaderFailures, RefusesEveryNotWellFormedDocumentThatPugixmlAccepts) {
  // Each entry pairs a fixture with the exact position the reader must report. Editing a fixture,
  // even its whitespace, can move that position and has to be matched here.
  const FailureCase cases[] = {
      {"malformed/amp_unescaped.xml", 4, 20, "'&' must begin a reference"},
      {"malformed/amp_without_semicolon.xml", 4, 20, "'&' must begin a reference"},
      {"malformed/entity_undeclared.xml", 4, 18, "the entity &nbsp; is not declared"},
      {"malformed/charref_nul.xml", 4, 18, "&#0; is not an XML character"},
      {"malformed/charref_surrogate.xml", 4, 20, "&#xD800; is not an XML character"},
      {"malformed/charref_out_of_range.xml", 4, 23, "&#x110000; is not an XML character"},
      {"malformed/charref_not_a_number.xml", 4, 23, "malformed character reference"},
      {"malformed/attribute_twice.xml", 6, 31, "'correct' appears twice"},
      {"malformed/attribute_twice_by_namespace.xml", 10, 52, "repeats another one in the same namespace"},
      {"malformed/lt_in_attribute.xml", 6, 38, "'<' is not allowed in an attribute value"},
      {"malformed/two_roots.xml", 12, 1, "a second root element"},
      {"malformed/text_after_root.xml", 12, 1, "text after the root element"},
      {"malformed/text_before_root.xml", 2, 1, "text before the root element"},
      {"malformed/cdata_outside_root.xml", 2, 1, "CDATA section outside the root"},
      {"malformed/cdata_end_in_text.xml", 4, 24, "']]>' is not allowed in text"},
      {"malformed/control_character.xml", 4, 19, "control character U+0007"},
      {"malformed/nul_after_root.xml", 12, 1, "NUL byte"},
      {"malformed/nul_in_text.xml", 4, 18, "NUL byte"},
      {"malformed/comment_double_dash.xml", 3, 10, "'--' is not allowed inside a comment"},
      {"malformed/comment_three_dashes.xml", 3, 19, "'--' is not allowed inside a comment"},
      {"malformed/name_bad_character.xml", 10, 10, "U+00D7 is not allowed in a name"},
      {"malformed/qname_two_colons.xml", 10, 6, "'a:b:c' is not a valid qualified name"},
      {"malformed/prefix_undeclared.xml", 10, 6, "prefix 'meta' is not declared"},
      {"malformed/prefix_bound_to_nothing.xml", 10, 16, "cannot be bound to an empty namespace name"},
      {"malformed/doctype_internal_subset.xml", 2, 28, "internal subsets are not supported"},
      {"malformed/declaration_not_first.xml", 2, 1, "must be the very first thing"},
      {"malformed/declaration_after_comment.xml", 1, 16, "must be the very first thing"},
      {"malformed/declaration_in_content.xml", 3, 3, "must be the very first thing"},
      {"malformed/declaration_bad_version.xml", 1, 16, "unsupported XML version \"2.0\""},
      {"malformed/pi_reserved_target.xml", 3, 5, "'XmL' is reserved"},
      {"malformed/noncharacter_fffe.xml", 4, 19, "U+FFFE is not allowed"},
  };
  for (const FailureCase& c : cases) ExpectFailure(ReadQuestionBank(ReadQuestionFixture(c.fixture)), c);
}

TEST(BankReaderFailures, RefusesTextThatIsNotUtf8OrUtf16WithAMark) {
  // An encoding named in the declaration does not change how the bytes are decoded. The Latin-1
  // fixture is refused at its byte 0xE9, and the declared name appears only in the message, to
  // explain the likely cause.
  const FailureCase cases[] = {
      {"malformed/invalid_utf8_latin1.xml", 4, 18, "invalid UTF-8 (byte 0xE9); the declaration names ISO-8859-1"},
      {"malformed/invalid_utf8_overlong.xml", 4, 21, "invalid UTF-8 (byte 0xC0)"},
      {"malformed/invalid_utf8_surrogate.xml", 4, 20, "invalid UTF-8 (byte 0xED)"},
      {"malformed/invalid_utf8_truncated.xml", 4, 19, "invalid UTF-8 (byte 0xE6)"},
      {"malformed/utf16_unpaired_surrogate.xml", 3, 20, "unpaired high surrogate"},
      {"malformed/utf16_odd_length.xml", 11, 1, "odd number of bytes"},
      {"malformed/utf16_without_bom.xml", 1, 1, "UTF-16 without a byte-order mark"},
      {"malformed/utf32.xml", 1, 1, "UTF-32 text is not supported"},
  };
  for (const FailureCase& c : cases) ExpectFailure(ReadQuestionBank(ReadQuestionFixture(c.fixture)), c);
}

TEST(BankReaderFailures, RefusesWellFormedDocumentsThatAreNotQuestionBanks) {
  // These fixtures are well-formed XML, so the refusals come from the bank's own rules. The root's
  // name must match exactly, without prefix or default namespace, and "correct" takes just true,
  // false, 1 or 0: other capitals, padding and an empty value are refused.
  const FailureCase cases[] = {
      {"not_bank/root_other_name.xml", 2, 2, "the root element is <QuizDatabase>, not <QuestionDatabase>"},
      {"not_bank/root_lowercase.xml", 2, 2, "not <QuestionDatabase>"},
      {"not_bank/root_default_namespace.xml", 2, 2, "declares a default namespace"},
      {"not_bank/root_prefixed.xml", 2, 2, "has a namespace prefix"},
      {"not_bank/correct_capitalised.xml", 6, 25, "\"correct\" is \"True\"; it must be true, false, 1 or 0"},
      {"not_bank/correct_yes.xml", 6, 25, "\"correct\" is \"yes\""},
      {"not_bank/correct_padded.xml", 6, 25, "\"correct\" is \"true \""},
      {"not_bank/correct_empty.xml", 15, 25, "\"correct\" is \"\""},
  };
  for (const FailureCase& c : cases) ExpectFailure(ReadQuestionBank(ReadQuestionFixture(c.fixture)), c);
}

TEST(BankReaderFailures, RefusesTheBrokenDocumentsThatPugixmlAlsoRefuses) {
  // Like FailureCase, but holding the document itself in place of a fixture's name, so the
  // position can be counted from the text beside it.
  struct Inline {
    const char* text;
    std::size_t line, column;
    const char* reason;
  };
  const Inline cases[] = {
      {"", 1, 1, "no root element"},
      {"<!-- only a comment -->\n", 2, 1, "no root element"},
      {"<QuestionDatabase><Questions></Question></QuestionDatabase>", 1, 30,
       "the end tag </Question> does not match the start tag <Questions> at line 1, column 19"},
      {"<QuestionDatabase>\n<Questions>", 2, 12, "the text ends inside <Questions> (opened at line 2, column 1)"},
      {"<QuestionDatabase>a < b</QuestionDatabase>", 1, 21, "'<' must begin a tag"},
      {"<QuestionDatabase a=1/>", 1, 21, "the value of attribute 'a' must be in quotes"},
      {"<QuestionDatabase a='1'b='2'/>", 1, 24, "expected whitespace"},
      {"<QuestionDatabase a/>", 1, 20, "attribute 'a' needs '=' and a value"},
      {"<QuestionDatabase a='1", 1, 21, "the value of attribute 'a' is not closed"},
      {"<QuestionDatabase", 1, 1, "the start tag <QuestionDatabase> is not closed"},
      {"<QuestionDatabase><!-- open", 1, 19, "the comment is not closed"},
      {"<QuestionDatabase><![CDATA[open", 1, 19, "the CDATA section is not closed"},
      {"<QuestionDatabase><?pi open", 1, 19, "the processing instruction is not closed"},
      {"</QuestionDatabase>", 1, 1, "an end tag without a start tag"},
      {"<QuestionDatabase></QuestionDatabase foo>", 1, 38, "expected '>' to end </QuestionDatabase>"},
      {"<QuestionDatabase><!junk></QuestionDatabase>", 1, 19, "'<!' must begin a comment or a CDATA section"},
      {"<1QuestionDatabase/>", 1, 1, "'<' must begin a tag"},
      {"<QuestionDatabase><!DOCTYPE x></QuestionDatabase>", 1, 19, "a DOCTYPE inside an element"},
      {"<QuestionDatabase/><!DOCTYPE x>", 1, 20, "a DOCTYPE after the root element"},
      {"<!DOCTYPE a><!DOCTYPE b><QuestionDatabase/>", 1, 13, "a second DOCTYPE"},
      {"<!DOCTYPER><QuestionDatabase/>", 1, 10, "expected whitespace after <!DOCTYPE"},
      {"<![CDATA[]]><QuestionDatabase/>", 1, 1, "a CDATA section outside the root element"},
      {"<QuestionDatabase/>x", 1, 20, "text after the root element"},
      {"<?xml version='1.0' foo='1'?><QuestionDatabase/>", 1, 21, "a malformed XML declaration"},
      {"<?xml?><QuestionDatabase/>", 1, 6, "needs version=\"1.0\" first"},
      {"<?xml version='1.0' standalone='maybe'?><QuestionDatabase/>", 1, 33, "standalone must be \"yes\" or \"no\""},
      {"<QuestionDatabase><?pi-\xC3\x97?></QuestionDatabase>", 1, 24, "U+00D7 is not allowed in a name"},
  };
  for (const Inline& c : cases) {
    // The text doubles as the label, so a failure message shows the document that caused it.
    ExpectFailure(ReadQuestionBank(std::string_view(c.text)), {c.text, c.line, c.column, c.reason});
  }
}

// Examples of the pairs: &#x10FFFF; is the last code point while &#x110000; is refused; "]] >" and
// "]&#93;>" are not the forbidden "]]>"; a:id and b:id lie in different namespaces and so do not
// repeat. A "correct" of True is accepted on Other and on a prefixed Choices, because those are
// not the bank's own answers.
TEST(BankReaderFailures, AcceptsTheLegalFormsNextToEachRefusedOne) {
  // The near misses of the cases above, so the checks are not simply stricter than XML.
  const char* cases[] = {
      "<?xml version='1.1' encoding='ISO-8859-1' standalone='no' ?><QuestionDatabase/>",
      "<!DOCTYPE QuestionDatabase PUBLIC \"-//Trivium//Bank//EN\" 'bank.dtd'><QuestionDatabase/>",
      "<QuestionDatabase>a &gt; b ]] > ]&#93;> &#x10FFFF; &#65533;</QuestionDatabase>",
      "<QuestionDatabase a='&lt;&#34;\"&apos;' b=\"'\" c='>'/>",
      "<QuestionDatabase><!-- - a - b --><!----></QuestionDatabase>",
      "<QuestionDatabase><?xml-stylesheet href='a'?><?pi?></QuestionDatabase>",
      "<QuestionDatabase xmlns:a='urn:a' xmlns:b='urn:b' a:id='1' b:id='2' xml:lang='en'/>",
      "<QuestionDatabase xmlns=''><a xmlns='urn:x'><b xmlns=''/></a></QuestionDatabase>",
      "<QuestionDatabase\n\t>\r\n<\xC3\xA9l\xC3\xA8ve\xC2\xB7x\xCC\x81 \xE6\x97\xA5='1'/></QuestionDatabase\n>",
      "\xEF\xBB\xBF<QuestionDatabase/>",
      "<QuestionDatabase><Questions><Answers><Choices correct='true' "
      "correct2='x'>a</Choices></Answers></Questions></QuestionDatabase>",
      "<QuestionDatabase><Other correct='True'/><Questions><x:Answers xmlns:x='urn:x'><x:Choices "
      "correct='True'/></x:Answers></Questions></QuestionDatabase>",
  };
  for (const char* text : cases) {
    BankRead read = ReadQuestionBank(std::string_view(text));
    // Prints the position and reason of an unexpected refusal, which show the check that was too
    // strict.
    EXPECT_TRUE(read) << text << "\n" << read.error.line << ":" << read.error.column << ": " << read.error.reason;
  }
}

// Wraps a fragment in the required root, so a refusal in the test below comes from the fragment
// and not from a missing root.
std::string Bank(const std::string& inside) { return "<QuestionDatabase>" + inside + "</QuestionDatabase>"; }

// Nothing here measures time. A reader that recursed without a limit or took quadratic time would
// show up as a crash or as a test that does not end.
TEST(BankReaderFailures, SurvivesHostileDocumentsWithoutCrashingOrHanging) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  // The tags are balanced, so the depth limit is the only reason left to refuse this document.
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  BankRead nested = ReadQuestionBank(Bank(deep));
  ASSERT_FALSE(nested);
  EXPECT_NE(nested.error.reason.find("nested more than 512 deep"), std::string::npos) << nested.error.reason;
  // The first 300000 characters are exactly the 100000 start tags of three characters each. The
  // document is both too deep and unclosed, so the reason is left open.
  BankRead unclosed = ReadQuestionBank(Bank(deep.substr(0, 300000)));
  EXPECT_FALSE(unclosed);

  // 20 << 20 is 20971520 characters, or 20 MiB.
  const std::string hugeText(20 << 20, 'x');
  BankRead text = ReadQuestionBank(Bank("<Questions><Question>" + hugeText + "</Question></Questions>"));
  ASSERT_TRUE(text);
  // Comparing the length shows that the long text arrived whole and was not cut at some buffer
  // size.
  EXPECT_EQ(text.bank->container.Quizes[0].Question->size(), hugeText.size());

  // The same length in an attribute value, on an element that the bank has no use for, must not
  // cause a refusal.
  BankRead attribute = ReadQuestionBank(Bank("<Note hint='" + hugeText + "'/>"));
  EXPECT_TRUE(attribute);

  // Many attributes are checked for repeats by sorting, not pair by pair.
  std::string attributes = "<Note";
  // The names run from a0 to a19999. Comparing them in pairs would take about 200 million
  // comparisons.
  for (int i = 0; i < 20000; ++i) attributes += " a" + std::to_string(i) + "='1'";
  // The list is accepted without a repeat first, so the refusal that follows can only come from
  // the added a17.
  EXPECT_TRUE(ReadQuestionBank(Bank(attributes + "/>")));
  // The repeat stands far from the first a17 and has another value: the name alone decides.
  BankRead repeated = ReadQuestionBank(Bank(attributes + " a17='2'/>"));
  ASSERT_FALSE(repeated);
  EXPECT_NE(repeated.error.reason.find("'a17' appears twice"), std::string::npos) << repeated.error.reason;

  // Billion laughs: the entities are never declared, let alone expanded.
  BankRead laughs = ReadQuestionBank(ReadQuestionFixture("malformed/doctype_internal_subset.xml"));
  EXPECT_FALSE(laughs);
  // Without a DOCTYPE the reference is still refused, because an undeclared entity is an error and
  // not empty text.
  BankRead undeclared = ReadQuestionBank(Bank("<Questions><Question>&lol9;</Question></Questions>"));
  EXPECT_FALSE(undeclared);
}

TEST(BankReaderFailures, RefusesEveryTruncationOfABank) {
  const std::string whole = ReadQuestionFixture("good/usual_order.xml");
  // The full text must be readable, or the refusals below would prove nothing. A missing fixture
  // stops the test here too, since its marker text is not a bank.
  ASSERT_TRUE(ReadQuestionBank(std::string_view(whole)));
  // Cut anywhere before the root's end tag is complete, the text is no longer a document.
  const std::size_t end = whole.rfind('>') + 1;
  // Starts with the empty text and ends with the one that lacks just the final '>'. Anything after
  // that '>' is left out, because cutting there leaves a complete document.
  for (std::size_t cut = 0; cut < end; ++cut) {
    // Taking the substring of a view avoids copying the text for each cut.
    BankRead read = ReadQuestionBank(std::string_view(whole).substr(0, cut));
    EXPECT_FALSE(read) << "cut at " << cut;
    if (!read) {
      // Even the empty text must report a position, and lines count from 1.
      EXPECT_GE(read.error.line, 1u);
    }
  }
}

TEST(BankReaderFailures, ReadsNoPartialBank) {
  // The bad value comes after two good questions; nothing of them is handed back.
  BankRead read = ReadQuestionBank(ReadQuestionFixture("not_bank/correct_empty.xml"));
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.bank.has_value());
}

}  // namespace
}  // namespace trivium
