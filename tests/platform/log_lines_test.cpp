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

// What curl would send as a login, or what is plainly a key, never reaches the log: the
// whole user-info as curl reads it (quotes and brackets are part of a password to curl), a
// password that holds '/', '?' or '#' (curl then refuses the address, the log still sees
// it), an address without a scheme, and query or fragment values named as secrets.
TEST(LogLines, MaskingFollowsCurlsReadingOfAnAddress) {
  const MaskCase cases[] = {
      {"download failed: http://player:it's-secret@host.test/bank.xml: HTTP 401",
       "download failed: http://***@host.test/bank.xml: HTTP 401"},
      {"http://a:\"b\"<c>d@host.test/", "http://***@host.test/"},
      {"http://user:pa/ss@host.test/bank.xml", "http://***@host.test/bank.xml"},
      {"http://user:pa#ss@host.test/", "http://***@host.test/"},
      {"http://user:pa?ss@host.test/x", "http://***@host.test/x"},
      {"http://us#er:pass@host.test/x", "http://***@host.test/x"},
      {"http://user:a/b@c@host.test/x?y=1", "http://***@host.test/x?y=1"},
      {"the link user:pass@host.test/bank.xml failed", "the link ***@host.test/bank.xml failed"},
      {"downloading \"user:pass@host.test/b.xml\" failed", "downloading \"***@host.test/b.xml\" failed"},
      {"https://host.test/b.xml?token=abc123&page=2", "https://host.test/b.xml?token=***&page=2"},
      {"https://host.test/b.xml?page=2&api_key=K1&Auth=x&client_secret=s#access_token=T",
       "https://host.test/b.xml?page=2&api_key=***&Auth=***&client_secret=***#access_token=***"},
      {"https://host.test/b?Password=hunter2 and more", "https://host.test/b?Password=*** and more"},
      {"https://u:p@host.test/b?sessionToken=z", "https://***@host.test/b?sessionToken=***"},
      // Left as they are: nothing secret in them.
      {"https://host.test/b.xml?password=", "https://host.test/b.xml?password="},
      {"https://host.test/b.xml?page=2&q=a:b", "https://host.test/b.xml?page=2&q=a:b"},
      {"http://[::1]:8080/bank.xml and http://host.test:8080/a",
       "http://[::1]:8080/bank.xml and http://host.test:8080/a"},
      {"write to ada@example.org at 12:30", "write to ada@example.org at 12:30"},
      {"error at 3:14 in bank.xml", "error at 3:14 in bank.xml"},
  };
  for (const MaskCase& c : cases) {
    CaptureLog log;
    log.Warning(c.written);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, c.logged) << c.written;
  }
}

TEST(LogLines, HostileShapesOfAHundredKilobytesAreMaskedWhole) {
  std::string schemes;
  while (schemes.size() < 100000) schemes += "x://";
  std::string tokens = "https://h.test/?token=x", tokensMasked = "https://h.test/?token=***";
  while (tokens.size() < 100000) {
    tokens += "&token=x";
    tokensMasked += "&token=***";
  }
  std::string ats = "http://h.test/" + std::string(50000, '/') + "a:b" + std::string(50000, '@') + "c";
  const struct {
    std::string written, masked;
  } cases[] = {
      {"a:" + std::string(100000, '@') + "host", "***@host"},
      {schemes, schemes},
      {tokens, tokensMasked},
      {ats, "http://***@c"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskCredentials(c.written), c.masked) << c.written.substr(0, 40);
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
