#pragma once
// The mapping of a bank, walked the simplest way over pugixml's tree: the reference that
// the reader is held against in the tests and the fuzz target. pugixml is more lenient
// than the reader, so it must accept everything the reader accepts, with the same records.
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "questions/velmora_container.h"

namespace trivium::testing {

inline bool InNoNamespace(const pugi::xml_node& node) {
  if (std::strchr(node.name(), ':')) return false;
  const pugi::xml_attribute xmlns = node.attribute("xmlns");
  return !xmlns || !*xmlns.value();
}

inline bool IsBankElement(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0 && InNoNamespace(node);
}

inline std::string TextOf(const pugi::xml_node& element) {
  std::string text;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

inline std::optional<VelmoraContainer> ReadWithPugixml(std::string_view bytes) {
  // A byte-order mark decides the encoding; without one the text is UTF-8, whatever the
  // declaration names (pugixml would otherwise follow it).
  const bool marked =
      bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" || bytes.substr(0, 3) == "\xEF\xBB\xBF";
  pugi::xml_document document;
  const auto parsed = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                           marked ? pugi::encoding_auto : pugi::encoding_utf8);
  if (!parsed) return std::nullopt;
  const pugi::xml_node root = document.document_element();
  if (!IsBankElement(root, "QuestionDatabase")) return std::nullopt;
  VelmoraContainer bank;
  for (pugi::xml_node questions : root.children()) {
    if (!IsBankElement(questions, "Questions")) continue;
    Velmora& question = bank.Quizes.emplace_back();
    for (pugi::xml_node child : questions.children()) {
      if (IsBankElement(child, "Question")) question.Question = TextOf(child);
      if (IsBankElement(child, "Image")) question.Image = TextOf(child);
      if (IsBankElement(child, "Difficulty")) question.Extras.Difficulty = TextOf(child);
      if (IsBankElement(child, "Explanation")) question.Extras.Explanation = TextOf(child);
      if (!IsBankElement(child, "Answers")) continue;
      question.Answer.clear();
      for (pugi::xml_node choice : child.children()) {
        if (!IsBankElement(choice, "Choices")) continue;
        Answers& answer = question.Answer.emplace_back();
        if (std::string text = TextOf(choice); !text.empty()) answer.Choices = text;
        const std::string correct = choice.attribute("correct").value();
        answer.Correct = correct == "true" || correct == "1";
      }
    }
  }
  return bank;
}

}  // namespace trivium::testing
