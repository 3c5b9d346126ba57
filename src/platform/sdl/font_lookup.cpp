#include "platform/sdl/font_lookup.h"

#include <filesystem>
#include <system_error>

#ifdef TRIVIUM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace trivium {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

#ifdef TRIVIUM_HAVE_FONTCONFIG
// The match and whether it really is DejaVu Sans (fontconfig always answers something).
std::string AskFontconfig(FontFace face, bool& exact) {
  exact = false;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcPatternAddInteger(pattern, FC_WEIGHT, face == FontFace::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    int weight = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    const bool dejavu = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans";
    const bool weightRight = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                             (face == FontFace::Bold) == (weight >= FC_WEIGHT_BOLD);
    exact = dejavu && weightRight;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}
#endif

}  // namespace

std::string FindFontFile(FontFace face) {
  // Debian's fixed place first: reading fontconfig's configuration costs about ten
  // milliseconds per face at start-up, and on Debian it names this very file.
  const std::string fixed = face == FontFace::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                                   : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (IsFile(fixed)) return fixed;
  std::string nearest;
#ifdef TRIVIUM_HAVE_FONTCONFIG
  bool exact = false;
  nearest = AskFontconfig(face, exact);
  if (exact && IsFile(nearest)) return nearest;
#endif
  // Another sans is better than no text at all.
  return IsFile(nearest) ? nearest : std::string();
}

}  // namespace trivium
