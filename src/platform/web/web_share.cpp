/*
 * Reads a picture from the file system into memory and passes it, or a text alone, to the page's
 * share functions. The number that comes back tells what the page did, and it is turned into the
 * message for the player, empty for kShareSheet, or into an error.
 */
#include "platform/web/web_share.h"

#include <fstream>
#include <iterator>
#include <vector>

extern "C" int trivium_share_png(const void* bytes, int size, const char* name, const char* text);
extern "C" int trivium_share_text(const char* text);

namespace trivium {
namespace {
constexpr int kShareSheet = 1;
constexpr std::size_t kMaxPictureBytes = 64u * 1024 * 1024;
}  // namespace

Result<std::string> SharePictureInPage(const std::filesystem::path& picture, const std::string& text) {
  std::ifstream in(picture, std::ios::binary);
  if (!in) return MakeError("cannot read " + picture.string());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The upper limit also keeps the cast to int below exact: 64 MiB is 67,108,864, well within a
  // 32-bit int.
  if (bytes.empty() || bytes.size() > kMaxPictureBytes)
    return MakeError("the picture at " + picture.string() + " is empty or too big");
  const std::string name = "trivium-question.png";
  const int how = trivium_share_png(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), text.c_str());
  // The share sheet speaks for itself; a download deserves a word.
  if (how == kShareSheet) return std::string();
  return "Downloaded " + name;
}

Result<std::string> ShareTextInPage(const std::string& text) {
  switch (trivium_share_text(text.c_str())) {
    case kShareSheet: return std::string();
    case 2: return std::string("Copied to the clipboard:\n") + text;
    default: return MakeError("this browser can neither share nor copy a text");
  }
}

}  // namespace trivium
