#pragma once
// What the game asks of the device itself: vibration, quitting, opening a link, full screen.
#include <string>

namespace trivium {

class Device {
 public:
  virtual ~Device() = default;
  virtual void Vibrate() = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void OpenLink(const std::string& url) = 0;

  // What the device has, for what only applies where it does: a hint of the keys, the
  // Vibration switch.
  virtual bool HasKeyboard() const { return true; }
  virtual bool CanVibrate() const { return true; }
  // Full screen: whether the game can fill the screen, whether it does, and asking for it
  // (a page may be refused; FillsScreen says what came of it).
  virtual bool CanFillScreen() const { return false; }
  virtual bool FillsScreen() const { return false; }
  virtual void SetFillScreen(bool) {}

  // The frame rate the game asks the host to hold (0: the host's own pace). The desktop
  // and simulation hosts step 60 frames a second already; a phone host would apply it.
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const { return targetFrameRate_; }

 private:
  int targetFrameRate_ = 0;
};

}  // namespace trivium
