// The one file that knows pugixml. The well-formedness pass runs first and refuses
// everything pugixml would let through, so pugixml only builds the tree; it runs with the
// least work asked of it (no escapes, no line-end conversion: both are done while the
// texts are copied into the records, which touches every text once anyway).
#include "questions/bank_reader.h"

#include <pugixml.hpp>

#include <cstring>
#include <utility>

#include "questions/bank_scan.h"
#include "questions/source_position.h"
#include "questions/text_encoding.h"

namespace trivium {
namespace {

constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

BankRead Failed(std::string_view text, std::size_t offset, std::string reason) {
  const SourcePosition at = PositionAt(text, offset);
  BankRead read;
  read.error = {at.line, at.column, std::move(reason)};
  return read;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// s points at '&' of a reference the well-formedness pass has already checked.
const char* AppendReference(std::string& out, const char* s) {
  ++s;
  if (*s == '#') {
    ++s;
    const bool hex = *s == 'x';
    if (hex) ++s;
    std::uint32_t cp = 0;
    for (; *s != ';'; ++s) {
      const char c = *s;
      const std::uint32_t digit = c <= '9' ? static_cast<std::uint32_t>(c - '0') : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
      if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + digit;
    }
    AppendUtf8(out, cp);
    return s + 1;
  }
  const char* semicolon = std::strchr(s, ';');
  const std::string_view name(s, static_cast<std::size_t>(semicolon - s));
  if (name == "lt") out += '<';
  else if (name == "gt") out += '>';
  else if (name == "amp") out += '&';
  else if (name == "apos") out += '\'';
  else if (name == "quot") out += '"';
  return semicolon + 1;
}

enum class References { Decode, Keep };

// Appends text as XML means it: references replaced, CR LF and a lone CR read as LF.
void AppendText(std::string& out, const char* s, References references) {
  const char* stops = references == References::Decode ? "&\r" : "\r";
  while (true) {
    const std::size_t plain = std::strcspn(s, stops);
    out.append(s, plain);
    s += plain;
    if (*s == '\0') return;
    if (*s == '\r') {
      out += '\n';
      ++s;
      if (*s == '\n') ++s;
    } else {
      s = AppendReference(out, s);
    }
  }
}

bool NameIs(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// Mirrors the well-formedness pass: below the root, an element is in no namespace when it
// has no prefix and declares no default namespace of its own.
bool InNoNamespace(const pugi::xml_node& node) {
  if (std::strchr(node.name(), ':')) return false;
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    if (std::strcmp(attribute.name(), "xmlns") == 0 && *attribute.value()) return false;
  }
  return true;
}

bool IsBankElement(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && NameIs(node, name) && InNoNamespace(node);
}

// The element's own text and CDATA, in order; child elements are skipped.
std::string TextOf(const pugi::xml_node& element) {
  std::string text;
  if (*element.value()) AppendText(text, element.value(), References::Decode);  // the first text, kept in place
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata) AppendText(text, child.value(), References::Decode);
    if (child.type() == pugi::node_cdata) AppendText(text, child.value(), References::Keep);
  }
  return text;
}

bool CorrectOf(const pugi::xml_node& choice) {
  for (pugi::xml_attribute attribute = choice.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    if (std::strcmp(attribute.name(), "correct") != 0) continue;
    std::string value;
    AppendText(value, attribute.value(), References::Decode);
    return value == "true" || value == "1";
  }
  return false;
}

Velmora ReadQuestion(const pugi::xml_node& question) {
  Velmora record;
  for (pugi::xml_node child = question.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || !InNoNamespace(child)) continue;
    if (NameIs(child, "Question")) {
      record.Question = TextOf(child);
    } else if (NameIs(child, "Image")) {
      record.Image = TextOf(child);
    } else if (NameIs(child, "Answers")) {
      // A second list replaces the first, as a second "Question" does.
      record.Answer.clear();
      record.Answer.reserve(4);
      for (pugi::xml_node choice = child.first_child(); choice; choice = choice.next_sibling()) {
        if (!IsBankElement(choice, "Choices")) continue;
        Answers answer;
        std::string text = TextOf(choice);
        if (!text.empty()) answer.Choices = std::move(text);
        answer.Correct = CorrectOf(choice);
        record.Answer.push_back(std::move(answer));
      }
    }
  }
  return record;
}

}  // namespace

BankRead ReadQuestionBank(std::string_view bytes) { return ReadQuestionBank(std::string(bytes)); }

BankRead ReadQuestionBank(std::string&& bytes) {
  DecodedText decoded = DecodeBankText(std::move(bytes));
  if (!decoded.text) return Failed(decoded.failure.decodedPrefix, decoded.failure.offset, decoded.failure.reason);
  Utf8Text& text = *decoded.text;
  char* const xmlStart = text.bytes.data() + text.start;
  const std::string_view xml(xmlStart, text.bytes.size() - text.start);

  BankScan scan;
  if (auto failure = ScanQuestionBank(xml, text.encoding, scan)) return Failed(xml, failure->offset, failure->reason);

  QuestionBank bank;
  bank.questionLines = LinesAt(xml, scan.questionOffsets);
  if (!scan.notes.empty()) {
    std::vector<std::size_t> offsets;
    for (const BankScanNote& note : scan.notes) offsets.push_back(note.offset);
    const std::vector<std::size_t> lines = LinesAt(xml, offsets);
    for (std::size_t i = 0; i < lines.size(); ++i) bank.notes.push_back({lines[i], std::move(scan.notes[i].message)});
  }

  // From here on pugixml writes into the text, so positions come only from the scan above.
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(xmlStart, xml.size(), kParseFlags, pugi::encoding_utf8);
  if (!parsed) {
    BankRead read;
    read.error = {bank.questionLines.empty() ? 1 : bank.questionLines.back(), 1,
                  std::string("the XML parser stopped: ") + parsed.description()};
    return read;
  }

  std::vector<Velmora>& quizes = bank.container.Quizes;
  quizes.reserve(scan.questionOffsets.size());
  const pugi::xml_node root = document.document_element();
  for (pugi::xml_node question = root.first_child(); question; question = question.next_sibling()) {
    if (IsBankElement(question, "Questions")) quizes.push_back(ReadQuestion(question));
  }
  // Both passes pick the same elements; this only guards the pairing of lines to questions.
  bank.questionLines.resize(quizes.size(), 0);

  BankRead read;
  read.bank = std::move(bank);
  return read;
}

}  // namespace trivium
