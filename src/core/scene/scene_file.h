#pragma once
// Scene files: JSON documents under assets/scenes/ holding the element tree and its
// layout, every component's values (the controller's tunables and media among them) and
// which operation each button calls. The format is documented in docs/scene-files.md.
// Unknown keys, unknown component kinds and missing required elements are load errors
// that name the file, the element path and the key.
#include <memory>
#include <string>

#include "core/result.h"
#include "core/scene/registry.h"

namespace trivium {

class Scene;
struct Host;

Result<std::unique_ptr<Scene>> LoadSceneFile(const std::string& path, Host& host, const ComponentRegistry& registry);
Result<std::unique_ptr<Scene>> LoadSceneText(const std::string& text, const std::string& sourceName, Host& host,
                                             const ComponentRegistry& registry);

}  // namespace trivium
