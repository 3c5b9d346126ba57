#include "platform/sdl/text_layout.h"

#include <algorithm>

namespace trivium {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::size_t CodePointLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - i);
}

// Bytes of the first `count` code points of s (all of s when it has fewer).
std::size_t PrefixBytes(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (; count > 0 && i < s.size(); --count) i += CodePointLength(s, i);
  return i;
}

// The longest start of s, in whole code points, that fits maxWidth. The font measures
// every character it is given, so it is handed a window that doubles until the line ends
// inside it: a word of any length costs about twice its line per line.
std::size_t FitPrefix(TextMeasure& measure, std::string_view s, int maxWidth) {
  for (std::size_t window = 64;; window *= 2) {
    const std::string_view part = s.substr(0, PrefixBytes(s, window));
    const std::size_t fit = measure.Fit(part, maxWidth);
    if (fit < part.size() || part.size() == s.size()) return fit;
  }
}

class Lines {
 public:
  Lines(TextMeasure& measure, int wrapWidth, int maxLines) : measure_(measure), wrap_(wrapWidth), max_(maxLines) {}

  bool Full() const { return max_ > 0 && static_cast<int>(lines_.size()) > max_; }

  void Paragraph(std::string_view paragraph) {
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (wrap_ <= 0 || measure_.Width(paragraph) <= wrap_) {
      lines_.emplace_back(paragraph);
      return;
    }
    std::string line;
    while (!paragraph.empty() && !Full()) {
      const std::size_t blank = std::min(paragraph.find(' '), paragraph.size());
      std::string_view word = paragraph.substr(0, blank);
      paragraph.remove_prefix(std::min(blank + 1, paragraph.size()));
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (measure_.Width(candidate) <= wrap_) {
        line = std::move(candidate);
        continue;
      }
      if (!line.empty()) lines_.push_back(std::move(line));
      // A word wider than the line is broken between code points, each line measured
      // from where the last one ended (never the whole rest of the word again).
      while (!word.empty() && !Full()) {
        // One glyph wider than the line still takes a line of its own.
        const std::size_t fit = std::max(FitPrefix(measure_, word, wrap_), CodePointLength(word, 0));
        if (fit >= word.size()) break;
        lines_.emplace_back(word.substr(0, fit));
        word.remove_prefix(fit);
      }
      line = std::string(word);
    }
    if (!Full()) lines_.push_back(std::move(line));
  }

  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  TextMeasure& measure_;
  int wrap_;
  int max_;
  std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> LayOutText(TextMeasure& measure, std::string_view text, int wrapWidth, int maxLines) {
  std::string capped;
  if (const std::size_t keep = PrefixBytes(text, kMaxLabelCodePoints); keep < text.size()) {
    capped.assign(text.substr(0, keep));
    capped += kEllipsis;
    text = capped;
  }
  Lines lines(measure, wrapWidth, maxLines);
  while (!lines.Full()) {
    const std::size_t end = text.find('\n');
    lines.Paragraph(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines.Take();
}

void TruncateLines(TextMeasure& measure, std::vector<std::string>& lines, int maxLines, int boxWidth) {
  if (maxLines <= 0 || static_cast<int>(lines.size()) <= maxLines) return;
  lines.resize(static_cast<std::size_t>(maxLines));
  std::string& last = lines.back();
  if (boxWidth > 0) {
    const int room = boxWidth - measure.Width(kEllipsis);
    last.resize(room > 0 ? FitPrefix(measure, last, room) : 0);
  }
  while (!last.empty() && last.back() == ' ') last.pop_back();
  last += kEllipsis;
}

}  // namespace trivium
