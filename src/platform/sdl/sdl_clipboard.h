#pragma once
// The desktop's clipboard, through SDL: where a shared text goes on a computer.
#include <string>

#include "core/result.h"

namespace trivium {

// Puts the text on the clipboard; the error says why it could not.
Result<void> CopyToClipboard(const std::string& text);

}  // namespace trivium
