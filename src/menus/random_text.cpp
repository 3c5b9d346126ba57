#include "menus/random_text.h"

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/random.h"

namespace trivium {

void RandomText::Reflect(FieldVisitor& v) { v.StringList("RandomStrings", RandomStrings); }

void RandomText::Awake() {
  // Said once, where the scene is built: every later showing would fail silently.
  if (!GetElement().Get<Label>()) {
    GetHost().log.Warning("RandomText on " + GetElement().Path() + " has no label on its element to show a caption");
  }
}

void RandomText::OnEnable() {
  if (RandomStrings.empty()) return;
  auto* label = GetElement().Get<Label>();
  if (!label) return;
  const int count = static_cast<int>(RandomStrings.size());
  // Upper bound excluded: k runs from 0 to count - 2, and with one string it is 0.
  const int k = GetHost().random.Range(0, count - 1);
  label->text = RandomStrings[static_cast<std::size_t>(k)];
}

}  // namespace trivium
