/*
 * Turns questions into the XML of a bank, built up in one string. WriteBankXml walks the questions
 * in order and sends each text through AppendElement, which escapes it. Escaping does not catch
 * broken UTF-8 or control characters, and WriteBankXml does not look for them, so callers have to
 * put texts through UnwritableText first.
 */
#include "bank_writer.h"

#include <cstdint>
#include <cstdio>

namespace trivium::quizbank {
namespace {

// Quotes pass through unescaped, so this suits element content but not attribute values.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;    // also keeps "]]>" out of the text
      case '\r': out += "&#13;"; break;  // a raw one would be read as a line feed
      default: out += c;
    }
  }
}

// A missing text gives an empty element, not none. The attributes go in raw and must bring their
// own leading space.
void AppendElement(std::string& out, const char* indent, const char* name, const std::optional<std::string>& text,
                   const char* attributes = "") {
  out += indent;
  out += "<";
  out += name;
  out += attributes;
  out += ">";
  if (text) AppendEscaped(out, *text);
  out += "</";
  out += name;
  out += ">\n";
}

}  // namespace

std::optional<std::string> UnwritableText(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    std::uint32_t cp = *p;
    int length = 1;
    if (cp >= 0x80) {
      // Lead bytes 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences begin at
      // 0xC2. The mask keeps the payload bits.
      if (cp >= 0xC2 && cp <= 0xDF) length = 2, cp &= 0x1F;
      else if (cp >= 0xE0 && cp <= 0xEF) length = 3, cp &= 0x0F;
      else if (cp >= 0xF0 && cp <= 0xF4) length = 4, cp &= 0x07;
      else return "invalid UTF-8";
      // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
      if (end - p < length) return "invalid UTF-8";
      for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return "invalid UTF-8";
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (p[i] & 0x3F);
      }
      // E0 80 AF, for instance, decodes to 0x2F, which fits in one byte.
      const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
      if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "invalid UTF-8";
    }
    const bool xmlChar = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                         (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
    if (!xmlChar) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      return std::string("the character ") + name + ", which XML cannot hold";
    }
    p += length;
  }
  return std::nullopt;
}

std::string WriteBankXml(const std::vector<Velmora>& questions) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuestionDatabase>\n";
  for (const Velmora& question : questions) {
    out += "  <Questions>\n";
    AppendElement(out, "    ", "Question", question.Question);
    out += "    <Answers>\n";
    for (const Answers& answer : question.Answer) {
      AppendElement(out, "      ", "Choices", answer.Choices, answer.Correct ? " correct=\"true\"" : "");
    }
    out += "    </Answers>\n";
    AppendElement(out, "    ", "Image", question.Image.value_or(""));
    // Unlike the picture, these two elements are left out when they have no value.
    if (question.Extras.Difficulty) AppendElement(out, "    ", "Difficulty", question.Extras.Difficulty);
    if (question.Extras.Explanation) AppendElement(out, "    ", "Explanation", question.Extras.Explanation);
    out += "  </Questions>\n";
  }
  out += "</QuestionDatabase>\n";
  return out;
}

}  // namespace trivium::quizbank
