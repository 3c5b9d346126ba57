#include "platform/sdl/font_runs.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "core/lazy_files.h"
#include "core/utf8.h"

namespace trivium {
namespace {

TTF_Font* FontFor(const FontPair& fonts, char32_t cp) {
  if (!fonts.fallback || cp < 0x80 || TTF_GlyphIsProvided32(fonts.main, cp)) return fonts.main;
  TTF_Font* fallback = fonts.fallback->Get();
  return fallback && TTF_GlyphIsProvided32(fallback, cp) ? fallback : fonts.main;
}

int Width(TTF_Font* font, std::string_view text) {
  int w = 0;
  int h = 0;
  const std::string copy(text);
  if (copy.empty() || TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Bytes of the first `count` code points of text.
std::size_t CodePointBytes(std::string_view text, int count) {
  std::size_t i = 0;
  char32_t cp = 0;
  for (; count > 0 && i < text.size(); --count) {
    if (!DecodeUtf8(text, i, cp)) continue;  // a stray byte counts as one, as the font takes it
  }
  return i;
}

}  // namespace

FallbackFont::~FallbackFont() {
  if (font_) TTF_CloseFont(font_);
}

TTF_Font* FallbackFont::Get() {
  if (!tried_) {
    tried_ = true;
    // Texts of different sizes can be laid out on threads of their own (FreeType lets
    // faces of one library work side by side, but opens them one at a time).
    static std::mutex opening;
    std::lock_guard lock(opening);
    LazyFiles::Ensure(file_);  // the page fetches the fall-back face when a character first needs it
    font_ = TTF_OpenFont(file_.c_str(), size_);
    if (font_) TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  }
  return font_;
}

std::vector<TextRun> SplitRuns(const FontPair& fonts, std::string_view text) {
  std::vector<TextRun> runs;
  std::size_t runStart = 0;
  TTF_Font* runFont = nullptr;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    char32_t cp = 0xFFFD;
    if (!DecodeUtf8(text, i, cp)) cp = 0xFFFD;
    TTF_Font* font = FontFor(fonts, cp);
    if (font != runFont) {
      if (runFont) runs.push_back({text.substr(runStart, at - runStart), runFont});
      runStart = at;
      runFont = font;
    }
  }
  if (runFont) runs.push_back({text.substr(runStart), runFont});
  return runs;
}

int RunsWidth(const FontPair& fonts, std::string_view text) {
  if (!fonts.fallback) return Width(fonts.main, text);
  int width = 0;
  for (const TextRun& run : SplitRuns(fonts, text)) width += Width(run.font, run.text);
  return width;
}

std::size_t RunsFit(const FontPair& fonts, std::string_view text, int maxWidth) {
  std::size_t taken = 0;
  int left = maxWidth;
  for (const TextRun& run : fonts.fallback ? SplitRuns(fonts, text) : std::vector<TextRun>{{text, fonts.main}}) {
    int extent = 0;
    int count = 0;
    const std::string copy(run.text);
    // The font counts characters narrower than its limit; one more pixel makes it "at most".
    if (left < 0 || TTF_MeasureUTF8(run.font, copy.c_str(), left + 1, &extent, &count) != 0) break;
    const std::size_t bytes = CodePointBytes(run.text, count);
    taken += bytes;
    if (bytes < run.text.size()) break;
    left -= Width(run.font, run.text);
  }
  return taken;
}

SDL_Surface* RenderRuns(const FontPair& fonts, std::string_view text) {
  if (text.empty() || !fonts.main) return nullptr;
  const std::vector<TextRun> runs = fonts.fallback ? SplitRuns(fonts, text) : std::vector<TextRun>{{text, fonts.main}};
  const int width = RunsWidth(fonts, text);
  const int height = TTF_FontHeight(fonts.main);
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!line) return nullptr;
  SDL_FillRect(line, nullptr, 0);
  SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
  const int baseline = TTF_FontAscent(fonts.main);
  int x = 0;
  for (const TextRun& run : runs) {
    const std::string copy(run.text);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, copy.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) continue;
    // Each run stands on the main font's baseline; what rises above the line is cut.
    SDL_Rect at{x, baseline - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyphs, nullptr, line, &at);
    x += Width(run.font, run.text);
    SDL_FreeSurface(glyphs);
  }
  return line;
}

}  // namespace trivium
