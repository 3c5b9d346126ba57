// The game's typeface is found on this machine, regular and bold apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/font_lookup.h"

namespace trivium {
namespace {

TEST(SdlFontLookup, FindsDejaVuSansAndItsBoldAsTwoRealFiles) {
  const std::string regular = FindFontFile(FontFace::Regular);
  const std::string bold = FindFontFile(FontFace::Bold);
  ASSERT_FALSE(regular.empty());
  ASSERT_FALSE(bold.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(regular)) << regular;
  EXPECT_TRUE(std::filesystem::is_regular_file(bold)) << bold;
  EXPECT_EQ(std::filesystem::path(regular).filename(), "DejaVuSans.ttf");
  EXPECT_EQ(std::filesystem::path(bold).filename(), "DejaVuSans-Bold.ttf");
}

}  // namespace
}  // namespace trivium
