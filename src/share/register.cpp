/*
 * Registers the screenshot camera; NativeShare is abstract and not registered here.
 */
#include "share/register.h"

#include "quiz/cam_screenshot.h"

namespace trivium {

void RegisterShareComponents(ComponentRegistry& registry) { registry.Register<CamScreenshot>(); }

}  // namespace trivium
