#include "platform/web/web_device.h"

#include "core/log.h"
#include "platform/sdl/sdl_device.h"

extern "C" {
void trivium_vibrate(int milliseconds);
void trivium_open_link(const char* url);
void trivium_page_event(const char* name);
}

namespace trivium {
namespace {
// As long as a phone's default buzz.
constexpr int kVibrateMs = 400;
}  // namespace

void NotifyPage(const char* event) { trivium_page_event(event); }

void WebDevice::Vibrate() { trivium_vibrate(kVibrateMs); }

void WebDevice::Quit() {
  if (quit_) return;
  quit_ = true;
  NotifyPage("quit");
}

void WebDevice::OpenLink(const std::string& url) {
  // The game's own pages are served beside the page (pages/), and open as a tab of their own.
  if (!SdlDevice::IsOpenableLink(url) && !SdlDevice::IsGamePage(url)) {
    std::string shown;
    for (unsigned char c : url.substr(0, 200)) shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    log_.Warning("open link: refused \"" + shown + "\" (only http and https links and the game's pages are opened)");
    return;
  }
  trivium_open_link(url.c_str());
}

}  // namespace trivium
