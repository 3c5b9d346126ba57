#pragma once
// Line breaking of a label's text, apart from the font that measures it, so that its cost
// can be pinned: a bank can carry any text, and laying one out happens inside a frame.
// Every step looks at each character a bounded number of times, so the work is linear in
// the text, and a label lays out at most kMaxLabelCodePoints of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trivium {

// More than any label of the game can show legibly (a question keeps to about 110).
inline constexpr std::size_t kMaxLabelCodePoints = 2000;

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width in pixels of the text on one line.
  virtual int Width(std::string_view text) = 0;
  // Bytes of the longest start of text, in whole code points, that is at most maxWidth wide.
  virtual std::size_t Fit(std::string_view text, int maxWidth) = 0;
};

// Greedy word wrap of each "\n"-separated paragraph (wrapWidth 0 keeps paragraphs whole);
// a word wider than the line is broken between code points. With maxLines > 0 it stops
// after maxLines + 1 lines: enough to know that the text does not fit. Text past
// kMaxLabelCodePoints is dropped and ends in an ellipsis.
std::vector<std::string> LayOutText(TextMeasure& measure, std::string_view text, int wrapWidth, int maxLines);

// Cuts the lines to maxLines, ending the last one kept with an ellipsis that fits boxWidth
// (0: no width to keep to).
void TruncateLines(TextMeasure& measure, std::vector<std::string>& lines, int maxLines, int boxWidth);

}  // namespace trivium
