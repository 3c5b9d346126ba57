#include "platform/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

// A downloaded picture is outside input: the size its header claims is checked before
// SDL_image allocates anything, so a 100000 x 100000 "flag" costs a few bytes of reading,
// not gigabytes. Truncated files fail instead of decoding into a half-grey picture.

namespace trivium {
namespace {

std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t Le24(const std::uint8_t* p) { return Le16(p) | (std::uint32_t{p[2]} << 16); }
std::uint32_t Le32(const std::uint8_t* p) { return Le24(p) | (std::uint32_t{p[3]} << 24); }

bool StartsWith(const std::vector<std::uint8_t>& b, const char* magic, std::size_t offset = 0) {
  const std::size_t n = std::strlen(magic);
  return b.size() >= offset + n && std::memcmp(b.data() + offset, magic, n) == 0;
}

Result<ImageHeader> Sized(ImageHeader::Format format, std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0) return MakeError("the picture's header gives no size");
  return ImageHeader{format, static_cast<int>(std::min<std::int64_t>(w, 1 << 30)),
                     static_cast<int>(std::min<std::int64_t>(h, 1 << 30))};
}

Result<ImageHeader> PngHeader(const std::vector<std::uint8_t>& b) {
  // The signature, then IHDR must come first: length 13, type, width, height.
  if (b.size() < 33 || Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) {
    return MakeError("the PNG file has no valid header");
  }
  return Sized(ImageHeader::Format::Png, Be32(&b[16]), Be32(&b[20]));
}

Result<ImageHeader> JpegHeader(const std::vector<std::uint8_t>& b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return MakeError("the JPEG file is malformed");
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) break;
    const std::uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return MakeError("the JPEG file has no frame header");
    if (i + 2 > b.size()) break;
    const std::uint32_t length = Be16(&b[i]);
    if (length < 2) return MakeError("the JPEG file is malformed");
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (i + 7 > b.size()) break;
      return Sized(ImageHeader::Format::Jpeg, Be16(&b[i + 5]), Be16(&b[i + 3]));
    }
    i += length;
  }
  return MakeError("the JPEG file ends before its frame header");
}

// Skips a GIF's data sub-blocks; false when the file ends first.
bool SkipSubBlocks(const std::vector<std::uint8_t>& b, std::size_t& i) {
  while (i < b.size()) {
    const std::uint8_t n = b[i++];
    if (n == 0) return true;
    i += n;
  }
  return false;
}

Result<ImageHeader> GifHeader(const std::vector<std::uint8_t>& b) {
  if (b.size() < 13) return MakeError("the GIF file has no valid header");
  std::int64_t w = Le16(&b[6]);
  std::int64_t h = Le16(&b[8]);
  // The first frame may be larger than the logical screen, and the decoder sizes its
  // surface by both: look at it too.
  std::size_t i = 13;
  if (b[10] & 0x80) i += 3u * (2u << (b[10] & 7));
  while (i < b.size()) {
    const std::uint8_t block = b[i++];
    if (block == 0x21) {  // extension: label, then sub-blocks
      ++i;
      if (!SkipSubBlocks(b, i)) break;
    } else if (block == 0x2C) {
      if (i + 9 > b.size()) break;
      w = std::max<std::int64_t>(w, Le16(&b[i]) + Le16(&b[i + 4]));
      h = std::max<std::int64_t>(h, Le16(&b[i + 2]) + Le16(&b[i + 6]));
      return Sized(ImageHeader::Format::Gif, w, h);
    } else {
      break;
    }
  }
  return MakeError("the GIF file has no picture in it");
}

Result<ImageHeader> BmpHeader(const std::vector<std::uint8_t>& b) {
  if (b.size() < 26) return MakeError("the BMP file has no valid header");
  const std::uint32_t infoSize = Le32(&b[14]);
  if (infoSize == 12) return Sized(ImageHeader::Format::Bmp, Le16(&b[18]), Le16(&b[20]));
  if (infoSize < 40) return MakeError("the BMP file has an unknown header");
  const auto w = static_cast<std::int32_t>(Le32(&b[18]));
  const auto h = static_cast<std::int32_t>(Le32(&b[22]));  // negative: rows top-down
  return Sized(ImageHeader::Format::Bmp, w, h == INT32_MIN ? 0 : (h < 0 ? -std::int64_t{h} : h));
}

Result<ImageHeader> WebpHeader(const std::vector<std::uint8_t>& b) {
  if (b.size() < 30) return MakeError("the WebP file has no valid header");
  if (b.size() < std::uint64_t{Le32(&b[4])} + 8) return MakeError("the WebP file is truncated");
  if (StartsWith(b, "VP8 ", 12)) {
    if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return MakeError("the WebP file is malformed");
    return Sized(ImageHeader::Format::WebP, Le16(&b[26]) & 0x3FFF, Le16(&b[28]) & 0x3FFF);
  }
  if (StartsWith(b, "VP8L", 12)) {
    if (b[20] != 0x2F) return MakeError("the WebP file is malformed");
    const std::uint32_t bits = Le32(&b[21]);
    return Sized(ImageHeader::Format::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (StartsWith(b, "VP8X", 12)) {
    return Sized(ImageHeader::Format::WebP, std::int64_t{Le24(&b[24])} + 1, std::int64_t{Le24(&b[27])} + 1);
  }
  return MakeError("the WebP file is of an unknown kind");
}

// Where the first scan's entropy-coded data starts, or 0 when the file ends before it.
std::size_t JpegScanStart(const std::vector<std::uint8_t>& b) {
  std::size_t i = 2;
  while (i + 4 <= b.size() && b[i] == 0xFF) {
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i + 3 > b.size()) break;
    const std::uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    const std::uint32_t length = Be16(&b[i]);
    if (length < 2) break;
    if (marker == 0xDA) return i + length;
    i += length;
  }
  return 0;
}

// True when the GIF's blocks run through to its trailer.
bool GifComplete(const std::vector<std::uint8_t>& b) {
  std::size_t i = 13;
  if (b[10] & 0x80) i += 3u * (2u << (b[10] & 7));
  while (i < b.size()) {
    const std::uint8_t block = b[i++];
    if (block == 0x3B) return true;
    if (block == 0x21) {
      ++i;
    } else if (block == 0x2C) {
      if (i + 9 > b.size()) return false;
      const std::uint8_t packed = b[i + 8];
      i += 9;
      if (packed & 0x80) i += 3u * (2u << (packed & 7));
      ++i;  // LZW minimum code size
    } else {
      return false;
    }
    if (!SkipSubBlocks(b, i)) return false;
  }
  return false;
}

// The decoders of SDL_image accept a cut-off JPEG (libjpeg pads it with grey) and a GIF
// without its end; a download that stopped half-way must fail instead.
Result<void> CheckComplete(const ImageHeader& header, const std::vector<std::uint8_t>& b) {
  if (header.format == ImageHeader::Format::Jpeg) {
    // Entropy-coded data never holds FF D9 (a data FF is followed by 00), so the end
    // marker after the first scan is there exactly when the file is whole. (An EXIF
    // thumbnail has its own end marker, before the scan.)
    const std::size_t scan = JpegScanStart(b);
    for (std::size_t i = scan; scan && i + 1 < b.size(); ++i) {
      if (b[i] == 0xFF && b[i + 1] == 0xD9) return {};
    }
    return MakeError("the JPEG file is truncated");
  }
  if (header.format == ImageHeader::Format::Gif && !GifComplete(b)) return MakeError("the GIF file is truncated");
  return {};
}

const char* SdlTypeName(ImageHeader::Format format) {
  switch (format) {
    case ImageHeader::Format::Png: return "PNG";
    case ImageHeader::Format::Jpeg: return "JPG";
    case ImageHeader::Format::Gif: return "GIF";
    case ImageHeader::Format::WebP: return "WEBP";
    case ImageHeader::Format::Bmp: return "BMP";
    case ImageHeader::Format::Unknown: break;
  }
  return "";
}

struct PngWriteState {
  std::vector<std::uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  state->out->insert(state->out->end(), data, data + length);
}

void PngFlush(png_structp) {}

void PngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

}  // namespace

Result<ImageHeader> ReadImageHeader(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return PngHeader(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return JpegHeader(bytes);
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return GifHeader(bytes);
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return WebpHeader(bytes);
  if (StartsWith(bytes, "BM")) return BmpHeader(bytes);
  return MakeError("the data is not a picture (PNG, JPEG, GIF, WebP or BMP)");
}

Result<Bitmap> SdlImageCodec::Decode(const std::vector<std::uint8_t>& bytes) {
  auto header = ReadImageHeader(bytes);
  if (!header) return MakeError(header.ErrorText());
  if (header->width > kMaxDimension || header->height > kMaxDimension ||
      std::uint64_t(header->width) * std::uint64_t(header->height) > kMaxPixels) {
    return MakeError("the picture is too large (" + std::to_string(header->width) + " x " +
                     std::to_string(header->height) + ")");
  }
  if (auto complete = CheckComplete(*header, bytes); !complete) return MakeError(complete.ErrorText());

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return MakeError(std::string("cannot read the picture: ") + SDL_GetError());
  SDL_Surface* decoded = IMG_LoadTyped_RW(rw, /*freesrc=*/1, SdlTypeName(header->format));
  if (!decoded) return MakeError(std::string("the picture could not be decoded: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return MakeError(std::string("the picture could not be converted: ") + SDL_GetError());

  Bitmap bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  if (bitmap.width > kMaxDimension || bitmap.height > kMaxDimension) {
    SDL_FreeSurface(rgba);
    return MakeError("the picture is too large");
  }
  const std::size_t row = static_cast<std::size_t>(bitmap.width) * 4;
  bitmap.rgba.resize(row * static_cast<std::size_t>(bitmap.height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < bitmap.height; ++y) {
    std::memcpy(&bitmap.rgba[row * static_cast<std::size_t>(y)],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bitmap;
}

Result<std::vector<std::uint8_t>> SdlImageCodec::EncodePng(const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgba.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4) {
    return MakeError("cannot encode a picture whose pixels do not match its size");
  }
  std::vector<std::uint8_t> out;
  out.reserve(bitmap.rgba.size() / 8);
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
  if (!png) return MakeError("cannot start the PNG encoder");
  png_infop info = png_create_info_struct(png);
  PngWriteState state{&out};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return MakeError("the PNG could not be encoded: " + (error.empty() ? std::string("out of memory") : error));
  }
  png_set_write_fn(png, &state, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Game screens are mostly flat colour with text, sometimes a photo in a frame. Rows of
  // flat colour compress best unfiltered (deflate finds the runs and the repeated rows);
  // busy rows (a photo, a gradient) need the Up filter. libpng's own choice tries every
  // filter on every row and costs more than it saves, so each row is sorted by how often
  // its colour changes, which is one cheap pass. Level 4 is the first of zlib's lazy
  // matching levels: files smaller than libpng's default in about a third of its time
  // (bench/png_encode.cpp).
  png_set_compression_level(png, 4);
  png_set_compression_buffer_size(png, 1 << 17);
  // Up must be allowed from the start, or libpng keeps no previous row to filter against.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_UP);
  png_write_info(png, info);
  int filter = PNG_FILTER_NONE | PNG_FILTER_UP;
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = &bitmap.rgba[static_cast<std::size_t>(y) * rowBytes];
    if (y > 0) {
      int changes = 0;
      for (std::size_t x = 4; x < rowBytes; x += 4) changes += std::memcmp(row + x, row + x - 4, 4) != 0 ? 1 : 0;
      const int wanted = changes * 4 > bitmap.width ? PNG_FILTER_UP : PNG_FILTER_NONE;
      if (wanted != filter) png_set_filter(png, PNG_FILTER_TYPE_BASE, wanted);
      filter = wanted;
    }
    png_write_row(png, const_cast<png_bytep>(row));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace trivium
