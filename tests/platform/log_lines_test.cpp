// What a log line may carry: no password of an address, and no more than a bounded
// length, however long the link or text that a downloaded bank puts into it.
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "core/utf8.h"

namespace trivium {
namespace {

struct MaskCase {
  const char* written;
  const char* logged;
};

TEST(LogLines, CredentialsOfEveryAddressInALineAreMasked) {
  const MaskCase cases[] = {
      {"open link: https://user:secret@example.org/a", "open link: https://***@example.org/a"},
      {"download failed: http://bob@host:8080/x?y: HTTP 404", "download failed: http://***@host:8080/x?y: HTTP 404"},
      {"the bank \"https://a:b@one.test/q.xml\" then ftp://c:d@two.test",
       "the bank \"https://***@one.test/q.xml\" then ftp://***@two.test"},
      {"https://u:p@w@host.test/", "https://***@host.test/"},  // the last '@' ends the user part
      {"no password: https://host.test/mail@me and a@b", "no password: https://host.test/mail@me and a@b"},
      {"https://host.test/?to=x@y", "https://host.test/?to=x@y"},
      {"plain text", "plain text"},
      {"cut short https://", "cut short https://"},
  };
  for (const MaskCase& c : cases) {
    CaptureLog log;
    log.Info(c.written);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, c.logged);
  }
}

TEST(LogLines, AHundredKilobyteLinkIsCutToTheBoundKeepingStartEndAndWholeCharacters) {
  // A multi-byte character at every position, so any cut inside one would show.
  std::string path;
  while (path.size() < 100 * 1024) path += "é";
  const std::string message = "download failed: https://user:secret@pictures.test/" + path + ": HTTP 404";
  CaptureLog log;
  log.Warning(message);
  const std::string& line = log.Lines().at(0).message;
  EXPECT_LE(line.size(), kMaxLogLine);
  EXPECT_EQ(line.rfind("download failed: https://***@pictures.test/", 0), 0u) << line.substr(0, 80);
  EXPECT_EQ(line.substr(line.size() - 10), ": HTTP 404");
  EXPECT_NE(line.find(" bytes cut ...] "), std::string::npos);
  EXPECT_EQ(line.find("secret"), std::string::npos);
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < line.size()) ASSERT_TRUE(DecodeUtf8(line, i, cp)) << "malformed at byte " << i;
}

TEST(LogLines, ALineWithinTheBoundIsKeptWhole) {
  const std::string message(kMaxLogLine, 'x');
  CaptureLog log;
  log.Error(message);
  EXPECT_EQ(log.Lines().at(0).message, message);
}

}  // namespace
}  // namespace trivium
