#pragma once
// Links that come inside a downloaded bank are outside input: the downloader would also
// read a "file:///" address from the local disk, so the game itself lets only http and
// https links through, and keeps passwords out of its log lines.
#include <string>
#include <string_view>

namespace trivium {

// True for "http://host..." and "https://host..." (scheme in any case) and nothing else.
bool IsWebLink(std::string_view link);

// The link with any "user:password@" replaced by "***@", for log lines.
std::string LinkForLog(std::string_view link);

// The "file:///" address of a local path, with '%' written as "%25" so that the loader,
// which decodes percent escapes, reads the very path it was given.
std::string LocalFileAddress(std::string_view path);

}  // namespace trivium
