/*
 * Feeds banks, from fixture files or built inline, to ReadQuestionBank and compares the records,
 * notes, question lines or error position that come back with values written out by hand. Fixtures
 * that must be accepted go through MustRead, which reports a refusal with its position and hands
 * back the container alone. Tests that need notes, lines or an error call the reader themselves
 * and check the BankRead before they touch its bank. Choice builds expected answers, so that whole
 * answer lists can be compared at once. The tests share no state and can run in any order.
 */
#include "questions/bank_reader.h"

#include <gtest/gtest.h>

#include <utility>

#include "questions/bank_fixtures.h"
#include "questions/source_position.h"

namespace trivium {
namespace {

using testing::ReadQuestionFixture;

// A refusal is reported with EXPECT_TRUE because gtest's ASSERT macros return void and cannot be
// used in a function that returns a value. The test therefore runs on with an empty container, and
// callers that index Quizes must assert its size first.
VelmoraContainer MustRead(const std::string& fixture) {
  BankRead read = ReadQuestionBank(ReadQuestionFixture(fixture));
  EXPECT_TRUE(read) << fixture << ": " << read.error.line << ":" << read.error.column << ": " << read.error.reason;
  return read ? read.bank->container : VelmoraContainer{};
}

// Pass std::nullopt for an answer without text; that is a different value from an empty string.
Answers Choice(std::optional<std::string> text, bool correct = false) { return Answers{std::move(text), correct}; }

TEST(BankReader, MapsEachQuestionsElementToOneRecordInDocumentOrder) {
  const VelmoraContainer bank = MustRead("good/usual_order.xml");
  ASSERT_EQ(bank.Quizes.size(), 2u);
  const Velmora& capital = bank.Quizes[0];
  EXPECT_EQ(capital.Question, "What is the capital of France?");
  EXPECT_EQ(capital.Image, "flag_fr");
  // "true" and "1" read as right; "false", "0" and no attribute as wrong.
  const std::vector<Answers> expected = {Choice("Paris", true), Choice("Lyon"), Choice("Nice"), Choice("Lille")};
  EXPECT_EQ(capital.Answer, expected);
  const std::vector<Answers> trueFalse = {Choice("True", true), Choice("False")};
  EXPECT_EQ(bank.Quizes[1].Answer, trueFalse);
  // An optional equals "" only when it holds an empty text, so a missing Image would fail here.
  EXPECT_EQ(bank.Quizes[1].Image, "");
}

TEST(BankReader, ChildrenOfAQuestionMatchByNameInAnyOrder) {
  // Whole containers are compared, so the order of the children may change no field of any record.
  EXPECT_EQ(MustRead("good/reordered_children.xml"), MustRead("good/usual_order.xml"));
}

// Having no questions is a successful read with an empty list, not an error.
TEST(BankReader, ARootWithoutQuestionsReadsAsAnEmptyBank) {
  BankRead read = ReadQuestionBank(ReadQuestionFixture("good/no_questions.xml"));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read.bank->container.Quizes.empty());
}

// Empty elements read differently by kind: an empty Choices gives no value, while an empty
// Question or Image gives an empty text.
TEST(BankReader, KeepsMissingFieldsApartFromEmptyTexts) {
  const VelmoraContainer bank = MustRead("good/edge_texts.xml");
  ASSERT_EQ(bank.Quizes.size(), 3u);
  // A one-character picture name is read as it is; the game treats it as text-only.
  EXPECT_EQ(bank.Quizes[0].Image, "x");
  EXPECT_FALSE(HasPicture(bank.Quizes[0]));
  EXPECT_EQ(bank.Quizes[0].Answer[1], Choice(std::nullopt)) << "an empty Choices element has no text";
  // No Question and no Image element: both without a value.
  EXPECT_EQ(bank.Quizes[1].Question, std::nullopt);
  EXPECT_EQ(bank.Quizes[1].Image, std::nullopt);
  EXPECT_EQ(bank.Quizes[1].Answer[1], Choice(std::nullopt)) << "<Choices/> has no text either";
  // Empty Question and Image elements: empty texts.
  EXPECT_EQ(bank.Quizes[2].Question, "");
  EXPECT_EQ(bank.Quizes[2].Image, "");
}

// The shuffle swaps questions field by field: every pairing of missing, empty and given
// fields must come out exchanged, as a swap through a temporary would leave them.
TEST(BankReader, SwappingTwoQuestionsExchangesEveryField) {
  const VelmoraContainer bank = MustRead("good/edge_texts.xml");
  ASSERT_EQ(bank.Quizes.size(), 3u);
  // The three questions are paired in all nine ways, including each with an equal copy of itself.
  for (std::size_t a = 0; a < bank.Quizes.size(); ++a) {
    for (std::size_t b = 0; b < bank.Quizes.size(); ++b) {
      Velmora first = bank.Quizes[a];
      Velmora second = bank.Quizes[b];
      using std::swap;
      // The unqualified call picks a swap declared beside Velmora if there is one and falls back
      // to std::swap.
      swap(first, second);
      EXPECT_EQ(first, bank.Quizes[b]) << a << " with " << b;
      EXPECT_EQ(second, bank.Quizes[a]) << a << " with " << b;
    }
    Velmora self = bank.Quizes[a];
    using std::swap;
    // Here both arguments are the same object, which the pairs above never cover, since first and
    // second are separate copies. A field-by-field swap that clears one side before reading the
    // other would lose data here.
    swap(self, self);
    EXPECT_EQ(self, bank.Quizes[a]) << "a question swapped with itself stays as it is";
  }
}

TEST(BankReader, DecodesReferencesAndCdataAndKeepsWhitespaceOnlyTexts) {
  const VelmoraContainer bank = MustRead("good/edge_texts.xml");
  ASSERT_EQ(bank.Quizes.size(), 3u);
  const std::vector<Answers> expected = {
      Choice("Fish & chips <3 \xC3\xA9\xF0\x9F\x98\x80 \"q\" 'a'", true),  // "&#116;rue" is "true"
      Choice("<b>&amp;</b>"),                                              // CDATA is taken literally
      Choice("   "),
  };
  EXPECT_EQ(bank.Quizes[2].Answer, expected);
}

TEST(BankReader, ReadsEveryLineEndAsALineFeed) {
  const VelmoraContainer bank = MustRead("good/line_ends.xml");
  ASSERT_EQ(bank.Quizes.size(), 1u);
  EXPECT_EQ(bank.Quizes[0].Question, "Two\nlines\nand a third");
}

TEST(BankReader, SkipsUnknownAndNamespacedElementsAndAttributes) {
  // The fixture has a declaration, comments, a PI and a DOCTYPE before the root, unknown
  // elements and attributes, prefixed elements, an element under a default namespace,
  // a prefixed "correct", and a comment and a PI inside the question text.
  const VelmoraContainer bank = MustRead("good/skipped_markup.xml");
  ASSERT_EQ(bank.Quizes.size(), 1u);
  EXPECT_EQ(bank.Quizes[0].Question, "Kept text");
  const std::vector<Answers> expected = {Choice("Right", true), Choice("Wrong")};
  EXPECT_EQ(bank.Quizes[0].Answer, expected);
  EXPECT_EQ(bank.Quizes[0].Image, "pic");
}

TEST(BankReader, ReadsUtf8WithOrWithoutAMarkAndUtf16EitherWayAlike) {
  const VelmoraContainer plain = MustRead("good/utf8_no_declaration.xml");
  ASSERT_EQ(plain.Quizes.size(), 1u);
  EXPECT_EQ(plain.Quizes[0].Question,
            "O\xC3\xB9 est Qu\xC3\xA9"
            "bec ? \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
  for (const char* fixture : {"good/utf8_bom.xml", "good/utf16le.xml", "good/utf16be.xml"}) {
    EXPECT_EQ(MustRead(fixture), plain) << fixture;
  }
}

// The byte-order mark decides how the text is read; a declaration that names another
// encoding is only noted (the bank tool shows the note as a warning).
TEST(BankReader, AByteOrderMarkDecidesAndADeclarationThatDisagreesIsNotedNotRefused) {
  const std::string body = ReadQuestionFixture("good/utf8_no_declaration.xml");
  // Encodes independently of the reader, so that a mistake in the reader's own decoding cannot
  // cancel out. It does not validate its input: the text must be well-formed UTF-8, or the
  // continuation bytes are read wrongly.
  const auto utf16 = [](const std::string& utf8, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E6
      // 97 A5, n is 3 and the mask 0x0F, so cp goes from 0x6 to 0x197 to 0x65E5.
      char32_t cp = n == 1 ? c : c & (0x7F >> n);
      for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      i += n;
      if (cp >= 0x10000) {
        // Code points above U+FFFF need a surrogate pair. U+1F600 leaves 0xF600 after the
        // subtraction: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give DE00.
        units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        units += static_cast<char16_t>(cp);
      }
    }
    for (char16_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      // The braces matter: std::string(lo, hi) would mean lo copies of hi instead of two bytes.
      out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
  };
  // The body must not carry a declaration of its own, because XML allows one only at the very
  // start. A byte-order mark has to be added outside this helper, in front of the declaration.
  const auto declared = [&](const char* encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n" + body;
  };
  const struct {
    const char* what;
    std::string bytes;
    const char* note;  // empty: the declaration agrees
  } cases[] = {
      {"UTF-8 mark, ISO-8859-1", "\xEF\xBB\xBF" + declared("ISO-8859-1"),
       "names encoding ISO-8859-1, but the byte-order mark says UTF-8"},
      {"UTF-8 mark, windows-1252", "\xEF\xBB\xBF" + declared("windows-1252"), "names encoding windows-1252"},
      {"UTF-8 mark, utf8", "\xEF\xBB\xBF" + declared("utf8"), "names encoding utf8"},
      {"UTF-8 mark, utf-8", "\xEF\xBB\xBF" + declared("utf-8"), ""},
      {"UTF-16LE mark, utf-8", utf16(declared("utf-8"), true), "but the byte-order mark says UTF-16 (little-endian)"},
      {"UTF-16BE mark, UTF-8", utf16(declared("UTF-8"), false), "but the byte-order mark says UTF-16 (big-endian)"},
      {"UTF-16LE mark, UTF-16", utf16(declared("UTF-16"), true), ""},
      {"no mark, ISO-8859-1", declared("ISO-8859-1"), ""},  // read as UTF-8, as always without a mark
  };
  const VelmoraContainer plain = MustRead("good/utf8_no_declaration.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BankRead read = ReadQuestionBank(std::string_view(c.bytes));
    ASSERT_TRUE(read) << read.error.line << ":" << read.error.column << ": " << read.error.reason;
    // Noted or not, a disagreement must leave the records exactly as in the plain file.
    EXPECT_EQ(read.bank->container, plain);
    if (*c.note == 0) {
      EXPECT_TRUE(read.bank->notes.empty());
    } else {
      ASSERT_EQ(read.bank->notes.size(), 1u);
      EXPECT_EQ(read.bank->notes[0].line, 1u);
      // Only part of the message is searched for, so each case lists just the words that matter to
      // it.
      EXPECT_NE(read.bank->notes[0].message.find(c.note), std::string::npos) << read.bank->notes[0].message;
    }
  }
  // Only the numbers of questions are compared here, not their texts.
  EXPECT_EQ(MustRead("good/bom_utf8_declares_utf16.xml").Quizes.size(),
            MustRead("good/bom_utf16_declares_utf8.xml").Quizes.size());
}

TEST(BankReader, GivesTheLineOfEachQuestionAndNotesRepeatedElements) {
  const std::string text =
      "<QuestionDatabase>\n"
      "<Questions><Question>a</Question></Questions>\n"
      "<!-- a\ncomment -->\n"
      "<Questions>\r\n<Question>b</Question>\r\n<Question>c</Question></Questions>\n"
      "</QuestionDatabase>\n";
  BankRead read = ReadQuestionBank(std::string_view(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read.bank->questionLines, (std::vector<std::size_t>{2, 5}));
  EXPECT_EQ(read.bank->container.Quizes[1].Question, "c") << "a second Question element replaces the first";
  ASSERT_EQ(read.bank->notes.size(), 1u);
  EXPECT_EQ(read.bank->notes[0].line, 7u);
  EXPECT_NE(read.bank->notes[0].message.find("second <Question>"), std::string::npos) << read.bank->notes[0].message;
}

TEST(BankReader, CountsLinesThroughEveryKindOfMarkupAsXmlDoes) {
  // Line ends inside a DOCTYPE, comments, PIs, CDATA, attribute values and texts, as LF,
  // CR LF and a lone CR; the line of each question must match a plain count.
  const std::string text =
      "<?xml version='1.0'?>\r\n<!DOCTYPE QuestionDatabase\n SYSTEM\r'x.dtd'>\n<!-- a\r\nb\rc -->\n"
      "<QuestionDatabase\n\tversion='1'\r>\n"
      "<Questions><Question>one\ntwo\r\nthree\rfour</Question></Questions>\r"
      "<?pi line\nend?><Note a='x\ny\r\nz' \n b='1'/>\n"
      "<Questions>\n<Question><![CDATA[a\nb\r\nc]]></Question></Questions>\r\n"
      "  \t<Questions><Image>p\rq</Image></Questions>\n"
      "</QuestionDatabase>\n";
  BankRead read = ReadQuestionBank(std::string_view(text));
  ASSERT_TRUE(read) << read.error.reason;
  std::vector<std::size_t> expected;
  for (std::size_t at = text.find("<Questions>"); at != std::string::npos; at = text.find("<Questions>", at + 1)) {
    expected.push_back(PositionAt(text, at).line);
  }
  // Guards the expectation itself: a search that found too few tags would make the comparison
  // below meaningless.
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(read.bank->questionLines, expected);
  EXPECT_EQ(read.bank->container.Quizes[0].Question, "one\ntwo\nthree\nfour");
  EXPECT_EQ(read.bank->container.Quizes[1].Question, "a\nb\nc");
  EXPECT_EQ(read.bank->container.Quizes[2].Image, "p\nq");
}

TEST(BankReader, CountsColumnsInCharactersNotBytes) {
  BankRead read = ReadQuestionBank(
      std::string_view("<QuestionDatabase>\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80 & </QuestionDatabase>"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error.line, 1u);
  // The bare ampersand is the error. The root tag fills columns 1 to 18, the three characters 19
  // to 21 and the space 22, so it stands in column 23; counted in bytes it would be 29.
  EXPECT_EQ(read.error.column, 23u);
}

TEST(BankReader, ReadsTheTextAroundMarkupInsideATextElement) {
  const std::string text =
      "<QuestionDatabase><Questions><Question>What is <b>bold</b>?</Question></Questions></QuestionDatabase>";
  BankRead read = ReadQuestionBank(std::string_view(text));
  ASSERT_TRUE(read);
  // The text inside the child element is dropped and the pieces on either side are joined, keeping
  // the space before the tag.
  EXPECT_EQ(read.bank->container.Quizes[0].Question, "What is ?");
  ASSERT_EQ(read.bank->notes.size(), 1u);
}

TEST(BankReader, ReadsInPlaceTheSameAsFromACopy) {
  std::string text = ReadQuestionFixture("good/edge_texts.xml");
  BankRead copied = ReadQuestionBank(std::string_view(text));
  // The moved read has to come last, because text has no dependable content once it has been moved
  // from.
  BankRead inPlace = ReadQuestionBank(std::move(text));
  ASSERT_TRUE(copied);
  ASSERT_TRUE(inPlace);
  EXPECT_EQ(copied.bank->container, inPlace.bank->container);
}

}  // namespace
}  // namespace trivium
