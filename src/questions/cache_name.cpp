/*
 * Turns a picture link into a file path by encoding it, filtering the encoded text and bounding
 * the length of the joined path. PictureCachePath drives the other two functions: Base64Encode
 * supplies the name and StableHash64 the tail of a path that is too long. They keep no state, so
 * equal arguments give equal paths.
 */
#include "questions/cache_name.h"

#include <cstdint>
#include <cstdio>

namespace trivium {

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four characters, rounded up: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                            (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n =
        (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::uint64_t StableHash64(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    // The cast stops bytes from 0x80 up from sign-extending where char is signed, which would make
    // the hash differ between platforms.
    h ^= std::uint8_t(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string PictureCachePath(std::string_view cacheDir, std::string_view link) {
  std::string name;
  for (char c : Base64Encode(link)) {
    // Dropping '/' matters most: left in, it would split the name into subdirectories.
    if (kRemoveChar.find(c) == std::string_view::npos) name += c;
  }
  std::string path(cacheDir);
  path += '/';
  path += name;
  if (path.size() <= kMaxCachePathLength) return path;
  // Sixteen digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StableHash64(path)));
  return path.substr(0, kMaxCachePathLength - 16) + hex;
}

}  // namespace trivium
