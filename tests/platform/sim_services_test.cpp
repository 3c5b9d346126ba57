// The simulation host's stand-ins behave like the real services where tests rely on it:
// PNG files that real readers accept, a renderer that shows colours and fades, scripted
// downloads on the unscaled clock, queued random draws, sound players.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/sim/sim_host.h"
#include "temp_dir.h"

namespace trivium {
namespace {

using sim::SimHost;

// Written here from the PNG and zlib definitions, independently of the codec under test.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  // The register starts with every bit set and is inverted at the end, as PNG requires, so leading
  // zero bytes still change the result.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // Works through one byte, low bit first. The bracketed term is all ones when the low bit is
    // set and zero otherwise, so the polynomial is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}
// Reads four bytes, most significant first. The index is not checked, so the caller must know that
// at + 3 lies inside the vector. Widening before the shift keeps a byte of 0x80 or more out of an
// int's sign bit.
std::uint32_t BE32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Png {
  std::uint32_t width = 0, height = 0;
  // Lets a test prove that data too long for one deflate block was really split.
  int storedBlocks = 0;
  std::vector<std::uint8_t> raw;  // inflated: a filter byte and the pixels of each row
};

// Checks every chunk CRC, the zlib header, each stored block and the Adler-32.
Png ReadStoredPng(const std::vector<std::uint8_t>& file) {
  // The checks here are EXPECTs, since an ASSERT cannot be used in a function that returns a
  // value. A failed check is recorded and reading goes on, so the caller still gets what was
  // parsed.
  Png png;
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(file.size() > 8 && std::equal(signature, signature + 8, file.begin()));
  std::vector<std::uint8_t> z;
  std::vector<std::string> types;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
  // smallest that can follow.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BE32(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the four extra bytes.
    EXPECT_EQ(Crc32(&file[at + 4], length + 4), BE32(file, at + 8 + length)) << type;
    types.push_back(type);
    if (type == "IHDR") {
      // The IHDR data begins 8 bytes into the chunk: width at 8, height at 12, bit depth at 16,
      // colour type at 17.
      png.width = BE32(file, at + 8);
      png.height = BE32(file, at + 12);
      EXPECT_EQ(file[at + 16], 8);  // bit depth
      EXPECT_EQ(file[at + 17], 6);  // RGBA
    }
    if (type == "IDAT")
      z.insert(z.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
               file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  // Also fixes the order and allows a single IDAT, which is stricter than PNG itself.
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_GE(z.size(), 6u);
  // Two header bytes and four of Adler-32 are the least a zlib stream can have. The EXPECT above
  // does not stop the function, so this return keeps the indexing below inside the data.
  if (z.size() < 6) return png;
  // The first two bytes, read as one big-endian number, must divide by 31: 0x78 0x01 is 30721,
  // which is 31 * 991.
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check bits";
  EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
  std::size_t at = 2;
  // A stored block has one header byte, a 2-byte length and the length's complement, then the
  // bytes themselves. Because only stored blocks are expected, each one starts on a byte boundary.
  // Bit 0 of the header marks the last block and bits 1 and 2 give the type.
  for (bool last = false; !last && at + 5 <= z.size();) {
    last = z[at] & 1;
    EXPECT_EQ((z[at] >> 1) & 3, 0) << "stored block";
    // Low byte first, unlike the big-endian fields of PNG: 0x21 0x03 is 801.
    const std::size_t len = z[at + 1] | (z[at + 2] << 8);
    const std::size_t nlen = z[at + 3] | (z[at + 4] << 8);
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    png.raw.insert(png.raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
    ++png.storedBlocks;
  }
  // Adler-32 keeps a running sum of the bytes and a sum of those sums. For the bytes 1 and 2, a
  // goes 1, 2, 4 and b goes 0, 2, 6, which gives 0x00060004.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : png.raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // After the last block only the checksum may remain; trailing bytes would fail here.
  EXPECT_EQ(at + 4, z.size());
  EXPECT_EQ(BE32(z, at), (b << 16) | a) << "Adler-32";
  return png;
}

TEST(SimImageCodec, encodedPngsAreValidFilesThatHoldTheBitmapsPixels) {
  sim::SimImageCodec codec;
  Bitmap bitmap;
  bitmap.width = 200;  // 200 * 4 + 1 bytes a row, 80100 in all: more than one stored block
  bitmap.height = 100;
  // The cast wraps at 256, so the pattern repeats after 256 bytes. A row has 800, which is not a
  // multiple of that, so neighbouring rows differ and a shifted or swapped row is noticed.
  for (int i = 0; i < 200 * 100 * 4; ++i) bitmap.rgba.push_back(static_cast<std::uint8_t>(i * 7));
  auto file = codec.EncodePng(bitmap);
  ASSERT_TRUE(file.Ok()) << file.ErrorText();
  const Png png = ReadStoredPng(*file);
  EXPECT_EQ(png.width, 200u);
  EXPECT_EQ(png.height, 100u);
  // A stored block holds at most 65535 bytes, so 80100 need two.
  EXPECT_EQ(png.storedBlocks, 2);
  ASSERT_EQ(png.raw.size(), 100u * 801);
  for (int y = 0; y < 100; ++y) {
    EXPECT_EQ(png.raw[static_cast<std::size_t>(y) * 801], 0) << "filter of row " << y;
    // Row y starts at y * 801 in the inflated data, and its pixels come one byte later, after the
    // filter byte.
    EXPECT_TRUE(
        std::equal(bitmap.rgba.begin() + y * 800, bitmap.rgba.begin() + (y + 1) * 800, png.raw.begin() + y * 801 + 1))
        << "row " << y;
  }

  auto decoded = codec.Decode(*file);
  ASSERT_TRUE(decoded.Ok()) << decoded.ErrorText();
  EXPECT_EQ(decoded->width, 200);
  EXPECT_EQ(decoded->height, 100);
  EXPECT_EQ(decoded->rgba.size(), 200u * 100 * 4);
}

TEST(SimImageCodec, makePngPaintsItsColour) {
  const Png png = ReadStoredPng(sim::MakePng(2, 1, Color{1, 0, 0.5f, 1}));
  // One filter byte, then two equal RGBA pixels. The 0.5 blue becomes 127.5, which must round up
  // to 128.
  EXPECT_EQ(png.raw, (std::vector<std::uint8_t>{0, 255, 0, 128, 255, 255, 0, 128, 255}));
}

TEST(SimImageCodec, decodingFailsOnAnythingButAPngHeaderItCanRead) {
  sim::SimImageCodec codec;
  const auto good = sim::MakePng(4, 4);
  // Offsets into the file: signature 0 to 7, IHDR length 8 to 11, type 12 to 15, width 16 to 19,
  // CRC 29 to 32. Changing byte 19 alters the low byte of the width.
  auto patched = [&](std::size_t at, std::uint8_t value, bool fixCrc) {
    auto bytes = good;
    bytes[at] = value;
    if (fixCrc) {
      // Covers the type and the 13 data bytes. With the CRC made right again, the decoder has to
      // refuse the value itself and not merely the checksum.
      const std::uint32_t crc = Crc32(&bytes[12], 17);
      for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    }
    return bytes;
  };
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"nothing", {}},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"a cut-off header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
      {"a damaged header", patched(19, 5, false)},
      {"zero wide",
       [&] {
         auto b = patched(19, 0, true);
         return b;
       }()},
      {"wider than the cap", patched(17, 0x30, true)},  // 0x00300004 pixels
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(codec.Decode(bytes).Ok()) << what;
  // The unpatched file decodes, so the refusals above come from the changes made to it.
  EXPECT_TRUE(codec.Decode(good).Ok());
  Bitmap empty;
  EXPECT_FALSE(codec.EncodePng(empty).Ok());
}

// A blue background, a half-faded red panel in a box, an offscreen green canvas.
struct Painted {
  SimHost sim;
  // These pointers are borrowed. The scene belongs to sim after Adopt, and moving the unique_ptr
  // does not move the Scene, so pointers taken while building it stay valid.
  Scene* scene = nullptr;
  Element* canvas = nullptr;
  Element* copy = nullptr;
  Picture* red = nullptr;

  Painted() {
    auto owned = std::make_unique<Scene>(sim.GetHost());
    owned->clearColor = Color{0, 0, 0, 1};
    canvas = &owned->Root().AddChild("Canvas");
    canvas->Add<Picture>().color = Color{0, 0, 1, 1};
    Element& panel = canvas->AddChild("Panel");
    // The layout's y grows upwards and the bitmap's downwards, so -200 puts the top edge at row
    // 200, and a height of 400 ends at row 600.
    panel.layout = RectLayout{{0, 1}, {0, 1}, {0, 1}, {100, -200}, {300, 400}};  // 100..400 by 200..600
    panel.Add<FadeGroup>().alpha = 0.5f;
    red = &panel.Add<Picture>();
    red->color = Color{1, 0, 0, 1};
    // It has no picture and drawWithoutPicture is off, so the pixel tests expect none of its
    // white.
    Element& ghost = canvas->AddChild("Ghost");
    auto& empty = ghost.Add<Picture>();
    empty.drawWithoutPicture = false;
    empty.color = Color{1, 1, 1, 1};
    copy = &owned->Root().AddChild("Copy");
    copy->SetOffscreen(true);
    copy->Add<Picture>().color = Color{0, 1, 0, 1};
    scene = &sim.Adopt(std::move(owned));
  }
};

std::array<int, 4> Pixel(const Bitmap& b, int x, int y) {
  // Rows are stored top first with four bytes a pixel. In a bitmap 1080 wide, (50, 50) starts at
  // (50 * 1080 + 50) * 4 = 216200. The coordinates are not checked.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)) * 4;
  return {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]};
}

TEST(SimRenderer, theScreenShowsPictureColoursTimesFadesAndNoOffscreenCanvas) {
  Painted p;
  EXPECT_FALSE(p.sim.renderer.ReadScreen().Ok()) << "nothing drawn yet";
  p.sim.Step();
  auto screen = p.sim.renderer.ReadScreen();
  ASSERT_TRUE(screen.Ok());
  EXPECT_EQ(screen->width, 1080);
  EXPECT_EQ(screen->height, 1920);
  EXPECT_EQ(Pixel(*screen, 50, 50), (std::array<int, 4>{0, 0, 255, 255})) << "blue, not the offscreen green";
  EXPECT_EQ(Pixel(*screen, 250, 400), (std::array<int, 4>{128, 0, 128, 255})) << "half red over blue";
  // The next three pixels pin the panel's edges: the left and top ones belong to it, the right and
  // bottom ones do not.
  EXPECT_EQ(Pixel(*screen, 99, 400), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(*screen, 100, 200), (std::array<int, 4>{128, 0, 128, 255}));
  EXPECT_EQ(Pixel(*screen, 400, 600), (std::array<int, 4>{0, 0, 255, 255}));

  p.red->fillMethod = static_cast<int>(FillMethod::Horizontal);
  // Half of the panel's 300 pixels is 150, so x = 240 is still filled and x = 260 is not.
  p.red->fillAmount = 0.5f;  // 100..250
  p.sim.Step();
  screen = p.sim.renderer.ReadScreen();
  EXPECT_EQ(Pixel(*screen, 240, 400), (std::array<int, 4>{128, 0, 128, 255}));
  EXPECT_EQ(Pixel(*screen, 260, 400), (std::array<int, 4>{0, 0, 255, 255}));
  // The two steps account for both counts. The three ReadScreen calls add nothing.
  EXPECT_EQ(p.sim.renderer.screenRenders, 2);
  EXPECT_EQ(p.sim.renderer.presents, 2);
}

TEST(SimRenderer, aCanvasRendersAloneAtTheSizeAskedEvenWhenOffscreen) {
  Painted p;
  // No Step comes first: rendering a canvas does not depend on a drawn frame.
  auto copy = p.sim.renderer.RenderCanvas(*p.copy, 108, 192);
  ASSERT_TRUE(copy.Ok());
  EXPECT_EQ(copy->width, 108);
  EXPECT_EQ(Pixel(*copy, 5, 5), (std::array<int, 4>{0, 255, 0, 255}));

  auto game = p.sim.renderer.RenderCanvas(*p.canvas, 108, 192);
  ASSERT_TRUE(game.Ok());
  // At a tenth of the size the panel covers 10..40 by 20..60, so x = 25 is inside and x = 45
  // outside.
  EXPECT_EQ(Pixel(*game, 25, 40), (std::array<int, 4>{128, 0, 128, 255})) << "the panel, a tenth of its size";
  EXPECT_EQ(Pixel(*game, 45, 40), (std::array<int, 4>{0, 0, 255, 255}));

  p.sim.renderer.failCanvasRenders = true;
  EXPECT_FALSE(p.sim.renderer.RenderCanvas(*p.canvas, 108, 192).Ok());
  // The refused render is counted along with the two that worked.
  EXPECT_EQ(p.sim.renderer.canvasRenders, 3);
}

TEST(SimDownloader, aScriptedResponseArrivesInTheFirstFrameItsUnscaledDelayIsOver) {
  SimHost sim;
  // The fields are the delay in seconds, the text, the error and whether the server stays silent.
  // Scripts for one address are used in the order they were added.
  sim.downloads.Script("https://q.example/bank.xml", {0.5, "<bank/>", std::nullopt, false});
  sim.downloads.Script("https://q.example/bank.xml", {0, std::nullopt, "HTTP 503", false});
  sim.Step();
  const auto asked = sim.Frame();
  auto first = sim.downloads.Get("https://q.example/bank.xml");
  EXPECT_FALSE(first->Finished()) << "never inside the call";
  sim.clock.SetTimeScale(0);  // downloads go on while the game is paused
  // Half a second is 30 frames, so after 29 the answer must still be outstanding.
  sim.Step(29);
  EXPECT_FALSE(first->Finished());
  sim.Step();
  EXPECT_EQ(sim.Frame(), asked + 30);
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(first->Text(), "<bank/>");
  EXPECT_EQ(first->Bytes().size(), 7u);

  auto second = sim.downloads.Get("https://q.example/bank.xml");
  auto third = sim.downloads.Get("https://q.example/bank.xml");  // the last script repeats
  sim.Step();
  EXPECT_EQ(second->Error(), "HTTP 503");
  EXPECT_EQ(third->Error(), "HTTP 503");
  // IsDone stands for success: a failed download leaves it false, carries its reason in Error and
  // has empty text.
  EXPECT_FALSE(second->IsDone());
  EXPECT_EQ(second->Text(), "");
  EXPECT_EQ(sim.downloads.RequestCount("https://q.example/bank.xml"), 3);
}

TEST(SimDownloader, aSilentServerNeverAnswersAndADiscardAbortsIt) {
  SimHost sim;
  sim.downloads.Script("https://slow.example/", {0, std::nullopt, std::nullopt, true});
  auto d = sim.downloads.Get("https://slow.example/");
  sim.Step(600);
  EXPECT_FALSE(d->Finished());
  EXPECT_FALSE(sim.downloads.HasPending()) << "nothing that finishes by itself";
  d->Discard();
  // A second discard is harmless and is not counted again.
  d->Discard();
  EXPECT_EQ(sim.downloads.DiscardCount(), 1);
  EXPECT_FALSE(d->IsDone());

  // An address without a script is pending like others, then fails with an error that names it, so
  // a forgotten script is easy to find.
  auto unscripted = sim.downloads.Get("https://nowhere.example/");
  EXPECT_TRUE(sim.downloads.HasPending());
  sim.Step();
  ASSERT_TRUE(unscripted->Error().has_value());
  EXPECT_NE(unscripted->Error()->find("https://nowhere.example/"), std::string::npos);
}

TEST(SimDownloader, fileAddressesLoadLocalFiles) {
  SimHost sim;
  testing::TempDir dir;
  dir.Write("bank.xml", "<local/>");
  auto found = sim.downloads.Get("file://" + (dir / "bank.xml").string());
  auto missing = sim.downloads.Get("file://" + (dir / "none.xml").string());
  // Local files also need a step before they answer, and a missing one ends as an error.
  sim.Step();
  EXPECT_EQ(found->Text(), "<local/>");
  EXPECT_TRUE(missing->Error().has_value());
}

TEST(SimRandom, queuedValuesComeFirstAndAnOutOfRangeOneFailsTheTest) {
  SimHost sim;
  sim.random.Queue({3, 1});
  EXPECT_EQ(sim.random.Range(0, 4), 3);
  EXPECT_EQ(sim.random.Range(0, 4), 1);
  for (int i = 0; i < 50; ++i) {
    const int v = sim.random.Range(2, 5);
    EXPECT_TRUE(v >= 2 && v < 5) << v;
  }
  EXPECT_EQ(sim.random.Range(3, 3), 3);
  // 9 lies outside [0, 4), so the draw reports a test failure and yields 3, the highest value
  // allowed. The macro below expects that failure, which keeps this test passing.
  sim.random.Queue({9});
  int v = 0;
  EXPECT_NONFATAL_FAILURE(v = sim.random.Range(0, 4), "outside the range [0, 4)");
  EXPECT_EQ(v, 3);
  EXPECT_EQ(sim.random.calls.front(), (std::pair<int, int>{0, 4}));
}

// A view may show a draw before it is made (the category wheel); the copy foresees it and
// leaves the source where it was.
TEST(RandomFork, aForkDrawsWhatItsSourceWillDrawQueuedValuesFirst) {
  SeededRandom seeded{42};
  (void)seeded.Range(0, 10);
  // Forked after one draw, so the copy must carry the engine's current state; starting again from
  // the seed would be one draw behind.
  auto fork = seeded.Fork();
  ASSERT_NE(fork, nullptr);
  // The order in which the two arguments are evaluated does not matter, because neither draw moves
  // the other's state.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(fork->Range(0, 1000), seeded.Range(0, 1000)) << i;

  SimHost sim;
  sim.random.Queue({2});
  auto simFork = sim.random.Fork();
  EXPECT_EQ(simFork->Range(0, 4), 2);
  const int next = simFork->Range(0, 100);
  EXPECT_TRUE(sim.random.calls.empty());  // the copy's draws are its own
  // The source still has its queued 2 and then draws the same number the copy foresaw.
  EXPECT_EQ(sim.random.Range(0, 4), 2);
  EXPECT_EQ(sim.random.Range(0, 100), next);
}

TEST(SimAudio, aSoundPlayerPlaysOnItsOwnChannelForTheClipsLength) {
  SimHost sim;
  auto owned = std::make_unique<Scene>(sim.GetHost());
  SoundPlayer& player = owned->Root().AddChild("Sfx").Add<SoundPlayer>();
  sim.Adopt(std::move(owned));
  sim.resources.AddSound("sounds/correct");
  sim.audio.clipSeconds = 0.5;
  sim.Step();
  player.PlayOneShot(sim.resources.LoadSound("sounds/correct"));
  EXPECT_EQ(player.lastClip, "sounds/correct");
  ASSERT_EQ(sim.audio.Played().size(), 1u);
  EXPECT_EQ(sim.audio.Played()[0].frame, sim.Frame());
  EXPECT_TRUE(player.IsPlaying());
  // The clip lasts 0.5 seconds, which is 30 frames.
  sim.Step(30);
  EXPECT_FALSE(player.IsPlaying());
  player.PlayOneShot(sim.resources.LoadSound("sounds/correct"));
  // Stopped in the frame it began, well before the clip's end, so only Stop can have ended it.
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(sim.audio.StopCount(sim.audio.Played()[0].player), 1);
  player.PlayOneShot(nullptr);  // a missing clip plays nothing
  EXPECT_EQ(sim.audio.Played().size(), 2u);
}

}  // namespace
}  // namespace trivium
