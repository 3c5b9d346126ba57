/*
 * Hands text to SDL's clipboard, turning SDL's error string into the returned error.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

namespace trivium {

Result<void> CopyToClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) return MakeError(std::string("no clipboard: ") + SDL_GetError());
  return {};
}

}  // namespace trivium
