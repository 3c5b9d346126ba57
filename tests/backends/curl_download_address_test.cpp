#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/services/download_address.h"

namespace trivium {
namespace {

// Test names carry the address, so control characters are spelt out.
std::string Printable(const char* address) {
  std::string out;
  for (const char* c = address; *c; ++c) {
    if (*c == '\r') {
      out += "\\r";
    } else if (*c == '\n') {
      out += "\\n";
    } else {
      out += *c;
    }
  }
  return out.empty() ? "(empty)" : out;
}

struct AcceptedCase {
  const char* address;
  AddressKind kind;
  const char* localPath;
  friend void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << Printable(c.address); }
};

class AcceptedAddress : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedAddress, IsSortedIntoNetworkOrLocalFileWithItsDecodedPath) {
  const AcceptedCase& c = GetParam();
  auto parsed = ParseDownloadAddress(c.address);
  ASSERT_TRUE(parsed.Ok()) << c.address << ": " << parsed.ErrorText();
  EXPECT_EQ(parsed->kind, c.kind) << c.address;
  EXPECT_EQ(parsed->localPath, c.localPath) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    DownloadAddress, AcceptedAddress,
    ::testing::Values(AcceptedCase{"http://example.com/bank.xml", AddressKind::Network, ""},
                      AcceptedCase{"https://example.com/a/b.png?x=1#f", AddressKind::Network, ""},
                      AcceptedCase{"HTTPS://Example.com/", AddressKind::Network, ""},
                      AcceptedCase{"file:///tmp/cache/abc", AddressKind::LocalFile, "/tmp/cache/abc"},
                      AcceptedCase{"FILE:///tmp/x", AddressKind::LocalFile, "/tmp/x"},
                      // The game joins "file:///" with an absolute path: the doubled slash must survive.
                      AcceptedCase{"file:////home/p/.cache/aGVsbG8+", AddressKind::LocalFile,
                                   "//home/p/.cache/aGVsbG8+"},
                      AcceptedCase{"file:///tmp/a%20b%23c%2Fd", AddressKind::LocalFile, "/tmp/a b#c/d"},
                      AcceptedCase{"file:///tmp/caf%C3%A9", AddressKind::LocalFile, "/tmp/caf\xC3\xA9"},
                      AcceptedCase{"file:///tmp/a+b?c", AddressKind::LocalFile, "/tmp/a+b?c"}));

struct RefusedCase {
  const char* address;
  const char* messagePart;
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << Printable(c.address); }
};

class RefusedAddress : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedAddress, FailsWithAMessageThatSaysWhy) {
  const RefusedCase& c = GetParam();
  auto parsed = ParseDownloadAddress(c.address);
  ASSERT_FALSE(parsed.Ok()) << c.address;
  EXPECT_NE(parsed.ErrorText().find(c.messagePart), std::string::npos) << c.address << " gave: " << parsed.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    DownloadAddress, RefusedAddress,
    ::testing::Values(RefusedCase{"ftp://example.com/bank.xml", "refused scheme \"ftp\""},
                      RefusedCase{"gopher://example.com/", "refused scheme \"gopher\""},
                      RefusedCase{"data:text/plain,hello", "refused scheme \"data\""},
                      RefusedCase{"javascript:alert(1)", "refused scheme \"javascript\""},
                      RefusedCase{"localhost:8080/bank.xml", "refused scheme \"localhost\""},
                      RefusedCase{"file://host/etc/hostname", "file:///absolute/path"},
                      RefusedCase{"file:/etc/hostname", "file:///absolute/path"},
                      RefusedCase{"file://", "file:///absolute/path"}, RefusedCase{"/etc/hostname", "no scheme"},
                      RefusedCase{"example.com/bank.xml", "no scheme"},
                      RefusedCase{"127.0.0.1:8080/bank.xml", "no scheme"}, RefusedCase{"", "no scheme"},
                      RefusedCase{"http:/example.com", "without a host"}, RefusedCase{"https://", "without a host"},
                      RefusedCase{"http://example.com/a b", "space or control"},
                      RefusedCase{"http://example.com/\r\nX-Evil: 1", "space or control"},
                      RefusedCase{"file:///tmp/bad%zz", "bad percent-encoding"},
                      RefusedCase{"file:///tmp/cut%4", "bad percent-encoding"},
                      RefusedCase{"file:///tmp/cut%", "bad percent-encoding"},
                      RefusedCase{"file:///etc/passwd%00.png", "NUL"}));

TEST(PercentDecode, DecodesEscapesOfBothCasesAndLeavesPlusAlone) {
  auto decoded = PercentDecode("%41%62%2f%2F+%7e");
  ASSERT_TRUE(decoded.Ok()) << decoded.ErrorText();
  EXPECT_EQ(decoded.Value(), "Ab//+~");
}

TEST(AddressForLog, HidesCredentialsButNothingElse) {
  EXPECT_EQ(AddressForLog("https://user:secret@example.com/a@b?c=d"), "https://***@example.com/a@b?c=d");
  EXPECT_EQ(AddressForLog("http://token@example.com"), "http://***@example.com");
  EXPECT_EQ(AddressForLog("http://example.com/a@b"), "http://example.com/a@b");
  EXPECT_EQ(AddressForLog("file:///tmp/x@y"), "file:///tmp/x@y");
}

}  // namespace
}  // namespace trivium
