#include "menus/menu_music.h"

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/audio.h"
#include "core/services/host.h"
#include "menus/button_click_sound.h"

namespace trivium {

void MenuMusic::Reflect(FieldVisitor& v) {
  v.SoundRef("Loop", Loop);
  v.View("MenuCanvas", MenuCanvas, ViewNeed::Optional);
  v.View("CategoryCanvas", CategoryCanvas, ViewNeed::Optional);
  v.Bool("playing", playing_, FieldRole::State);
}

void MenuMusic::Start() { player_ = GetElement().Get<SoundPlayer>(); }

void MenuMusic::Update() {
  if (!player_ || !Loop) return;
  const bool menus =
      (MenuCanvas && MenuCanvas->ActiveInHierarchy()) || (CategoryCanvas && CategoryCanvas->ActiveInHierarchy());
  const bool wanted = menus && SoundIsOn(GetHost());
  if (!wanted) {
    if (playing_) player_->Stop();
    playing_ = false;
    return;
  }
  // The music waits for the audio device instead of opening it in a frame (the first frame
  // would wait for it): the menu is there at once, its music a few frames later.
  if (!playing_ && !GetHost().audio.DeviceReady()) return;
  // The loop starts over as soon as it ends.
  if (!playing_ || !player_->IsPlaying()) player_->PlayOneShot(Loop);
  playing_ = true;
}

}  // namespace trivium
