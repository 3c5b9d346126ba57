#pragma once
// The device services on the desktop: rumble on the first controller that has it,
// quitting (also when the window is closed), and web links handed to the desktop's
// opener without a shell.
#include <memory>
#include <string>

#include "core/services/device.h"

namespace trivium {

class Log;
class SdlWindow;

class SdlDevice final : public Device {
 public:
  // `window` may be null (tests); then only Quit() requests quitting.
  SdlDevice(const SdlWindow* window, Log& log);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void Vibrate() override;
  void Quit() override;
  bool QuitRequested() const override;
  void OpenLink(const std::string& url) override;

  // Whether OpenLink would hand this address to the desktop (http/https, nothing that a
  // command line could mistake for an option).
  static bool IsOpenableLink(const std::string& url);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium
