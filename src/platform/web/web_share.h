#pragma once
// Sharing in a browser: the question's picture goes to the Web Share API as a PNG file
// with the text, where the browser can share files (phones); elsewhere the picture is
// downloaded, as the browser downloads any file.
#include <filesystem>
#include <string>

#include "core/result.h"

namespace trivium {

// Hands the picture at `picture` to the page; returns what to tell the player.
Result<std::string> SharePictureInPage(const std::filesystem::path& picture, const std::string& text);
// Hands a text alone to the page's share sheet, or its clipboard; returns what to tell the player.
Result<std::string> ShareTextInPage(const std::string& text);

}  // namespace trivium
