#pragma once
// Which addresses the downloader will touch, decided before anything is opened: http and
// https go to the network, "file:///abs/path" is a local file, everything else is refused
// with a message the log can show.
#include <string>
#include <string_view>

#include "core/result.h"

namespace trivium {

enum class AddressKind { Network, LocalFile };

struct DownloadAddress {
  AddressKind kind = AddressKind::Network;
  std::string localPath;  // decoded absolute path, for a local file only
};

Result<DownloadAddress> ParseDownloadAddress(std::string_view address);

// "%41" to "A"; a stray or malformed '%' and an encoded NUL are errors, '+' stays '+'.
Result<std::string> PercentDecode(std::string_view text);

// The address with any "user:password@" replaced, so log lines never carry credentials.
std::string AddressForLog(std::string_view address);

}  // namespace trivium
