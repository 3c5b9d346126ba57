/*
 * Reads the text of a binding, such as "Menu.Open(3)", and turns its argument into the type the
 * operation takes. ParseBindingText only splits the text into an optional kind, an operation and
 * an optional raw argument; ConvertOpArg checks that argument against what the Operation declares.
 * Both return a mistake as an error message.
 */
#include "core/scene/binding_text.h"

#include <cctype>
#include <charconv>

namespace trivium {
namespace {

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  // The cast is needed because isalpha is undefined for a negative char.
  if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

Result<BindingText> ParseBindingText(std::string_view text) {
  std::string_view s = Trim(text);
  BindingText out;
  std::string_view head = s;
  if (auto open = s.find('('); open != std::string_view::npos) {
    if (s.back() != ')') return MakeError("\"" + std::string(text) + "\" has no closing parenthesis");
    head = s.substr(0, open);
    // For "Menu.Open(3)" the size is 12 and open is 9, so one character is taken. The argument is
    // not trimmed, and for "Open()" it is present but empty.
    out.arg = std::string(s.substr(open + 1, s.size() - open - 2));
  }
  // Only the part before the parenthesis is searched, so a dot in an argument such as 0.5 does not
  // count. In "A.B.C" the rest, "B.C", fails as an operation name.
  if (auto dot = head.find('.'); dot != std::string_view::npos) {
    out.kind = std::string(head.substr(0, dot));
    head = head.substr(dot + 1);
    if (!IsIdentifier(out.kind)) return MakeError("\"" + std::string(text) + "\" has no component kind before '.'");
  }
  if (!IsIdentifier(head)) return MakeError("\"" + std::string(text) + "\" does not name an operation");
  out.operation = std::string(head);
  return out;
}

Result<OpArg> ConvertOpArg(const Operation& op, const std::optional<std::string>& arg) {
  // "StartGame()" reads as "StartGame": an empty pair of parentheses passes nothing.
  bool given = arg.has_value() && !(op.arg != OpArgKind::String && arg->empty());
  switch (op.arg) {
    case OpArgKind::None:
      if (given) return MakeError(op.name + " takes no argument, got \"" + *arg + "\"");
      return OpArg{};
    case OpArgKind::Int: {
      if (!given) return MakeError(op.name + " needs a whole-number argument, as in " + op.name + "(0)");
      int value = 0;
      const char* end = arg->data() + arg->size();
      auto [ptr, ec] = std::from_chars(arg->data(), end, value);
      // from_chars stops at the first character it cannot use, so "12x" is caught by ptr and a
      // number too large for int by ec.
      if (ec != std::errc{} || ptr != end) {
        return MakeError(op.name + " takes a whole number, not \"" + *arg + "\"");
      }
      return OpArg{value};
    }
    case OpArgKind::Float: {
      if (!given) return MakeError(op.name + " needs a number argument, as in " + op.name + "(0.5)");
      float value = 0;
      const char* end = arg->data() + arg->size();
      auto [ptr, ec] = std::from_chars(arg->data(), end, value);
      if (ec != std::errc{} || ptr != end) return MakeError(op.name + " takes a number, not \"" + *arg + "\"");
      return OpArg{value};
    }
    case OpArgKind::String:
      // An empty pair of parentheses is accepted here and passes an empty text; only an absent
      // pair is an error.
      if (!arg.has_value()) return MakeError(op.name + " needs a text argument, as in " + op.name + "(text)");
      return OpArg{*arg};
  }
  return OpArg{};
}

}  // namespace trivium
