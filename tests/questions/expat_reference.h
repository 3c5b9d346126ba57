#pragma once
// The mapping of a bank, walked over expat's events: the strict reference that the reader is
// held against in both directions, in the fixture tests and the fuzz target. Whatever one
// accepts the other accepts, with the same records; whatever one refuses the other refuses.
//
// expat parses with namespaces. Where a question bank is stricter than plain XML, or where
// expat is more lenient than XML 1.0 asks, the reference adds the bank's own rule on top of
// expat's answer, so that the two readers can agree. These are the whole list:
//   1. Without a byte-order mark the bytes are UTF-8, whatever the declaration names (the
//      game reads decoded text; expat is handed UTF-8 as the protocol encoding).
//   2. A byte-order mark decides the encoding whatever the declaration names (expat is
//      handed the mark's encoding as the protocol encoding; it would otherwise switch to
//      Latin-1 on the declaration's word, or refuse a UTF-16 text that declares UTF-8).
//   3. A DOCTYPE with an internal subset is refused: a bank declares no entities.
//   4. A reference to an entity other than the five predefined ones is refused, also after a
//      DOCTYPE with an external identifier (expat skips such a reference, as it never reads
//      the external subset).
//   5. Elements nested deeper than kMaxElementDepth are refused (expat has no limit).
//   6. The XML declaration's version must be 1.0 or another 1.x (expat does not look).
//   7. UTF-16 needs its byte-order mark, and without one a NUL byte is never text (expat
//      takes a document that begins "<\0" for UTF-16).
//   8. UTF-16 with an unpaired surrogate is refused (expat passes a lone one along).
//   9. Names follow XML 1.0's fifth edition, expat's its fourth (expat_names.h).
//  10. The bank's own rules: the root is QuestionDatabase in no namespace, and every
//      "correct" of a bank choice is true, false, 1 or 0.
#include <expat.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/bank_parser.h"
#include "questions/expat_names.h"
#include "questions/velmora_container.h"

namespace trivium::testing {

struct ExpatRead {
  std::optional<VelmoraContainer> bank;
  std::string error;  // why not, when bank is empty: "LINE:COLUMN: reason"
};

namespace expat_detail {

constexpr char kSeparator = '\x01';  // cannot appear in a name or a namespace name

enum class Role {
  Other,
  Database,
  Questions,
  QuestionText,
  AnswerList,
  Choice,
  ImageText,
  DifficultyText,
  ExplanationText
};

struct Walk {
  XML_Parser parser = nullptr;
  VelmoraContainer bank;
  struct Open {
    Role role;
    std::string text;  // the element's own text, when it is one of the bank's texts
  };
  std::vector<Open> open;
  std::string refusal;

  void Refuse(std::string reason) {
    if (refusal.empty()) {
      refusal = std::to_string(XML_GetCurrentLineNumber(parser)) + ":" +
                std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " + std::move(reason);
    }
    XML_StopParser(parser, XML_FALSE);
  }
};

inline void XMLCALL Declaration(void* data, const XML_Char* version, const XML_Char*, int) {
  Walk& walk = *static_cast<Walk*>(data);
  if (version) {
    const std::string_view v = version;
    const bool oneDot =
        v.size() > 2 && v.substr(0, 2) == "1." && v.find_first_not_of("0123456789", 2) == std::string_view::npos;
    if (!oneDot) return walk.Refuse("unsupported XML version");
  }
}

inline void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int hasInternalSubset) {
  if (hasInternalSubset) static_cast<Walk*>(data)->Refuse("a DOCTYPE with an internal subset");
}

inline void XMLCALL SkippedEntity(void* data, const XML_Char*, int) {
  static_cast<Walk*>(data)->Refuse("an undeclared entity");
}

inline void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
  Walk& walk = *static_cast<Walk*>(data);
  if (walk.open.size() >= kMaxElementDepth) return walk.Refuse("nested too deep");
  // A name in a namespace holds the separator, so it never equals a bank name.
  const std::string_view element = name;
  const Role parent = walk.open.empty() ? Role::Other : walk.open.back().role;
  Role role = Role::Other;
  if (walk.open.empty()) {
    if (element != "QuestionDatabase") return walk.Refuse("the root is not QuestionDatabase in no namespace");
    role = Role::Database;
  } else if (parent == Role::Database && element == "Questions") {
    role = Role::Questions;
    walk.bank.Quizes.emplace_back();
  } else if (parent == Role::Questions && element == "Question") {
    role = Role::QuestionText;
  } else if (parent == Role::Questions && element == "Image") {
    role = Role::ImageText;
  } else if (parent == Role::Questions && element == "Difficulty") {
    role = Role::DifficultyText;
  } else if (parent == Role::Questions && element == "Explanation") {
    role = Role::ExplanationText;
  } else if (parent == Role::Questions && element == "Answers") {
    role = Role::AnswerList;
    walk.bank.Quizes.back().Answer.clear();
  } else if (parent == Role::AnswerList && element == "Choices") {
    role = Role::Choice;
    Answers& answer = walk.bank.Quizes.back().Answer.emplace_back();
    for (const XML_Char** a = attributes; *a; a += 2) {
      if (std::strcmp(a[0], "correct") != 0) continue;
      const std::string_view value = a[1];
      if (value == "true" || value == "1") {
        answer.Correct = true;
      } else if (value != "false" && value != "0") {
        return walk.Refuse("\"correct\" is not true, false, 1 or 0");
      }
    }
  }
  walk.open.push_back({role, {}});
}

inline void XMLCALL End(void* data, const XML_Char*) {
  Walk& walk = *static_cast<Walk*>(data);
  // A refused start tag of an empty element still gets its end call.
  if (!walk.refusal.empty()) return;
  Walk::Open closed = std::move(walk.open.back());
  walk.open.pop_back();
  if (closed.role == Role::QuestionText) walk.bank.Quizes.back().Question = std::move(closed.text);
  if (closed.role == Role::ImageText) walk.bank.Quizes.back().Image = std::move(closed.text);
  if (closed.role == Role::DifficultyText) walk.bank.Quizes.back().Extras.Difficulty = std::move(closed.text);
  if (closed.role == Role::ExplanationText) walk.bank.Quizes.back().Extras.Explanation = std::move(closed.text);
  if (closed.role == Role::Choice && !closed.text.empty())
    walk.bank.Quizes.back().Answer.back().Choices = std::move(closed.text);
}

inline void XMLCALL Characters(void* data, const XML_Char* text, int length) {
  Walk& walk = *static_cast<Walk*>(data);
  // Only the element's own text counts, not that of elements inside it: a bank text that
  // holds an element gets its text from both sides of it.
  if (walk.open.empty() || !walk.refusal.empty()) return;
  Walk::Open& innermost = walk.open.back();
  if (innermost.role != Role::Other && innermost.role != Role::Database && innermost.role != Role::Questions &&
      innermost.role != Role::AnswerList) {
    innermost.text.append(text, static_cast<std::size_t>(length));
  }
}

// Whether UTF-16 text pairs every surrogate; an odd length is left to expat.
inline bool PairsSurrogates(std::string_view bytes, bool littleEndian) {
  bool high = false;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i + (littleEndian ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(bytes[i + (littleEndian ? 1 : 0)]);
    const unsigned unit = hi << 8 | lo;
    const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
    const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
    if (isLow != high) return false;
    high = isHigh;
  }
  return !high;
}

}  // namespace expat_detail

inline ExpatRead ReadWithExpat(std::string_view bytes) {
  using namespace expat_detail;
  const bool utf16Bom = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  if (utf16Bom && !PairsSurrogates(bytes, bytes[0] == '\xFF')) return {std::nullopt, "an unpaired surrogate"};
  if (!utf16Bom && bytes.find('\0') != std::string_view::npos) return {std::nullopt, "a NUL byte"};
  const auto swapped = expat_names::SwapNameCharacters(bytes);
  const std::string_view given = swapped ? std::string_view(swapped->bytes) : bytes;
  Walk walk;
  // A byte-order mark decides; without one the text is UTF-8. Either way the declaration
  // changes nothing.
  const char* encoding = !utf16Bom ? "UTF-8" : bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
  walk.parser = XML_ParserCreateNS(encoding, kSeparator);
  XML_SetUserData(walk.parser, &walk);
  XML_SetXmlDeclHandler(walk.parser, Declaration);
  XML_SetStartDoctypeDeclHandler(walk.parser, Doctype);
  XML_SetSkippedEntityHandler(walk.parser, SkippedEntity);
  XML_SetElementHandler(walk.parser, Start, End);
  XML_SetCharacterDataHandler(walk.parser, Characters);
  const bool parsed = XML_Parse(walk.parser, given.data(), static_cast<int>(given.size()), XML_TRUE) == XML_STATUS_OK;
  ExpatRead read;
  if (parsed && walk.refusal.empty()) {
    read.bank = std::move(walk.bank);
    if (swapped) expat_names::SwapBack(*read.bank, swapped->back);
  } else if (!walk.refusal.empty()) {
    read.error = walk.refusal;
  } else {
    read.error = std::to_string(XML_GetCurrentLineNumber(walk.parser)) + ":" +
                 std::to_string(XML_GetCurrentColumnNumber(walk.parser) + 1) + ": " +
                 XML_ErrorString(XML_GetErrorCode(walk.parser));
  }
  XML_ParserFree(walk.parser);
  return read;
}

}  // namespace trivium::testing
