#pragma once
// Sound: one-shot clips on sound players (channels), stop, is-playing, and the global
// pause that the sound setting switches.
#include "core/types.h"

namespace trivium {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual int CreatePlayer() = 0;
  virtual void DestroyPlayer(int player) = 0;
  virtual void PlayOneShot(int player, const SoundClipPtr& clip, float volume = 1.0f) = 0;
  virtual void Stop(int player) = 0;
  virtual bool IsPlaying(int player) const = 0;
  virtual void SetPaused(bool paused) = 0;  // pauses every player at once
  virtual bool Paused() const = 0;
  // Called once, when the first frame is on screen: a backend whose device is slow to open
  // starts opening it now, off the frame thread, so that neither the start nor the first
  // sound waits for it.
  virtual void PrepareDevice() {}
  // True when a sound would start now without waiting for the device to open. A sound the
  // game can do without for a moment (the menu's music) waits for this rather than open the
  // device in the frame; false before the first frame is on screen on such a backend.
  virtual bool DeviceReady() const { return true; }
};

}  // namespace trivium
