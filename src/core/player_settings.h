#pragma once
// The game's own settings beside the specified ones, which any layer may need to honour:
// larger text and reduced motion. They live in the preference store under keys of their
// own (1 on, 0 off, off when missing); the settings page switches them (menus/).
#include "core/services/prefs.h"

namespace trivium {

inline constexpr const char* kLargerTextKey = "LargerText";
inline constexpr const char* kReduceMotionKey = "ReduceMotion";
inline constexpr const char* kFullscreenKey = "Fullscreen";

// How much larger the text is drawn with Larger text on.
inline constexpr float kLargerTextScale = 1.25f;

// No shake, pulse or spin: what moves for show stays still, and every timing of the game
// runs as before.
inline bool MotionReduced(const PreferenceStore& prefs) { return prefs.GetInt(kReduceMotionKey, 0) == 1; }
inline bool TextLarger(const PreferenceStore& prefs) { return prefs.GetInt(kLargerTextKey, 0) == 1; }

}  // namespace trivium
