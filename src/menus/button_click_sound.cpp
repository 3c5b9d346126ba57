/*
 * Plays a click sound for the buttons of the scene. Listeners attached in Start only note the
 * press and its frame; Update plays the sound in a later frame, so several presses before then
 * make one sound.
 */
#include "menus/button_click_sound.h"

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/audio.h"
#include "core/services/host.h"
#include "core/services/prefs.h"

namespace trivium {

// A missing setting counts as on.
bool SoundIsOn(const Host& host) { return host.prefs.GetInt("Sound", 1) != 0 && !host.audio.Paused(); }

void ButtonClickSound::Reflect(FieldVisitor& v) { v.SoundRef("Click", Click); }

void ButtonClickSound::Start() {
  player_ = GetElement().Get<SoundPlayer>();
  // The buttons live as long as the scene, as this component does.
  GetScene().Walk([this](Element& e) {
    if (auto* button = e.Get<Button>()) {
      button->AddListener([this, alive = AliveToken()] {
        // The listener captures this, so the token must be checked before any member is touched.
        if (alive.expired()) return;
        pending_ = true;
        pressFrame_ = GetHost().clock.Frame();
      });
    }
  });
}

void ButtonClickSound::Update() {
  if (!pending_ || GetHost().clock.Frame() <= pressFrame_) return;
  pending_ = false;
  if (player_ && Click && SoundIsOn(GetHost())) player_->PlayOneShot(Click);
}

}  // namespace trivium
