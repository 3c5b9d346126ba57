/*
 * Reads and writes just the parts of PNG that the simulated host needs. Decoding checks the
 * signature and the header chunk and hands back a blank bitmap of the stated size, so picture
 * contents never reach a test. Encoding goes the whole way: pixels become filtered rows, the rows
 * a zlib stream, and the stream one chunk between header and end. Both directions share the CRC
 * code, and the picture maker fills a bitmap with one colour and sends it through the encoder.
 */
#include <array>
#include <cmath>
#include <cstring>

#include "support/sim/sim_host.h"

// Enough PNG to stand in for an image library: the header is read for the size, and
// files are written with stored (uncompressed) deflate blocks, which every PNG reader
// accepts, so a test's screenshot can be opened in any viewer.

namespace trivium::sim {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Entry n is what eight shift steps make of the byte n. For n = 128 seven shifts leave 1, and the
// eighth drops that bit and yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The inversion on entry undoes the one on exit, so passing an earlier result as crc continues
// that checksum over further bytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  const std::uint32_t* table = kCrcTable.data();  // plain indexing: debug builds checksum screenshots too
  crc ^= 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Sums taken modulo only every 5552 bytes, the most that cannot overflow 32 bits.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  // Because a starts at 1, empty data gives 1. The single byte 0x61 makes both sums 98, giving
  // 0x00620062.
  std::uint32_t a = 1, b = 0;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const std::size_t n = std::min<std::size_t>(left, 5552);
    for (std::size_t i = 0; i < n; ++i) {
      a += p[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    p += n;
    left -= n;
  }
  return (b << 16) | a;
}

// Does no bounds check: the caller must have made sure that at + 3 is inside b. Each high byte is
// widened before its shift, so a byte of 0x80 or more cannot overflow a signed int.
std::uint32_t ReadBE32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the CRC covers the type and the data. The start of the
// type is kept as an index because the inserts may move the buffer. The type must have at least
// four characters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBE32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, Crc32(out.data() + typeAt, data.size() + 4));
}

}  // namespace

Result<Bitmap> SimImageCodec::Decode(const std::vector<std::uint8_t>& bytes) {
  // Counts failed attempts too.
  ++decodeCount;
  // Signature, then IHDR: length 13, type, width, height, depth, colour type, ...; CRC.
  if (bytes.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return MakeError("not a PNG picture");
  }
  if (ReadBE32(bytes, 8) != 13 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
    return MakeError("PNG without its header chunk");
  }
  // The CRC covers the type and the 13 data bytes, 12 to 28, and is itself stored in bytes 29 to
  // 32. That is why anything under 33 bytes was refused above.
  if (Crc32(bytes.data() + 12, 17) != ReadBE32(bytes, 29)) return MakeError("PNG header is damaged (CRC)");
  const std::uint32_t width = ReadBE32(bytes, 16);
  const std::uint32_t height = ReadBE32(bytes, 20);
  if (width == 0 || height == 0) return MakeError("PNG of zero size");
  // Checked before the bitmap is allocated, so a tiny file cannot ask for a huge buffer. The
  // product is taken in 64 bits because two 32-bit sides could wrap around.
  if (width > static_cast<std::uint32_t>(kMaxDimension) || height > static_cast<std::uint32_t>(kMaxDimension) ||
      std::uint64_t{width} * height > kMaxPixels) {
    return MakeError("PNG of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                     std::to_string(kMaxDimension) + " pixels a side");
  }
  Bitmap bitmap;
  bitmap.width = static_cast<int>(width);
  bitmap.height = static_cast<int>(height);
  bitmap.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return bitmap;
}

Result<std::vector<std::uint8_t>> SimImageCodec::EncodePng(const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return MakeError("cannot encode an empty bitmap");
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
  // The row copies below rely on this exact size.
  if (bitmap.rgba.size() != rowBytes * static_cast<std::size_t>(bitmap.height)) {
    return MakeError("bitmap pixels do not match its size");
  }

  // Each row is prefixed with filter type 0 (none).
  std::vector<std::uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(bitmap.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(bitmap.height); ++y) {
    raw[y * (rowBytes + 1)] = 0;
    std::memcpy(&raw[y * (rowBytes + 1) + 1], &bitmap.rgba[y * rowBytes], rowBytes);
  }

  // zlib stream: header, stored deflate blocks of at most 65535 bytes, Adler-32.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    // A stored block gives its length in 16 bits, hence the cap. With 70000 raw bytes the blocks
    // hold 65535 and 4465, and only the second carries the final flag.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, as deflate demands: 5 is written as 05 00 FA
    // FF.
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    const std::size_t end = z.size();
    z.resize(end + n);
    std::memcpy(&z[end], &raw[at], n);
    at += n;
  } while (at < raw.size());
  // The checksum is over the rows with their filter bytes, not over the block headers.
  PutBE32(z, Adler32(raw));

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  PutBE32(header, static_cast<std::uint32_t>(bitmap.width));
  PutBE32(header, static_cast<std::uint32_t>(bitmap.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter method, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> MakePng(int width, int height, Color color) {
  // Out-of-range channels are clamped before scaling, so 0.5 becomes 128 and 1.7 becomes 255.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  const std::uint8_t pixel[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  // Negative sides count as zero here. The encoder then refuses the bitmap and the caller gets an
  // empty vector.
  bitmap.rgba.resize(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4);
  for (std::size_t i = 0; i < bitmap.rgba.size(); ++i) bitmap.rgba[i] = pixel[i % 4];
  SimImageCodec codec;
  auto png = codec.EncodePng(bitmap);
  return png ? std::move(png).Value() : std::vector<std::uint8_t>{};
}

}  // namespace trivium::sim
