#include "core/services/download_address.h"

#include <cctype>

#include "core/log.h"

namespace trivium {
namespace {

bool IsSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The scheme is everything before the first ':' when it is spelt like one; a Windows
// drive letter or a bare path has none.
std::string_view SchemeOf(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    if (!IsSchemeChar(address[i])) return {};
  }
  return address.substr(0, colon);
}

}  // namespace

Result<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      return MakeError("bad percent-encoding at character " + std::to_string(i + 1));
    }
    const char decoded = static_cast<char>(high * 16 + low);
    // A NUL would silently cut the path short when it reaches the file system.
    if (decoded == '\0') return MakeError("percent-encoded NUL in the path");
    out.push_back(decoded);
    i += 2;
  }
  return out;
}

Result<DownloadAddress> ParseDownloadAddress(std::string_view address) {
  const std::string_view rawScheme = SchemeOf(address);
  if (rawScheme.empty()) {
    return MakeError("address has no scheme (expected http://, https:// or file:///)");
  }
  const std::string scheme = Lower(rawScheme);
  const std::string_view rest = address.substr(rawScheme.size() + 1);

  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//" || rest.size() == 2) {
      return MakeError(scheme + " address without a host");
    }
    // Handed to the network as given, so nothing may ride along that the URL parser
    // or a header line would read differently.
    for (const char c : address) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte <= 0x20 || byte == 0x7f) {
        return MakeError("address holds a space or control character");
      }
    }
    return DownloadAddress{AddressKind::Network, {}};
  }

  if (scheme == "file") {
    // Only the empty host: another host would mean a network share we never reach.
    if (rest.substr(0, 2) != "//" || rest.size() < 3 || rest[2] != '/') {
      return MakeError("a local file address must be file:///absolute/path");
    }
    // The game joins "file:///" with paths that already start with '/'; the extra
    // slash is harmless on POSIX, so the path is kept as written. '?' and '#' are part
    // of the name: these addresses are built from raw paths, never from web links.
    auto decoded = PercentDecode(rest.substr(2));
    if (!decoded) return MakeError(decoded.ErrorText());
    return DownloadAddress{AddressKind::LocalFile, std::move(decoded.Value())};
  }

  return MakeError("refused scheme \"" + scheme + "\" (only http, https and file:/// are loaded)");
}

std::string AddressForLog(std::string_view address) { return MaskCredentials(address); }

}  // namespace trivium
