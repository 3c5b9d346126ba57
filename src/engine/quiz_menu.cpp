// The menu pages as the game needs them to get around: the home page, the profile page with
// the progress of each category, the settings page. The pages switch at once.
#include "engine/quiz_controller.h"
#include "engine/views.h"
#include "platform/scene/element.h"

namespace trivium {

using namespace views;

void QuizController::ShowMainMenu() {
  Hide(ProfilePage);
  Hide(SettingsPage);
  if (CGHomepage) CGHomepage->alpha = 1;
  Hide(BackButton);
  Show(ProfileButton);
  Show(SettingsButton);
  SetText(TopBarText, "Home");
  isMenu = true;
}

void QuizController::ShowProfile() {
  UpdateProfile();
  if (CGProfile) CGProfile->alpha = 1;
  Show(ProfilePage);
  if (CGHomepage) CGHomepage->alpha = 0;
  Hide(ProfileButton);
  Hide(SettingsButton);
  Show(BackButton);
  SetText(TopBarText, "Profile");
  isMenu = false;
}

void QuizController::ShowSettings() {
  if (CGSettings) CGSettings->alpha = 1;
  Show(SettingsPage);
  if (CGHomepage) CGHomepage->alpha = 0;
  Hide(SettingsButton);
  Hide(ProfileButton);
  Show(BackButton);
  SetText(TopBarText, "Settings");
  isMenu = false;
}

}  // namespace trivium
