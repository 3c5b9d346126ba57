/*
 * Serves the game's device calls on a desktop: rumble, quit requests, full screen and opening
 * links. Rumble devices are searched for and opened at the first buzz, then kept in the shared
 * state until destruction. A link must first pass as a game page or a web address, then a display
 * must be present, and only then does the target go to the desktop's opener; each outcome is
 * logged. The window and the log are borrowed and must outlive the object.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "platform/posix/desktop_opener.h"
#include "platform/sdl/sdl_window.h"

namespace trivium {

struct SdlDevice::State {
  SdlWindow* window = nullptr;
  Log* log = nullptr;
  bool quit = false;
  // Rumble lasts only while the device stays open, so the one found is kept.
  SDL_GameController* controller = nullptr;
  // At most one of the two is set, as the search stops at the first device that can rumble.
  SDL_Joystick* joystick = nullptr;
  // Keeps a machine without rumble from being probed at every buzz.
  bool searched = false;
  std::filesystem::path pagesRoot;  // the assets folder; empty: no game pages
};

namespace {

// The phone's short buzz.
constexpr Uint32 kRumbleMs = 400;

// A variable that is set but empty counts as absent.
bool HasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// A file's address for the browser: file:// and the absolute path, each byte outside the
// unreserved set and '/' written as %XX.
std::string FileAddress(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // Unsigned, so that bytes from 0x80 up still index `hex` within 0 to 15. A space (0x20) gives
  // digits 2 and 0, hence %20.
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

SdlDevice::SdlDevice(SdlWindow* window, Log& log) : state_(std::make_unique<State>()) {
  state_->window = window;
  state_->log = &log;
}

SdlDevice::~SdlDevice() {
  if (state_->controller) SDL_GameControllerClose(state_->controller);
  if (state_->joystick) SDL_JoystickClose(state_->joystick);
}

void SdlDevice::Vibrate() {
  State& s = *state_;
  // While the controller subsystem is down `searched` stays false, so a later call can still
  // search.
  if (!s.searched && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    s.searched = true;
    for (int i = 0; i < SDL_NumJoysticks() && !s.controller && !s.joystick; ++i) {
      if (SDL_IsGameController(i)) {
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
          s.controller = c;
        } else if (c) {
          SDL_GameControllerClose(c);
        }
      } else {
        SDL_Joystick* j = SDL_JoystickOpen(i);
        if (j && SDL_JoystickHasRumble(j)) {
          s.joystick = j;
        } else if (j) {
          SDL_JoystickClose(j);
        }
      }
    }
  }
  // SDL's rumble calls return 0 on success; starting at -1 sends the case of no device to the log
  // line too.
  int result = -1;
  if (s.controller) result = SDL_GameControllerRumble(s.controller, 0xC000, 0xC000, kRumbleMs);
  if (s.joystick) result = SDL_JoystickRumble(s.joystick, 0xC000, 0xC000, kRumbleMs);
  if (result == 0) return;
  // A controller that was unplugged is looked for again next time.
  if (s.controller || s.joystick) s.searched = false;
  // The desktop's stand-in for the buzz, so a run's log shows each one.
  s.log->Info("vibrate (no controller here can rumble)");
}

// Only raises a flag, which is never cleared; it takes effect when the main loop polls
// QuitRequested.
void SdlDevice::Quit() { state_->quit = true; }

bool SdlDevice::CanFillScreen() const { return state_->window && !state_->window->Headless(); }
bool SdlDevice::FillsScreen() const { return state_->window && state_->window->Fullscreen(); }
void SdlDevice::SetFillScreen(bool on) {
  if (CanFillScreen()) state_->window->SetFullscreen(on);
}

bool SdlDevice::QuitRequested() const { return state_->quit || (state_->window && state_->window->CloseRequested()); }

bool SdlDevice::IsOpenableLink(const std::string& url) {
  std::string scheme;
  const auto colon = url.find("://");
  if (colon == std::string::npos) return false;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  if (url.size() == colon + 3 || url[colon + 3] == '/') return false;  // no host
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters
  }
  return true;
}

bool SdlDevice::IsGamePage(const std::string& link) {
  constexpr std::string_view prefix = "pages/", suffix = ".html";
  // Prefix and suffix take 6 + 5 = 11 characters: "pages/.html" is refused for its empty name,
  // "pages/a.html" (12) goes on. This also keeps the length below from wrapping around.
  if (link.size() <= prefix.size() + suffix.size() || link.rfind(prefix, 0) != 0 ||
      link.compare(link.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string_view name =
      std::string_view(link).substr(prefix.size(), link.size() - prefix.size() - suffix.size());
  for (unsigned char c : name) {
    if (!(std::islower(c) || std::isdigit(c) || c == '-')) return false;
  }
  return true;
}

void SdlDevice::SetPagesRoot(std::filesystem::path assets) { state_->pagesRoot = std::move(assets); }

void SdlDevice::OpenLink(const std::string& url) {
  Log& log = *state_->log;
  std::string target = url;
  // With no pages root a game page falls through to the web check, which refuses it for lacking
  // "://".
  if (IsGamePage(url) && !state_->pagesRoot.empty()) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(state_->pagesRoot / url, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
      log.Warning("open link: the game's page " + url + " is not installed (looked in " + state_->pagesRoot.string() +
                  ")");
      return;
    }
    // Normalised so that a root like "./assets" leaves no "/./" in the address.
    target = FileAddress(file.lexically_normal());
  } else if (!IsOpenableLink(url)) {
    std::string shown;
    // Cut to 200 bytes with control characters masked, so a bad link cannot flood the log or break
    // its lines.
    for (unsigned char c : url.substr(0, 200)) shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    log.Warning("open link: refused \"" + shown + "\" (only http and https links and the game's pages are opened)");
    return;
  }
  if (!HasDesktop()) {
    log.Info("open link: no desktop to open " + target);
    return;
  }
  if (!OpenWithDesktop(target)) {
    log.Warning("open link: could not start xdg-open for " + target);
    return;
  }
  log.Info("open link: " + target);
}

}  // namespace trivium
