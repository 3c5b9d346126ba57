#pragma once
// Hands a link or a file to the desktop's opener (xdg-open), detached: the target is its
// one argument, so no shell ever sees it and quotes or semicolons are just part of it; a
// grandchild runs it, so it never becomes our zombie; and it gets none of our standard
// streams, since the headless runner's stdout is its JSON output. (SDL_OpenURL would do
// the rest but leaves the opener on our streams.)
#include <string>

namespace trivium {

// False when the opener could not be started.
bool OpenWithDesktop(const std::string& target);

}  // namespace trivium
