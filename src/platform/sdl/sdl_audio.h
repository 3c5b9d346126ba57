#pragma once
// Sound through SDL2_mixer: each player is a mixer channel, clips are decoded once per
// clip. The mixer library is loaded and the device opened at the first sound, so a run
// that plays none never pays for them. Without the library or a sound device the game
// stays silent and says so once in the log.
#include <memory>

#include "core/services/audio.h"

namespace trivium {

class Log;

class SdlAudio final : public Audio {
 public:
  // Expects SDL's audio subsystem to be initialised (or to have failed: then silent).
  explicit SdlAudio(Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int CreatePlayer() override;
  void DestroyPlayer(int player) override;
  void PlayOneShot(int player, const SoundClipPtr& clip, float volume = 1.0f) override;
  void Stop(int player) override;
  bool IsPlaying(int player) const override;
  void SetPaused(bool paused) override;
  bool Paused() const override;

  // False when no device could be opened: every call is then a silent no-op. Asking opens
  // the mixer if no sound has yet.
  bool HasDevice() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium
