#include "questions/web_link.h"

#include <cctype>

namespace trivium {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebLink(std::string_view link) {
  std::size_t rest = 0;
  if (StartsWithNoCase(link, "http://")) rest = 7;
  else if (StartsWithNoCase(link, "https://")) rest = 8;
  else return false;
  // A host must follow; "http:///etc/passwd" names none.
  return rest < link.size() && link[rest] != '/';
}

std::string LinkForLog(std::string_view link) {
  const auto start = link.find("://");
  if (start == std::string_view::npos) return std::string(link);
  const std::size_t hostStart = start + 3;
  const std::size_t hostEnd = link.find_first_of("/?#", hostStart);
  const std::string_view authority =
      link.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(link);
  std::string out(link.substr(0, hostStart));
  out += "***@";
  out += authority.substr(at + 1);
  if (hostEnd != std::string_view::npos) out += link.substr(hostEnd);
  return out;
}

std::string LocalFileAddress(std::string_view path) {
  std::string out = "file:///";
  for (char c : path) {
    if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

}  // namespace trivium
