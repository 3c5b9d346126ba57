/*
 * Tests and rewrites link text with plain string operations and no shared state.
 */
#include "questions/web_link.h"

#include <cctype>

#include "core/log.h"

namespace trivium {
namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower is undefined for negative values, hence the cast.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebLink(std::string_view link) {
  std::size_t rest = 0;
  // rest is the index just past the scheme, where the host must begin.
  if (StartsWithNoCase(link, "http://")) rest = 7;
  else if (StartsWithNoCase(link, "https://")) rest = 8;
  else return false;
  // A host must follow; "http:///etc/passwd" names none.
  return rest < link.size() && link[rest] != '/';
}

std::string LinkForLog(std::string_view link) { return MaskCredentials(link); }

std::string LocalFileAddress(std::string_view path) {
  std::string out = "file:///";
  for (char c : path) {
    // "a%20b" becomes "a%2520b", which decodes back to "a%20b".
    if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

}  // namespace trivium
