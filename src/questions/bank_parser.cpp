/*
 * Reads a question bank's XML in one forward pass, straight into the caller's QuestionBank, with
 * no tree in between. Document() steps through the top level, and RootElement() loops over text,
 * tags, comments and the like until the stack of open frames is empty. OpenElement() resolves
 * namespaces, then BankRole() gives the element a role, which decides where Text() and Cdata()
 * append. The readers share the cursor p_ and the line count line_, which must move together.
 * Names and attribute values are views into the input, so it has to outlive the parse. A fault is
 * recorded by Fail() and travels up as false.
 */
#include "questions/bank_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/utf8.h"
#include "questions/source_position.h"

// TRIVIUM_BANK_READER_SCALAR turns the SSE2 runs off, so that an x86 build can test the
// byte-at-a-time path that every other machine (an ARM phone) takes.
#if defined(__SSE2__) && !defined(TRIVIUM_BANK_READER_SCALAR)
#define TRIVIUM_BANK_READER_SSE2 1
#include <emmintrin.h>
#endif

namespace trivium {
namespace {

using Byte = unsigned char;

// Per byte: in which contexts it needs no attention. Bytes of 0x80 and above, the
// control characters and the line ends are never plain, so every one of them goes through
// Character(): the UTF-8 and character checks, and the line count.
enum : std::uint16_t {
  kText = 1 << 0,
  kAttrDouble = 1 << 1,
  kAttrSingle = 1 << 2,
  kComment = 1 << 3,
  kInstruction = 1 << 4,
  kCdata = 1 << 5,
  kNameStart = 1 << 6,
  kNameChar = 1 << 7,
  kSpace = 1 << 8,
};

// Built at compile time by granting an ASCII byte all contexts and then taking bits away. For
// example '<' loses the text bit and both attribute bits but stays plain in comments, instructions
// and CDATA, while ']' loses text and CDATA because it may begin ']]>'. A tab stays plain and also
// gets kSpace; a line feed ends up with kSpace alone. The table has 256 entries, so a lookup with
// a Byte needs no range check.
constexpr std::array<std::uint16_t, 256> MakeClasses() {
  std::array<std::uint16_t, 256> table{};
  for (int c = 0; c < 0x80; ++c) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (c < 0x20 && !space) continue;
    std::uint16_t bits = kText | kAttrDouble | kAttrSingle | kComment | kInstruction | kCdata;
    if (c == '\n' || c == '\r') bits = 0;  // counted as line ends by Character()
    if (c == '<' || c == '&' || c == ']') bits &= ~kText;
    if (c == '<' || c == '&' || c == '"') bits &= ~kAttrDouble;
    if (c == '<' || c == '&' || c == '\'') bits &= ~kAttrSingle;
    if (c == '-') bits &= ~kComment;
    if (c == '?') bits &= ~kInstruction;
    if (c == ']') bits &= ~kCdata;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (letter || c == '_' || c == ':') bits |= kNameStart | kNameChar;
    if (digit || c == '-' || c == '.') bits |= kNameChar;
    if (space) bits |= kSpace;
    table[c] = bits;
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kClasses = MakeClasses();

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Applied to decoded UTF-8 and to character references alike, so U+FFFE is refused both as raw
// bytes and as &#xFFFE;.
bool IsXmlChar(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The non-ASCII part of XML 1.0 (fifth edition) NameStartChar and NameChar.
bool IsNameStartCodePoint(std::uint32_t cp) {
  return (cp >= 0xC0 && cp <= 0xD6) || (cp >= 0xD8 && cp <= 0xF6) || (cp >= 0xF8 && cp <= 0x2FF) ||
         (cp >= 0x370 && cp <= 0x37D) || (cp >= 0x37F && cp <= 0x1FFF) || (cp >= 0x200C && cp <= 0x200D) ||
         (cp >= 0x2070 && cp <= 0x218F) || (cp >= 0x2C00 && cp <= 0x2FEF) || (cp >= 0x3001 && cp <= 0xD7FF) ||
         (cp >= 0xF900 && cp <= 0xFDCF) || (cp >= 0xFDF0 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0xEFFFF);
}

// Meant for code points from 0x80 up: an ASCII letter gives false here, because ASCII is settled
// by kClasses before anything is decoded. U+00B7 or a combining mark such as U+0301 may stand
// inside a name but not begin one.
bool IsNameCodePoint(std::uint32_t cp) {
  return IsNameStartCodePoint(cp) || cp == 0xB7 || (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x203F && cp <= 0x2040);
}

// Pads to four hex digits and grows when it needs more: 0xB gives U+000B and 0x1F600 gives
// U+1F600. Even eight digits fit the buffer with the prefix and terminator.
std::string CodePointName(std::uint32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

// Folds only A to Z, so the result does not depend on the locale; bytes from 0x80 up must match
// exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Shortens an author's text for a message.
std::string Excerpt(std::string_view text, std::size_t limit = 40) {
  if (text.size() <= limit) return std::string(text);
  // The limit counts bytes, so the cut backs up over UTF-8 continuation bytes to fall between
  // characters. If byte 40 is the second byte of a two-byte letter, the cut moves to 39 and the
  // letter is dropped whole. The three dots come on top of the limit.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<Byte>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// Where an element sits in the bank's structure.
enum class Role : std::uint8_t {
  // Also the role of a skipped element and of whatever is nested in it: text there has no target,
  // and BankRole() gives children of such a parent no role either.
  Other,
  Database,
  Question,
  QuestionText,
  AnswerList,
  Choice,
  ImageText,
  DifficultyText,
  ExplanationText
};

// Has to name the same roles as TextTarget(). BankRole() uses it to keep an element nested in a
// text from getting a role of its own.
bool HoldsText(Role role) {
  return role == Role::QuestionText || role == Role::ImageText || role == Role::Choice ||
         role == Role::DifficultyText || role == Role::ExplanationText;
}

// Edits (insert, delete, replace, or a swap of neighbours) from a to b, up to limit + 1.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  // The difference in length is the least number of edits possible, so names further apart than
  // the limit leave before the tables are built. With a limit of 2, "Img" against "Explanation" (3
  // and 11 letters) returns 3 at once.
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  // Three rows of the edit table are enough: row belongs to i - 1, next to i, and before to i - 2,
  // which only the swap of neighbours looks at.
  std::vector<std::size_t> before(b.size() + 1), row(b.size() + 1), next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Letter case costs nothing here, so "questions" is 0 edits from "Questions" and still earns
      // a suggestion. The cast to unsigned char keeps bytes from 0x80 up within the range tolower
      // accepts.
      const char x = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
      const char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (x == y ? 0 : 1)});
      // A swap of neighbours counts as one edit instead of two replacements. For "Questoin"
      // against "Question", at i = 7 and j = 7 the pairs "oi" and "io" cross; before[5] is 0, so
      // next[7] becomes 1, and the matching final n carries that 1 to the result.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        next[j] = std::min(next[j], before[j - 2] + 1);
    }
    // Rotates the buffers without copying: before takes the old row, row takes the one just
    // filled, and next gets the oldest, whose contents are overwritten on the next turn.
    before.swap(row);
    row.swap(next);
  }
  return row[b.size()];
}

// The name an author probably meant, among the elements that belong where `name` stands.
std::optional<std::string_view> MeantName(std::string_view name, Role parent) {
  static constexpr std::string_view kInDatabase[] = {"Questions"};
  static constexpr std::string_view kInQuestion[] = {"Question", "Answers", "Image", "Difficulty", "Explanation"};
  static constexpr std::string_view kInAnswers[] = {"Choices"};
  std::span<const std::string_view> names;
  if (parent == Role::Database) names = kInDatabase;
  else if (parent == Role::Question) names = kInQuestion;
  else if (parent == Role::AnswerList) names = kInAnswers;
  std::optional<std::string_view> best;
  // Starting at 3 admits only names within two edits, and the strict comparison below keeps the
  // earlier name in the list on a tie. A parent role without a list leaves names empty, and the
  // result is nullopt.
  std::size_t bestDistance = 3;
  for (std::string_view known : names) {
    const std::size_t distance = EditDistance(name, known, 2);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = known;
    }
  }
  return best;
}

struct Attribute {
  std::string_view name;
  std::string_view value;  // raw, between the quotes
  bool hasReference = false;
};

struct Frame {
  std::string_view name;
  const Byte* start;
  std::size_t line;
  std::size_t bindingMark;  // bindings_ size before this element declared its own
  // Copied from the parent, or true for the root, unless the element carries its own xmlns. A
  // non-empty xmlns makes it false for the element and what it contains; xmlns="" makes it true
  // again.
  bool defaultNamespaceEmpty;
  Role role;
  std::uint8_t seenChildren;  // for a question: which of its elements appeared
};

// Bindings of one prefix form a chain through their indexes. If an outer element declares xmlns:a
// it gets, say, index 0 with shadowed -1; an inner xmlns:a then gets index 1 with shadowed 0.
// Closing the inner element sets latest_["a"] back to 0.
struct Binding {
  std::string_view prefix;
  std::string_view uri;
  int shadowed;  // the binding of the same prefix that this one hides, or -1
};

class Parser {
 public:
  Parser(std::string_view xml, TextEncoding encoding, QuestionBank& bank, const BankReadOptions& options)
      : options_(options),
        begin_(reinterpret_cast<const Byte*>(xml.data())),
        p_(begin_),
        end_(begin_ + xml.size()),
        encoding_(encoding),
        bank_(bank) {
    stack_.reserve(64);
    attributes_.reserve(16);
    // A question takes some 300 bytes of XML as banks are written; room for that many
    // saves moving every record a dozen times as the list grows.
    const std::size_t expected = xml.size() / 300;
    // Only an estimate: 3 MB of XML reserves 10,000 records, and a bank with more questions than
    // expected still grows as usual.
    bank_.container.Quizes.reserve(expected);
    bank_.questionLines.reserve(expected);
  }

  // Good for one call, since it moves the failure out. Document()'s own result can be ignored
  // because the paths that make it false have recorded a failure first; an empty optional
  // therefore means success.
  std::optional<ParseFailure> Run() {
    Document();
    return std::move(failure_);
  }

 private:
  // ---- the document -----------------------------------------------------------------

  bool Document() {
    bool sawDoctype = false;
    bool sawRoot = false;
    while (true) {
      SkipSpace();
      if (p_ == end_) break;
      if (*p_ != '<') {
        // A character that is not allowed at all says so rather than being called text.
        const Byte* at = p_;
        // The position is saved above because Character() moves p_ past a valid character: an
        // accented letter before the root passes this check and is then reported as text at its
        // first byte.
        if ((*p_ < 0x20 || *p_ >= 0x80) && !Character()) return false;
        return Fail(at, sawRoot ? "text after the root element" : "text before the root element");
      }
      if (Starts("<?")) {
        if (!Instruction()) return false;
      } else if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<!DOCTYPE")) {
        if (sawRoot) return Fail(p_, "a DOCTYPE after the root element");
        if (sawDoctype) return Fail(p_, "a second DOCTYPE");
        if (!Doctype()) return false;
        sawDoctype = true;
      } else if (Starts("<![CDATA[")) {
        return Fail(p_, "a CDATA section outside the root element");
      } else if (Starts("</")) {
        return Fail(p_, "an end tag without a start tag");
      } else if (Starts("<!")) {
        // Reached only once the longer forms that begin with '<!' have been ruled out, so the
        // order of these tests matters.
        return Fail(p_, "'<!' must begin a comment, a CDATA section or a DOCTYPE");
      } else if (sawRoot) {
        return Fail(p_, "a second root element; a document has exactly one");
      } else {
        if (!RootElement()) return false;
        sawRoot = true;
      }
    }
    // An empty text, or one that holds nothing but comments and instructions, ends up here with p_
    // at the end.
    if (!sawRoot) return Fail(p_, "no root element");
    return true;
  }

  // Nesting lives in stack_ and not in recursive calls, so deep input uses no call stack. The loop
  // ends when the end tag of the root pops the last frame; a self-closing root has already been
  // popped by StartTag(), and the loop is never entered. Text() leaves p_ on '<' or at the end,
  // which is why one more byte is enough to choose the reader.
  bool RootElement() {
    if (!StartTag()) return false;
    while (!stack_.empty()) {
      if (!Text()) return false;
      if (p_ == end_) {
        const Frame& open = stack_.back();
        return Fail(p_, std::string("the text ends inside <") + std::string(open.name) + "> (opened at " +
                            Where(open.start) + ")");
      }
      // A '<' that is the last byte of the text gives 0 here and goes to StartTag(), which reports
      // it.
      const Byte next = p_ + 1 < end_ ? p_[1] : 0;
      bool ok;
      if (next == '/') {
        ok = EndTag();
      } else if (next == '!') {
        if (Starts("<!--")) {
          ok = Comment();
        } else if (Starts("<![CDATA[")) {
          ok = Cdata();
        } else if (Starts("<!DOCTYPE")) {
          return Fail(p_, "a DOCTYPE inside an element");
        } else {
          return Fail(p_, "'<!' must begin a comment or a CDATA section");
        }
      } else if (next == '?') {
        ok = Instruction();
      } else {
        ok = StartTag();
      }
      if (!ok) return false;
    }
    return true;
  }

  // ---- character data ---------------------------------------------------------------

  // Up to the next '<' or the end of the text, kept when the open element is one of the
  // bank's texts: references replaced, every line end read as one line feed.
  bool Text() {
    // Fetched anew on each call, because opening a Questions or Choices element can move the
    // vectors this pointer leads into. Within one call only text is read, so it stays valid. Text
    // on both sides of a skipped element lands in the same string: "a<b>c</b>d" in a question's
    // text is kept as "ad".
    std::string* const out = TextTarget();
    if (!out) {
      // Mostly the indentation between tags.
      SkipSpace();
      if (p_ == end_ || *p_ == '<') return true;
    }
    // Text without a target is still read to its end, because a bad reference or broken UTF-8
    // fails the bank even where the text is dropped.
    while (true) {
      const Byte* run = p_;
      p_ = SkipText(p_, end_);
      if (out && p_ != run) out->append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
      if (p_ == end_ || *p_ == '<') return true;
      switch (*p_) {
        case '&':
          if (!Reference(out)) return false;
          break;
        case ']':
          if (end_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>')
            return Fail(p_, "']]>' is not allowed in text; write ']]&gt;'");
          // Brackets are taken one at a time so that "]]]>" is caught as well: the first is kept
          // as text, and the next turn sees "]]>".
          if (out) *out += ']';
          ++p_;
          break;
        default:
          if (!KeptCharacter(out)) return false;
      }
    }
  }

  // One character that needs attention, appended to out as XML reads it.
  bool KeptCharacter(std::string* out) {
    // Handled before Character() is tried, because that function counts CR LF at its LF; going
    // through it would append the raw CR and leave the LF to be appended as well.
    if (*p_ == '\r') {
      // CR LF and a lone CR are one line feed.
      ++p_;
      if (p_ < end_ && *p_ == '\n') ++p_;
      ++line_;
      if (out) *out += '\n';
      return true;
    }
    const Byte* at = p_;
    if (!Character()) return false;
    if (out) out->append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(p_ - at));
    return true;
  }

  // Where the text of the open element goes, if anywhere.
  std::string* TextTarget() {
    // The optionals dereferenced here already hold a string: BankRole() creates it in the same
    // step that gives the element its role, and CloseElement() resets an empty choice only while
    // closing it.
    if (stack_.empty()) return nullptr;
    switch (stack_.back().role) {
      case Role::QuestionText: return &*bank_.container.Quizes.back().Question;
      case Role::ImageText: return &*bank_.container.Quizes.back().Image;
      case Role::Choice: return &*bank_.container.Quizes.back().Answer.back().Choices;
      case Role::DifficultyText: return &*bank_.container.Quizes.back().Extras.Difficulty;
      case Role::ExplanationText: return &*bank_.container.Quizes.back().Extras.Explanation;
      default: return nullptr;
    }
  }

  // Called with p_ on the '&'. With a null out, for attribute values and dropped text, the
  // reference is checked but nothing is stored. As an example, &#x41; reads 4 and then 4 * 16 + 1
  // = 65, and appends 'A'. Only a small x marks hexadecimal, so &#X41; has no digits and counts as
  // malformed.
  bool Reference(std::string* out = nullptr) {
    const Byte* start = p_++;
    if (p_ < end_ && *p_ == '#') {
      ++p_;
      const bool hex = p_ < end_ && *p_ == 'x';
      if (hex) ++p_;
      std::uint32_t value = 0;
      int digits = 0;
      for (; p_ < end_; ++p_, ++digits) {
        int d = -1;
        if (*p_ >= '0' && *p_ <= '9') d = *p_ - '0';
        if (hex && *p_ >= 'a' && *p_ <= 'f') d = *p_ - 'a' + 10;
        if (hex && *p_ >= 'A' && *p_ <= 'F') d = *p_ - 'A' + 10;
        if (d < 0) break;
        // Stops growing once it has passed the last code point, so a long row of digits cannot
        // wrap round to a valid value. The largest result is 0x10FFFF * 16 + 15, which fits in 32
        // bits and is refused by IsXmlChar().
        if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      }
      if (digits == 0 || p_ == end_ || *p_ != ';') {
        return Fail(start, "a malformed character reference; write &#NNN; or &#xHHHH;");
      }
      ++p_;
      if (!IsXmlChar(value)) {
        return Fail(
            start, std::string("the character reference ") + std::string(Span(start, p_)) + " is not an XML character");
      }
      if (out) AppendUtf8(*out, static_cast<char32_t>(value));
      return true;
    }
    const char* literal = "'&' must begin a reference such as &amp;; write &amp; for a literal '&'";
    if (p_ == end_ || *p_ >= 0x80 || !(kClasses[*p_] & kNameStart)) return Fail(start, literal);
    std::string_view name;
    if (!Name(name)) return false;
    // "AT&T wins" fails here, as no ';' follows the T. "AT&T;" goes on and is refused below as an
    // entity that is not declared.
    if (p_ == end_ || *p_ != ';') return Fail(start, literal);
    ++p_;
    char replacement = 0;
    if (name == "lt") replacement = '<';
    else if (name == "gt") replacement = '>';
    else if (name == "amp") replacement = '&';
    else if (name == "apos") replacement = '\'';
    else if (name == "quot") replacement = '"';
    if (replacement) {
      if (out) *out += replacement;
      return true;
    }
    return Fail(start, std::string("the entity &") + std::string(name) +
                           "; is not declared; only &lt; &gt; &amp; &apos; &quot; and character references are known");
  }

  // One character that is not plain ASCII: a control character (refused) or a UTF-8
  // sequence (validated and checked against XML's characters).
  bool Character() {
    if (*p_ == '\t') {
      ++p_;
      return true;
    }
    if (*p_ == '\n') {
      ++line_;
      ++p_;
      return true;
    }
    if (*p_ == '\r') {
      if (p_ + 1 == end_ || p_[1] != '\n') ++line_;  // CR LF is one line end, counted at the LF
      ++p_;
      return true;
    }
    std::uint32_t cp;
    return Decode(cp);
  }

  // Needs p_ before end_. A malformed sequence leaves p_ where it was; a well-formed one moves it
  // past the whole character, even when that character is then refused as not allowed in XML.
  bool Decode(std::uint32_t& cp) {
    const Byte* at = p_;
    const Byte lead = *p_;
    if (lead < 0x80) {
      if (lead == 0) return Fail(at, "a NUL byte; XML text cannot hold U+0000");
      if (lead < 0x20)
        return Fail(at, std::string("the control character ") + CodePointName(lead) + " is not allowed in XML");
      cp = lead;
      ++p_;
      return true;
    }
    int length = 0;
    Byte low = 0x80, high = 0xBF;  // the range of the second byte
    // The lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms of
    // ASCII. They fall through to BadUtf8(), as do stray continuation bytes (0x80 to 0xBF) and
    // 0xF5 and above.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      // A smaller second byte would spell a value that fits in three bytes: F0 8F BF BF would come
      // out as U+FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
      return BadUtf8(at);
    }
    // Has to come before the loop reads p_[i]; a character cut off by the end of the text counts
    // as invalid UTF-8.
    if (end_ - p_ < length) return BadUtf8(at);
    for (int i = 1; i < length; ++i) {
      const Byte b = p_[i];
      const Byte lo = i == 1 ? low : 0x80;
      const Byte hi = i == 1 ? high : 0xBF;
      if (b < lo || b > hi) return BadUtf8(at);
      // Each continuation byte adds six bits. For E2 82 AC, cp starts as 0x2, becomes 0x82 and
      // ends as 0x20AC, the euro sign.
      cp = cp << 6 | (b & 0x3F);
    }
    p_ += length;
    if (!IsXmlChar(cp)) return Fail(at, std::string("the character ") + CodePointName(cp) + " is not allowed in XML");
    return true;
  }

  bool BadUtf8(const Byte* at) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(*at));
    std::string reason = std::string("invalid UTF-8 (byte ") + byte + ")";
    // The hint is added only when the XML declaration named another encoding. A bank saved and
    // labelled as ISO-8859-1 usually fails at its first accented letter, and the label then
    // explains why.
    if (!declaredEncoding_.empty() && !EqualsIgnoringAsciiCase(declaredEncoding_, "UTF-8")) {
      reason += std::string("; the declaration names ") + std::string(declaredEncoding_) +
                ", but banks are read as UTF-8 (or UTF-16 with a byte-order mark)";
    }
    return Fail(at, std::move(reason));
  }

  // ---- names ------------------------------------------------------------------------

  bool Name(std::string_view& name) { return KnownName(name) || AnyName(name); }

  // The general reader, used when KnownName() has declined and left p_ in place. ASCII runs go
  // through the class table, and characters from 0x80 up are decoded one by one between them. It
  // also sets nameHasColon_, which the next name read overwrites.
  [[gnu::noinline]] bool AnyName(std::string_view& name) {
    const Byte* start = p_;
    if (p_ == end_) return Fail(p_, "expected a name");
    if (*p_ < 0x80) {
      if (!(kClasses[*p_] & kNameStart)) return Fail(p_, "expected a name");
      ++p_;
    } else {
      std::uint32_t cp;
      if (!Decode(cp)) return false;
      if (!IsNameStartCodePoint(cp))
        return Fail(start, std::string("the character ") + CodePointName(cp) + " cannot begin a name");
    }
    while (true) {
      p_ = SkipNameChars(p_, end_);
      if (p_ == end_ || *p_ < 0x80) break;
      const Byte* at = p_;
      std::uint32_t cp;
      if (!Decode(cp)) return false;
      if (!IsNameCodePoint(cp))
        return Fail(at, std::string("the character ") + CodePointName(cp) + " is not allowed in a name");
    }
    name = Span(start, p_);
    nameHasColon_ = HasColon(name);
    return true;
  }

  // The bank's own names, which are nearly every name in a bank, matched whole.
  [[gnu::always_inline]] bool KnownName(std::string_view& name) {
    // Guesses one word from the first byte, plus the ninth for 'Q', and accepts it only if it
    // matches whole and the name ends there. "Questions>" matches, while "Questionnaire" is tried
    // as "Question", fails on the 'n' that follows, and is left to AnyName() with p_ unmoved.
    // False is therefore no fault, only a miss.
    if (p_ == end_) return false;
    std::string_view word;
    switch (*p_) {
      case 'Q':
        // The size tests come first so that p_[8] lies within the text.
        word = end_ - p_ > 16 && p_[8] == 'D'  ? "QuestionDatabase"
               : end_ - p_ > 9 && p_[8] == 's' ? "Questions"
                                               : "Question";
        break;
      case 'A': word = "Answers"; break;
      case 'C': word = "Choices"; break;
      case 'I': word = "Image"; break;
      case 'c': word = "correct"; break;
      default: return false;
    }
    const std::size_t length = word.size();
    // Asks for one byte more than the word, as p_[length] is read next. A known name at the very
    // end of the text is left to AnyName().
    if (static_cast<std::size_t>(end_ - p_) <= length || !SameBytes(p_, word.data(), length)) return false;
    const Byte after = p_[length];
    if (after >= 0x80 || (kClasses[after] & kNameChar)) return false;
    name = Span(p_, p_ + length);
    p_ += length;
    nameHasColon_ = false;
    return true;
  }

  // Kept apart from Name() so that the loops stay in registers.
  static const Byte* SkipNameChars(const Byte* p, const Byte* end) {
    while (p < end && (kClasses[*p] & kNameChar)) ++p;
    return p;
  }

  static bool HasColon(std::string_view name) {
    bool colon = false;
    for (char c : name) colon |= c == ':';
    return colon;
  }

  // Splits a name into prefix and local part under Namespaces in XML.
  bool QualifiedName(std::string_view name, const Byte* at, std::string_view& prefix, std::string_view& local) {
    // "a:b" splits into a and b, and a name without a colon is all local part. ":b", "a:" and
    // "a:b:c" are refused. The position passed in serves only the message.
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
      prefix = {};
      local = name;
      return true;
    }
    const auto invalid = [&] {
      return Fail(at, std::string("'") + std::string(name) +
                          "' is not a valid qualified name: at most one ':', between a prefix and a local name");
    };
    if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos) return invalid();
    prefix = name.substr(0, colon);
    local = name.substr(colon + 1);
    // AnyName() checked the first character of the whole name only, so the start of the local part
    // needs its own look: "a:1b" is a name, but not a qualified one.
    const Byte first = static_cast<Byte>(local[0]);
    if (first < 0x80 && !(kClasses[first] & kNameStart)) return invalid();
    return true;
  }

  // ---- tags -------------------------------------------------------------------------

  bool StartTag() {
    const Byte* tagStart = p_++;
    if (p_ == end_ || (*p_ < 0x80 && !(kClasses[*p_] & kNameStart))) {
      return Fail(tagStart, "'<' must begin a tag; write &lt; for a literal '<'");
    }
    // Taken before the attributes, which may run over several lines, so that notes and
    // questionLines give the line where the tag begins.
    const std::size_t tagLine = line_;
    std::string_view name;
    if (!Name(name)) return false;
    // Needed even when the tag has no attributes: OpenElement() and CorrectValue() read this
    // vector and would otherwise see those of the previous tag.
    attributes_.clear();
    if (p_ < end_ && *p_ == '>') {  // the usual case: no attributes
      ++p_;
      return OpenElement(tagStart, tagLine, name, nameHasColon_, false);
    }
    // Stays false unless the element or an attribute has a colon in its name, or an attribute name
    // begins with xmlns. While it is false, OpenElement() can leave out all namespace work.
    bool namespaced = nameHasColon_;
    bool selfClosing = false;
    while (true) {
      // Whitespace is required before an attribute but optional before '>' and '/>', so it has to
      // be remembered: <a b="1"c="2"> fails at the c.
      const bool spaced = p_ < end_ && (kClasses[*p_] & kSpace) && SkipSpace();
      if (p_ == end_) return Fail(tagStart, std::string("the start tag <") + std::string(name) + "> is not closed");
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (p_ + 1 < end_ && p_[1] == '>') {
          p_ += 2;
          selfClosing = true;
          break;
        }
        return Fail(p_, std::string("expected '>' after '/' in <") + std::string(name) + ">");
      }
      if (!spaced) return Fail(p_, std::string("expected whitespace, '>' or '/>' in <") + std::string(name) + ">");
      Attribute attribute;
      if (!Name(attribute.name)) return false;
      // nameHasColon_ must be read before AttributeValue(), since an entity inside the value goes
      // through Name() too and overwrites it.
      namespaced |= nameHasColon_ || IsXmlns(attribute.name);
      if (!AttributeValue(attribute)) return false;
      attributes_.push_back(attribute);
    }
    return OpenElement(tagStart, tagLine, name, namespaced, selfClosing);
  }

  // Also true for a name such as "xmlnsfoo". OpenElement() sorts this out: five letters mean the
  // default namespace, a ':' at index 5 means a prefix, and the rest is an ordinary attribute.
  static bool IsXmlns(std::string_view name) {
    return name.size() >= 5 && name[0] == 'x' && std::memcmp(name.data(), "xmlns", 5) == 0;
  }

  bool AttributeValue(Attribute& attribute) {
    const auto quoted = [&] { return std::string("attribute '") + std::string(attribute.name) + "'"; };
    // Usually name="value" with nothing between.
    if (p_ == end_ || *p_ != '=') SkipSpace();
    if (p_ == end_ || *p_ != '=') return Fail(p_, quoted() + " needs '=' and a value in quotes");
    ++p_;
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) SkipSpace();
    if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
      return Fail(p_, std::string("the value of ") + quoted() + " must be in quotes");
    const Byte* open = p_;
    const Byte quote = *p_++;
    // The other kind of quote is plain inside a value, so "it's" reads on to the closing double
    // quote.
    const std::uint16_t plain = quote == '"' ? kAttrDouble : kAttrSingle;
    while (true) {
      p_ = SkipPlain(p_, end_, plain);
      if (p_ == end_) return Fail(open, std::string("the value of ") + quoted() + " is not closed");
      if (*p_ == quote) break;
      if (*p_ == '<') return Fail(p_, "'<' is not allowed in an attribute value; write &lt;");
      if (*p_ == '&') {
        // Checks the reference without decoding it. DecodeReferences() depends on this when it
        // takes for granted that each '&' has its ';'.
        if (!Reference()) return false;
        attribute.hasReference = true;
      } else if (!Character()) {
        return false;
      }
    }
    attribute.value = Span(open + 1, p_);
    ++p_;
    return true;
  }

  bool EndTag() {
    const Byte* tagStart = p_;
    p_ += 2;
    const Frame& open = stack_.back();
    // The usual case: exactly the open element's name, then '>'.
    const std::size_t length = open.name.size();
    // The size test covers the read of p_[length]. A tag such as "</Question >" misses this
    // shortcut and takes the path below, which allows whitespace before the '>'.
    if (static_cast<std::size_t>(end_ - p_) > length && p_[length] == '>' && SameBytes(p_, open.name.data(), length)) {
      p_ += length + 1;
      CloseElement();
      return true;
    }
    std::string_view name;
    if (!Name(name)) return false;
    SkipSpace();
    if (p_ == end_ || *p_ != '>') return Fail(p_, std::string("expected '>' to end </") + std::string(name) + ">");
    ++p_;
    if (name != open.name) {
      return Fail(tagStart, std::string("the end tag </") + std::string(name) + "> does not match the start tag <" +
                                std::string(open.name) + "> at " + Where(open.start));
    }
    CloseElement();
    return true;
  }

  // The frame is pushed only after BankRole() has run, which therefore finds the parent on top of
  // the stack, or an empty stack for the root. A self-closing tag goes through CloseElement() like
  // any other, so its prefixes are dropped and an empty choice loses its text in the same way.
  bool OpenElement(const Byte* tagStart, std::size_t tagLine, std::string_view name, bool namespaced,
                   bool selfClosing) {
    if (stack_.size() >= kMaxElementDepth) {
      return Fail(tagStart, std::string("elements nested more than ") + std::to_string(kMaxElementDepth) + " deep");
    }
    if (attributes_.size() > 1 && !UniqueAttributes()) return false;

    Frame frame{name,        tagStart, tagLine, bindings_.size(), stack_.empty() || stack_.back().defaultNamespaceEmpty,
                Role::Other, 0};
    if (!namespaced) {
      // No prefix and no declaration: nothing to resolve.
      if (!BankRole(frame, {}, name)) return false;
      stack_.emplace_back(frame);
      if (selfClosing) CloseElement();
      return true;
    }
    // The element's own declarations are in scope for its own name and attributes.
    for (const Attribute& attribute : attributes_) {
      if (!IsXmlns(attribute.name)) continue;
      if (attribute.name.size() == 5) {
        frame.defaultNamespaceEmpty = attribute.value.empty();
        if (attribute.value == kXmlNamespace || attribute.value == kXmlnsNamespace) {
          return Fail(At(attribute.name),
                      std::string("the reserved namespace ") + std::string(attribute.value) + " cannot be the default");
        }
      } else if (attribute.name[5] == ':') {
        if (!Declare(attribute)) return false;
      }
    }
    std::string_view prefix, local;
    if (!QualifiedName(name, tagStart + 1, prefix, local)) return false;
    if (prefix == "xmlns") return Fail(tagStart + 1, "an element cannot have the prefix xmlns");
    if (!prefix.empty() && !Resolve(prefix)) return Undeclared(prefix, tagStart + 1);
    if (!NamespacedAttributes()) return false;

    if (!BankRole(frame, prefix, local)) return false;
    stack_.push_back(frame);
    if (selfClosing) CloseElement();
    return true;
  }

  // Up to 16 attributes are compared pair by pair, at most 120 comparisons and no allocation.
  // Beyond that they are sorted, so that a tag with thousands of attributes does not cost the
  // square of their number.
  bool UniqueAttributes() {
    const std::size_t count = attributes_.size();
    const Attribute* twice = nullptr;
    if (count <= 16) {
      for (std::size_t j = 1; j < count && !twice; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
          if (attributes_[i].name == attributes_[j].name) {
            twice = &attributes_[j];
            break;
          }
        }
      }
    } else {
      std::vector<const Attribute*> sorted;
      sorted.reserve(count);
      for (const Attribute& attribute : attributes_) sorted.push_back(&attribute);
      std::sort(sorted.begin(), sorted.end(), [](const Attribute* a, const Attribute* b) {
        // Equal names are ordered by where they stand in the text, so the message points at a
        // repeat and not at the first use.
        return a->name != b->name ? a->name < b->name : a->name.data() < b->name.data();
      });
      for (std::size_t i = 1; i < count && !twice; ++i) {
        if (sorted[i]->name == sorted[i - 1]->name) twice = sorted[i];
      }
    }
    if (!twice) return true;
    return Fail(At(twice->name),
                std::string("the attribute '") + std::string(twice->name) + "' appears twice on one element");
  }

  // The caller has seen "xmlns:" at the start, so dropping six characters leaves the prefix. If
  // nothing follows the colon, QualifiedName() refuses the name.
  bool Declare(const Attribute& attribute) {
    const std::string_view prefix = attribute.name.substr(6);
    std::string_view ignored, local;
    if (!QualifiedName(attribute.name, At(attribute.name), ignored, local)) return false;
    if (attribute.value.empty()) {
      return Fail(At(attribute.name),
                  std::string("the prefix '") + std::string(prefix) + "' cannot be bound to an empty namespace name");
    }
    if (prefix == "xmlns") return Fail(At(attribute.name), "the prefix xmlns cannot be declared");
    // The first comparison is true when just one side holds: xml bound to some other namespace, or
    // some other prefix bound to xml's. Declaring xml with its own namespace is redundant but
    // allowed.
    if ((prefix == "xml") != (attribute.value == kXmlNamespace) || attribute.value == kXmlnsNamespace) {
      return Fail(At(attribute.name), "the prefix xml and its namespace belong only to each other");
    }
    const auto found = latest_.find(prefix);
    const int shadowed = found == latest_.end() ? -1 : found->second;
    // The old index has to be read before this line replaces it. bindings_.size() is the index the
    // new binding gets on the next line.
    latest_[prefix] = static_cast<int>(bindings_.size());
    bindings_.push_back({prefix, attribute.value, shadowed});
    return true;
  }

  // The prefix xml needs no declaration. For other prefixes latest_ leads straight to the
  // innermost binding, and nullopt means that none is in scope.
  std::optional<std::string_view> Resolve(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    const auto found = latest_.find(prefix);
    if (found == latest_.end()) return std::nullopt;
    return bindings_[found->second].uri;
  }

  bool Undeclared(std::string_view prefix, const Byte* at) {
    return Fail(at, std::string("the namespace prefix '") + std::string(prefix) + "' is not declared");
  }

  // Prefixed attributes must have declared prefixes, and two of them must not name the
  // same attribute through different prefixes of one namespace.
  bool NamespacedAttributes() {
    struct Expanded {
      std::string_view uri, local;
      const Attribute* attribute;
    };
    std::vector<Expanded> expanded;
    for (const Attribute& attribute : attributes_) {
      if (attribute.name == "xmlns" || attribute.name.substr(0, 6) == "xmlns:") continue;
      std::string_view prefix, local;
      if (!QualifiedName(attribute.name, At(attribute.name), prefix, local)) return false;
      // An attribute without a prefix is in no namespace, whatever the default one is, so
      // UniqueAttributes() has already covered it.
      if (prefix.empty()) continue;
      const auto uri = Resolve(prefix);
      if (!uri) return Undeclared(prefix, At(attribute.name));
      expanded.push_back({*uri, local, &attribute});
    }
    if (expanded.size() < 2) return true;
    std::sort(expanded.begin(), expanded.end(), [](const Expanded& a, const Expanded& b) {
      if (a.uri != b.uri) return a.uri < b.uri;
      if (a.local != b.local) return a.local < b.local;
      // All of these pointers lead into attributes_, so this puts the repeats in tag order and the
      // later one is reported. With a and b bound to the same namespace, a:x and b:x meet here
      // although their written names differ.
      return a.attribute < b.attribute;
    });
    for (std::size_t i = 1; i < expanded.size(); ++i) {
      if (expanded[i].uri == expanded[i - 1].uri && expanded[i].local == expanded[i - 1].local) {
        return Fail(At(expanded[i].attribute->name), "the attribute '" + std::string(expanded[i].attribute->name) +
                                                         "' repeats another one in the same namespace");
      }
    }
    return true;
  }

  // Whether a choice is empty can be told only here, because its text may arrive in pieces around
  // comments, CDATA sections and skipped elements. The question's other texts stay empty strings
  // in that case. The frame is popped last, as the reference leads into stack_.
  [[gnu::always_inline]] void CloseElement() {
    const Frame& frame = stack_.back();
    if (frame.role == Role::Choice) {
      // An empty choice has no text, rather than an empty one.
      std::optional<std::string>& text = bank_.container.Quizes.back().Answer.back().Choices;
      if (text->empty()) text.reset();
    }
    CloseBindings(frame.bindingMark);
    stack_.pop_back();
  }

  void CloseBindings(std::size_t mark) {
    if (bindings_.size() > mark) CloseBindingsAbove(mark);
  }

  // Undoes the declarations from the newest back. Erasing a prefix that no outer element declared
  // makes Resolve() report it as undeclared again.
  [[gnu::noinline]] void CloseBindingsAbove(std::size_t mark) {
    while (bindings_.size() > mark) {
      const Binding& binding = bindings_.back();
      if (binding.shadowed < 0) {
        latest_.erase(binding.prefix);
      } else {
        latest_[binding.prefix] = binding.shadowed;
      }
      bindings_.pop_back();
    }
  }

  // ---- the bank's structure ---------------------------------------------------------

  [[gnu::always_inline]] bool BankRole(Frame& frame, std::string_view prefix, std::string_view local) {
    // A prefixed element never counts as one of the bank's, even if its local name fits. False is
    // returned only for a fault, a wrong root or a bad "correct" value; an unknown element
    // succeeds with its role left at Other.
    const bool noNamespace = prefix.empty() && frame.defaultNamespaceEmpty;
    const Byte* at = frame.start + 1;
    if (stack_.empty()) {
      if (!Is(local, "QuestionDatabase")) {
        return Fail(at, std::string("the root element is <") + std::string(frame.name) + ">, not <QuestionDatabase>");
      }
      if (!noNamespace) {
        return Fail(at, prefix.empty()
                            ? "the root element declares a default namespace; a question bank's root is in no namespace"
                            : "the root element has a namespace prefix; a question bank's root is in no namespace");
      }
      frame.role = Role::Database;
      return true;
    }
    // Not const, because a question's seenChildren is updated below. The reference holds
    // throughout, since the child's frame is pushed only after the return.
    Frame& parent = stack_.back();
    // Tested before the namespace, so an element inside a text gets a note with or without one.
    if (HoldsText(parent.role)) {
      Note(frame.line, std::string("the element <") + std::string(frame.name) + "> inside <" +
                           std::string(parent.name) + "> is skipped; only the text around it is read");
      return true;
    }
    // Elsewhere an element in a namespace is skipped without a note, along with what it contains,
    // because its role stays Other.
    if (!noNamespace) return true;
    switch (parent.role) {
      case Role::Database:
        if (Is(local, "Questions")) {
          frame.role = Role::Question;
          // The two lists grow together, so an entry of questionLines belongs to the question
          // added in the same step.
          bank_.container.Quizes.emplace_back();
          bank_.questionLines.push_back(frame.line);
        } else {
          Unknown(frame, parent);
        }
        return true;
      case Role::Question: {
        // One bit for each kind of child. After <Question> and <Answers> the parent holds 1 | 2 =
        // 3; another <Question> brings bit 1, 3 & 1 is not zero, and the note is written. An
        // unknown child keeps 0 and changes nothing.
        std::uint8_t bit = 0;
        Velmora& question = bank_.container.Quizes.back();
        // A second element of the same kind replaces the first, as a serializer's would.
        if (Is(local, "Question")) {
          frame.role = Role::QuestionText;
          question.Question.emplace();
          bit = 1;
        } else if (Is(local, "Answers")) {
          frame.role = Role::AnswerList;
          // Drops the answers of an earlier <Answers> in the same question, so that two lists are
          // never mixed.
          question.Answer.clear();
          question.Answer.reserve(4);
          bit = 2;
        } else if (Is(local, "Image")) {
          frame.role = Role::ImageText;
          question.Image.emplace();
          bit = 4;
        } else if (Is(local, "Difficulty")) {
          frame.role = Role::DifficultyText;
          question.Extras.Difficulty.emplace();
          bit = 8;
        } else if (Is(local, "Explanation")) {
          frame.role = Role::ExplanationText;
          question.Extras.Explanation.emplace();
          bit = 16;
        } else {
          Unknown(frame, parent);
        }
        if (bit && (parent.seenChildren & bit)) {
          Note(frame.line, std::string("a second <") + std::string(local) + "> in one question; it replaces the first");
        }
        parent.seenChildren |= bit;
        return true;
      }
      case Role::AnswerList:
        if (Is(local, "Choices")) {
          frame.role = Role::Choice;
          Answers& answer = bank_.container.Quizes.back().Answer.emplace_back();
          answer.Choices.emplace();
          return CorrectValue(answer);
        }
        Unknown(frame, parent);
        return true;
      default: return true;
    }
  }

  // Reads attributes_, which still belongs to the <Choices> tag being opened. "false", "0" and a
  // missing attribute leave Correct as it is in a new answer. The comparison is exact, so "True"
  // or " true" counts as a bad value.
  bool CorrectValue(Answers& answer) {
    for (const Attribute& attribute : attributes_) {
      if (!Is(attribute.name, "correct")) continue;
      std::string decoded;
      std::string_view value = attribute.value;
      if (attribute.hasReference) {
        decoded = DecodeReferences(value);
        value = decoded;
      }
      if (Is(value, "true") || Is(value, "1")) {
        answer.Correct = true;
        return true;
      }
      if (Is(value, "false") || Is(value, "0")) return true;
      if (options_.collectValueErrors) {
        // The tool reads on, so that one bad value does not hide the file's other faults.
        const SourcePosition position =
            PositionAt(Span(begin_, end_), static_cast<std::size_t>(At(attribute.value) - begin_));
        bank_.valueErrors.push_back({position.line, position.column,
                                     std::string("\"correct\" is \"") + Excerpt(value) +
                                         "\"; it must be true, false, 1 or 0 (the game refuses the whole file)"});
        // The parse goes on and can end as a success, so a caller that sets this option has to
        // look at valueErrors as well.
        return true;
      }
      return Fail(At(attribute.value),
                  std::string("\"correct\" is \"") + Excerpt(value) + "\"; it must be true, false, 1 or 0");
    }
    return true;
  }

  // Only for short attribute values whose references were already checked.
  static std::string DecodeReferences(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      // The search finds its ';' because AttributeValue() accepted the reference. Setting i to
      // that position lets the loop's ++i step past it.
      const std::size_t semicolon = raw.find(';', i);
      const std::string_view body = raw.substr(i + 1, semicolon - i - 1);
      i = semicolon;
      if (body == "lt") out += '<';
      else if (body == "gt") out += '>';
      else if (body == "amp") out += '&';
      else if (body == "apos") out += '\'';
      else if (body == "quot") out += '"';
      else {
        const bool hex = body.size() > 1 && body[1] == 'x';
        std::uint32_t cp = 0;
        for (char digit : body.substr(hex ? 2 : 1)) {
          // Setting bit 0x20 turns a capital into a small letter, so both cases give 10 to 15: 'F'
          // is 0x46, becomes 0x66, and 0x66 - 0x61 + 10 is 15. In this way correct="&#x31;"
          // decodes to 3 * 16 + 1 = 49, the character '1', and is read as true.
          const std::uint32_t d = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
          if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + d;
        }
        // The value is only compared with ASCII words, so any other character just has to
        // stay different from them.
        out += cp < 0x80 ? static_cast<char>(cp) : '\x7F';
      }
    }
    return out;
  }

  // ---- comments, instructions, CDATA, DOCTYPE ---------------------------------------

  bool Comment() {
    // Skips the whole "<!--" first, so its dashes cannot serve as part of the end: "<!-->" is
    // still an open comment. A comment that ends in "--->" is refused, since its first two dashes
    // are not followed by '>'.
    const Byte* start = p_;
    p_ += 4;
    while (true) {
      p_ = SkipPlain(p_, end_, kComment);
      if (p_ == end_) return Fail(start, "the comment is not closed (no '-->')");
      if (*p_ == '-') {
        if (p_ + 1 < end_ && p_[1] == '-') {
          if (p_ + 2 < end_ && p_[2] == '>') {
            p_ += 3;
            return true;
          }
          return Fail(p_, "'--' is not allowed inside a comment");
        }
        ++p_;
      } else if (!Character()) {
        return false;
      }
    }
  }

  // '<' and '&' have no meaning here, so <![CDATA[a<b&c]]> adds a<b&c. It appends to the same
  // string as Text(), which joins the section to the text around it. For "]]]>" the first bracket
  // is kept and the other two end the section.
  bool Cdata() {
    const Byte* start = p_;
    p_ += 9;
    std::string* const out = TextTarget();
    while (true) {
      const Byte* run = p_;
      p_ = SkipPlain(p_, end_, kCdata);
      if (out && p_ != run) out->append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return Fail(start, "the CDATA section is not closed (no ']]>')");
      if (*p_ == ']') {
        if (end_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') {
          p_ += 3;
          return true;
        }
        if (out) *out += ']';
        ++p_;
      } else if (!KeptCharacter(out)) {
        return false;
      }
    }
  }

  bool Instruction() {
    const Byte* start = p_;
    p_ += 2;
    if (p_ == end_ || (*p_ < 0x80 && !(kClasses[*p_] & kNameStart))) {
      return Fail(start, "a processing instruction needs a target name after '<?'");
    }
    std::string_view target;
    if (!Name(target)) return false;
    if (target == "xml") {
      // Even one space or a comment before the declaration is refused.
      if (start != begin_) return Fail(start, "the XML declaration must be the very first thing in the text");
      return Declaration();
    }
    if (EqualsIgnoringAsciiCase(target, "xml"))
      return Fail(start + 2,
                  std::string("the processing instruction target '") + std::string(target) + "' is reserved");
    if (target.find(':') != std::string_view::npos)
      return Fail(start + 2, "a processing instruction target cannot contain ':'");
    // An instruction may consist of its target alone, as in "<?name?>"; anything more must be set
    // off by whitespace. The content is checked for valid characters and dropped.
    if (Starts("?>")) {
      p_ += 2;
      return true;
    }
    if (!SkipSpace()) return Fail(p_, "expected whitespace after the processing instruction's target");
    while (true) {
      p_ = SkipPlain(p_, end_, kInstruction);
      if (p_ == end_) return Fail(start, "the processing instruction is not closed (no '?>')");
      if (*p_ == '?') {
        if (p_ + 1 < end_ && p_[1] == '>') {
          p_ += 2;
          return true;
        }
        ++p_;
      } else if (!Character()) {
        return false;
      }
    }
  }

  // <?xml version="1.x" encoding="..." standalone="yes|no"?>, in that order.
  bool Declaration() {
    std::string_view value;
    if (!SkipSpace() || !Keyword("version")) return Fail(p_, "the XML declaration needs version=\"1.0\" first");
    if (!PseudoValue(value)) return false;
    // Accepts any 1.x: "1.0" and "1.1" pass, "2.0" does not, and the length test refuses "1." for
    // its missing digit.
    if (value.size() < 3 || value.substr(0, 2) != "1." ||
        value.find_first_not_of("0123456789", 2) != std::string_view::npos) {
      return Fail(At(value), std::string("unsupported XML version \"") + std::string(value) + "\"");
    }
    // The optional parts need whitespace before them, so the result is carried along: in
    // version="1.0"encoding="UTF-8" the second part is not looked for, and the test for '?>'
    // fails.
    bool spaced = SkipSpace();
    if (spaced && Keyword("encoding")) {
      if (!PseudoValue(value)) return false;
      const bool nameOk =
          !value.empty() && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
      if (!nameOk) return Fail(At(value), std::string("\"") + std::string(value) + "\" is not an encoding name");
      declaredEncoding_ = value;
      if (!EncodingAgrees(value)) {
        // The mark has decided already and the text has been read by it; the declaration
        // is only a label, and a wrong one is worth telling the author, not a refusal.
        const std::string marked = encoding_ == TextEncoding::Utf8WithBom ? "UTF-8" : TextEncodingName(encoding_);
        Note(1, "the declaration names encoding " + std::string(value) + ", but the byte-order mark says " + marked +
                    "; the text is read as " + marked);
      }
      spaced = SkipSpace();
    }
    if (spaced && Keyword("standalone")) {
      if (!PseudoValue(value)) return false;
      if (value != "yes" && value != "no") return Fail(At(value), "standalone must be \"yes\" or \"no\"");
      SkipSpace();
    }
    if (!Starts("?>")) return Fail(p_, "a malformed XML declaration; expected '?>'");
    p_ += 2;
    return true;
  }

  // A byte-order mark decides the encoding; a declaration that disagrees is noted. Without
  // a mark the text is read as UTF-8 whatever the declaration says.
  bool EncodingAgrees(std::string_view name) const {
    switch (encoding_) {
      case TextEncoding::Utf8: return true;
      case TextEncoding::Utf8WithBom: return EqualsIgnoringAsciiCase(name, "UTF-8");
      case TextEncoding::Utf16Le:
        return EqualsIgnoringAsciiCase(name, "UTF-16") || EqualsIgnoringAsciiCase(name, "UTF-16LE");
      case TextEncoding::Utf16Be:
        return EqualsIgnoringAsciiCase(name, "UTF-16") || EqualsIgnoringAsciiCase(name, "UTF-16BE");
    }
    return false;
  }

  // Moves p_ only on a match, so that after a miss another word can be tried at the same place.
  // The byte after the word must end the name: "versions" is not "version".
  bool Keyword(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    const Byte* after = p_ + word.size();
    if (after < end_ && *after < 0x80 && (kClasses[*after] & kNameChar)) return false;
    p_ = after;
    return true;
  }

  // = "value" in the declaration, whose values are plain ASCII words.
  bool PseudoValue(std::string_view& value) {
    SkipSpace();
    if (p_ == end_ || *p_ != '=') return Fail(p_, "a malformed XML declaration; expected '='");
    ++p_;
    SkipSpace();
    if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
      return Fail(p_, "a malformed XML declaration; expected a value in quotes");
    const Byte quote = *p_++;
    const Byte* start = p_;
    // Word characters leave no room for references or spaces, which is why Declaration() can
    // compare the raw view as it stands.
    while (p_ < end_ && *p_ != quote) {
      const Byte c = *p_;
      const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
      if (!word) return Fail(p_, "a malformed XML declaration");
      ++p_;
    }
    if (p_ == end_) return Fail(start - 1, "the XML declaration is not closed");
    value = Span(start, p_);
    ++p_;
    return true;
  }

  // <!DOCTYPE name [SYSTEM "..." | PUBLIC "..." "..."]>: named, never fetched. An internal
  // subset could declare entities, which are never expanded, so it is refused outright.
  bool Doctype() {
    const Byte* start = p_;
    p_ += 9;
    if (!SkipSpace()) return Fail(p_, "expected whitespace after <!DOCTYPE");
    std::string_view name;
    if (!Name(name)) return false;
    bool spaced = SkipSpace();
    if (spaced && (Keyword("SYSTEM") || Keyword("PUBLIC"))) {
      // p_ stands just past the matched word, so the byte before it tells PUBLIC, which ends in C,
      // from SYSTEM, which ends in M.
      const bool isPublic = *(p_ - 1) == 'C';
      // Literal() may have failed with a reason of its own. Fail() keeps the first one, so this
      // message shows only when there was no quote to begin with or no whitespace before it.
      if (!SkipSpace() || !Literal(start)) return Fail(p_, "expected a quoted identifier in the DOCTYPE");
      if (isPublic && (!SkipSpace() || !Literal(start)))
        return Fail(p_, "expected a quoted system identifier in the DOCTYPE");
      SkipSpace();
    }
    if (p_ < end_ && *p_ == '[') {
      return Fail(p_, "DOCTYPE internal subsets are not supported; a question bank declares no entities");
    }
    if (p_ == end_) return Fail(start, "the DOCTYPE is not closed");
    if (*p_ != '>') return Fail(p_, "expected '>' to end the DOCTYPE");
    ++p_;
    return true;
  }

  // Checks the identifier and keeps nothing of it. A missing opening quote returns false without
  // recording a failure, so the caller has to supply one.
  bool Literal(const Byte* doctype) {
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
    const Byte quote = *p_++;
    while (p_ < end_ && *p_ != quote) {
      if ((*p_ < 0x20 && *p_ != '\t') || *p_ >= 0x80) {
        if (!Character()) return false;
      } else {
        ++p_;
      }
    }
    if (p_ == end_) return Fail(doctype, "the DOCTYPE is not closed");
    ++p_;
    return true;
  }

  // ---- helpers ----------------------------------------------------------------------

  // Compares in words rather than bytes: names are compared for every tag.
  static bool SameBytes(const Byte* a, const char* b, std::size_t length) {
    // Copying through memcpy allows reads at unaligned addresses, which a cast to a wider pointer
    // would not.
    const auto word8 = [](const void* p) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      return w;
    };
    const auto word4 = [](const void* p) {
      std::uint32_t w;
      std::memcpy(&w, p, 4);
      return w;
    };
    if (length >= 8) {
      for (std::size_t i = 0; i + 8 <= length; i += 8) {
        if (word8(a + i) != word8(b + i)) return false;
      }
      // The last word overlaps the one before it and so covers the tail without a loop over single
      // bytes: for the 9 letters of "Questions" it compares bytes 1 to 8. Nothing past the given
      // length is read.
      return word8(a + length - 8) == word8(b + length - 8);
    }
    // The same overlap with four bytes: the 7 letters of "Answers" are compared as bytes 0 to 3
    // and 3 to 6.
    if (length >= 4) return word4(a) == word4(b) && word4(a + length - 4) == word4(b + length - 4);
    for (std::size_t i = 0; i < length; ++i) {
      if (a[i] != static_cast<Byte>(b[i])) return false;
    }
    return true;
  }

  // A comparison the compiler can unroll, for the bank's element names.
  template <std::size_t N>
  static bool Is(std::string_view text, const char (&word)[N]) {
    // N counts the literal's terminating zero, hence N - 1. The size is tested first, so the bytes
    // compared lie within the view.
    return text.size() == N - 1 && SameBytes(reinterpret_cast<const Byte*>(text.data()), word, N - 1);
  }

  // Works on local copies of the cursor and line count and writes both back at the end. The result
  // tells whether anything was skipped, which callers use where whitespace is required.
  [[gnu::always_inline]] bool SkipSpace() {
    const Byte* const start = p_;
    const Byte* p = p_;
    const Byte* const end = end_;
    std::size_t line = line_;
    while (p < end) {
#ifdef TRIVIUM_BANK_READER_SSE2
      // A run of spaces, tabs and line feeds (a line end and the next line's indentation,
      // mostly) in one step, without a branch per byte.
      if (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i feeds = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
        const __m128i blanks =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
        const auto white = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(feeds, blanks)));
        // Counts the blanks before the first other byte. The extra bit 16 gives the count a place
        // to stop when all sixteen are blank, so the result is then 16 and the argument is never
        // zero.
        const auto run = static_cast<unsigned>(__builtin_ctz(~white | 0x10000u));
        // Only line feeds within the run may be counted, as those behind the first other byte are
        // yet to be read. For "\n  <" the run is 3, the mask is 7, and one line is added.
        line += BitCount(static_cast<unsigned>(_mm_movemask_epi8(feeds)) & ((1u << run) - 1));
        p += run;
        if (run == 16) continue;
      }
#endif
      // A shorter run comes here with the byte that stopped it: a carriage return is handled and
      // the loop goes on, anything else ends it.
      const Byte c = *p;
      if (c == ' ' || c == '\t') {
        ++p;
      } else if (c == '\n') {
        ++line;
        ++p;
      } else if (c == '\r') {
        if (p + 1 == end || p[1] != '\n') ++line;
        ++p;
      } else {
        break;
      }
    }
    p_ = p;
    line_ = line;
    return p != start;
  }

  // Set bits of a 16-bit mask; a popcount instruction is not available everywhere.
  static unsigned BitCount(unsigned x) {
    // Adds neighbouring bits, then pairs, then groups of four, then bytes. For binary 1011 the
    // first step gives 0110, meaning 1 and 2, and the second adds them to 3.
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
  }

  // Past the plain bytes of character data: sixteen at a time where the machine allows, as
  // question texts are most of a bank.
  static const Byte* SkipText(const Byte* p, const Byte* end) {
#ifdef TRIVIUM_BANK_READER_SSE2
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // A signed comparison: below ' ' takes in the control characters, the line ends and
      // every byte from 0x80 on; a tab stops the run too and is passed as a character.
      const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, less)),
                                         _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, bracket)));
      const int mask = _mm_movemask_epi8(stops);
      // The lowest set bit is the first byte that needs attention, and its index is how far p may
      // move.
      if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    // Takes the last bytes, fewer than sixteen, or all of them without SSE2. A tab is plain in the
    // table though it stops the loop above; the text comes out the same, because KeptCharacter()
    // appends it.
    return SkipPlain(p, end, kText);
  }

  // Past the bytes that are plain in a context.
  static const Byte* SkipPlain(const Byte* p, const Byte* end, std::uint16_t context) {
    // Returns end or the first byte that lacks the context's bit. The caller must deal with that
    // byte and move past it, or its own loop would stand still.
    while (end - p >= 4) {
      if (!(kClasses[p[0]] & context)) return p;
      if (!(kClasses[p[1]] & context)) return p + 1;
      if (!(kClasses[p[2]] & context)) return p + 2;
      if (!(kClasses[p[3]] & context)) return p + 3;
      p += 4;
    }
    while (p < end && (kClasses[*p] & context)) ++p;
    return p;
  }

  // The length is compared first so that memcmp stays within the text.
  bool Starts(std::string_view literal) const {
    return static_cast<std::size_t>(end_ - p_) >= literal.size() &&
           std::memcmp(p_, literal.data(), literal.size()) == 0;
  }

  std::string_view Span(const Byte* from, const Byte* to) const {
    return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)};
  }

  // Turns a view back into a position for a message. This works only for views cut from the input
  // itself, never for a copy such as a decoded value.
  const Byte* At(std::string_view inText) const { return reinterpret_cast<const Byte*>(inText.data()); }

  std::string Where(const Byte* at) const {
    const SourcePosition position = PositionAt(Span(begin_, end_), static_cast<std::size_t>(at - begin_));
    return std::string("line ") + std::to_string(position.line) + ", column " + std::to_string(position.column);
  }

  void Note(std::size_t line, std::string message) { bank_.notes.push_back({line, std::move(message)}); }

  // An element of no meaning where it stands: skipped, and named, with the likely meant one.
  void Unknown(const Frame& frame, const Frame& parent) {
    std::string message = std::string("the element <") + std::string(frame.name) + "> inside <" +
                          std::string(parent.name) + "> is not part of a bank and is skipped";
    // A misspelt <Quesion> inside a question is one edit from <Question> and gets the hint; a name
    // more than two edits from those that belong there gets none.
    if (auto meant = MeantName(frame.name, parent.role)) message += "; did you mean <" + std::string(*meant) + ">?";
    Note(frame.line, std::move(message));
  }

  // Records the first failure; the caller returns false all the way up.
  [[gnu::cold]] bool Fail(const Byte* at, std::string reason) {
    // Only the first reason is kept, as callers further up may add a broader one for the same
    // fault. The position is stored as a byte offset from the start of the text.
    if (!failure_) failure_ = ParseFailure{static_cast<std::size_t>(at - begin_), std::move(reason)};
    return false;
  }

  const BankReadOptions options_;
  const Byte* begin_;
  const Byte* p_;
  const Byte* end_;
  TextEncoding encoding_;
  QuestionBank& bank_;
  // Empty until the XML declaration names an encoding. It never changes how the text is read and
  // serves only the message about invalid UTF-8.
  std::string_view declaredEncoding_;
  std::size_t line_ = 1;       // of p_
  bool nameHasColon_ = false;  // of the name Name() read last
  std::optional<ParseFailure> failure_;
  std::vector<Attribute> attributes_;                 // of the tag being read, reused
  std::vector<Frame> stack_;                          // the open elements
  std::vector<Binding> bindings_;                     // namespace prefixes in scope, innermost last
  std::unordered_map<std::string_view, int> latest_;  // prefix -> its innermost binding
};

}  // namespace

// An empty result means success, though notes and value errors may still have been added to the
// bank. On failure the bank keeps the questions read up to the fault, the last of them possibly
// incomplete.
std::optional<ParseFailure> ParseQuestionBank(std::string_view xml, TextEncoding encoding, QuestionBank& bank,
                                              const BankReadOptions& options) {
  return Parser(xml, encoding, bank, options).Run();
}

}  // namespace trivium
