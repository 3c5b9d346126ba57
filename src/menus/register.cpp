#include "menus/register.h"

#include "menus/category_canvas_setter.h"
#include "menus/random_text.h"
#include "menus/ui_animator.h"

namespace trivium {

void RegisterMenuComponents(ComponentRegistry& registry) {
  registry.Register<UIAnimator>();
  registry.Register<RandomText>();
  registry.Register<CategoryCanvasSetter>();
}

}  // namespace trivium
