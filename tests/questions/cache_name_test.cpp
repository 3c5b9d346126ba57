#include "questions/cache_name.h"

#include <gtest/gtest.h>

#include <string>

namespace trivium {
namespace {

TEST(PictureCacheName, Base64FollowsTheStandardAlphabetWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Encode(in), out) << in;
}

TEST(PictureCacheName, SlashesAndPaddingAreRemovedButPlusStays) {
  // "\xfb\xff" encodes to "+/8=": the slash and the padding go, the plus stays.
  EXPECT_EQ(PictureCachePath("/cache", "\xfb\xff"), "/cache/+8");
  // "?" encodes to "Pw==".
  EXPECT_EQ(PictureCachePath("/cache", "?"), "/cache/Pw");
}

TEST(PictureCacheName, ALinkIsEncodedAsUtf8) {
  EXPECT_EQ(PictureCachePath("/c", "é"), "/c/w6k");  // C3 A9 -> "w6k="
}

TEST(PictureCacheName, PathsUpToTheBoundAreKeptAsTheyAre) {
  const std::string dir(100, 'd');
  // 36 link bytes encode to 48 characters: 100 + 1 + 48 = 149 characters.
  const std::string link(36, 'x');
  const std::string path = PictureCachePath(dir, link);
  EXPECT_EQ(path, dir + "/" + Base64Encode(link));
  EXPECT_LE(path.size(), kMaxCachePathLength);
}

TEST(PictureCacheName, LongPathsKeepTheBoundAndNeverShareAFile) {
  const std::string dir = "/home/player/.cache/trivium";
  const std::string common = "https://example.org/" + std::string(200, 'p');
  const std::string a = PictureCachePath(dir, common + "/a.png");
  const std::string b = PictureCachePath(dir, common + "/b.png");
  EXPECT_EQ(a.size(), kMaxCachePathLength);
  EXPECT_EQ(b.size(), kMaxCachePathLength);
  EXPECT_NE(a, b);
  // The first 134 characters are the plain cut; the last 16 are hex digits.
  EXPECT_EQ(a.substr(0, 134), b.substr(0, 134));
  EXPECT_EQ(a.substr(134).find_first_not_of("0123456789abcdef"), std::string::npos);
  // The name is stable, so a later run finds the file again.
  EXPECT_EQ(a, PictureCachePath(dir, common + "/a.png"));
}

}  // namespace
}  // namespace trivium
