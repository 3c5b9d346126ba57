// Which links of a downloaded bank the game will fetch, how they appear in the log, the
// address of a cache file for the loader, and cache files that must stay inside the cache
// directory however long that directory is.
#include <gtest/gtest.h>

#include <string>

#include "questions/cache_name.h"
#include "questions/picture_cache.h"
#include "questions/web_link.h"

namespace trivium {
namespace {

struct LinkCase {
  const char* link;
  bool web;
};

class WebLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebLinks, OnlyHttpAndHttpsWithAHostAreFetched) {
  EXPECT_EQ(IsWebLink(GetParam().link), GetParam().web) << GetParam().link;
}

INSTANTIATE_TEST_SUITE_P(
    Links, WebLinks,
    ::testing::Values(LinkCase{"http://127.0.0.1:8642/banks/online/flags.xml", true},
                      LinkCase{"https://example.org/a.png", true}, LinkCase{"HTTPS://EXAMPLE.ORG/A.PNG", true},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"FILE:///etc/passwd", false},
                      LinkCase{"http:///etc/passwd", false}, LinkCase{"ftp://example.org/a.png", false},
                      LinkCase{"data:image/png;base64,AAAA", false}, LinkCase{" http://example.org/a.png", false},
                      LinkCase{"flags/japan", false}, LinkCase{"http://", false}, LinkCase{"", false}));

TEST(LinksInTheLog, KeepNoPassword) {
  EXPECT_EQ(LinkForLog("https://ada:secret@example.org/banks/a.xml"), "https://***@example.org/banks/a.xml");
  EXPECT_EQ(LinkForLog("http://ada@example.org"), "http://***@example.org");
  EXPECT_EQ(LinkForLog("https://example.org/a@b.png"), "https://example.org/a@b.png");
  EXPECT_EQ(LinkForLog("flags/japan"), "flags/japan");
}

TEST(LocalFileAddresses, WriteThePercentSignSoTheLoaderReadsThePathItWasGiven) {
  EXPECT_EQ(LocalFileAddress("/home/ada/.cache/trivium/aHR0cA"), "file:////home/ada/.cache/trivium/aHR0cA");
  EXPECT_EQ(LocalFileAddress("/tmp/100%/x%41"), "file:////tmp/100%25/x%2541");
}

TEST(PictureCacheFiles, AreTheCacheNameWhenTheDirectoryLeavesRoomForIt) {
  const std::string link = "https://example.org/Images/flags/japan.png";
  for (std::size_t dirLength : {18u, 100u, 130u, 133u}) {
    const std::string dir = "/" + std::string(dirLength - 1, 'd');
    SCOPED_TRACE(dirLength);
    const std::string file = PictureCacheFile(dir, link);
    EXPECT_EQ(file, PictureCachePath(dir, link));
    EXPECT_EQ(file.rfind('/'), dir.size()) << "directly inside the directory";
  }
}

TEST(PictureCacheFiles, AreNamedByAHashOfTheLinkInTheSameDirectoryWhereTheDirectoryLeavesNoRoom) {
  const std::string japan = "https://example.org/Images/flags/japan.png";
  const std::string chad = "https://example.org/Images/flags/chad.png";
  for (std::size_t dirLength : {134u, 140u, 149u, 150u, 200u, 1000u}) {
    const std::string dir = "/cache/" + std::string(dirLength - 7, 'd');
    SCOPED_TRACE(dirLength);
    const std::string file = PictureCacheFile(dir, japan);
    EXPECT_EQ(file.substr(0, dir.size() + 1), dir + "/");
    const std::string name = file.substr(dir.size() + 1);
    EXPECT_EQ(name.rfind("link-", 0), 0u) << name;
    EXPECT_EQ(name.size(), 5u + 16u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 5), std::string::npos) << name;
    EXPECT_EQ(PictureCacheFile(dir, japan), file) << "the same name at every look";
    EXPECT_NE(PictureCacheFile(dir, chad), file) << "two links, two files";
  }
}

}  // namespace
}  // namespace trivium
