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

// The two halves of LoadSceneFile, for a game that reads and parses its scene while the
// platform starts: the read and the parse need no service, the build needs them all. The
// errors are LoadSceneFile's.
class SceneDocument {
 public:
  struct Parsed;  // the file's JSON and its name, known only to the loader
  explicit SceneDocument(std::unique_ptr<Parsed> parsed);
  SceneDocument(SceneDocument&&) noexcept;
  SceneDocument& operator=(SceneDocument&&) noexcept;
  ~SceneDocument();
  const Parsed& Contents() const { return *parsed_; }

 private:
  std::unique_ptr<Parsed> parsed_;
};

Result<SceneDocument> ReadSceneDocument(const std::string& path);
Result<std::unique_ptr<Scene>> BuildScene(const SceneDocument& document, Host& host, const ComponentRegistry& registry);

}  // namespace trivium
