#include "share/register.h"

#include "share/cam_screenshot.h"
#include "share/native_share.h"

namespace trivium {

void RegisterShareComponents(ComponentRegistry& registry) {
  registry.Register<CamScreenshot>();
  registry.Register<Demo1NativeShare>();
  registry.Register<Demo2NativeShare>();
}

}  // namespace trivium
