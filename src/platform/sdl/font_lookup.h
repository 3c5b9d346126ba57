#pragma once
// Where the game's typeface lives on this machine: DejaVu Sans (Bold for titles and
// numbers), at Debian's fixed place, else asked of fontconfig.
#include <string>

namespace trivium {

enum class FontFace { Regular, Bold };

// The font file for a face, or empty when none could be found.
std::string FindFontFile(FontFace face);

}  // namespace trivium
