// Line breaking: greedy wrap, words broken between code points, the line limit and the
// label cap, and a cost linear in the length of a word (counted in characters measured,
// with a font of fixed advance, so the figure is exact and no clock is involved).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"
#include "platform/sdl/text_layout.h"

namespace trivium {
namespace {

// Every code point is 10 px wide; counts the code points it is asked to look at.
class FixedAdvance final : public TextMeasure {
 public:
  long measured = 0;
  int Width(std::string_view text) override {
    const auto n = static_cast<int>(CountCodePoints(text));
    measured += n;
    return 10 * n;
  }
  std::size_t Fit(std::string_view text, int maxWidth) override {
    measured += static_cast<long>(CountCodePoints(text));
    std::size_t i = 0;
    for (int room = maxWidth / 10; room > 0 && i < text.size(); --room) {
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  }
};

using Lines = std::vector<std::string>;

TEST(TextLayout, wrapsGreedilyAtBlanksAndBreaksAWordWiderThanTheLineBetweenCodePoints) {
  const struct {
    const char* text;
    int wrap;
    int maxLines;
    Lines lines;
  } cases[] = {
      {"one two three", 0, 0, {"one two three"}},
      {"one two three", 130, 0, {"one two three"}},
      {"one two three", 70, 0, {"one two", "three"}},
      {"one\ntwo three\r\nfour", 70, 0, {"one", "two", "three", "four"}},
      {"abcdefghij xy", 40, 0, {"abcd", "efgh", "ij", "xy"}},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 20, 0, {"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
      {"ab  cd", 20, 0, {"ab", "cd"}},
      {"wide", 5, 0, {"w", "i", "d", "e"}},          // a glyph wider than the line still takes one
      {"a b c d e f", 10, 3, {"a", "b", "c", "d"}},  // stops one line past the limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FixedAdvance font;
    EXPECT_EQ(LayOutText(font, c.text, c.wrap, c.maxLines), c.lines);
  }
}

TEST(TextLayout, aCutTextEndsInAnEllipsisThatFitsTheBox) {
  FixedAdvance font;
  Lines lines = {"abcdef", "ghijkl", "mnop"};
  TruncateLines(font, lines, 2, 60);
  EXPECT_EQ(lines, (Lines{"abcdef", "ghijk\xE2\x80\xA6"}));
}

TEST(TextLayout, aLabelLaysOutAtMostItsCapOfCodePoints) {
  FixedAdvance font;
  const std::string word(30000, 'w');
  const Lines lines = LayOutText(font, word, 0, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(CountCodePoints(lines[0]), kMaxLabelCodePoints + 1);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\xE2\x80\xA6");
}

// Each character of a long word is looked at a bounded number of times, whatever the
// length: a word twice as long costs twice the work, not four times.
TEST(TextLayout, breakingALongWordCostsWorkLinearInItsLength) {
  const auto work = [](std::size_t length, int maxLines) {
    FixedAdvance font;
    const Lines lines = LayOutText(font, std::string(length, 'w'), 300, maxLines);
    EXPECT_GT(lines.size(), 1u);
    return font.measured;
  };
  const long short1 = work(500, 0), long1 = work(1000, 0), long2 = work(2000, 0);
  EXPECT_LT(long1, 8 * 1000) << "characters measured for a 1,000-character word";
  EXPECT_LT(long2, 2.5 * long1);
  EXPECT_LT(long1, 2.5 * short1);
  // A question keeps to four lines: past the fifth nothing of a 30,000-character word is read.
  EXPECT_LT(work(30000, 4), 30000 + 8 * 5 * 30);
}

}  // namespace
}  // namespace trivium
