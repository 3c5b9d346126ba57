#pragma once
// The text form of an operation call, shared by scene files ("Answers(2)",
// "Demo2NativeShare.ShareQuestion", "URL(https://example.org)") and runner targets
// ("@Answers(2)"). The argument stays text until the operation it reaches says which
// kind it takes.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/scene/component.h"

namespace trivium {

struct BindingText {
  std::string kind;  // component type name, or empty
  std::string operation;
  std::optional<std::string> arg;  // the text between the parentheses
};

// Fails with a message saying what is wrong with the text.
Result<BindingText> ParseBindingText(std::string_view text);

// Turns the argument text into the value an operation of `kind` takes.
Result<OpArg> ConvertOpArg(const Operation& op, const std::optional<std::string>& arg);

}  // namespace trivium
