#pragma once
// A line of text in the game's typeface with a fall-back glyph by glyph: DejaVu Sans draws
// every character it has, and a run of characters it lacks (a player's name in Chinese,
// Japanese or Korean) is drawn in the fall-back font instead of as empty boxes. Only the
// SDL backend sees this header.
#include <SDL_ttf.h>

#include <cstddef>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace trivium {

// One size of a face: the main font and, when it could be opened, the fall-back.
struct FontPair {
  TTF_Font* main = nullptr;
  TTF_Font* fallback = nullptr;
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
