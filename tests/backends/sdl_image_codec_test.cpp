// Decoding downloaded and bundled pictures: each format by what its bytes announce, the
// size cap read from the header before anything is decoded, failures for what is not a
// whole picture, and PNG encoding that keeps every pixel and its alpha.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/jobs.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_jobs.h"

namespace trivium {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(TRIVIUM_TEST_FIXTURES) + "/images/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The fixtures are 8 x 8, red on the left half and blue on the right.
Bitmap TwoHalves() {
  Bitmap b;
  b.width = b.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool left = x < 4;
      for (std::uint8_t c :
           {std::uint8_t(left ? 220 : 30), std::uint8_t(30), std::uint8_t(left ? 30 : 220), std::uint8_t(255)}) {
        b.rgba.push_back(c);
      }
    }
  }
  return b;
}

class SdlImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  SdlImageCodec codec;
};

struct FormatCase {
  const char* file;
  ImageHeader::Format format;
  int alpha;  // expected alpha of a pixel
  int tolerance;
};

TEST_F(SdlImageCodecTest, EachFormatDecodesAtItsRealSizeAndColours) {
  const FormatCase cases[] = {
      {"picture.jpg", ImageHeader::Format::Jpeg, 255, 40}, {"picture.gif", ImageHeader::Format::Gif, 255, 0},
      {"picture.bmp", ImageHeader::Format::Bmp, 255, 0},   {"lossless.webp", ImageHeader::Format::WebP, 255, 0},
      {"lossy.webp", ImageHeader::Format::WebP, 255, 40},  {"extended.webp", ImageHeader::Format::WebP, 128, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadFixture(c.file);
    auto header = ReadImageHeader(bytes);
    ASSERT_TRUE(header.Ok()) << header.ErrorText();
    EXPECT_EQ(header->format, c.format);
    EXPECT_EQ(header->width, 8);
    EXPECT_EQ(header->height, 8);
    auto bitmap = codec.Decode(bytes);
    ASSERT_TRUE(bitmap.Ok()) << bitmap.ErrorText();
    ASSERT_EQ(bitmap->width, 8);
    ASSERT_EQ(bitmap->height, 8);
    ASSERT_EQ(bitmap->rgba.size(), 8u * 8u * 4u);
    const std::uint8_t* left = &bitmap->rgba[(3 * 8 + 1) * 4];
    const std::uint8_t* right = &bitmap->rgba[(3 * 8 + 6) * 4];
    EXPECT_NEAR(left[0], 220, c.tolerance);
    EXPECT_NEAR(left[2], 30, c.tolerance);
    EXPECT_NEAR(right[0], 30, c.tolerance);
    EXPECT_NEAR(right[2], 220, c.tolerance);
    EXPECT_NEAR(left[3], c.alpha, 2);
  }
}

TEST_F(SdlImageCodecTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
  Bitmap original;
  original.width = 37;  // odd sizes catch row-stride mistakes
  original.height = 11;
  for (int y = 0; y < original.height; ++y) {
    for (int x = 0; x < original.width; ++x) {
      original.rgba.push_back(static_cast<std::uint8_t>(x * 7));
      original.rgba.push_back(static_cast<std::uint8_t>(y * 23));
      original.rgba.push_back(static_cast<std::uint8_t>((x * y) % 256));
      original.rgba.push_back(static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 40 * (x % 7)));
    }
  }
  auto png = codec.EncodePng(original);
  ASSERT_TRUE(png.Ok()) << png.ErrorText();
  auto header = ReadImageHeader(*png);
  ASSERT_TRUE(header.Ok());
  EXPECT_EQ(header->format, ImageHeader::Format::Png);
  auto decoded = codec.Decode(*png);
  ASSERT_TRUE(decoded.Ok()) << decoded.ErrorText();
  EXPECT_EQ(decoded->width, original.width);
  EXPECT_EQ(decoded->height, original.height);
  EXPECT_EQ(decoded->rgba, original.rgba);

  // The fixtures' own picture too, as the tests of the other formats compare against it.
  auto halves = codec.Decode(codec.EncodePng(TwoHalves()).Value());
  ASSERT_TRUE(halves.Ok());
  EXPECT_EQ(halves->rgba, TwoHalves().rgba);
}

TEST_F(SdlImageCodecTest, EncodingRefusesPixelsThatDoNotMatchTheSize) {
  Bitmap wrong = TwoHalves();
  wrong.rgba.pop_back();
  EXPECT_FALSE(codec.EncodePng(wrong).Ok());
  EXPECT_FALSE(codec.EncodePng(Bitmap{}).Ok());
}

TEST_F(SdlImageCodecTest, WhatIsNotAWholePictureFailsInsteadOfGivingAPlaceholder) {
  const auto png = codec.EncodePng(TwoHalves()).Value();
  const auto jpeg = ReadFixture("picture.jpg");
  const auto gif = ReadFixture("picture.gif");
  const auto webp = ReadFixture("lossy.webp");
  const auto bmp = ReadFixture("picture.bmp");
  const auto cut = [](std::vector<std::uint8_t> b, std::size_t keep) {
    b.resize(keep);
    return b;
  };
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}},
      {"an HTML error page", Bytes("<!DOCTYPE html><html><body>404 Not Found</body></html>")},
      {"random text", Bytes("just some bytes that are no picture at all, not even close")},
      {"a PNG signature alone", cut(png, 8)},
      {"a PNG cut after its header", cut(png, 40)},
      {"a PNG cut in its pixels", cut(png, png.size() - 20)},
      {"a JPEG cut in its scan", cut(jpeg, jpeg.size() - 30)},
      {"a JPEG cut in its header", cut(jpeg, 100)},
      {"a GIF cut in its pixels", cut(gif, gif.size() - 10)},
      {"a WebP cut short", cut(webp, webp.size() - 10)},
      {"a BMP cut in its rows", cut(bmp, bmp.size() - 50)},
  };
  for (const auto& [what, bytes] : cases) {
    auto decoded = codec.Decode(bytes);
    EXPECT_FALSE(decoded.Ok()) << what << " decoded as " << decoded->width << " x " << decoded->height;
    if (!decoded.Ok()) {
      EXPECT_FALSE(decoded.ErrorText().empty()) << what;
    }
  }
}

// A picture that libpng refuses, decoded on a thread of the game's job system, as the worker
// decodes downloaded pictures: SDL keeps the reason in state of that thread's own, which the
// thread hands back as it ends (under the sanitizers a leak of it fails the test program).
TEST_F(SdlImageCodecTest, APictureRefusedOnAJobThreadFailsThereAndLeavesNothingOfSdlsBehind) {
  auto png = codec.EncodePng(TwoHalves()).Value();
  png[png.size() - 20] ^= 0xFF;  // inside the pixels' chunk: its check fails
  Result<Bitmap> decoded = MakeError("not decoded");
  std::thread::id decodedOn;
  {
    JobSystem jobs(1);
    ForgetSdlStateAtThreadEnd(jobs);
    const Job job = jobs.Start("decode", [&] {
      decoded = codec.Decode(png);
      decodedOn = std::this_thread::get_id();
    });
    // Polled, not waited for: a wait would run it here if the thread had not begun it.
    for (int i = 0; i < 10000 && !job.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(job.Done());
  }
  EXPECT_NE(decodedOn, std::this_thread::get_id());
  EXPECT_FALSE(decoded.Ok());
  EXPECT_NE(decoded.ErrorText().find("could not be decoded"), std::string::npos) << decoded.ErrorText();
}

TEST_F(SdlImageCodecTest, AHeaderClaimingAHugeSizeIsRefusedBeforeDecoding) {
  // A real PNG whose IHDR is rewritten: if it were decoded, libpng would reject the
  // checksum or try to allocate 40 GB; the cap must answer first, naming the size.
  auto huge = codec.EncodePng(TwoHalves()).Value();
  PutBe32(huge, 16, 100000);
  PutBe32(huge, 20, 100000);
  auto decoded = codec.Decode(huge);
  ASSERT_FALSE(decoded.Ok());
  EXPECT_NE(decoded.ErrorText().find("too large"), std::string::npos) << decoded.ErrorText();
  EXPECT_NE(decoded.ErrorText().find("100000"), std::string::npos) << decoded.ErrorText();

  // One side just over the cap is enough, and so is one pixel row over the pixel cap;
  // the largest allowed size gets past the cap (and then fails on the rewritten header).
  struct SizeCase {
    std::uint32_t w, h;
    bool refused;
  };
  for (const SizeCase c : {SizeCase{3841, 10, true}, SizeCase{10, 3841, true}, SizeCase{3840, 2161, true},
                           SizeCase{2161, 3840, true}, SizeCase{3840, 2160, false}, SizeCase{2160, 3840, false}}) {
    PutBe32(huge, 16, c.w);
    PutBe32(huge, 20, c.h);
    auto sized = codec.Decode(huge);
    ASSERT_FALSE(sized.Ok()) << c.w << "x" << c.h;
    EXPECT_EQ(sized.ErrorText().find("too large") != std::string::npos, c.refused)
        << c.w << "x" << c.h << ": " << sized.ErrorText();
  }
}

TEST_F(SdlImageCodecTest, HeadersOfEveryFormatAreReadWithoutDecoding) {
  // Hand-made headers with nothing after them: only the size is read.
  std::vector<std::uint8_t> gif = Bytes("GIF89a");
  for (int v : {0x10, 0x27, 0x20, 0x4E, 0, 0, 0}) gif.push_back(static_cast<std::uint8_t>(v));  // 10000 x 20000
  gif.push_back(0x2C);
  for (int i = 0; i < 9; ++i) gif.push_back(0);
  auto g = ReadImageHeader(gif);
  ASSERT_TRUE(g.Ok()) << g.ErrorText();
  EXPECT_EQ(g->width, 10000);
  EXPECT_EQ(g->height, 20000);
  EXPECT_FALSE(codec.Decode(gif).Ok());

  std::vector<std::uint8_t> bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[14] = 40;
  bmp[18] = 0x10;  // width 10000
  bmp[19] = 0x27;
  bmp[22] = 0xF0;  // height -16 (top-down rows)
  bmp[23] = bmp[24] = bmp[25] = 0xFF;
  auto b = ReadImageHeader(bmp);
  ASSERT_TRUE(b.Ok()) << b.ErrorText();
  EXPECT_EQ(b->width, 10000);
  EXPECT_EQ(b->height, 16);
  EXPECT_FALSE(codec.Decode(bmp).Ok());

  // A JPEG frame header behind an application segment.
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC2, 0x00,
                                    0x0B, 0x08, 0x4E, 0x20, 0x27, 0x10, 0x01, 0x01, 0x11, 0x00};
  auto j = ReadImageHeader(jpeg);
  ASSERT_TRUE(j.Ok()) << j.ErrorText();
  EXPECT_EQ(j->width, 10000);
  EXPECT_EQ(j->height, 20000);

  // VP8X keeps the canvas size minus one in 24 bits.
  std::vector<std::uint8_t> webp = ReadFixture("extended.webp");
  webp[24] = 0x0F;  // 9999 + 1
  webp[25] = 0x27;
  webp[26] = 0x00;
  auto w = ReadImageHeader(webp);
  ASSERT_TRUE(w.Ok()) << w.ErrorText();
  EXPECT_EQ(w->width, 10000);
  EXPECT_FALSE(codec.Decode(webp).Ok());
}

}  // namespace
}  // namespace trivium
