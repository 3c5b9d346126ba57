#include "platform/sdl/font_lookup.h"

#include <system_error>

#include "core/lazy_files.h"

namespace trivium {

std::string FindFontFile(const std::filesystem::path& fontDir, FontFace face) {
  const char* name = face == FontFace::Bold       ? "DejaVuSans-Bold.ttf"
                     : face == FontFace::Fallback ? "DroidSansFallback.ttf"
                                                  : "DejaVuSans.ttf";
  if (fontDir.empty()) return {};
  const std::filesystem::path file = fontDir / name;
  std::error_code ec;
  // A face the page left out of its download is there: it comes when first opened.
  if (LazyFiles::Listed(file.string())) return file.string();
  return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

}  // namespace trivium
