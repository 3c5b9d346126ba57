/*
 * Hands the game's device requests to functions that the page supplies under C names. Strings
 * cross as C strings and booleans as 0 or 1, and a non-zero answer counts as yes. The asDesktop_
 * flag overrides the page's answers about keyboard, vibration and whether full screen is offered,
 * but not the one about whether the screen is filled now. Quitting sets a flag for the game to
 * poll and sends the page a "quit" event.
 */
#include "platform/web/web_device.h"

#include "core/log.h"
#include "platform/sdl/sdl_device.h"

extern "C" {
void trivium_vibrate(int milliseconds);
void trivium_open_link(const char* url);
void trivium_page_event(const char* name);
void trivium_text_field(int shown, float x, float y, float w, float h, const char* text, int max,
                        const char* placeholder, int selectAll);
void trivium_screen_mirror(const char* json);
int trivium_has_keyboard();
int trivium_can_vibrate();
int trivium_can_fill_screen();
int trivium_fills_screen();
void trivium_fill_screen(int on);
}

namespace trivium {
namespace {
// As long as a phone's default buzz.
constexpr int kVibrateMs = 400;
}  // namespace

void NotifyPage(const char* event) { trivium_page_event(event); }

void ShowTextFieldToPage(bool shown, float x, float y, float w, float h, const std::string& text, int maxLength,
                         const std::string& placeholder, bool selectAll) {
  trivium_text_field(shown ? 1 : 0, x, y, w, h, text.c_str(), maxLength, placeholder.c_str(), selectAll ? 1 : 0);
}

void MirrorScreenToPage(const std::string& json) { trivium_screen_mirror(json.c_str()); }

void WebDevice::Vibrate() { trivium_vibrate(kVibrateMs); }
bool WebDevice::HasKeyboard() const { return asDesktop_ || trivium_has_keyboard() != 0; }
bool WebDevice::CanVibrate() const { return asDesktop_ || trivium_can_vibrate() != 0; }
bool WebDevice::CanFillScreen() const { return !asDesktop_ && trivium_can_fill_screen() != 0; }
bool WebDevice::FillsScreen() const { return trivium_fills_screen() != 0; }
void WebDevice::SetFillScreen(bool on) { trivium_fill_screen(on ? 1 : 0); }

void WebDevice::Quit() {
  // A repeated call must not send the page a second "quit".
  if (quit_) return;
  quit_ = true;
  NotifyPage("quit");
}

void WebDevice::OpenLink(const std::string& url) {
  // The game's own pages are served beside the page (pages/), and open as a tab of their own.
  if (!SdlDevice::IsOpenableLink(url) && !SdlDevice::IsGamePage(url)) {
    std::string shown;
    // Keeps the log entry to one short line: at most 200 bytes of the address, with control bytes
    // such as a line feed shown as '?'.
    for (unsigned char c : url.substr(0, 200)) shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    log_.Warning("open link: refused \"" + shown + "\" (only http and https links and the game's pages are opened)");
    return;
  }
  trivium_open_link(url.c_str());
}

}  // namespace trivium
