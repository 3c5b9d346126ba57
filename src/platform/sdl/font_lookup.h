#pragma once
// Where the game's typefaces live: the fonts shipped in the assets (fonts/), so every
// machine draws the same labels and nothing is asked of the system's font set.
#include <filesystem>
#include <string>

namespace trivium {

enum class FontFace {
  Regular,   // DejaVu Sans
  Bold,      // DejaVu Sans Bold: titles and numbers
  Fallback,  // the characters DejaVu Sans lacks (Chinese, Japanese, Korean), glyph by glyph
};

// The file of a face in `fontDir` (the assets' fonts/ folder), or empty when it is missing.
std::string FindFontFile(const std::filesystem::path& fontDir, FontFace face);

}  // namespace trivium
