#pragma once
// Where a downloaded picture is cached: the link's Base64 form, stripped of the characters
// a file name must not hold, under the temporary cache directory. The pre-cache writes
// and the question presentation reads exactly this path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trivium {

// The characters removed from the encoded link: space ; , / = and the double quote.
inline constexpr std::string_view kRemoveChar = " ;,/=\"";
// Paths are kept to this many characters.
inline constexpr std::size_t kMaxCachePathLength = 150;

std::string Base64Encode(std::string_view bytes);

// cacheDir joined with the stripped Base64 of link. A joined path longer than 150
// characters keeps its first 134 and ends with 16 hex digits of a 64-bit hash of the whole
// uncut path, so that two long links never share a file (cutting alone would make them).
std::string PictureCachePath(std::string_view cacheDir, std::string_view link);

// 64-bit FNV-1a: stable across runs and machines, so cache files stay findable.
std::uint64_t StableHash64(std::string_view text);

}  // namespace trivium
