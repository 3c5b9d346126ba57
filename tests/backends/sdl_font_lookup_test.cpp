// The game's typefaces come from its own assets, whatever the machine has installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/font_lookup.h"

namespace trivium {
namespace {

// Runs FindFontFile on the real fonts folder of the test assets, where each listed face must
// resolve to its own file, and on folders without fonts, where the answer must be an empty string.
const std::filesystem::path kFonts = std::filesystem::path(TRIVIUM_TEST_ASSETS) / "fonts";

TEST(SdlFontLookup, EachFaceIsItsOwnFileShippedInTheAssets) {
  const struct {
    FontFace face;
    const char* file;
  } cases[] = {{FontFace::Regular, "DejaVuSans.ttf"},
               {FontFace::Bold, "DejaVuSans-Bold.ttf"},
               {FontFace::Fallback, "DroidSansFallback.ttf"}};
  for (const auto& c : cases) {
    const std::string found = FindFontFile(kFonts, c.face);
    EXPECT_EQ(std::filesystem::path(found), kFonts / c.file);
    // Comparing paths would also pass for a name that is merely put together, so the file must
    // exist as well.
    EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
  }
}

TEST(SdlFontLookup, AFolderWithoutTheFontsGivesNothingRatherThanAnotherTypeface) {
  EXPECT_EQ(FindFontFile(std::filesystem::temp_directory_path() / "no-fonts-here", FontFace::Regular), "");
  EXPECT_EQ(FindFontFile({}, FontFace::Bold), "");
}

}  // namespace
}  // namespace trivium
