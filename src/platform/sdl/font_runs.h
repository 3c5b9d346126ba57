#pragma once
// A line of text in the game's typeface with a fall-back glyph by glyph: DejaVu Sans draws
// every character it has, and a run of characters it lacks (a player's name in Chinese,
// Japanese or Korean) is drawn in the fall-back font instead of as empty boxes. Only the
// SDL backend sees this header.
#include <SDL_ttf.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace trivium {

// The fall-back face at one size, opened by the first character the main font lacks: the
// fall-back file is several megabytes, and most screens never need a glyph of it.
class FallbackFont {
 public:
  FallbackFont(std::string file, int size) : file_(std::move(file)), size_(size) {}
  ~FallbackFont();
  FallbackFont(const FallbackFont&) = delete;
  FallbackFont& operator=(const FallbackFont&) = delete;
  // Null when the file cannot be opened (tried once).
  TTF_Font* Get();
  bool Opened() const { return font_ != nullptr; }

 private:
  std::string file_;
  int size_;
  TTF_Font* font_ = nullptr;
  bool tried_ = false;
};

// One size of a face: the main font and, when there is a fall-back file, the fall-back.
struct FontPair {
  TTF_Font* main = nullptr;
  FallbackFont* fallback = nullptr;
};

struct TextRun {
  std::string_view text;  // whole code points
  TTF_Font* font = nullptr;
};

// The text cut into runs of one font each: the main font wherever it has the glyph (or
// when the fall-back lacks it too), the fall-back elsewhere.
std::vector<TextRun> SplitRuns(const FontPair& fonts, std::string_view text);

// Width in pixels of the text on one line, runs side by side.
int RunsWidth(const FontPair& fonts, std::string_view text);

// Bytes of the longest start of the text, in whole code points, at most maxWidth wide.
std::size_t RunsFit(const FontPair& fonts, std::string_view text, int maxWidth);

// The line rendered white on transparent as ARGB8888, runs on the main font's baseline;
// null for an empty line or when rendering fails. The caller frees it.
SDL_Surface* RenderRuns(const FontPair& fonts, std::string_view text);

}  // namespace trivium
