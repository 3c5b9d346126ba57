// The menu: the home, profile and settings pages with their cross-fades, the player's
// name and avatar, the sound and vibration switches, and links. Both games share all of
// it; only the fade time and the contents of the profile page are theirs.
#include "core/scene/element.h"
#include "core/services/audio.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "core/tween.h"
#include "menus/player_name.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {

void Paint(Element* toggle, const Color& color) {
  if (auto* picture = Get<Picture>(toggle)) picture->color = color;
}

}  // namespace

void QuizController::MenuOperations(OperationTable& ops) {
  ops.Add("SaveUsername", [this] { SaveUsername(); });
  ops.Add("ChangeAvatar", [this] { ChangeAvatar(); });
  ops.Add("ToggleSound", [this] { ToggleSound(); });
  ops.Add("ToggleVibration", [this] { ToggleVibration(); });
  ops.AddString("URL", [this](const std::string& link) { URL(link); });
}

// ---- Page fades -------------------------------------------------------------------

void QuizController::BeginPageChange() {
  // Only the Back key can change pages while a fade runs (the menu takes no touches
  // then). Its fades would fight the running ones, and the running fade's completion
  // would hide the page just asked for; the last request wins instead.
  pageFadeOut_.Kill();
  pageFadeIn_.Kill();
  if (CGMenu) CGMenu->blocksRaycasts = false;
}

void QuizController::FadePage(FadeGroup* group, float to, TweenHandle& handle, void (QuizController::*onDone)()) {
  if (!group) {
    // Nothing to fade: the page is as good as shown, and the menu must not stay blocked.
    if (onDone) (this->*onDone)();
    return;
  }
  std::function<void()> done;
  if (onDone) {
    // The fade belongs to the page's element; the controller may be gone when it ends.
    done = [this, alive = AliveToken(), onDone] {
      if (auto token = alive.lock(); token && *token) (this->*onDone)();
    };
  }
  handle = GetHost().tweens.FadeAlpha(*group, to, FadeDuration(), std::move(done));
}

void QuizController::PageShownIn() {
  if (CGMenu) CGMenu->blocksRaycasts = true;
}

void QuizController::HomeShownIn() {
  if (CGMenu) CGMenu->blocksRaycasts = true;
  Hide(ProfilePage);
  Hide(SettingsPage);
}

void QuizController::ShowProfile() {
  UpdateProfile();
  OpenMenuPage({ProfilePage, CGProfile, ProfileButton}, {SettingsPage, CGSettings, SettingsButton}, "Profile");
}

void QuizController::ShowSettings() {
  OpenMenuPage({SettingsPage, CGSettings, SettingsButton}, {ProfilePage, CGProfile, ProfileButton}, "Settings");
}

void QuizController::OpenMenuPage(const MenuPageViews& page, const MenuPageViews& other, const std::string& title) {
  BeginPageChange();
  Hide(other.page);  // only up here when a fade home was cut short
  if (page.group) page.group->alpha = 0;
  Show(page.page);
  FadePage(CGHomepage, 0, pageFadeOut_, nullptr);
  FadePage(page.group, 1, pageFadeIn_, &QuizController::PageShownIn);
  Hide(page.button);
  Hide(other.button);
  Show(BackButton);
  SetText(TopBarText, title);
  EnterScreen(Screen::MenuPage);
}

void QuizController::HideCategory() {
  // Only from the category screen (while the roulette spins it is not up).
  if (!CategoryShow) return;
  Hide(CategoryCanvas);
  Show(MenuCanvas);
  EnterScreen(Screen::MenuHome);
}

void QuizController::ShowMainMenu() {
  BeginPageChange();
  FadePage(Shown(ProfilePage) ? CGProfile : CGSettings, 0, pageFadeOut_, nullptr);
  FadePage(CGHomepage, 1, pageFadeIn_, &QuizController::HomeShownIn);
  Hide(BackButton);
  Show(ProfileButton);
  Show(SettingsButton);
  SetText(TopBarText, "Home");
  EnterScreen(Screen::MenuHome);
}

// ---- Profile ------------------------------------------------------------------------

void QuizController::SaveUsername() {
  auto* field = Get<TextInput>(Username);
  if (!field) return;
  const std::string name = ShownPlayerName(field->text);
  PreferenceStore& prefs = GetHost().prefs;
  prefs.SetString("Username", name);
  prefs.Save();
  // Read back, so that the field shows the name as stored: an emptied one as the placeholder.
  field->text = NameFieldText(prefs.GetString("Username", std::string(kDefaultPlayerName)));
}

void QuizController::ChangeAvatar() {
  if (ActiveAvatar < static_cast<int>(Avatars.size()) - 1) {
    ++ActiveAvatar;
  } else {
    ActiveAvatar = 0;
  }
  ShowAvatar(ActiveAvatar);
  GetHost().prefs.SetInt("Avatar", ActiveAvatar);
}

// ---- Settings -----------------------------------------------------------------------

void QuizController::ToggleSound() {
  Host& host = GetHost();
  // The stored value decides, not the label. Start-up has put any odd value right; one
  // that appears since counts as on, as start-up reads it, so the switch never goes dead.
  Sound = host.prefs.GetInt("Sound", 1);
  const bool on = Sound == 0;
  host.prefs.SetInt("Sound", on ? 1 : 0);
  ShowSoundSwitch(on);
  StopSound();
}

void QuizController::ToggleVibration() {
  PreferenceStore& prefs = GetHost().prefs;
  VibrateState = prefs.GetInt("Vibration", 1);
  const bool on = VibrateState == 0;
  prefs.SetInt("Vibration", on ? 1 : 0);
  ShowVibrationSwitch(on);
}

void QuizController::ShowSoundSwitch(bool on) {
  GetHost().audio.SetPaused(!on);
  SetText(SoundText, on ? "Sound ON" : "Sound OFF");
  Paint(SoundButton, on ? Color::Green() : Color::Red());
}

void QuizController::ShowVibrationSwitch(bool on) {
  CanVibrate = on;
  SetText(VibrateText, on ? "Vibration ON" : "Vibration OFF");
  Paint(VibrateButton, on ? Color::Green() : Color::Red());
}

void QuizController::URL(const std::string& link) { GetHost().device.OpenLink(link); }

}  // namespace trivium
