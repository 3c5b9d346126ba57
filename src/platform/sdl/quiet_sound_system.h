#pragma once
// ALSA writes its own complaints straight to stderr when a machine has no sound card (a
// dozen "ALSA lib ... cannot find card" lines before SDL even reports the failure). The
// game says it once, as a warning ("playing silently"); these lines are for --verbose.

namespace trivium {

// Hands ALSA an error handler that drops its messages, where ALSA is the sound system (a
// Linux desktop); elsewhere, or when the library cannot be found, nothing happens. Call
// before the sound device is opened. SDL loads the same library, so the handler holds there.
void QuietSoundSystemErrors();

}  // namespace trivium
