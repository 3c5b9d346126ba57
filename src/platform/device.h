#pragma once
// What the game asks of the device itself: vibration, quitting, opening a link.
#include <string>

namespace trivium {

class Device {
 public:
  virtual ~Device() = default;
  virtual void Vibrate() = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void OpenLink(const std::string& url) = 0;
};

}  // namespace trivium
