#pragma once
// Sound through SDL2_mixer: each player is a mixer channel, clips are decoded once per
// clip. Opening the device and the mixer takes longer than a frame (a sound server may
// have to answer), so the game opens them on a thread of its own once the first frame is
// on screen, and the first sound finds them ready. Without a sound device the game stays
// silent and says so once in the log.
#include <memory>

#include "core/services/audio.h"

namespace trivium {

class JobSystem;
class Log;

class SdlAudio final : public Audio {
 public:
  // Starts SDL's audio subsystem itself when nobody has, at the latest at the first sound.
  // The opening and the closing are jobs of `jobs`; made without one, it keeps a pool of its
  // own.
  explicit SdlAudio(Log& log);
  SdlAudio(Log& log, JobSystem& jobs);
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
  void PrepareDevice() override;
  bool DeviceReady() const override;

  // False when no device could be opened: every call is then a silent no-op. Asking waits
  // for the device to be open.
  bool HasDevice() const;

  // For a game that is quitting: closes the device and the mixer on a thread of their own
  // while the rest is torn down, since SDL lets two buffers of sound drain before a device
  // closes. Every call after it is a silent no-op (the scene's teardown still stops its
  // players); the destructor waits for the close.
  void BeginClose();
  // For a process that is about to end, after BeginClose: when the close is still waiting
  // for the device to open (a machine without a sound card may probe for a tenth of a
  // second), the destructor does not wait for it and nothing is closed; the SDL audio
  // that the opener starts is left to the process's end. True when it left it so.
  bool Abandon();

  struct State;

 private:
  SdlAudio(Log& log, JobSystem* jobs);
  std::unique_ptr<JobSystem> ownJobs_;  // first, so that it ends after the state's jobs
  std::shared_ptr<State> state_;
};

}  // namespace trivium
