#pragma once
// The device services on the desktop: rumble on the first controller that has it,
// quitting (also when the window is closed), and web links and the game's own pages
// handed to the desktop's opener without a shell.
#include <filesystem>
#include <memory>
#include <string>

#include "core/services/device.h"

namespace trivium {

class Log;
class SdlWindow;

class SdlDevice final : public Device {
 public:
  // `window` may be null (tests); then only Quit() requests quitting.
  SdlDevice(SdlWindow* window, Log& log);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void Vibrate() override;
  void Quit() override;
  bool QuitRequested() const override;
  void OpenLink(const std::string& url) override;
  // A window fills the screen (F11 or the settings switch); headless there is none.
  bool CanFillScreen() const override;
  bool FillsScreen() const override;
  void SetFillScreen(bool on) override;

  // Whether OpenLink would hand this address to the desktop (http/https, nothing that a
  // command line could mistake for an option).
  static bool IsOpenableLink(const std::string& url);
  // A page that ships with the game: "pages/NAME.html", NAME of lower-case letters, digits
  // and dashes, so it can never leave the game's folder.
  static bool IsGamePage(const std::string& link);

  // Where the game's pages are: the assets folder (they are under its pages/). Without it a
  // page link is refused as any other non-web link.
  void SetPagesRoot(std::filesystem::path assets);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium
