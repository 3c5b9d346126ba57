#pragma once
// expat knows names by the tables of XML 1.0's fourth edition; the reader follows the fifth
// edition, which lets far more characters into names (CJK Extension A, everything above
// U+FFFF, ...) and moves some between "may start a name" and "may only continue one". So
// that expat can still judge such a document, every character whose class differs is
// swapped, throughout the text, for one that expat puts in the class the fifth edition
// gives the original and that the document does not use; the records are swapped back
// afterwards. A swap changes no structure: both characters are allowed in text,
// attribute values and comments alike.
#include <expat.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/utf8.h"
#include "questions/velmora_container.h"

namespace trivium::testing::expat_names {

enum class NameClass : std::uint8_t { None, Part, Start };  // Start implies Part

// XML 1.0 fifth edition, NameStartChar and NameChar, written out from the standard.
inline NameClass FifthEdition(std::uint32_t cp) {
  const auto in = [cp](std::uint32_t lo, std::uint32_t hi) { return cp >= lo && cp <= hi; };
  if (in('a', 'z') || in('A', 'Z') || cp == '_' || cp == ':' || in(0xC0, 0xD6) || in(0xD8, 0xF6) || in(0xF8, 0x2FF) ||
      in(0x370, 0x37D) || in(0x37F, 0x1FFF) || in(0x200C, 0x200D) || in(0x2070, 0x218F) || in(0x2C00, 0x2FEF) ||
      in(0x3001, 0xD7FF) || in(0xF900, 0xFDCF) || in(0xFDF0, 0xFFFD) || in(0x10000, 0xEFFFF)) {
    return NameClass::Start;
  }
  if (cp == '-' || cp == '.' || in('0', '9') || cp == 0xB7 || in(0x300, 0x36F) || in(0x203F, 0x2040))
    return NameClass::Part;
  return NameClass::None;
}

inline bool ExpatParses(const std::string& document) {
  XML_Parser parser = XML_ParserCreate(nullptr);  // the document's own mark or UTF-8
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// How a document is written, which matters to expat: it classes the characters below
// U+0100 of a UTF-16 document by its Latin-1 table, where U+00AA, U+00B5 and U+00BA are
// letters, and those of a UTF-8 document by its name tables, where they are not.
enum class Encoding : std::uint8_t { Utf8, Utf16Be, Utf16Le };

inline void AppendUtf16(std::string& out, std::uint32_t cp, bool little);

inline std::string Written(const std::string& utf8Ascii, std::uint32_t cp, Encoding encoding) {
  if (encoding == Encoding::Utf8) {
    std::string out = utf8Ascii;
    AppendUtf8(out, cp);
    return out + "/>";
  }
  const bool little = encoding == Encoding::Utf16Le;
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : utf8Ascii) AppendUtf16(out, static_cast<unsigned char>(c), little);
  AppendUtf16(out, cp, little);
  AppendUtf16(out, '/', little);
  AppendUtf16(out, '>', little);
  return out;
}

// Asked of expat itself, once per character and way of writing it.
inline NameClass ExpatEdition(std::uint32_t cp, Encoding encoding) {
  static std::unordered_map<std::uint64_t, NameClass> known;
  const std::uint64_t key = std::uint64_t{cp} << 2 | static_cast<std::uint64_t>(encoding);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  NameClass kind = NameClass::None;
  if (ExpatParses(Written("<", cp, encoding))) {
    kind = NameClass::Start;
  } else if (ExpatParses(Written("<a", cp, encoding))) {
    kind = NameClass::Part;
  }
  known.emplace(key, kind);
  return kind;
}

// One step over a code point of the text: its value and length, or nothing where the bytes
// are not a well-formed character (left for expat to refuse).
struct Step {
  std::optional<std::uint32_t> cp;
  std::size_t length = 1;
};

inline Step Utf8At(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned lead = b(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > s.size()) return {};
  std::uint32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return {};
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

inline Step Utf16At(std::string_view s, std::size_t i, bool little) {
  if (i + 1 >= s.size()) return {std::nullopt, s.size() - i};
  const auto unit = [&](std::size_t k) {
    const auto lo = static_cast<unsigned char>(s[k + (little ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(s[k + (little ? 1 : 0)]);
    return static_cast<std::uint32_t>(hi << 8 | lo);
  };
  const std::uint32_t first = unit(i);
  if (first < 0xD800 || first > 0xDFFF) return {first, 2};
  if (first > 0xDBFF || i + 3 >= s.size()) return {std::nullopt, 2};
  const std::uint32_t second = unit(i + 2);
  if (second < 0xDC00 || second > 0xDFFF) return {std::nullopt, 2};
  return {0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), 4};
}

inline void AppendUtf16(std::string& out, std::uint32_t cp, bool little) {
  // Every stand-in and probe is in the Basic Multilingual Plane.
  const char lo = static_cast<char>(cp & 0xFF), hi = static_cast<char>(cp >> 8);
  out += little ? lo : hi;
  out += little ? hi : lo;
}

// A character that expat puts in the class kind and that the document does not use.
inline std::optional<std::uint32_t> StandIn(NameClass kind, const std::set<std::uint32_t>& used, Encoding encoding) {
  struct Range {
    std::uint32_t first, last;
  };
  static const Range starts[] = {{0x4E00, 0x9FA5}};  // CJK ideographs
  static const Range parts[] = {{0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0x09E6, 0x09EF},
                                {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0C66, 0x0C6F},
                                {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}, {0x0E50, 0x0E59}, {0x0ED0, 0x0ED9},
                                {0x0F20, 0x0F29}};   // decimal digits
  static const Range others[] = {{0x2200, 0x22FF}};  // mathematical operators
  const auto search = [&](const auto& ranges) -> std::optional<std::uint32_t> {
    for (const Range& range : ranges) {
      for (std::uint32_t cp = range.first; cp <= range.last; ++cp) {
        if (!used.count(cp) && ExpatEdition(cp, encoding) == kind) return cp;
      }
    }
    return std::nullopt;
  };
  if (kind == NameClass::Start) return search(starts);
  if (kind == NameClass::Part) return search(parts);
  return search(others);
}

// The document as expat is given it, and the way back for the texts it reports.
struct Swapped {
  std::string bytes;
  std::unordered_map<std::uint32_t, std::uint32_t> back;  // stand-in -> original
};

// Nothing when the document needs no swap, which is every document of plain ASCII names.
inline std::optional<Swapped> SwapNameCharacters(std::string_view bytes) {
  const bool little = bytes.substr(0, 2) == "\xFF\xFE";
  const bool utf16 = little || bytes.substr(0, 2) == "\xFE\xFF";
  const std::size_t begin = utf16 ? 2 : bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // past a byte-order mark
  const auto at = [&](std::size_t i) { return utf16 ? Utf16At(bytes, i, little) : Utf8At(bytes, i); };
  const Encoding encoding = !utf16 ? Encoding::Utf8 : little ? Encoding::Utf16Le : Encoding::Utf16Be;

  std::set<std::uint32_t> used;
  std::unordered_map<std::uint32_t, NameClass> differing;
  for (std::size_t i = begin; i < bytes.size();) {
    const Step step = at(i);
    i += step.length;
    if (!step.cp || *step.cp < 0x80) continue;
    used.insert(*step.cp);
    const NameClass wanted = FifthEdition(*step.cp);
    if (wanted != ExpatEdition(*step.cp, encoding)) differing.emplace(*step.cp, wanted);
  }
  if (differing.empty()) return std::nullopt;

  Swapped swapped;
  std::unordered_map<std::uint32_t, std::uint32_t> forth;
  for (const auto& [cp, kind] : differing) {
    const auto standIn = StandIn(kind, used, encoding);
    if (!standIn) return std::nullopt;  // none left; expat judges the original
    used.insert(*standIn);
    forth[cp] = *standIn;
    swapped.back[*standIn] = cp;
  }
  swapped.bytes.assign(bytes.substr(0, begin));
  for (std::size_t i = begin; i < bytes.size();) {
    const Step step = at(i);
    const auto found = step.cp ? forth.find(*step.cp) : forth.end();
    if (found == forth.end()) {
      swapped.bytes.append(bytes.substr(i, step.length));
    } else if (utf16) {
      AppendUtf16(swapped.bytes, found->second, little);
    } else {
      AppendUtf8(swapped.bytes, found->second);
    }
    i += step.length;
  }
  return swapped;
}

inline void SwapBack(std::string& text, const std::unordered_map<std::uint32_t, std::uint32_t>& back) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Step step = Utf8At(text, i);
    const auto found = step.cp ? back.find(*step.cp) : back.end();
    if (found == back.end()) {
      out.append(text, i, step.length);
    } else {
      AppendUtf8(out, found->second);
    }
    i += step.length;
  }
  text = std::move(out);
}

inline void SwapBack(VelmoraContainer& bank, const std::unordered_map<std::uint32_t, std::uint32_t>& back) {
  for (Velmora& question : bank.Quizes) {
    if (question.Question) SwapBack(*question.Question, back);
    if (question.Image) SwapBack(*question.Image, back);
    for (Answers& answer : question.Answer) {
      if (answer.Choices) SwapBack(*answer.Choices, back);
    }
  }
}

}  // namespace trivium::testing::expat_names
