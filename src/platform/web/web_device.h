#pragma once
// The device services in a browser: the Vibration API, links in a new tab (http and
// https only), and quitting, which a page cannot do to its tab: the game stops and the
// page says so.
#include <string>

#include "core/services/device.h"

namespace trivium {

class Log;

class WebDevice final : public Device {
 public:
  explicit WebDevice(Log& log) : log_(log) {}
  void Vibrate() override;
  void Quit() override;
  bool QuitRequested() const override { return quit_; }
  void OpenLink(const std::string& url) override;
  // A phone's browser: no keys to hint at (a finger and no hover), vibration where the
  // browser has it and a finger plays, full screen where the page may ask for it.
  bool HasKeyboard() const override;
  // Under the runner the page answers as the desktop's headless runner does (keys and
  // vibration, no full screen), so a script plays the same scene in both.
  void AnswerAsDesktop() { asDesktop_ = true; }
  bool CanVibrate() const override;
  bool CanFillScreen() const override;
  bool FillsScreen() const override;
  void SetFillScreen(bool on) override;

 private:
  Log& log_;
  bool quit_ = false;
  bool asDesktop_ = false;
};

// Tells the page where the game's shown text field is (logical pixels), or that none is.
// `selectAll`: taking the field selects its text (a default to be typed over).
void ShowTextFieldToPage(bool shown, float x, float y, float w, float h, const std::string& text, int maxLength,
                         const std::string& placeholder, bool selectAll);
// Hands the page the current screen as a screen reader should have it (JSON).
void MirrorScreenToPage(const std::string& json);

// Tells the page something happened ("first-frame", "quit"), for its loading bar, its
// messages and the tests that watch it.
void NotifyPage(const char* event);

}  // namespace trivium
