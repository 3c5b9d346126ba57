/*
 * Enters each menu component type in the given registry with one Register call per type;
 * ShownWhere has no include of its own because it is declared beside PlayerSettings in
 * menus/player_settings.h.
 */
#include "menus/register.h"

#include "menus/button_click_sound.h"
#include "menus/category_canvas_setter.h"
#include "menus/menu_music.h"
#include "menus/player_settings.h"
#include "menus/random_text.h"
#include "menus/scroll_view.h"
#include "menus/switch_knob.h"
#include "menus/ui_animator.h"

namespace trivium {

void RegisterMenuComponents(ComponentRegistry& registry) {
  registry.Register<UIAnimator>();
  registry.Register<RandomText>();
  registry.Register<CategoryCanvasSetter>();
  registry.Register<ScrollView>();
  registry.Register<ButtonClickSound>();
  registry.Register<MenuMusic>();
  registry.Register<SwitchKnob>();
  registry.Register<PlayerSettings>();
  registry.Register<ShownWhere>();
}

}  // namespace trivium
