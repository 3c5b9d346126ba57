#include "menus/random_text.h"

#include "platform/host.h"
#include "platform/random.h"
#include "platform/scene/element.h"
#include "platform/scene/ui.h"

namespace trivium {

void RandomText::Reflect(FieldVisitor& v) { v.StringList("RandomStrings", RandomStrings); }

void RandomText::OnEnable() {
  if (RandomStrings.empty()) return;
  auto* label = GetElement().Get<Label>();
  if (!label) return;
  const int count = static_cast<int>(RandomStrings.size());
  const int k = GetHost().random.Range(0, count - 1);
  label->text = RandomStrings[static_cast<std::size_t>(k)];
}

}  // namespace trivium
